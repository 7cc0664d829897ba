#pragma once

// Shared helpers of the report tests: a fixed font (layout needs metrics that do not depend on
// which faces the machine resolves) and pixel inspection of rendered pages.

#include "report/fonts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

namespace qorva::test {

inline QFont fixedFont(int height = 13) {
    return createFont("DejaVu Sans", -height);
}

inline bool isInk(QRgb p) {
    return qGray(p) < 128;
}

// The smallest rectangle holding every dark pixel inside area, or an empty one.
inline QRect inkBox(const QImage& image, QRect area = QRect()) {
    if (area.isNull()) {
        area = image.rect();
    }
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

inline QImage blankPage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace qorva::test
