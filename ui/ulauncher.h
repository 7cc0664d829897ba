#pragma once

// Opens a file or a folder with the program the desktop associates with it. The application
// holds one launcher; the program uses the desktop's, tests install one that records the URLs,
// so no test starts an editor or a browser.

#include <string_view>

class QUrl;

namespace qorva {

class ULauncher {
public:
    virtual ~ULauncher() = default;
    // False when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;

    // The URL of a local file or folder.
    static QUrl localUrl(std::string_view path);
};

// QDesktopServices: the desktop's program for the file type.
class DesktopLauncher final : public ULauncher {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace qorva
