#pragma once

// Whole-file reading and writing. Every write that creates a file anew goes through
// writeFileAtomically: the bytes go to a temporary file beside the target, which replaces the
// target only once all of them are on disk, so a failed or interrupted write never destroys what
// was there. Error codes are errno values.

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qorva {

// The whole file, or none when it is missing, empty, not a regular file (a folder, a pipe, a
// device) or cannot be read in full.
std::optional<std::string> readWholeFile(std::string_view path);

// The error a write gives when something other than a regular file (a device, a FIFO, a
// socket) stands at the path: writing would not put the bytes there, and replacing it would
// destroy it.
inline constexpr int kNotRegularFile = ENOTSUP;

// What a write does with a symbolic link standing at the path.
enum class Links {
    Follow,  // the file the link leads to is replaced, the link stays
    Replace, // the link itself is replaced by the file, never followed (files written into a
             // folder others may plant links in)
};

// Replaces (or creates) the file at path with bytes, all or nothing; an existing file keeps its
// permission bits. A folder, or anything else that is not a regular file (also behind a link),
// is refused and left as it is (EISDIR, kNotRegularFile). A link whose target is missing is
// replaced by the file. On failure the old file is untouched, no temporary file is left, and
// error (when given) gets the errno.
bool writeFileAtomically(std::string_view path, std::string_view bytes, int* error = nullptr,
                         Links links = Links::Follow);

// A short English text for an error of the writes above, for messages.
std::string describeWriteError(int error);

// Writes bytes to path and returns the number of bytes written. Without append the file is
// replaced through writeFileAtomically (so the result is bytes.size() or 0); with append the
// bytes are added in place at the end and a failure may leave part of them written.
std::size_t writeWholeFile(std::string_view path, std::string_view bytes, bool append = false,
                           int* error = nullptr);

// Replaces the file at path with text. With encoding "utf-8" (compared exactly) the file starts
// with the byte-order mark EF BB BF and bytes that are not valid UTF-8 are converted from
// Windows-1252; otherwise the bytes are written as they are. Returns the number of bytes written
// (byte-order mark included), 0 on failure with error (when given) set to the errno.
std::size_t writeTextFile(std::string_view path, std::string_view text,
                          std::string_view encoding = {}, int* error = nullptr);

} // namespace qorva
