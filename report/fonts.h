#pragma once

// Making the fonts of reports and controls. Heights are in logical units of the drawing target;
// as with the platform fonts the layouts were written for, a negative height is the character
// height and a positive one the cell height, and both become a pixel size of their magnitude.

#include "core/ustring.h"

#include <QFont>
#include <optional>
#include <string_view>

namespace qorva {

// The face used when none is named.
inline constexpr std::string_view kDefaultFontFace = "Tahoma";

// A font of the face (kDefaultFontFace when empty) and height. Weights are on the 100 to 900
// scale (400 normal, 700 bold); 0 means normal. Height 0 keeps the toolkit's default size.
QFont createFont(std::string_view face, int height, int weight = 400, bool italic = false,
                 bool underline = false);

// The caller's choices where a font specification leaves something open.
struct FontDefaults {
    UString face;
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A font from a specification text "face,size[,bold][,italic][,underline]": the words bold,
// italic and underline anywhere in the text switch those on; size 0 (or none) takes the default
// height, a positive size s gives height -s; an empty face takes the default face. None when
// neither the text nor the defaults name a face.
std::optional<QFont> fontFromSpec(std::string_view spec, const FontDefaults& defaults);

// A copy of the font with its size multiplied by factor, rounded half away from zero.
QFont scaledFont(const QFont& font, double factor);

} // namespace qorva
