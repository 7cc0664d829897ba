#pragma once

// One run of text in a report table cell: its characters, an optional font (the table's default
// font serves when it has none), the superscript/subscript flags and the box the cell layout gave
// it. The text is kept as UTF-8; the UTF-16 form the drawing needs is made on first use.

#include "core/ustring.h"
#include "report/udraw.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>
#include <string_view>

namespace qorva {

class TText {
public:
    enum Flag : unsigned { kSuperscript = 1u, kSubscript = 2u };

    TText() = default;
    explicit TText(std::string_view text, std::optional<QFont> font = std::nullopt,
                   unsigned flags = 0);

    const UString& text() const { return text_; }
    void setText(std::string_view text);
    // The UTF-16 form, converted on demand.
    const QString& wide() const;

    const std::optional<QFont>& font() const { return font_; }
    void setFont(std::optional<QFont> font) { font_ = std::move(font); }

    unsigned flags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    bool isSuperscript() const { return (flags_ & kSuperscript) != 0; }
    bool isSubscript() const { return (flags_ & kSubscript) != 0; }

    // True for a run made only of the line-break separators CR and LF.
    bool isLineBreak() const;
    bool beginsWithBreak() const {
        return !text_.empty() && (text_.front() == '\r' || text_.front() == '\n');
    }
    bool isSpace() const { return text_ == " "; }

    // The box the run takes with its top-left at (x, y). False, with an empty box, when neither
    // the run nor the caller gives a font. A line-break run is one line high and has no width.
    bool measure(const UDraw& target, int x, int y, QRect& box, const QFont* defaultFont) const;

    // Draws the run turned by angleIndex quarter turns (0..3) with its centre at centre; box
    // receives the drawn box. True when that box is not empty.
    bool draw(UDraw& target, QPoint centre, int angleIndex, QRect& box,
              const QFont* defaultFont) const;

    // Layout state, written by the cell's measuring and read when the cell is drawn.
    int shift = 0;
    QRect box;
    int line = 0;
    bool hidden = false;      // a blank that would begin a wrapped line
    bool rightToLeft = false; // on a line of a right-to-left paragraph

private:
    const QFont* fontFor(const QFont* defaultFont) const;

    UString text_;
    std::optional<QFont> font_;
    unsigned flags_ = 0;
    mutable std::optional<QString> wide_;
};

} // namespace qorva
