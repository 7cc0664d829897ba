#include "project/value_escape.h"

namespace qorva {

namespace {

// What the settings reader trims off both ends of a value.
bool isTrimmed(unsigned char c) {
    return c <= 32;
}

bool isEscapable(unsigned code) {
    return (code >= 1 && code <= 32) || code == '&' || code == '<';
}

void appendCode(UString& out, unsigned char c) {
    out += '&';
    out += std::to_string(static_cast<unsigned>(c));
    out += '&';
}

} // namespace

UString escapeValue(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isTrimmed(static_cast<unsigned char>(text[first])))
        ++first;
    std::size_t end = text.size();
    while (end > first && isTrimmed(static_cast<unsigned char>(text[end - 1])))
        --end;

    UString out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A NUL at an end cannot be kept by any line (the reader trims it) and is never decoded,
        // so it is dropped rather than written as an escape that would read back as text.
        const bool atEnd = i < first || i >= end;
        if (c == 0 && atEnd)
            continue;
        if (c == '\r' || c == '\n' || c == '&' || (atEnd && isTrimmed(c)) ||
            (c == '<' && text.substr(i, 4) == "<!--")) {
            appendCode(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

UString unescapeValue(std::string_view text) {
    UString out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '&') {
            // At most three digits, the first not "0", then the closing "&".
            std::size_t k = i + 1;
            unsigned code = 0;
            while (k < text.size() && k - i <= 3 && text[k] >= '0' && text[k] <= '9') {
                code = code * 10 + static_cast<unsigned>(text[k] - '0');
                ++k;
            }
            const bool valid = k > i + 1 && text[i + 1] != '0' && k < text.size() &&
                               text[k] == '&' && isEscapable(code);
            if (valid) {
                out += static_cast<char>(code);
                i = k + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace qorva
