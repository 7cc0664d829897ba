/*
 * Shows the file-saved dialog. wanted decides whether there is anything to open, run loads the
 * translation section and shows the dialog modally, and the two Open buttons pass the file or its
 * folder to the app's launcher. Both wanted and the constructor fill "path" from the file's folder
 * when the tree has none. run takes the tree by value, so the caller's tree never receives that
 * "path".
 */
#include "ui/dlg_open_file.h"

#include "core/dparser.h"
#include "core/paths.h"
#include "core/text.h"
#include "ui/icr_app.h"
#include "ui/icr_window.h"
#include "ui/named_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorva {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Example: the saved file has since been deleted and the tree has no path. path becomes the file's
// folder part, and the dialog is still wanted if that folder exists.
bool DlgOpenFile::wanted(DProps& tree) {
    const UString file = tree.get("file");
    // find is negative only when the key is absent; an existing "path", even an empty one, is
    // kept.
    if (tree.find("path") < 0)
        tree.set("path", splitPath(file).folder);
    return (!file.empty() && pathKind(file) == PathKind::File) ||
           pathKind(tree.get("path")) == PathKind::Folder;
}

DlgOpenFile::DlgOpenFile(DProps& tree, const DProps& texts, const TGDIMap& fonts, QWidget* parent)
    : QDialog(parent)
    , tree_(tree) {
    setObjectName(QStringLiteral("DlgOpenFile"));
    if (tree_.find("path") < 0)
        tree_.set("path", splitPath(tree_.get("file")).folder);
    // A title in the tree wins over the translated one, and "File" is the last fallback.
    setWindowTitle(qs(tree_.get("title", texts.get("title", "File"))));

    const UString pattern =
        tree_.get("message", texts.get("message", "File ${file} has been saved."));
    // Placeholders are filled from the tree, so ${file} becomes the saved path; the label shows it
    // as plain text the user can select.
    message_ = qs(expandWith(pattern, tree_));
    auto* text = new QLabel(message_, this);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setTextFormat(Qt::PlainText);
    useNamedFont(text, fonts, "body");

    auto* openFile = new QPushButton(qs(texts.get("open.file", "Open File")), this);
    openFile->setObjectName(QStringLiteral("openFile"));
    auto* openPath = new QPushButton(qs(texts.get("open.path", "Open Folder")), this);
    openPath->setObjectName(QStringLiteral("openPath"));
    auto* cancel = new QPushButton(qs(texts.get("cancel", "Continue")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setDefault(true);
    for (QPushButton* button : {openFile, openPath, cancel})
        useNamedFont(button, fonts, "buttNorm");
    // A file or a folder that went away in the meantime has nothing to open.
    openFile->setEnabled(pathKind(tree_.get("file")) == PathKind::File);
    openPath->setEnabled(pathKind(tree_.get("path")) == PathKind::Folder);
    connect(openFile, &QPushButton::clicked, this,
            [this] { openAndClose(tree_.get("file"), kOpenedFile); });
    connect(openPath, &QPushButton::clicked, this,
            [this] { openAndClose(tree_.get("path"), kOpenedFolder); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(openFile);
    buttons->addWidget(openPath);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 12);
    column->addWidget(text);
    column->addSpacing(8);
    column->addLayout(buttons);
    resize(sizeHint().expandedTo(QSize(420, 0)));
}

void DlgOpenFile::openAndClose(const UString& path, int answer) {
    // A launch that fails says so itself (with the path); the dialog stays for another choice.
    if (ICRApp* app = ICRApp::instance(); app != nullptr && !app->launch(path, this))
        return;
    done(answer);
}

int DlgOpenFile::run(ICRApp& app, DProps tree, QWidget* parent) {
    // Works on the copy, and returns Rejected without building the dialog when nothing can be
    // opened.
    if (!wanted(tree))
        return QDialog::Rejected;
    DProps texts;
    app.translations().sectionFor(kSection, texts);
    QWidget* owner = parent;
    if (owner == nullptr)
        owner = app.mainWindow();
    DlgOpenFile dialog(tree, texts, app.fonts(), owner);
    return dialog.exec();
}

} // namespace qorva
