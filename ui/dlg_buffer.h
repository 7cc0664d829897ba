#pragma once

// The buffer dialog: names a new buffer and picks its buffer system from the catalogue, or
// renames an existing buffer (the list is then disabled: a buffer keeps its system).
//
// Parameters, filled by the caller and updated on OK:
//   "title"  translation key of the window title ("title.new" or "title.edit")
//   "hlist"  translation key of the caption above the system list ("hlist.new", "hlist.edit")
//   "name"   the proposed name; on OK the trimmed name typed
//   "id"     the system index; on OK the selected row
//   "mode"   "1" for renaming; anything else for a new buffer
//
// The name is checked at every change against the names of the project's buffers: OK is enabled
// exactly while the name is one the project accepts and no other buffer bears.

#include "core/dprops.h"
#include "core/ustring.h"
#include "report/tgdi_map.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorva {

class DlgBuffer : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinimumHeight = 300;

    // texts: a copy of the translation section "dialog.newbuffer" (empty: the built-in texts);
    // names: the names of the project's buffers in any order.
    DlgBuffer(DProps& params, const DProps& texts, const TGDIMap& fonts, std::vector<UString> names,
              QWidget* parent = nullptr);
    ~DlgBuffer() override;

    // Runs the dialog modally; true on OK, with the parameters holding the result.
    bool run();

    bool nameValid() const { return valid_; }
    // The error shown beside the name ("\r\n" sequences of translated texts made line breaks).
    const UString& errorText() const { return error_; }

    QLineEdit* nameEdit() const { return name_; }
    QComboBox* systemList() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* errorLine() const { return errorLine_; }

    // The placement remembered from the last run (for the rest of the program's life).
    static void forgetPlacement();

public slots:
    void accept() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override;

private:
    void checkName();
    void rememberPlacement();
    QString text(std::string_view key, std::string_view builtin) const;

    DProps& params_;
    DProps texts_;
    std::vector<UString> names_;
    UString original_;
    bool valid_ = true;
    UString error_;
    QLineEdit* name_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* errorLine_ = nullptr;
};

} // namespace qorva
