/*
 * Text helpers for the rest of the program: trimming, cutting at characters or separators,
 * splitting and joining, printf-style formatting, lenient parsing of numbers and colours, HTML
 * escaping and repair of mixed encodings. The encoding functions share one path: decodeUtf8
 * accepts a single well-formed UTF-8 sequence, and each byte it refuses is read as Windows-1252
 * through fromCp1252, so decodeEntities and toValidUtf8 accept any byte string. Number parsing
 * goes through trailingDigits, which reads only the run of digits at the end of the text. The
 * functions keep no state between calls.
 */
#include "core/text.h"

#include <cstdio>

namespace qorva {

namespace {

// Every control character counts as blank, not just space and tab: NUL, CR and LF are all trimmed.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool startsWithNbsp(std::string_view s) {
    return s.size() >= 2 && s[0] == '\xC2' && s[1] == '\xA0';
}

bool endsWithNbsp(std::string_view s) {
    return s.size() >= 2 && s[s.size() - 2] == '\xC2' && s.back() == '\xA0';
}

// Value of a digit in any base up to 36; -1 for anything else.
int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

// Sum of the trailing run of digits of the given base; wraps instead of overflowing.
std::uint64_t trailingDigits(std::string_view text, int base) {
    std::uint64_t value = 0;
    std::uint64_t weight = 1;
    // Walks from the end; weight grows by the base per digit, so "ab12" in base 10 gives 2*1 +
    // 1*10 = 12, and "0x1F" after its prefix gives 15 + 1*16 = 31.
    for (auto i = text.size(); i-- > 0;) {
        const int d = digitValue(text[i]);
        if (d < 0 || d >= base)
            break;
        value += static_cast<std::uint64_t>(d) * weight;
        weight *= static_cast<std::uint64_t>(base);
    }
    return value;
}

bool hasHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Windows-1252 bytes 0x80..0x9F; the five undefined ones keep their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t fromCp1252(unsigned char b) {
    // Bytes outside 0x80..0x9F map to the code point of the same number.
    return (b >= 0x80 && b <= 0x9F) ? char32_t{kCp1252High[b - 0x80]} : char32_t{b};
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    // Above the 16-bit range the code point is split into a surrogate pair, e.g. U+1F600: 0xF600
    // >> 10 = 0x3D gives D83D, 0xF600 & 0x3FF = 0x200 gives DE00. Smaller values, lone surrogates
    // included, go out as one unit.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when the bytes
// there do not form one (overlong forms, surrogates and codes above U+10FFFF are refused).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    // Past the end this yields 0, which fails every continuation test, so a sequence cut off by
    // the end of text is refused rather than read out of bounds.
    const auto at = [&](std::size_t k) -> unsigned char {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char b0 = at(0);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong two-byte forms. Example: C3 A9
    // gives (3 << 6) | 0x29 = U+00E9.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!isContinuation(at(1)))
            return 0;
        cp = (char32_t{b0} & 0x1F) << 6 | (at(1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned char b1 = at(1);
        // The second-byte range is narrowed after E0 to refuse overlong forms and after ED to
        // refuse the surrogate range.
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < lo || b1 > hi || !isContinuation(at(2)))
            return 0;
        cp = (char32_t{b0} & 0x0F) << 12 | (char32_t{b1} & 0x3F) << 6 | (at(2) & 0x3F);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned char b1 = at(1);
        // After F0 the range refuses overlong forms; after F4 it refuses codes above U+10FFFF.
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || !isContinuation(at(2)) || !isContinuation(at(3)))
            return 0;
        cp = (char32_t{b0} & 0x07) << 18 | (char32_t{b1} & 0x3F) << 12 |
             (char32_t{at(2)} & 0x3F) << 6 | (at(3) & 0x3F);
        return 4;
    }
    return 0;
}

// Reads "&#digits;" at text[i]; returns its length, or 0 when the text there is not one.
std::size_t readNumericEntity(std::string_view text, std::size_t i, char32_t& cp) {
    // Starts after "&#"; only decimal digits are read, so a hex entity such as "&#x41;" gives 0
    // here.
    std::size_t k = i + 2;
    std::uint32_t code = 0;
    bool tooBig = false;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
        // Once the code passes U+10FFFF further digits are skipped rather than accumulated, so a
        // long run of digits cannot overflow. "&#65;" returns length 5 with code 65.
        if (!tooBig) {
            code = code * 10 + static_cast<std::uint32_t>(text[k] - '0');
            tooBig = code > 0x10FFFF;
        }
        ++k;
    }
    if (k == i + 2 || k >= text.size() || text[k] != ';')
        return 0;
    // Codes below 0x10000 are taken as single units, surrogates included, so that a character
    // written as two surrogate entities comes back whole.
    cp = (tooBig || code == 0) ? char32_t{0xFFFD} : char32_t{code};
    return k + 1 - i;
}

} // namespace

