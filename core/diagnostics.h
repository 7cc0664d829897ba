#pragma once

// Developer diagnostics (misuse of locks and the like). They go to standard error, one line
// each, and only when the environment variable QORVA_DEBUG is set; they never stop the program.

#include <thread>

namespace qorva {

// Formats like printf (at most 16383 bytes are kept) and writes the text with CR LF appended.
// Lines from different threads never interleave.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number that names a thread in diagnostics; 0 for "no thread".
unsigned long threadNumber(std::thread::id id) noexcept;

} // namespace qorva
