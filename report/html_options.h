#pragma once

// How a table, section or cell is written as HTML: the output "format" ("html", or "text" for
// the bare run texts), the "tag" that wraps each run and the section "type" ("header", "table"
// or "plain"). Also the two escapes every written text goes through.

#include "core/ustring.h"

#include <cstdint>
#include <string_view>

namespace qorva {

class DProps;

struct HtmlOptions {
    UString format = "html";
    UString tag;
    UString type;

    // "format", "tag" and "type" of a property list.
    static HtmlOptions from(const DProps& options);
};

// Appends ` name="value"` with the value escaped for a double-quoted attribute.
void appendHtmlAttribute(UString& out, std::string_view name, std::string_view value);

// The HTML form "#RRGGBB" of a colour value that holds red in its lowest byte.
UString htmlColour(std::uint32_t ref);

} // namespace qorva
