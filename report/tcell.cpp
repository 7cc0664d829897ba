#include "report/tcell.h"

#include "core/text.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdlib>
#include <limits>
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
    // CR LF, a lone CR and a lone LF all end a line: texts typed on any platform reach the
    // reports. The break itself is kept as CR LF, which the HTML output turns into a line break.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != ' ' && c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        append(std::string_view(text).substr(start, i - start));
        if (c == ' ') {
            append(" ");
            ++i;
        } else {
            append("\r\n");
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        }
        start = i;
    }
    append(std::string_view(text).substr(start));
}

bool TCell::breakWord(const UDraw& target, std::size_t index, int room, const QFont* defaultFont) {
    const TText& run = texts_[index];
    const QFont* font = run.font() ? &*run.font() : defaultFont;
    if (font == nullptr) {
        return false;
    }
    const QString text = run.wide(); // a copy: the run's text changes below
    // Break between characters as the reader sees them, never inside a combined character.
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        ends.push_back(at);
    }
    if (ends.size() < 2) {
        return false;
    }
    // The longest beginning that fits; at least one character, so every line makes progress.
    std::size_t low = 0;
    // A visible character is at least a unit wide, so no more than room of them can fit.
    std::size_t high = std::min(ends.size() - 1, static_cast<std::size_t>(std::max(room, 1)));
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (target.measureText(*font, text.left(ends[mid])).width() <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    const qsizetype cut = ends[low];
    if (cut >= text.size()) {
        return false;
    }
    TText rest(run);
    rest.setText(text.mid(cut).toUtf8().toStdString());
    texts_[index].setText(text.left(cut).toUtf8().toStdString());
    texts_.insert(texts_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
    return true;
}

namespace {

bool isRightToLeft(QChar::Direction d) {
    return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
           d == QChar::DirRLI;
}

bool hasRightToLeft(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return isRightToLeft(c.direction()); });
}

} // namespace

void TCell::orderLine(std::size_t first, std::size_t end, const QFont* defaultFont) {
    // The runs of the line in reading order, and where each one's characters are in the line.
    QString text;
    std::vector<std::size_t> laid;
    std::vector<qsizetype> starts;
    for (std::size_t k = first; k < end; ++k) {
        const TText& run = texts_[k];
        if (run.hidden || run.isLineBreak() || run.text().empty()) {
            continue;
        }
        laid.push_back(k);
        starts.push_back(text.size());
        text += run.wide();
    }
    if (laid.empty()) {
        return;
    }

    // The paragraph's direction comes from its first strong character, as the platform decides
    // it; the paragraph runs from the last line break before the line to the next one. Lines of
    // a right-to-left paragraph start at the cell's right edge.
    QString paragraph;
    std::size_t from = first;
    while (from > 0 && !texts_[from - 1].isLineBreak()) {
        --from;
    }
    for (std::size_t k = from; k < texts_.size() && !texts_[k].isLineBreak(); ++k) {
        paragraph += texts_[k].wide();
    }
    const bool rightToLeft = paragraph.isRightToLeft();
    for (std::size_t k = first; k < end; ++k) {
        texts_[k].rightToLeft = rightToLeft;
    }
    if (laid.size() < 2 || !hasRightToLeft(text)) {
        return; // left to right: the runs are already in place
    }

    // Qt's text layout applies the bidirectional rules to the line; the runs keep their own
    // measured widths.
    const TText& firstRun = texts_[laid.front()];
    const QFont* font = firstRun.font() ? &*firstRun.font() : defaultFont;
    QTextLayout layout(text, font != nullptr ? *font : QFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(1e6);
    layout.endLayout();

    // Each run goes where the layout put its leftmost glyph.
    std::vector<std::pair<double, std::size_t>> visual;
    int left = texts_[laid.front()].box.x();
    for (std::size_t r = 0; r < laid.size(); ++r) {
        const qsizetype length = texts_[laid[r]].wide().size();
        double at = std::numeric_limits<double>::max();
        for (const QGlyphRun& glyphs :
             line.glyphRuns(static_cast<int>(starts[r]), static_cast<int>(length))) {
            for (const QPointF& position : glyphs.positions()) {
                at = std::min(at, position.x());
            }
        }
        if (at == std::numeric_limits<double>::max()) {
            int cursor = static_cast<int>(starts[r]);
            at = line.cursorToX(&cursor);
        }
        visual.emplace_back(at, laid[r]);
        left = std::min(left, texts_[laid[r]].box.x());
    }
    std::stable_sort(visual.begin(), visual.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, k] : visual) {
        QRect& box = texts_[k].box;
        box.moveLeft(left);
        left += box.width();
    }
}

