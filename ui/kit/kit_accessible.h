#pragma once

// What screen readers and desktop automation see of the kit controls: a kit button is a push
// button that can be pressed, a tab strip a list of page tabs that can be selected, a label
// static text, an image background a graphic. Installed once, by the first kit control made.

namespace qorva {

void installKitAccessibility();

} // namespace qorva
