#include "chem/catalogue.h"

#include "chem/decimal_text.h"

namespace qorva {

UString systemName(int index, std::string_view fallback) {
    const BufferSystem* row = bufferSystem(index);
    return UString(row ? row->name : fallback);
}

UString systemDescription(int index) {
    const BufferSystem* row = bufferSystem(index);
    if (!row) {
        return {};
    }
    UString text(row->name);
    text += " with pKa ";
    text += trimmedDecimalText(row->pKa, 2);
    return text;
}

} // namespace qorva
