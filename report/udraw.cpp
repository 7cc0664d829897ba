/*
 * Implements UDraw's measuring and drawing with QPainter and QFontMetrics. Every text is split
 * into lines at CR LF, CR or LF. It is measured as its widest line across and the line count times
 * the font height down, and painted line by line from a top-left point. The drawing calls measure
 * first and paint only when a painter is attached. Metrics come from the painter's device when
 * there is one. Also converts between QColor and the packed colour value the layouts keep.
 */
#include "report/udraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qorva {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// CR LF, a lone CR and a lone LF each end a line, as the platform text drawing of stored
// reports did.
QStringList textLines(const QString& text) {
    QString normal = text;
    // CR LF must become LF before lone CRs are replaced; otherwise "a\r\nb" would turn into
    // "a\n\nb" with an empty line between.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // split keeps empty pieces, so "" gives one empty line and "a\n" gives two, the second one
    // empty.
    return normal.split(QLatin1Char('\n'));
}

QFontMetrics metricsFor(const QFont& font, const QPainter* painter) {
    // Without a painter or device, the metrics are the font's own, taken without a device.
    if (painter != nullptr && painter->device() != nullptr) {
        return QFontMetrics(font, painter->device());
    }
    return QFontMetrics(font);
}

} // namespace

QColor colourFromRef(std::uint32_t ref) {
    // Red comes from the lowest byte, green from the next and blue from the third; the top byte is
    // ignored. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(ref & 0xFFu), static_cast<int>((ref >> 8) & 0xFFu),
                  static_cast<int>((ref >> 16) & 0xFFu));
}

