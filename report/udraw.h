#pragma once

// The drawing target of the report engine: a painter on a page bitmap or a printer, the page
// rectangle and the drawing scale. Without a painter every operation still measures, so layouts
// can be computed without a page; nothing is drawn then.
//
// Texts are UTF-8. A text may hold line breaks (CR LF, CR or LF); it is then measured and drawn
// as several lines, each one font height below the previous one.

#include "core/ustring.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string_view>

class QPainter;

namespace qorva {

// A colour value as the layouts and table attributes hold it: red in the lowest byte, then
// green, then blue.
QColor colourFromRef(std::uint32_t ref);
std::uint32_t refFromColour(const QColor& colour);

class UDraw {
public:
    // Which words are given up first when a text is too wide for its rectangle.
    enum class WordDrop { Trailing, Leading };

    UDraw() = default;
    // The painter is not owned; it must outlive this object or be detached with setPainter.
    UDraw(QPainter* painter, QRect page, double scale = 1.0);

    QPainter* painter() const { return painter_; }
    void setPainter(QPainter* painter) { painter_ = painter; }
    bool canDraw() const { return painter_ != nullptr; }

    const QRect& page() const { return page_; }
    void setPage(const QRect& page) { page_ = page; }
    // The height that items may fill, measured from the page's top.
    int pageHeight() const { return page_.bottom() + 1; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // The colour of drawn texts; returns the previous one so that callers can restore it.
    QColor setTextColour(const QColor& colour);
    const QColor& textColour() const { return textColour_; }

    // Width and height the text takes in the font (all lines).
    QSize measureText(const QFont& font, std::string_view text) const;
    QSize measureText(const QFont& font, const QString& text) const;
    QSize measureText(const QFont& font, const char* text) const {
        return measureText(font, std::string_view(text));
    }

    // Draws the text with its left edge at x and its bottom edge at y; returns its size.
    QSize drawText(const QFont& font, int x, int y, std::string_view text);

    // Turns the text by angleDegrees (clockwise on the page, rounded to a multiple of 5) about
    // the centre of its box and places that centre on centre. Returns the bounding box of the
    // turned text; with boxOnly nothing is drawn.
    QRect drawRotatedText(const QFont& font, const QString& text, QPoint centre,
                          double angleDegrees, bool boxOnly = false);

    void fillRect(const QRect& rect, const QColor& colour);
    void drawLine(QPoint from, QPoint to, int width, const QColor& colour = QColor(Qt::black));

    // The text itself when it has at most 9 characters or fits width; otherwise the longest
    // beginning of it that fits with "..." appended, followed by "...".
    UString shortenText(const QFont& font, std::string_view text, int width) const;

    // Draws the text vertically centred in rect, left-aligned and clipped to it, after giving up
    // whole words (separated by " ") at the end or, with WordDrop::Leading, at the beginning
    // until the rest fits the width. A single word that does not fit is drawn clipped. Returns
    // the text drawn.
    UString drawTextInRect(const QFont& font, const QRect& rect, std::string_view text,
                           WordDrop drop = WordDrop::Trailing);

private:
    void paintLines(const QFont& font, QPoint topLeft, const QString& text);

    QPainter* painter_ = nullptr;
    QRect page_;
    double scale_ = 1.0;
    QColor textColour_ = QColor(Qt::black);
};

} // namespace qorva
