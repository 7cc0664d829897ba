/*
 * Builds a report table. setUp writes default colours and metrics into the table's attribute set,
 * overlays the layout's attributes and reads the column widths; the add methods then fill the
 * head, data and notes sections. Cells inherit from that set through a parent pointer. measure
 * caches the size in box_, which adding a cell clears, and draw measures again when it finds the
 * size cleared. Caption, head, data and notes are placed top to bottom, and writeHtml emits the
 * same parts.
 */
#include "report/mtable.h"

#include "core/dprops.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace qorva {

namespace {

int readInt(const UString& text) {
    return std::atoi(text.c_str());
}

UString roundedText(double x) {
    return std::to_string(std::lround(x));
}

} // namespace

MTable::MTable() {
    caption_.clear();
    // The caption looks up any attribute it lacks in the table's set, so it follows the table's
    // colours and metrics.
    caption_.attributes().setParent(&attributes_);
}

bool MTable::setUp(const StringTable& attributes, std::string_view columns,
                   std::optional<QFont> defaultFont) {
    // A missing, unreadable or near-zero scale counts as 1.
    double scale = std::atof(attributes.value("scale").c_str());
    if (std::fabs(scale) < 1e-7) {
        scale = 1.0;
    }

    box_ = QRect();
    caption_.clear();
    attributes_.clear();
    defaultFont_ = std::move(defaultFont);

    if (readInt(attributes.value("mono")) == 0) {
        attributes_.add("color.head", "0xEACD86");
        attributes_.add("color.data.0", "0xFCFCFC");
        attributes_.add("color.data.1", "0xF0F0F0");
        attributes_.add("color.note", "0xFFFFFF");
    } else {
        attributes_.add("mono", "1");
        for (const char* key : {"color.head", "color.data.0", "color.data.1", "color.note"}) {
            attributes_.add(key, "0xFFFFFF");
        }
    }
    // Metrics are scaled and then rounded: at scale 2, padding is 3, spacing is 4 and line height
    // is 32.
    attributes_.add("padding", roundedText(1.5 * scale));
    attributes_.add("spacing", roundedText(2.0 * scale));
    attributes_.add("scale", format("%g", scale));
    attributes_.add("lineheight", roundedText(16.0 * scale));
    attributes_.add("line.bold", "2");
    attributes_.add("line.thin", "1");
    // These are added after the defaults with the third argument set, so a layout's "color.head"
    // or "mono" wins over the value written above.
    for (const StringTable::Entry& entry : attributes.entries()) {
        attributes_.add(entry.name, entry.value, true);
    }

    // The list ends at the first field that is not a width, so "320,0,320" is one column.
    std::vector<int> widths;
    for (const UString& field : split(columns, ",")) {
        const int width = readInt(field);
        if (width <= 0) {
            break;
        }
        widths.push_back(width);
    }
    // This is the sum of the read widths: "120,200" gives 320, which is the least width measure
    // reports.
    naturalWidth_ = 0;
    for (const int w : widths) {
        naturalWidth_ += w;
    }

    head_.setUp(widths, &attributes_, defaultFont_);
    data_.setUp(widths, &attributes_, defaultFont_);
    notes_.setUp(widths, &attributes_, defaultFont_);
    // With no width the table stays invalid and rejects data and note cells, while head cells are
    // still taken.
    valid_ = !widths.empty();
    return valid_;
}

bool MTable::isMono() const {
    return readInt(attributes_.value("mono")) != 0;
}

bool MTable::addCell(TableSection& section, std::string_view type, std::string_view colourKey,
                     TCell cell, int span) {
    // An empty key, as in mono mode, leaves the cell's background unset, and a cell's own colour
    // is not overridden.
    if (!colourKey.empty() && !cell.hasAttribute("color.back")) {
        cell.setAttribute("color.back", attributes_.value(colourKey));
    }
    cell.attributes().setParent(&attributes_);
    box_ = QRect(); // a new cell makes the last measuring stale
    return section.add(type, cell, span);
}

bool MTable::addHeadCell(const TCell& cell, int span) {
    return addCell(head_, "head", "color.head", cell, span);
}

