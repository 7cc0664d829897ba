#pragma once

// The program's command line: options "-name:value" and one project file. Options are kept for
// whoever asks for them by name; the file is opened after start-up when it is a project file.

#include "core/dprops.h"
#include "core/ustring.h"

#include <string_view>
#include <vector>

namespace qorva {

// Reads the arguments after the program name. An argument starting with "-" is an option: all
// leading "-" are dropped, the name runs up to the first ":", the value is the rest after it
// with one leading double quote skipped and cut at the next double quote; an option without a
// name is ignored. Any other argument is stored under "file". A later entry of the same name
// replaces an earlier one.
DProps parseCommandLine(const std::vector<std::string_view>& args);

// The same from main()'s parameters; argv[0] is the program and is skipped.
DProps parseCommandLine(int argc, const char* const* argv);

// "Command-line params: " followed by the entries as name="value", separated by a blank, or
// the empty text when there are no entries.
UString commandLineLogLine(const DProps& params);

// True when path names a project file: the text after its last "." is exactly "buff".
bool shouldOpenFile(std::string_view path);

} // namespace qorva
