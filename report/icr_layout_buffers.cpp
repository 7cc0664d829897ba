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
    headColour_ =
        parseColour(property("table.color.head"), parseColour(kDefaultHeadColour, 0xFFFFFF));
    return named;
}

void ICRLayoutBuffers::setProject(const ReportProject* project) {
    ICRLayout::setProject(project);
    bufferIndex_ = 0;
}

const DProps* ICRLayoutBuffers::currentBuffer() const {
    return project() != nullptr ? project()->buffer(bufferIndex_) : nullptr;
}

bool ICRLayoutBuffers::drawCommandItem(UDraw& target, std::string_view item, int x, int y,
                                       QRect& box) {
    if (item == "command.project.next") {
        ++bufferIndex_;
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
    if (std::atoi(buffer->get("comment.active").c_str()) == 1) {
        comment = buffer->get("comment");
    }

    if (UString* html = htmlOut()) {
        *html += "<h3>";
        *html += escapeHtml(text);
        *html += "</h3>\r\n";
        if (!comment.empty()) {
            *html += escapeHtml(comment);
            *html += "<br/><br/>\r\n";
        }
        return false;
    }

    const int spacing = deviceProperty("draw.spacing");
    if (3 * spacing > target.pageHeight() - y) {
        box = QRect(x, y, 0, 0);
        return true;
    }
    const int baseline = y + spacing;
    const QSize size = target.drawText(font("h2"), x, baseline, text);
    box = QRect(x, baseline - size.height(), size.width(), size.height());
    if (!comment.empty()) {
        box |= drawComment(target, x, baseline, comment);
    }
    return false;
}

} // namespace qorva
