#pragma once

// The images of kit buttons and labels, named in their "caption#image#hint" texts and carried
// inside the program (res/images). A name beginning with "I" is a 32 by 32 icon; any other name
// is a bitmap whose trailing digits give its size ("BNEW24": 24 by 24). The file of a name is
// the lower-case name itself or the name without its first letter and size ("new"), with a few
// aliases ("BPLUS24" is "add"); SVG files are drawn at the screen's pixel ratio. A name beginning
// with ":" or "/" is the path of an image file.
//
// A bitmap without an alpha channel takes its top-left pixel as the transparent colour: every
// pixel of that colour is left out when the image is drawn.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <string_view>

namespace qorva {

struct KitImage {
    QImage image;                   // null when the name is empty or nothing was found
    bool icon = false;              // the name begins with "I"
    QColor transparent = Qt::white; // the key colour of a bitmap without alpha
    QSize size;                     // the size drawn, in device-independent pixels

    bool isNull() const { return image.isNull(); }
};

KitImage loadKitImage(std::string_view name, qreal devicePixelRatio = 1.0);

// The image of name as an icon for the toolkit's own buttons, sharp at the usual screen pixel
// ratios (1, 1.5, 2 and 3); a null icon when there is no such image.
QIcon loadKitIcon(std::string_view name);

} // namespace qorva
