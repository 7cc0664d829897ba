/*
 * Builds the fixed-size About dialog. The logo sits at the left across two rows, beside the
 * product name, a translated label and the version string, and the OK button closes it through
 * accept().
 */
#include "ui/about_dlg.h"

#include "core/build_version.h"
#include "ui/named_fonts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qorva {

// With major 1, minor 2, patch 3 and build 45 this gives "1.2.3 (build 45) ", including the
// trailing space.
QString CAboutDlg::versionText() {
    return QStringLiteral("%1.%2.%3 (build %4) ")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionPatch)
        .arg(kVersionBuild);
}

CAboutDlg::CAboutDlg(const DProps& texts, const TGDIMap& fonts, const QPixmap& logo,
                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("About QORVA Buffer"));
    useNamedFont(this, fonts, "text");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(16);

    auto* icon = new QLabel(this);
    // A null logo leaves the label empty, but it still takes the first column.
    if (!logo.isNull())
        icon->setPixmap(logo.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    auto* product = new QLabel(QStringLiteral("QORVA Buffer"), this);
    product->setObjectName(QStringLiteral("product"));
    useNamedFont(product, fonts, "text.2b");
    grid->addWidget(product, 0, 1, 1, 2);

    // Falls back to "Version Info" when the texts have no "version" key.
    auto* label = new QLabel(QString::fromStdString(texts.get("version", "Version Info")), this);
    label->setObjectName(QStringLiteral("versionLabel"));
    useNamedFont(label, fonts, "text");
    grid->addWidget(label, 1, 1);

    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("version"));
    useNamedFont(version, fonts, "calc");
    grid->addWidget(version, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    useNamedFont(buttons, fonts, "buttNorm");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // Column 2 absorbs any spare width, and the size is fixed at the size hint, widened to at
    // least 320 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

} // namespace qorva
