/*
 * Holds the fixed table of named fonts and copies them into a font map. Base fonts sit at the
 * front so they can be registered before the rest. registerNamedFonts creates each font in a range
 * from its face, height, weight and style, then stores it under its name. useNamedFont looks a
 * name up in a map and applies the result to a widget.
 */
#include "ui/named_fonts.h"

#include "report/fonts.h"

#include <QWidget>
#include <algorithm>
#include <array>

namespace qorva {

namespace {

// Order matters: registerNamedFonts works by position, so moving an entry across the
// kBaseFontCount boundary changes when it is registered. A repeated name would replace the earlier
// font in the map.
constexpr std::array kFonts = {
    NamedFont{"normal", "Tahoma", -13, 400},
    NamedFont{"bold", "Tahoma", -12, 700},
    NamedFont{"small", "Tahoma", -12, 400},
    NamedFont{"tiny", "Tahoma", -10, 400},
    NamedFont{"italic", "Tahoma", -12, 400, true},
    NamedFont{"group", "Corbel", -13, 400},
    NamedFont{"head", "Corbel", -14, 700},
    NamedFont{"body", "Consolas", -11, 400},
    NamedFont{"text", "Calibri", -12, 400},
    NamedFont{"note", "Cambria", -11, 400},
    NamedFont{"semi", "Segoe UI Semibold", -11, 400},
    NamedFont{"unde", "Calibri", -12, 400, false, true},
    NamedFont{"number", "Nina", -13, 400},
    NamedFont{"hint", "Consolas", -11, 400},
    NamedFont{"calc", "Consolas", -11, 400},
    NamedFont{"calcb", "Calibri", -13, 700},
    NamedFont{"list", "Calibri", -14, 400},
    NamedFont{"ctrl.0", "Calibri", -12, 400},
    NamedFont{"ctrl.1", "Calibri", -13, 400},
    NamedFont{"ctrl.b", "Calibri", -13, 700},
    NamedFont{"text.0", "Candara", -11, 400},
    NamedFont{"text.1", "Candara", -13, 400},
    NamedFont{"text.1b", "Candara", -13, 700},
    NamedFont{"text.2", "Candara", -14, 400},
    NamedFont{"text.2b", "Candara", -14, 700},
    NamedFont{"font.0", "Consolas", -10, 400},
    NamedFont{"font.1", "Consolas", -11, 400},
    NamedFont{"font.2", "Consolas", -12, 400},
    NamedFont{"font.3", "Consolas", -13, 400},
    NamedFont{"font.1b", "Consolas", -11, 700},
    NamedFont{"font.2b", "Consolas", -12, 700},
    NamedFont{"font.3b", "Consolas", -13, 700},
    NamedFont{"list.0", "Calibri", -11, 400},
    NamedFont{"list.1", "Consolas", -11, 400},
    NamedFont{"list.2", "Calibri", -13, 400},
    NamedFont{"list.b", "Consolas", -11, 700},
    NamedFont{"list.u", "Consolas", -11, 400, false, true},
    NamedFont{"fixed.0", "Courier New", -11, 400},
    NamedFont{"fixed.1", "Courier New", -12, 400},
    NamedFont{"fixed.2", "Courier New", -13, 400},
    NamedFont{"buttNorm", "Candara", -12, 400},
    NamedFont{"buttBold", "Candara", -12, 700},
    NamedFont{"buttComm", "Candara", -10, 400},
    NamedFont{"buttItalic", "Candara", -12, 400, true},
};

} // namespace

// A span over the static table, valid for the whole run.
std::span<const NamedFont> namedFonts() {
    return kFonts;
}

void registerNamedFonts(TGDIMap& map, std::size_t first, std::size_t end) {
    // end is clamped, so (map, kBaseFontCount, SIZE_MAX) registers everything after the base
    // fonts. A first at or beyond end registers nothing.
    end = std::min(end, kFonts.size());
    for (std::size_t i = first; i < end; ++i) {
        const NamedFont& f = kFonts[i];
        map.setFont(f.name, createFont(f.face, f.height, f.weight, f.italic, f.underline));
    }
}

void useNamedFont(QWidget* widget, const TGDIMap& fonts, std::string_view name) {
    // A name missing from the map leaves the widget's font untouched.
    if (const QFont* font = fonts.font(name))
        widget->setFont(*font);
}

} // namespace qorva
