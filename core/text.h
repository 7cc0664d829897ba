#pragma once

// Small text services shared by every module: trimming and cutting, number and colour parsing,
// printf-style formatting and the HTML helpers of the report output. Text is UTF-8 bytes held in
// a UString; a null pointer passed for a std::string_view reads as the empty text.

#include "core/ustring.h"

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorva {

// Removes bytes of value 32 or less at both ends.
UString trim(std::string_view text);

// As trim, and also removes no-break spaces (U+00A0, the UTF-8 pair C2 A0) at both ends.
UString trimWithNbsp(std::string_view text);

// The part before (after) the first occurrence (first true) or the last occurrence of any of the
// bytes in chars. When none occurs, before gives the whole text and after the empty text.
UString before(std::string_view text, std::string_view chars, bool first = true);
UString after(std::string_view text, std::string_view chars, bool first = true);

// The text between the n-th and the (n+1)-th separator (n from 0; the end of the text closes the
// last field). Empty when the text has fewer than n separators.
UString field(std::string_view text, std::string_view separator, int n);

// The n-th piece of text cut at separator; with quoted, a separator between double quotes does
// not cut (the quotes stay in the piece). None when there are fewer than n + 1 pieces.
std::optional<UString> token(std::string_view text, char separator, int n, bool trimIt = false,
                             bool quoted = false);

// Replaces every occurrence of from by to, scanning on after each inserted text, and returns the
// number of replacements. Does nothing when from is empty or equal to to.
int replaceAll(UString& text, std::string_view from, std::string_view to);

// Items joined with separator, each between double quotes when quote is set.
UString join(const std::vector<UString>& list, std::string_view separator = ", ",
             bool quote = false);

// The pieces between separators, in order ("a,,b" gives three pieces). An empty text gives no
// piece; an empty separator gives the whole text as one piece.
std::vector<UString> split(std::string_view text, std::string_view separator);

// n as 8 upper-case hexadecimal digits, zero-padded.
UString hex8(std::uint32_t n);

// printf-style formatting into a new string; a null pattern gives the empty string.
UString format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
UString formatV(const char* pattern, std::va_list args);

// The number parsers read the run of digits at the END of the text ("ab12" is 12, "12ab" is 0):
// stored files were written for that rule. Overflow wraps.
//
// parseHex: a leading "0x" or "#" is skipped, base 16; the empty text gives 0.
std::int64_t parseHex(std::string_view text);
// parseNumber: "0x" or "#" means base 16, otherwise base 10; the empty text gives def.
std::int64_t parseNumber(std::string_view text, std::int64_t def);
// parseColour: "0x" gives the value as written (blue, green, red from the top), "#" is read as
// red, green, blue and turned into the same form (red in the lowest byte), otherwise base 10.
// An empty or blank text gives def.
std::uint32_t parseColour(std::string_view text, std::uint32_t def);

// Escapes text for HTML: ">=" "&ge;", "<=" "&le;", ">" "&gt;", "<" "&lt;", "&" "&amp;",
// CR LF "<br>", tab four "&nbsp;". Every input byte is replaced at most once.
UString escapeHtml(std::string_view text);

// Converts text to UTF-16. Valid UTF-8 is decoded; any byte that is not part of a valid UTF-8
// sequence is read as Windows-1252, so texts from older files still come out readable. A numeric
// entity "&#" decimal digits ";" becomes the character with that code.
std::u16string decodeEntities(std::string_view text);

// The text as valid UTF-8: well-formed sequences are kept, every other byte is read as
// Windows-1252 (the code page of texts written by older versions) and encoded.
UString toValidUtf8(std::string_view text);

// How much of a text is UTF-8: the sequences of two to four bytes that decode, and the bytes
// that belong to no valid sequence.
struct Utf8Census {
    std::size_t sequences = 0;
    std::size_t invalid = 0;
};
Utf8Census utf8Census(std::string_view text);

} // namespace qorva
