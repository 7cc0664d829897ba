#pragma once

// The "&code&" escaping of free texts (buffer descriptions and notes, the project description)
// in project files. A settings line ends at a line break and is trimmed at both ends, so a text
// that may hold line breaks, or blanks at its ends, is written with those bytes as "&", the
// decimal code and "&": CR is &13&, LF &10& and "&" itself &38& (the forms older versions write
// and read); blanks and control bytes at either end and the "<" of every "<!--" (which could
// otherwise pass for a block marker of the file) are escaped the same way.

#include "core/ustring.h"

#include <string_view>

namespace qorva {

// The one-line form of text. Every byte that escapeValue turns into "&code&" has a code from 1
// to 32, 38 or 60.
UString escapeValue(std::string_view text);

// Reverses escapeValue. Only "&code&" groups that escapeValue can produce are decoded: one to
// three digits without a leading zero, naming a code from 1 to 32, 38 or 60. Anything else
// (unknown or huge codes, 0, a missing closing "&") stays as written.
UString unescapeValue(std::string_view text);

} // namespace qorva