QRect TCell::measure(const UDraw& target, const QFont* defaultFont) {
    const int spacing = readInt(attributes_.inheritedValue("spacing"));
    const int lineHeight = readInt(attributes_.inheritedValue("lineheight"));
    const int padding = readInt(attributes_.inheritedValue("padding"));
    const int available = width_ - 2 * padding;
    if (texts_.empty()) {
        texts_.emplace_back(" ");
    }

    // Only a cell with right-to-left characters needs the bidirectional layout.
    const bool bidirectional = std::any_of(
        texts_.begin(), texts_.end(), [](const TText& run) { return hasRightToLeft(run.wide()); });
    for (TText& run : texts_) {
        run.rightToLeft = false;
    }
    lineTops_.clear();
    lineBottoms_.clear();
    padding_ = padding;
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
        if (bidirectional) {
            orderLine(lineStart, end, defaultFont);
        }
        const int height = std::max(lineHeight, lineExtent.height());
        for (std::size_t k = lineStart; k < end; ++k) {
            TText& run = texts_[k];
            if (run.hidden) {
                continue;
            }
            run.box.setHeight(height);
            all.add(run.box);
        }
        lineTops_.push_back(top);
        lineBottoms_.push_back(top + height);
        top += height + spacing;
        x = spacing;
        ++line;
        lineStart = end;
        lineHasRuns = false;
        lineExtent = Extent();
    };

    std::size_t i = 0;
    while (i < texts_.size()) {
        const std::size_t n = texts_.size();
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
        // A word wider than a whole line would run past the cell and off the page: it is broken
        // at the line's end and the rest goes on the next line.
        if (available >= 1 && groupRight > available && end == i + 1 && !run.isLineBreak() &&
            breakWord(target, i, available - x, defaultFont)) {
            continue; // measure the shortened run again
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
        finishLine(texts_.size());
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

int TCell::linesHeight(int first, int last) const {
    if (first < 0 || last > lineCount() || first >= last) {
        return 0;
    }
    return lineBottoms_[static_cast<std::size_t>(last - 1)] -
           lineTops_[static_cast<std::size_t>(first)] + 2 * padding_;
}

void TCell::draw(UDraw& target, int x, int y, const QFont* defaultFont) const {
    drawLines(target, x, y, 0, -1, defaultFont);
}

void TCell::drawLines(UDraw& target, int x, int y, int first, int last,
                      const QFont* defaultFont) const {
    if (first > 0 && first < lineCount()) {
        y -= lineTops_[static_cast<std::size_t>(first)]; // line first lands at the padding
    }
    const int spacing = readInt(attributes_.inheritedValue("spacing"));
    const int padding = readInt(attributes_.inheritedValue("padding"));
    int turns = readInt(attribute("rotate"));
    if (turns < 0 || turns > 3) {
        turns = 0;
    }
    const int cellAlign = readInt(attribute("halign"));
    // A line of a right-to-left paragraph starts at the right where a left-to-right one starts
    // at the left.
    const auto alignOf = [cellAlign](const TText& run) {
        return cellAlign == 0 && run.rightToLeft ? 2 : cellAlign;
    };
    const QColor previous = target.setTextColour(colourFromRef(parseColour(attribute("color"), 0)));

    // Alignment moves whole lines, so the runs of a line keep their distances.
    std::map<int, Extent> lines;
    for (const TText& run : texts_) {
        if (!run.hidden && alignOf(run) != 0) {
            lines[run.line].add(run.box);
        }
    }
    const int content = unturned_.width() - 2 * padding;

    for (const TText& run : texts_) {
        if (run.hidden || run.isLineBreak() || run.box.isEmpty() || run.line < first ||
            (last >= 0 && run.line >= last)) {
            continue;
        }
        int dx = 0;
        const int halign = alignOf(run);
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
