#pragma once

// The background colours the panels, the reports window and the report builder paint with,
// looked up by name so that all of them agree.

#include <QColor>
#include <string_view>

namespace qorva {

// "panel.back", "splash.back", "report.back" (letter case matters); black for any other name.
QColor namedColour(std::string_view name);

} // namespace qorva
