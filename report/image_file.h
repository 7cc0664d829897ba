#pragma once

// Report pages as image files: the format an output name asks for, and a page encoded in it.
// JPEG, PNG, BMP and TIFF go through Qt's image writers; GIF, which Qt cannot write, through
// giflib (the page is reduced to 256 colours first).

#include "core/ustring.h"

#include <QByteArray>
#include <optional>
#include <string_view>

class QImage;

namespace qorva {

// "jpeg", "png", "bmp", "tiff" or "gif" by the extension of path (letter case ignored, "jpg"
// and "tif" included); empty for anything else.
UString imageFormatOfPath(std::string_view path);

// The image in format (as imageFormatOfPath names them); quality is used by JPEG. None when the
// format is unknown or the encoder fails.
std::optional<QByteArray> encodeImage(const QImage& image, std::string_view format,
                                      int quality = -1);

} // namespace qorva
