/*
 * Implements a text run: its UTF-8 text, with a UTF-16 copy made on first use and dropped on every
 * change. Its measuring and its turned drawing go through UDraw, using the run's own font or else
 * the caller's default.
 */
#include "report/ttext.h"

#include <QFontMetrics>

namespace qorva {

TText::TText(std::string_view text, std::optional<QFont> font, unsigned flags)
    : text_(text)
    , font_(std::move(font))
    , flags_(flags) {}

void TText::setText(std::string_view text) {
    text_ = UString(text);
    // The cached UTF-16 form belongs to the old text; dropping it makes wide() convert the new
    // one.
    wide_.reset();
}

const QString& TText::wide() const {
    if (!wide_) {
        wide_ = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
    }
    return *wide_;
}

bool TText::isLineBreak() const {
    // "\r\n", "\n" and "\r\r" count as breaks; an empty text does not, and neither does " \n".
    return !text_.empty() && text_.find_first_not_of("\r\n") == UString::npos;
}

const QFont* TText::fontFor(const QFont* defaultFont) const {
    return font_ ? &*font_ : defaultFont;
}

bool TText::measure(const UDraw& target, int x, int y, QRect& out, const QFont* defaultFont) const {
    const QFont* font = fontFor(defaultFont);
    if (font == nullptr) {
        out = QRect(x, y, 0, 0);
        return false;
    }
    QSize size;
    if (isLineBreak()) {
        // A break is measured as an empty string, so it is one line high with no width; measuring
        // "\n" itself would count two lines.
        size = QSize(0, target.measureText(*font, QString()).height());
    } else {
        size = target.measureText(*font, wide());
    }
    out = QRect(QPoint(x, y), size);
    return true;
}

bool TText::draw(UDraw& target, QPoint centre, int angleIndex, QRect& out,
                 const QFont* defaultFont) const {
    const QFont* font = fontFor(defaultFont);
    if (font == nullptr || isLineBreak()) {
        out = QRect(centre, QSize(0, 0));
        return false;
    }
    // angleIndex & 3 keeps only quarter turns 0..3, so 5 acts as 1 and -1 acts as 3 (270 degrees).
    out = target.drawRotatedText(*font, wide(), centre, 90.0 * (angleIndex & 3));
    return !out.isEmpty();
}

} // namespace qorva
