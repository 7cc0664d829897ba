/*
 * Builds the QFonts of reports. createFont turns a face, a height, a weight and style flags into a
 * font with ligatures switched off. fontFromSpec parses a comma-separated specification, fills the
 * open parts from caller defaults and hands the result to createFont. scaledFont multiplies
 * whichever size a font carries.
 */
#include "report/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qorva {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

// fieldOf(t, n) skips n commas and returns the text up to the next one. For "Arial, 12, bold",
// field 1 is " 12"; a field past the last comma comes back empty.
std::string_view fieldOf(std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(comma + 1);
    }
    return text.substr(0, text.find(','));
}

} // namespace

QFont createFont(std::string_view face, int height, int weight, bool italic, bool underline) {
    QFont font(toQString(face.empty() ? kDefaultFontFace : face));
    if (height != 0) {
        // Both signs of height give the same pixel size, so -13 and 13 both become 13 px.
        font.setPixelSize(std::abs(height));
    }
    // Example: weight 0 gives 400, 50 gives 100 and 1000 gives 900. The cast works because Qt's
    // weight values use the same 100 to 900 scale.
    const int w = weight == 0 ? 400 : std::clamp(weight, 100, 900);
    font.setWeight(static_cast<QFont::Weight>(w));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(false);
    // No ligatures: a PDF maps a ligature glyph to no letters, so "ti" or "ft" would vanish from
    // text searched or copied out of it ("Concentra on"). Scripts that need shaping keep it.
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::PreferNoShaping));
    return font;
}

std::optional<QFont> fontFromSpec(std::string_view spec, const FontDefaults& defaults) {
    std::string_view face = trimmed(fieldOf(spec, 0));
    if (face.empty()) {
        face = defaults.face;
    }
    if (face.empty()) {
        return std::nullopt;
    }
    // atoi reads the leading digits, so "12pt" gives 12. Text with no number gives 0, which takes
    // the default height.
    const int size = std::atoi(std::string(trimmed(fieldOf(spec, 1))).c_str());
    const int height = size > 0 ? -size : (size == 0 ? defaults.height : size);
    // The word is searched in the whole text, face included, and the defaults are combined with
    // OR, so a specification cannot switch off a bold default.
    const bool bold = spec.find("bold") != std::string_view::npos || defaults.bold;
    const bool italic = spec.find("italic") != std::string_view::npos || defaults.italic;
    const bool underline = spec.find("underline") != std::string_view::npos || defaults.underline;
    return createFont(face, height, bold ? 700 : 400, italic, underline);
}

QFont scaledFont(const QFont& font, double factor) {
    QFont scaled(font);
    // The pixel size is used first. std::max keeps a small factor from giving size 0, and a font
    // with neither size set comes back unchanged.
    if (font.pixelSize() > 0) {
        scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    } else if (font.pointSizeF() > 0) {
        scaled.setPointSizeF(std::max(1.0, std::round(font.pointSizeF() * factor)));
    }
    return scaled;
}

} // namespace qorva