UString trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return UString(text.substr(b, e - b));
}

UString trimWithNbsp(std::string_view text) {
    // In UTF-8 the no-break space is two bytes; removing a lone A0 byte would cut characters
    // such as "à" (C3 A0) in half.
    for (;;) {
        // The two loops alternate between ASCII blanks and the two-byte no-break space, so a mixed
        // run like " C2 A0 \t" is removed whole.
        if (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        else if (startsWithNbsp(text))
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        else if (endsWithNbsp(text))
            text.remove_suffix(2);
        else
            break;
    }
    return UString(text);
}

UString before(std::string_view text, std::string_view chars, bool first) {
    // chars is a set of single characters; first picks the first or the last of any of them.
    // before gives the whole text when none occurs, after gives the empty string.
    const auto pos = first ? text.find_first_of(chars) : text.find_last_of(chars);
    return UString(pos == std::string_view::npos ? text : text.substr(0, pos));
}

UString after(std::string_view text, std::string_view chars, bool first) {
    const auto pos = first ? text.find_first_of(chars) : text.find_last_of(chars);
    return pos == std::string_view::npos ? UString() : UString(text.substr(pos + 1));
}

UString field(std::string_view text, std::string_view separator, int n) {
    if (n < 0)
        return {};
    if (separator.empty())
        return n == 0 ? UString(text) : UString();
    std::size_t start = 0;
    // Skips n separators; field("a,b,c", ",", 1) gives "b", and asking past the last field gives
    // empty.
    for (int i = 0; i < n; ++i) {
        const auto pos = text.find(separator, start);
        if (pos == std::string_view::npos)
            return {};
        start = pos + separator.size();
    }
    const auto end = text.find(separator, start);
    return UString(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::optional<UString> token(std::string_view text, char separator, int n, bool trimIt,
                             bool quoted) {
    if (n < 0)
        return std::nullopt;
    int piece = 0;
    std::size_t start = 0;
    bool inQuotes = false;
    // Runs one step past the end so the last piece is closed like the others. With quoted, a
    // separator between double quotes does not split, and the quotes stay in the piece. Fewer than
    // n+1 pieces give nullopt.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && quoted && text[i] == '"')
            inQuotes = !inQuotes;
        if (atEnd || (text[i] == separator && !inQuotes)) {
            if (piece == n) {
                const auto part = text.substr(start, i - start);
                return trimIt ? trim(part) : UString(part);
            }
            ++piece;
            start = i + 1;
        }
    }
    return std::nullopt;
}

int replaceAll(UString& text, std::string_view from, std::string_view to) {
    if (from.empty() || from == to)
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != UString::npos) {
        text.replace(pos, from.size(), to);
        // Searching resumes after the inserted text, so replacing "a" by "aa" ends instead of
        // matching its own output.
        pos += to.size();
        ++count;
    }
    return count;
}

UString join(const std::vector<UString>& list, std::string_view separator, bool quote) {
    UString out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += separator;
        if (quote)
            out += '"';
        out += list[i];
        if (quote)
            out += '"';
    }
    return out;
}

