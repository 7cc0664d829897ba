/*
 * Converts UTF-8 paths to local-file URLs and passes URLs to QDesktopServices for the desktop
 * launcher.
 */
#include "ui/ulauncher.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace qorva {

QUrl ULauncher::localUrl(std::string_view path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}

bool DesktopLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace qorva
