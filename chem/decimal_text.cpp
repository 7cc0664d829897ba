#include "chem/decimal_text.h"

#include <algorithm>
#include <cstdio>

namespace qorva {

UString trimmedDecimalText(double value, int decimals) {
    const int n = std::clamp(decimals, 0, 20);
    const int length = std::snprintf(nullptr, 0, "%.*f", n, value);
    if (length <= 0) {
        return "0";
    }
    UString text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", n, value);

    // Without a point the digits are all integer digits ("10", "inf"): nothing to trim.
    if (text.find('.') == UString::npos) {
        return text;
    }
    const std::size_t lastKept = text.find_last_not_of('0');
    text.erase(lastKept + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text.empty() ? UString("0") : text;
}

} // namespace qorva