std::uint32_t refFromColour(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

UDraw::UDraw(QPainter* painter, QRect page, double scale)
    : painter_(painter)
    , page_(page)
    , scale_(scale) {}

QColor UDraw::setTextColour(const QColor& colour) {
    QColor old = textColour_;
    textColour_ = colour;
    return old;
}

QSize UDraw::measureText(const QFont& font, std::string_view text) const {
    return measureText(font, toQString(text));
}

QSize UDraw::measureText(const QFont& font, const QString& text) const {
    const QFontMetrics fm = metricsFor(font, painter_);
    const QStringList lines = textLines(text);
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    // Each line takes one font height: "a\nbb" in a font 12 high is as wide as "bb" and 24 high.
    return QSize(width, fm.height() * static_cast<int>(lines.size()));
}

void UDraw::paintLines(const QFont& font, QPoint topLeft, const QString& text) {
    const QFontMetrics fm = metricsFor(font, painter_);
    painter_->setFont(font);
    painter_->setPen(textColour_);
    int top = topLeft.y();
    for (const QString& line : textLines(text)) {
        // drawText places text by its baseline, so each line is drawn one ascent below its top
        // edge, and the next top is one font height lower.
        painter_->drawText(QPoint(topLeft.x(), top + fm.ascent()), line);
        top += fm.height();
    }
}

QSize UDraw::drawText(const QFont& font, int x, int y, std::string_view text) {
    const QString qtext = toQString(text);
    const QSize size = measureText(font, qtext);
    if (painter_ != nullptr) {
        paintLines(font, QPoint(x, y - size.height()), qtext);
    }
    return size;
}

QRect UDraw::drawRotatedText(const QFont& font, const QString& text, QPoint centre,
                             double angleDegrees, bool boxOnly) {
    // The angle is rounded to the nearest multiple of 5 degrees: 92 becomes 90 and 93 becomes 95.
    const double angle = std::round(angleDegrees / 5.0) * 5.0;
    const QSize size = measureText(font, text);
    // The box is centred on the origin so that turning about the origin turns the text about its
    // centre. Odd sizes truncate, so a width of 7 gives left -3.
    const QRect box(-size.width() / 2, -size.height() / 2, size.width(), size.height());

    // Converts degrees to radians (pi / 180 per degree).
    const double radians = angle * 0.017453292519943295;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The corners use right() + 1 and bottom() + 1, the exclusive edges, so the turned extents
    // cover the full width and height.
    const QPoint corners[] = {box.topLeft(), QPoint(box.right() + 1, box.top()),
                              QPoint(box.left(), box.bottom() + 1),
                              QPoint(box.right() + 1, box.bottom() + 1)};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const QPoint& p : corners) {
        // Each corner is rotated about the origin. With y pointing down, a positive angle turns
        // clockwise, matching QPainter::rotate.
        const double x = p.x() * c - p.y() * s;
        const double y = p.x() * s + p.y() * c;
        if (first) {
            minX = maxX = x;
            minY = maxY = y;
            first = false;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The extremes are rounded, moved onto centre, and the far corner is made inclusive by
    // subtracting 1. At 90 degrees a 40 by 10 box has corners from (-20, -5) to (20, 5), which
    // turn into -5..5 across and -20..20 down, so the result is 10 wide and 40 high.
    const QRect turned(QPoint(static_cast<int>(std::lround(minX)) + centre.x(),
                              static_cast<int>(std::lround(minY)) + centre.y()),
                       QPoint(static_cast<int>(std::lround(maxX)) + centre.x() - 1,
                              static_cast<int>(std::lround(maxY)) + centre.y() - 1));

    // For boxOnly, without a painter or for an empty text, nothing is painted, but the turned box
    // is still returned.
    if (!boxOnly && painter_ != nullptr && !text.isEmpty()) {
        // save and restore keep this translation and rotation from reaching later drawing.
        painter_->save();
        painter_->translate(centre);
        if (angle != 0.0) {
            painter_->rotate(angle);
        }
        // In the translated and rotated frame, the lines start from the centred box's top-left.
        paintLines(font, box.topLeft(), text);
        painter_->restore();
    }
    return turned;
}

void UDraw::fillRect(const QRect& rect, const QColor& colour) {
    if (painter_ != nullptr) {
        painter_->fillRect(rect, colour);
    }
}

void UDraw::drawLine(QPoint from, QPoint to, int width, const QColor& colour) {
    if (painter_ == nullptr) {
        return;
    }
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    // A width of 0 or less is drawn as 1. Antialiasing is off for this line only; restore brings
    // the previous setting back.
    painter_->setPen(QPen(colour, std::max(width, 1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_->drawLine(from, to);
    painter_->restore();
}

UString UDraw::shortenText(const QFont& font, std::string_view text, int width) const {
    QString s = toQString(text);
    const QFontMetrics fm = metricsFor(font, painter_);
    // Texts of up to 9 UTF-16 units are returned whole, even when they are wider than width.
    if (s.size() <= 9 || fm.horizontalAdvance(s) <= width) {
        return UString(text);
    }
    const QString dots = QStringLiteral("...");
    // Characters are dropped from the end until the rest plus "..." fits. If nothing fits, the
    // result is "..." alone.
    while (!s.isEmpty() && fm.horizontalAdvance(s + dots) > width) {
        s.chop(1);
        // Never leave half of a surrogate pair behind.
        if (!s.isEmpty() && s.back().isHighSurrogate()) {
            s.chop(1);
        }
    }
    return (s + dots).toUtf8().toStdString();
}

UString UDraw::drawTextInRect(const QFont& font, const QRect& rect, std::string_view text,
                              WordDrop drop) {
    // Words are the pieces between single spaces, so a double space yields an empty word that is
    // dropped like any other.
    QStringList words = toQString(text).split(QLatin1Char(' '));
    const QFontMetrics fm = metricsFor(font, painter_);
    QString shown = words.join(QLatin1Char(' '));
    // The loop stops at one word, so a lone word that is too wide is kept and drawn clipped. For
    // example, "a b c" that is too wide loses "c", then "b", under Trailing.
    while (words.size() > 1 && fm.horizontalAdvance(shown) > rect.width()) {
        if (drop == WordDrop::Trailing) {
            words.removeLast();
        } else {
            words.removeFirst();
        }
        shown = words.join(QLatin1Char(' '));
    }
    if (painter_ != nullptr && !shown.isEmpty()) {
        const QSize size = measureText(font, shown);
        painter_->save();
        painter_->setClipRect(rect, Qt::IntersectClip);
        // The block is centred vertically: a text 20 high in a rect 50 high with top 100 starts at
        // 115.
        paintLines(font, QPoint(rect.left(), rect.top() + (rect.height() - size.height()) / 2),
                   shown);
        painter_->restore();
    }
    return shown.toUtf8().toStdString();
}

} // namespace qorva
