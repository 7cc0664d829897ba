#pragma once

// The label sheet (layout class "solution.labels"): for every buffer a pair of bottle labels
// side by side ("table.label"), a main label with the buffer's name, volume, system,
// concentration, pH, who mixed it and when, and a second one with concentration, pH,
// temperature of use and ionic strength. Who and when are the layout properties "author" and
// "date", set by the caller before drawing (they fill ${author} and ${date}).

#include "report/icr_layout_buffers.h"

#include <string_view>

namespace qorva {

class ICRLayoutLabels : public ICRLayoutBuffers {
public:
    ICRLayoutLabels() = default;
    explicit ICRLayoutLabels(const ICRLayout& probe)
        : ICRLayoutBuffers(probe) {}

    bool drawTableItem(UDraw& target, std::string_view item, int x, int y, QRect& box) override;

    // The width of one label in device units.
    int labelWidth() const;

    // One field of a label: caption, value and place.
    struct Field;

private:
    void drawLabel(UDraw& target, const QRect& label, int rowHeight) const;
    void drawField(UDraw& target, const Field& field, const DProps& buffer, const QRect& label,
                   int rowHeight, int right) const;
};

} // namespace qorva