bool MTable::addDataCell(const TCell& cell, int span) {
    if (!valid_) {
        return false;
    }
    // The row is counted from the cells already added: with 3 columns and 7 cells, the next cell
    // is in row 2 and takes "color.data.0".
    const std::size_t row = data_.cells().size() / static_cast<std::size_t>(data_.columnCount());
    const char* colour = isMono() ? "" : (row % 2 == 0 ? "color.data.0" : "color.data.1");
    return addCell(data_, "data", colour, cell, span);
}

bool MTable::addNoteCell(const TCell& cell, int span) {
    if (!valid_) {
        return false;
    }
    return addCell(notes_, "data", isMono() ? "" : "color.note", cell, span);
}

bool MTable::measure(const UDraw& target) {
    const int spacing = readInt(attributes_.value("spacing"));
    const QFont* font = defaultFont_ ? &*defaultFont_ : nullptr;
    int height = 0;
    int width = naturalWidth_;
    // A caption adds its height plus spacing and one pixel, and widens the box to the caption's
    // right edge when that reaches beyond the columns.
    if (!caption_.texts().empty()) {
        const QRect caption = caption_.measure(target, font);
        height = caption.height() + spacing + 1;
        width = std::max(width, caption.x() + caption.width());
    }
    height += head_.measure(target);
    height += data_.measure(target);
    if (!notes_.empty()) {
        height += notes_.measure(target) + spacing;
    }
    // The sections' frames include the spacing between columns.
    for (const TableSection* section : {&head_, &data_, &notes_}) {
        if (!section->empty()) {
            width = std::max(width, section->totalWidth());
        }
    }
    box_ = QRect(0, 0, width, height);
    return true;
}

bool MTable::draw(UDraw& target, int x, int y, QRect* box, bool force) {
    if (!valid_) {
        return false;
    }
    // A zero height means there has been no measure since setUp or the last added cell. If
    // measuring still gives zero, nothing is drawn.
    if (box_.height() == 0) {
        measure(target);
        if (box_.height() == 0) {
            return false;
        }
    }
    box_.moveTo(x, y);
    if (box != nullptr) {
        *box = box_;
    }
    // Fit test: on a page 1000 high, y 900 plus height 150 gives 1050, so true is returned with
    // nothing drawn unless force is set. box already holds the position.
    if (target.pageHeight() < y + box_.height() && !force) {
        return true;
    }

    const int spacing = readInt(attributes_.value("spacing"));
    int top = y;
    if (!caption_.texts().empty()) {
        caption_.draw(target, x, y, defaultFont_ ? &*defaultFont_ : nullptr);
        top = y + caption_.box().height() + spacing + 1;
    }
    head_.draw(target, x, top);
    top += head_.height();
    data_.draw(target, x, top);
    top += data_.height();
    if (!notes_.empty()) {
        // The notes sit one spacing below the data, matching the spacing measure counted for them.
        notes_.draw(target, x, top + spacing);
    }
    return false;
}

void MTable::writeHtml(UString& out, const DProps& options) const {
    writeHtml(out, HtmlOptions::from(options));
}

void MTable::writeHtml(UString& out, const HtmlOptions& options) const {
    if (options.format != "html" || !valid_) {
        return;
    }
    if (!caption_.texts().empty()) {
        caption_.writeHtml(out, HtmlOptions{"html", "b", "plain"});
    }
    out += "\r\n<table";
    // The class attribute is written only when the table's set holds one; the defaults add none.
    if (attributes_.find("class") >= 0) {
        appendHtmlAttribute(out, "class", attributes_.value("class"));
    }
    out += '>';
    head_.writeHtml(out, HtmlOptions{"html", "", "header"});
    data_.writeHtml(out, HtmlOptions{"html", "", "table"});
    out += "</table>";
    if (!notes_.empty()) {
        out += "<i><div style=\"font-size: 80%;\">";
        notes_.writeHtml(out, HtmlOptions{"html", "", "plain"});
        out += "</div></i>";
    }
}

} // namespace qorva
