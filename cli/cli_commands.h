#pragma once

// The commands of qorva-cli, kept apart from main() so they can be run and checked in-process.

#include <ostream>
#include <span>
#include <string_view>

namespace qorva {

// Exit codes of the tool.
inline constexpr int kCliOk = 0;
inline constexpr int kCliUsageError = 2;
// A command that was understood but could not be carried out (a file that cannot be loaded).
inline constexpr int kCliFailure = 1;

// Runs the command in args (the words after the program name). Results go to out; a bad or
// missing argument writes a message and the usage text to err and returns kCliUsageError.
int runCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace qorva
