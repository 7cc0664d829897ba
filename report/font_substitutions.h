#pragma once

// The faces that layouts and controls name are fonts of another platform. Here they are mapped
// once, at start-up, onto installed faces with close metrics, so a page lays out the same from
// run to run and machine to machine.

namespace qorva {

// Registers the bundled faces that fontconfig does not find by itself and installs the face
// substitutions. Needs the Gui application object; calls after the first do nothing. True when
// every substitute face is available (the program still runs otherwise, with the toolkit's
// own fallbacks).
bool setUpFontSubstitutions();

} // namespace qorva
