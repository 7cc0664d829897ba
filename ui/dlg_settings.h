#pragma once

// The settings dialog: which printers the reports window offers. Every printer the system
// names is listed with a check box, checked unless it is excluded; OK makes the unchecked ones
// the new excluded list.

#include "core/dprops.h"
#include "core/ustring.h"
#include "report/tgdi_map.h"

#include <QDialog>
#include <vector>

class QTreeWidget;

namespace qorva {

class DlgSettings : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.settings";

    // names: every printer of the system; excluded: the "excluded" setting ("A, B").
    DlgSettings(const std::vector<UString>& names, std::string_view excluded, const DProps& texts,
                const TGDIMap& fonts, QWidget* parent = nullptr);

    // The excluded list the dialog shows now: the unchecked printers, and the excluded names the
    // system does not list at the moment (a printer that hangs stays excluded while it is away).
    UString excludedList() const;
    QTreeWidget* list() const { return list_; }

private:
    std::vector<UString> names_;
    std::vector<UString> absent_;
    QTreeWidget* list_ = nullptr;
};

} // namespace qorva
