/*
 * Implements the buffer walk that the recipe report and the labels share. prepare adds the table
 * head colour, setProject returns to the first buffer, "command.project.next" moves on, and
 * "command.project" prints each buffer's name and optional comment, either as HTML or on the page.
 * The printed form of the current buffer is cached by its index, so every item of one buffer reads
 * the same computed copy. A comment too long for the page is resumed on the next page through
 * commentLine_, which each buffer change resets.
 */
#include "report/icr_layout_buffers.h"

#include "core/text.h"

#include <cstdlib>

namespace qorva {

namespace {

// The head colour of report tables when a layout names none.
constexpr std::string_view kDefaultHeadColour = "0xEACD86";

} // namespace

bool ICRLayoutBuffers::prepare(const StringTable& target) {
    const bool named = ICRLayout::prepare(target);
    // The layout's own colour wins; otherwise the default is parsed, with 0xFFFFFF as the last
    // fallback.
    headColour_ =
        parseColour(property("table.color.head"), parseColour(kDefaultHeadColour, 0xFFFFFF));
    return named;
}

void ICRLayoutBuffers::setProject(const ReportProject* project) {
    ICRLayout::setProject(project);
    bufferIndex_ = 0;
    commentLine_ = 0;
    printed_.reset();
}

const DProps* ICRLayoutBuffers::currentBuffer() const {
    return project() != nullptr ? project()->buffer(bufferIndex_) : nullptr;
}

const PrintedBuffer* ICRLayoutBuffers::printedBuffer() const {
    const DProps* buffer = currentBuffer();
    if (buffer == nullptr) {
        return nullptr;
    }
    // The copy is recomputed only when the buffer index changed since it was made, so moving to
    // the next buffer needs no extra bookkeeping.
    if (!printed_ || printedIndex_ != bufferIndex_) {
        printed_ = PrintedBuffer::of(*buffer);
        printedIndex_ = bufferIndex_;
    }
    return &*printed_;
}

bool ICRLayoutBuffers::drawCommandItem(UDraw& target, std::string_view item, int x, int y,
                                       QRect& box) {
    if (item == "command.project.next") {
        // Moving on restarts the comment at its first line; this item draws nothing and never
        // reports a failed fit.
        ++bufferIndex_;
        commentLine_ = 0;
        return false;
    }
    if (item == "command.project") {
        return drawBufferHeader(target, x, y, box);
    }
    return false;
}

bool ICRLayoutBuffers::drawBufferHeader(UDraw& target, int x, int y, QRect& box) {
    const DProps* buffer = currentBuffer();
    if (buffer == nullptr || !descriptionFlag()) {
        return false;
    }
    UString text = buffer->get("name");
    if (text.empty()) {
        text = reportText("Buffer", "Buffer");
    }
    const UString system = buffer->get("buffer.name");
    if (!system.empty()) {
        text += " (" + system + ")";
    }
    UString comment;
    // The comment is printed only when "comment.active" is exactly 1; a missing or non-numeric
    // value gives 0 through atoi.
    if (std::atoi(buffer->get("comment.active").c_str()) == 1) {
        comment = buffer->get("comment");
    }

    if (UString* html = htmlOut()) {
        *html += "<h3>";
        *html += escapeHtml(text);
        *html += "</h3>\r\n";
        if (!comment.empty()) {
            *html += htmlText(comment);
            *html += "<br/><br/>\r\n";
        }
        return false;
    }

    const int spacing = deviceProperty("draw.spacing");
    const QFont& normal = font("normal");
    // A nonzero commentLine_ means this item was given back unfinished on the previous page, so
    // only the rest of the comment is drawn, without the heading.
    if (commentLine_ > 0) {
        // The rest of a comment that ran over the end of the previous page.
        box = drawFlowingText(target, x, y, normal, comment, commentLine_);
        return endComment(box, spacing);
    }
    // At least three spacings of room must be left below y; otherwise nothing is drawn and the
    // item moves to the next page.
    if (3 * spacing > target.pageHeight() - y) {
        box = QRect(x, y, 0, 0);
        return true;
    }
    int baseline = y + spacing;
    // The header keeps at least the first line of its comment with it.
    if (!comment.empty() &&
        baseline + firstLineHeight(target, normal, comment) > target.pageHeight()) {
        box = QRect(x, y, 0, 0);
        return true;
    }
    box = drawHeading(target, font("h2"), x, baseline, text);
    // The comment starts below the heading's box, which also covers a heading that was wrapped
    // onto more lines.
    baseline = box.y() + box.height();
    if (!comment.empty()) {
        const QRect drawn = drawFlowingText(target, x, baseline, normal, comment, commentLine_);
        box |= drawn;
        return endComment(box, spacing);
    }
    return false;
}

bool ICRLayoutBuffers::endComment(QRect& box, int spacing) {
    if (commentLine_ > 0) {
        setItemContinues(); // a long comment goes on over the next page
        return true;
    }
    box.setHeight(box.height() + spacing);
    return false;
}

} // namespace qorva
