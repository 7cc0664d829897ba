#pragma once

// The file-saved dialog: tells the user where a file was written and offers to open the file or
// its folder. It works on a property tree: "file" (the saved file), "path" (its folder, taken from
// the file when absent), optionally "title" and "message"; the message's placeholders are
// expanded from the tree, so ${file} shows the saved path.

#include "core/dprops.h"
#include "report/tgdi_map.h"

#include <QDialog>

namespace qorva {

class ICRApp;

class DlgOpenFile : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.saved";
    // The answers besides the cancel answer (QDialog::Rejected, after "Continue").
    static constexpr int kOpenedFile = 1;
    static constexpr int kOpenedFolder = 2;

    // texts: a copy of the translation section "dialog.saved"; fonts: the named font table.
    // tree gets "path" when it has none.
    DlgOpenFile(DProps& tree, const DProps& texts, const TGDIMap& fonts, QWidget* parent = nullptr);

    // Whether the dialog has anything to offer: the file still exists as a file or its folder as
    // a folder. tree gets "path" when it has none.
    static bool wanted(DProps& tree);

    // Shows the dialog for tree modally and returns its answer; QDialog::Rejected without
    // showing anything when it is not wanted.
    static int run(ICRApp& app, DProps tree, QWidget* parent = nullptr);

    const QString& message() const { return message_; }

private:
    void openAndClose(const UString& path, int answer);

    DProps& tree_;
    QString message_;
};

} // namespace qorva
