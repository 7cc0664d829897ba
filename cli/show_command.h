#pragma once

// qorva-cli show FILE.buff: the buffers of a project as key=value lines.

#include "cli/cli_commands.h"

#include <ostream>
#include <span>
#include <string_view>

namespace qorva {

// Prints the project header ("project." keys), then each buffer's "buffer.N." keys (N from 1)
// after a blank line. Texts are printed on one line with "\\", "\n", "\r" and "\t" escaped.
// args are the words after "show".
int showProject(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

class DCSProject;

// The "buffer.N." lines of one buffer (number N from 1), as show prints them.
void printBuffer(const DCSProject& entry, int number, std::ostream& out);

} // namespace qorva
