#pragma once

// The page files of a build: the page bitmap as it is in memory, deflated at the fastest level.
// A page is mostly white, so an A4 page takes a few hundred KB instead of the 19 MB of a bitmap
// file, and it is written three times and read twice as fast as a PNG of the same page.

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
