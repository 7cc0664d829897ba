#pragma once

// qorva-cli add FILE.buff --name NAME --system N --volume V --ph P --conc C --temp T
//     [--stock1 C1] [--stock2 C2] [--comment TEXT] [--notes TEXT] [--inactive]
// Adds one buffer to a project file (a new, empty project named after the file when there is
// none) the way the window's Add buffer does, saves it and prints the new buffer's show lines.

#include "cli/cli_commands.h"

#include <ostream>
#include <span>
#include <string_view>

namespace qorva {

// args are the words after "add". A refused name, an unknown system, a file that cannot be
// loaded or saved: a message on err, kCliFailure, and the file as it was.
int addBuffer(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace qorva
