/*
 * Reads the HTML output options from a property list and provides the two escapes used for HTML
 * attributes and colours.
 */
#include "report/html_options.h"

#include "core/dprops.h"
#include "core/text.h"

namespace qorva {

HtmlOptions HtmlOptions::from(const DProps& options) {
    HtmlOptions o;
    o.format = options.get("format");
    o.tag = options.get("tag");
    o.type = options.get("type");
    return o;
}

void appendHtmlAttribute(UString& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    // Each character is replaced on its own, so an "&" that is already part of "&amp;" is escaped
    // again rather than skipped.
    for (const char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

UString htmlColour(std::uint32_t ref) {
    // Example: ref 0x00336699 gives red 0x99, green 0x66 and blue 0x33, so "#996633".
    return format("#%02X%02X%02X", static_cast<unsigned>(ref & 0xFFu),
                  static_cast<unsigned>((ref >> 8) & 0xFFu),
                  static_cast<unsigned>((ref >> 16) & 0xFFu));
}

} // namespace qorva
