/*
 * Answers name, description and earlier-slope queries by catalogue row index through bufferSystem,
 * so an index outside the catalogue gives the fallback name, an empty description or a slope of
 * 0.0.
 */
#include "chem/catalogue.h"

#include "chem/decimal_text.h"

namespace qorva {

UString systemName(int index, std::string_view fallback) {
    const BufferSystem* row = bufferSystem(index);
    return UString(row ? row->name : fallback);
}

UString systemDescription(int index) {
    const BufferSystem* row = bufferSystem(index);
    return row ? systemDescription(row->name, row->pKa) : UString{};
}

UString systemDescription(std::string_view name, double pKa) {
    UString text(name);
    text += " with pKa ";
    text += trimmedDecimalText(pKa, 2);
    return text;
}

double earlierPkaPerDegree(int index) noexcept {
    switch (index) {
    case 4:
        return 0.018;
    case 7:
        return -0.02;
    case 9:
        return -0.011;
    case 17:
    case 18:
    case 20:
        return -0.018;
    // Rows without a fixed earlier slope above still use the catalogue's current slope.
    default: {
        const BufferSystem* row = bufferSystem(index);
        return row ? row->pKaPerDegree : 0.0;
    }
    }
}

} // namespace qorva
