/*
 * Maps a background name to a fixed RGB colour by exact string comparison, returning black for any
 * unknown name.
 */
#include "report/named_colours.h"

namespace qorva {

QColor namedColour(std::string_view name) {
    if (name == "panel.back")
        return QColor(252, 252, 255);
    if (name == "splash.back")
        return QColor(255, 255, 255);
    if (name == "report.back")
        return QColor(240, 240, 240);
    return QColor(0, 0, 0);
}

} // namespace qorva
