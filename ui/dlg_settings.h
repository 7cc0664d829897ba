#pragma once

// The settings dialog: which printers the reports window offers, and the user's name. Every
// printer the system names is listed with a check box, checked unless it is excluded; OK makes
// the unchecked ones the new excluded list. The name is what "<< User" of the label data puts
// on the labels ("user.name").

#include "core/dprops.h"
#include "core/ustring.h"
#include "report/tgdi_map.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace qorva {

class DlgSettings : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.settings";

    // names: every printer of the system; excluded: the "excluded" setting ("A, B"); userName:
    // the "user.name" setting.
    DlgSettings(const std::vector<UString>& names, std::string_view excluded,
                std::string_view userName, const DProps& texts, const TGDIMap& fonts,
                QWidget* parent = nullptr);

    // The excluded list the dialog shows now: the unchecked printers, and the excluded names the
    // system does not list at the moment (a printer that hangs stays excluded while it is away).
    UString excludedList() const;
    QTreeWidget* list() const { return list_; }
    UString userName() const;

private:
    std::vector<UString> names_;
    std::vector<UString> absent_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* user_ = nullptr;
};

} // namespace qorva
