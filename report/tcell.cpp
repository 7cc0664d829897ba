#include "report/tcell.h"

#include "core/text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace qorva {

namespace {

int readInt(const UString& text) {
    return std::atoi(text.c_str());
}

// Union of boxes that have a height; unlike QRect::united a zero-width box still counts, so a
// line that holds only a line break keeps its place.
class Extent {
public:
    void add(const QRect& r) {
        if (r.height() <= 0 || r.width() < 0) {
            return;
        }
        if (empty_) {
            left_ = r.x();
            top_ = r.y();
            right_ = r.x() + r.width();
            bottom_ = r.y() + r.height();
            empty_ = false;
            return;
        }
        left_ = std::min(left_, r.x());
        top_ = std::min(top_, r.y());
        right_ = std::max(right_, r.x() + r.width());
        bottom_ = std::max(bottom_, r.y() + r.height());
    }
    bool empty() const { return empty_; }
    int left() const { return left_; }
    int right() const { return right_; }
    int width() const { return empty_ ? 0 : right_ - left_; }
    int height() const { return empty_ ? 0 : bottom_ - top_; }

private:
    bool empty_ = true;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// A point of the unturned cell (size unturned) in the cell turned by quarter turns.
QPoint turnPoint(QPoint p, QSize unturned, int quarterTurns) {
    switch (quarterTurns) {
    case 1:
        return QPoint(unturned.height() - p.y(), p.x());
    case 2:
        return QPoint(unturned.width() - p.x(), unturned.height() - p.y());
    case 3:
        return QPoint(p.y(), unturned.width() - p.x());
    default:
        return p;
    }
}

} // namespace

TCell::TCell()
    : texts_(1) {}

TCell::TCell(std::string_view text, std::optional<QFont> font)
    : texts_{TText(text, std::move(font))} {}

void TCell::clear() {
    width_ = 0;
    texts_.clear();
    box_ = QRect();
    unturned_ = QSize();
    attributes_.clear();
}

void TCell::setAttribute(std::string_view name, std::string_view value) {
    attributes_.add(name, value, true);
}

void TCell::setText(const TText& run, int width) {
    texts_.assign(1, run);
    if (width >= 0) {
        width_ = width;
    }
}

void TCell::addText(const TText& run, bool split) {
    if (split) {
        addWords(run);
    } else {
        texts_.push_back(run);
    }
}

void TCell::addWords(const TText& run) {
    const UString& text = run.text();
    if (text.empty()) {
        texts_.push_back(run);
        return;
    }
    auto append = [&](std::string_view piece) {
        if (!piece.empty()) {
            TText copy(run);
            copy.setText(piece);
            texts_.push_back(std::move(copy));
        }
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool blank = text[i] == ' ';
        const bool crlf = text.compare(i, 2, "\r\n") == 0;
        if (!blank && !crlf) {
            ++i;
            continue;
        }
        append(std::string_view(text).substr(start, i - start));
        const std::size_t length = crlf ? 2 : 1;
        append(std::string_view(text).substr(i, length));
        i += length;
        start = i;
    }
    append(std::string_view(text).substr(start));
}

QRect TCell::measure(const UDraw& target, const QFont* defaultFont) {
    const int spacing = readInt(attributes_.inheritedValue("spacing"));
    const int lineHeight = readInt(attributes_.inheritedValue("lineheight"));
    const int padding = readInt(attributes_.inheritedValue("padding"));
    const int available = width_ - 2 * padding;
    if (texts_.empty()) {
        texts_.emplace_back(" ");
    }

    Extent all;
    Extent lineExtent;
    int x = spacing;
    int top = 0;
    int line = 0;
    std::size_t lineStart = 0;
    bool lineHasRuns = false;

    // Gives every run of the finished line the line's full height, so that runs of different
    // fonts are centred on one line when drawn.
    auto finishLine = [&](std::size_t end) {
        const int height = std::max(lineHeight, lineExtent.height());
        for (std::size_t k = lineStart; k < end; ++k) {
            TText& run = texts_[k];
            if (run.hidden) {
                continue;
            }
            run.box.setHeight(height);
            all.add(run.box);
        }
        top += height + spacing;
        x = spacing;
        ++line;
        lineStart = end;
        lineHasRuns = false;
        lineExtent = Extent();
    };

    const std::size_t n = texts_.size();
    std::size_t i = 0;
    while (i < n) {
        TText& run = texts_[i];
        run.hidden = false;
        run.shift = 0;
        run.line = line;
        if (!lineHasRuns && line > 0 && run.isSpace()) {
            run.hidden = true;
            run.box = QRect(x, top, 0, 0);
            ++i;
            continue;
        }

        // A run and the superscripts and subscripts that follow it are placed as one group.
        std::size_t end = i + 1;
        while (end < n && (texts_[end].isSuperscript() || texts_[end].isSubscript())) {
            ++end;
        }
        std::vector<QRect> boxes(end - i);
        run.measure(target, x, top, boxes[0], defaultFont);
        Extent group;
        group.add(boxes[0]);
        int groupRight = boxes[0].x() + boxes[0].width();
        const int baseHeight = boxes[0].height();
        for (std::size_t k = 1; k < boxes.size(); ++k) {
            const QRect& previous = boxes[k - 1];
            texts_[i + k].measure(target, previous.x() + previous.width() + spacing, top, boxes[k],
                                  defaultFont);
            group.add(boxes[k]);
            groupRight = std::max(groupRight, boxes[k].x() + boxes[k].width());
        }

        if (available >= 1 && groupRight > available && lineHasRuns) {
            finishLine(i);
            continue; // the group starts the next line
        }

        bool breaks = false;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            TText& member = texts_[i + k];
            member.hidden = false;
            member.line = line;
            member.box = boxes[k];
            if (k > 0) {
                member.shift = member.isSuperscript() ? -(baseHeight / 5) : baseHeight / 5;
            }
            breaks = breaks || member.beginsWithBreak();
            lineExtent.add(boxes[k]);
        }
        lineHasRuns = true;
        x = groupRight;
        i = end;
        if (breaks) {
            finishLine(i);
        }
    }
    if (lineHasRuns) {
        finishLine(n);
    }

