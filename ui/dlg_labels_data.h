#pragma once

// The label data dialog: who mixed the buffers and when, printed on the bottle labels. It works
// on a property tree: "name" (the author) and "date" fill the fields, "today" ("1"/"0") the check
// box, "user" is the name "<< User" fills in; on OK "name", "date" and "today" receive the
// entered values. With "today" checked the labels always carry the day they are printed.

#include "core/dprops.h"
#include "report/tgdi_map.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace qorva {

class ICButton;

class DlgLabelsData : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.labelsdata";

    // texts: a copy of the translation section "dialog.labelsdata"; fonts: the named font table.
    DlgLabelsData(DProps& tree, const DProps& texts, const TGDIMap& fonts,
                  QWidget* parent = nullptr);

    // Today's local date as the labels show it ("yyyy.MM.dd").
    static UString todayText();

    void accept() override;

private:
    DProps& tree_;
    QLineEdit* author_ = nullptr;
    QLineEdit* date_ = nullptr;
    QCheckBox* today_ = nullptr;
};

} // namespace qorva
