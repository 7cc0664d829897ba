#pragma once

// The page files of a build: the page bitmap as it is in memory, LZ4-compressed in chunks. A page
// is mostly white, so an A4 page takes about half a MB instead of the 35 MB of its bitmap, and it
// is written eight times and read six times faster than deflated at the fastest level: the
// preview turns to a page that was not read ahead within a frame.

#include <QImage>
#include <string>
#include <string_view>

namespace qorva {

// Writes image to a new file at path (an existing file is refused). False with error set when
// the file cannot be made or written; nothing is left behind then.
bool writePageFile(std::string_view path, const QImage& image, std::string* error = nullptr);

// The page in the file at path; a null image when it is missing, truncated or not a page file.
QImage readPageFile(std::string_view path);

} // namespace qorva
