#pragma once

// The create-project dialog: a project name and a description. It works on a property tree:
// "name" and "desc" fill the fields and receive the trimmed texts on OK; "title" names the
// translation key of the window title.

#include "core/dprops.h"
#include "report/tgdi_map.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qorva {

class DlgProject : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.newproject";

    // texts: a copy of the translation section "dialog.newproject"; fonts: the named font table.
    DlgProject(DProps& tree, const DProps& texts, const TGDIMap& fonts, QWidget* parent = nullptr);

    // True while the name holds more than blanks: OK is enabled only then.
    bool nameValid() const { return valid_; }
    const UString& errorText() const { return error_; }

    void accept() override;

private:
    void checkName();

    DProps& tree_;
    DProps texts_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* desc_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool valid_ = false;
    UString error_;
};

} // namespace qorva
