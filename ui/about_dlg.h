#pragma once

// The about box: product name, logo and version.

#include "core/dprops.h"
#include "report/tgdi_map.h"

#include <QDialog>
#include <QPixmap>

namespace qorva {

class CAboutDlg : public QDialog {
public:
    // texts: a copy of the translation section "dialog.about"; fonts: the named font table.
    CAboutDlg(const DProps& texts, const TGDIMap& fonts, const QPixmap& logo,
              QWidget* parent = nullptr);

    // "1.1.1 (build 20) ": the version without the build, then the build in brackets.
    static QString versionText();
};

} // namespace qorva