    int w = all.width() + 2 * padding;
    const int h = all.height() + 2 * padding;
    if (width_ > 0) {
        w = width_;
    }
    unturned_ = QSize(w, h);
    const int turns = readInt(attribute("rotate"));
    box_ = (turns == 1 || turns == 3) ? QRect(0, 0, h, w) : QRect(0, 0, w, h);
    return box_;
}

void TCell::draw(UDraw& target, int x, int y, const QFont* defaultFont) const {
    const int spacing = readInt(attributes_.inheritedValue("spacing"));
    const int padding = readInt(attributes_.inheritedValue("padding"));
    int turns = readInt(attribute("rotate"));
    if (turns < 0 || turns > 3) {
        turns = 0;
    }
    const int halign = readInt(attribute("halign"));
    const QColor previous = target.setTextColour(colourFromRef(parseColour(attribute("color"), 0)));

    // Alignment moves whole lines, so the runs of a line keep their distances.
    std::map<int, Extent> lines;
    if (halign == 1 || halign == 2) {
        for (const TText& run : texts_) {
            if (!run.hidden) {
                lines[run.line].add(run.box);
            }
        }
    }
    const int content = unturned_.width() - 2 * padding;

    for (const TText& run : texts_) {
        if (run.hidden || run.isLineBreak() || run.box.isEmpty()) {
            continue;
        }
        int dx = 0;
        if (halign == 1 || halign == 2) {
            const Extent& extent = lines[run.line];
            dx = halign == 1 ? (content - extent.width()) / 2 - extent.left()
                             : content - spacing - extent.right();
        }
        const QPoint centre(padding + run.box.x() + dx + run.box.width() / 2,
                            padding + run.box.y() + run.box.height() / 2 + run.shift);
        const QPoint turned = turnPoint(centre, unturned_, turns);
        QRect drawn;
        run.draw(target, QPoint(x + box_.x() + turned.x(), y + box_.y() + turned.y()), turns, drawn,
                 defaultFont);
    }
    target.setTextColour(previous);
}

void TCell::writeHtml(UString& out, const HtmlOptions& options) const {
    if (options.format == "text") {
        for (const TText& run : texts_) {
            out += run.text();
        }
        return;
    }
    if (options.format != "html") {
        return;
    }
    for (const TText& run : texts_) {
        if (!options.tag.empty()) {
            out += '<';
            out += options.tag;
            if (hasAttribute("class")) {
                appendHtmlAttribute(out, "class", attribute("class"));
            }
            if (hasAttribute("color.back")) {
                appendHtmlAttribute(out, "bgcolor",
                                    htmlColour(parseColour(attribute("color.back"), 0xFFFFFF)));
            }
            out += '>';
        }
        if (run.isSuperscript()) {
            out += "<sup>";
        } else if (run.isSubscript()) {
            out += "<sub>";
        }
        out += escapeHtml(run.text());
        if (run.isSuperscript()) {
            out += "</sup>";
        } else if (run.isSubscript()) {
            out += "</sub>";
        }
        if (!options.tag.empty()) {
            out += "</";
            out += options.tag;
            out += '>';
        }
    }
}

} // namespace qorva
