#pragma once

// The fonts the windows, dialogs and controls ask for by short name ("normal", "head",
// "buttNorm", ...). The application registers them in its font table at start-up: the five base
// fonts first (the splash window needs two of them), the rest once the settings are loaded.

#include "report/tgdi_map.h"

#include <cstddef>
#include <span>
#include <string_view>

class QWidget;

namespace qorva {

struct NamedFont {
    std::string_view name;
    std::string_view face;
    int height; // negative: character height in pixels
    int weight; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
};

// Every named font, the base fonts first.
std::span<const NamedFont> namedFonts();

// How many entries at the start of namedFonts() are base fonts.
inline constexpr std::size_t kBaseFontCount = 5;

// Registers the entries [first, end) of namedFonts() in map, replacing fonts of the same name.
void registerNamedFonts(TGDIMap& map, std::size_t first, std::size_t end);

// Gives widget the font of that name in fonts; a name fonts lacks leaves the widget's own font.
void useNamedFont(QWidget* widget, const TGDIMap& fonts, std::string_view name);

} // namespace qorva