std::vector<UString> split(std::string_view text, std::string_view separator) {
    std::vector<UString> pieces;
    if (text.empty())
        return pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    // Adjacent separators give empty pieces, and a trailing separator gives an empty last piece:
    // "a,,b," yields "a", "", "b", "".
    for (;;) {
        const auto pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}

UString hex8(std::uint32_t n) {
    return format("%08X", static_cast<unsigned>(n));
}

UString format(const char* pattern, ...) {
    std::va_list args;
    va_start(args, pattern);
    UString out = formatV(pattern, args);
    va_end(args);
    return out;
}

UString formatV(const char* pattern, std::va_list args) {
    if (pattern == nullptr)
        return {};
    std::va_list probe;
    va_copy(probe, args);
    // A null buffer with size 0 only measures; the copy of args is needed because this call
    // consumes it. A format error and an empty result both return the empty string.
    const int needed = std::vsnprintf(nullptr, 0, pattern, probe);
    va_end(probe);
    if (needed <= 0)
        return {};
    UString out(static_cast<std::size_t>(needed), '\0');
    // The buffer holds needed + 1 bytes: std::string keeps room for its terminator.
    std::vsnprintf(out.data(), out.size() + 1, pattern, args);
    return out;
}

std::int64_t parseHex(std::string_view text) {
    if (hasHexPrefix(text))
        text.remove_prefix(2);
    else if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    return static_cast<std::int64_t>(trailingDigits(text, 16));
}

std::int64_t parseNumber(std::string_view text, std::int64_t def) {
    if (text.empty())
        return def;
    if (hasHexPrefix(text) || text.front() == '#')
        return parseHex(text);
    return static_cast<std::int64_t>(trailingDigits(text, 10));
}

std::uint32_t parseColour(std::string_view text, std::uint32_t def) {
    if (trim(text).empty())
        return def;
    if (hasHexPrefix(text))
        return static_cast<std::uint32_t>(trailingDigits(text.substr(2), 16));
    if (text.front() == '#') {
        const auto v = static_cast<std::uint32_t>(trailingDigits(text.substr(1), 16));
        // "#RRGGBB" swaps the lowest and third byte while the others stay: "#112233" gives
        // 0x332211.
        return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
    return static_cast<std::uint32_t>(trailingDigits(text, 10));
}

UString escapeHtml(std::string_view text) {
    UString out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Two-character pairs are tested before the single characters, so ">=" becomes one "&ge;"
        // rather than "&gt;=". Only a CR LF pair becomes "<br>"; a lone CR or LF is copied.
        if (c == '>' && next == '=') {
            out += "&ge;";
            ++i;
        } else if (c == '<' && next == '=') {
            out += "&le;";
            ++i;
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '\r' && next == '\n') {
            out += "<br>";
            ++i;
        } else if (c == '\t') {
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string decodeEntities(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t len = 0;
        // Order matters: a numeric entity first, then a UTF-8 sequence, then one byte as
        // Windows-1252; each branch advances by at least one byte. A "&#" that is not a full
        // entity falls through and the "&" is copied.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#')
            len = readNumericEntity(text, i, cp);
        if (len == 0)
            len = decodeUtf8(text, i, cp);
        if (len == 0) {
            cp = fromCp1252(static_cast<unsigned char>(text[i]));
            len = 1;
        }
        appendCodePoint(out, cp);
        i += len;
    }
    return out;
}

UString toValidUtf8(std::string_view text) {
    UString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len > 0) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        // A refused byte is re-encoded from its Windows-1252 meaning: byte E9 becomes C3 A9. These
        // code points are at least 0x80 and below 0x10000, so two or three bytes always suffice.
        cp = fromCp1252(static_cast<unsigned char>(text[i++]));
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

Utf8Census utf8Census(std::string_view text) {
    Utf8Census census;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) {
            ++census.invalid;
            ++i;
            continue;
        }
        // ASCII bytes count in neither field; each refused byte counts once as invalid.
        census.sequences += len > 1 ? 1 : 0;
        i += len;
    }
    return census;
}

} // namespace qorva
