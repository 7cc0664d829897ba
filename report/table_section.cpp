/*
 * Holds one section of a report table as a flat, row-major list of cells, where cell i sits in
 * column i modulo the column count. add() pads a spanning cell with "none" fillers so this
 * arithmetic stays true for every later cell. measure() must run before draw(), because draw()
 * reads the boxes that layoutRow() sets and the height that measure() stores in extent_.
 * writeHtml() needs no measuring: it reads the grid and the column widths directly.
 */
#include "report/table_section.h"

#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace qorva {

namespace {

int readInt(const UString& text) {
    return std::atoi(text.c_str());
}

bool isFiller(const TCell& cell) {
    return cell.attribute("type") == "none";
}

} // namespace

void TableSection::setUp(const std::vector<int>& columns, const StringTable* tableAttributes,
                         std::optional<QFont> defaultFont) {
    cells_.clear();
    columns_ = columns;
    attributes_.clear();
    attributes_.setParent(tableAttributes);
    defaultFont_ = std::move(defaultFont);
    // A missing "spacing" reads as 0 through atoi. Example: columns {100, 50, 80} with spacing 4
    // give a total width of 230 + 2 × 4 = 238.
    spacing_ = readInt(attributes_.inheritedValue("spacing"));
    totalWidth_ = std::accumulate(columns_.begin(), columns_.end(), 0);
    if (!columns_.empty()) {
        totalWidth_ += spacing_ * (static_cast<int>(columns_.size()) - 1);
    }
    extent_ = QRect();
    rowTops_.clear();
    rowHeights_.clear();
}

// Rounds up so that a partly filled last row still counts as a row: 7 cells in 3 columns make 3
// rows.
int TableSection::rowCount() const {
    if (columns_.empty() || cells_.empty()) {
        return 0;
    }
    return static_cast<int>((cells_.size() + columns_.size() - 1) / columns_.size());
}

bool TableSection::add(std::string_view type, const TCell& cell, int span) {
    if (columns_.empty()) {
        return false;
    }
    TCell copy(cell);
    if (!type.empty()) {
        copy.setAttribute("type", type);
    }
    const std::size_t index = cells_.size();
    // The column comes from the cell's position alone, so the fillers pushed below decide where
    // the next added cell lands.
    const int column = columnOf(index);
    cells_.push_back(copy);

    // A span never reaches past the row's last column.
    const int remaining = columnCount() - column;
    // A span of 0 or 1 adds no fillers. So does any negative span other than -1, since it leaves n
    // below 2.
    const int n = std::min(span == -1 ? remaining : span, remaining);
    if (n > 1) {
        TCell filler(copy);
        filler.texts().clear();
        filler.setAttribute("type", "none");
        // The spanning cell's width covers its columns plus the gaps between them. Spanning all of
        // {100, 50, 80} with spacing 4 gives 100 + 54 + 84 = 238.
        int width = columns_[static_cast<std::size_t>(column)];
        for (int c = column + 1; c < column + n; ++c) {
            const int columnWidth = columns_[static_cast<std::size_t>(c)];
            filler.setWidth(columnWidth);
            cells_.push_back(filler);
            width += columnWidth + spacing_;
        }
        cells_[index].setAttribute("colspan", std::to_string(n));
        cells_[index].setWidth(width);
    }
    return true;
}

int TableSection::spannedWidth(std::size_t cellIndex) const {
    const int column = columnOf(cellIndex);
    // A cell without "colspan" reads 0 and counts as spanning one column. The sum stops at the
    // last column.
    const int span = std::max(1, readInt(cells_[cellIndex].attribute("colspan")));
    int width = 0;
    for (int c = column; c < std::min(column + span, columnCount()); ++c) {
        width += columns_[static_cast<std::size_t>(c)];
    }
    return width;
}

int TableSection::layoutRow(const UDraw& target, int row, int top) {
    const std::size_t first = static_cast<std::size_t>(row) * columns_.size();
    // The last row may be short, so the end index is clamped to the number of cells.
    const std::size_t last = std::min(first + columns_.size(), cells_.size());
    const QFont* font = defaultFont_ ? &*defaultFont_ : nullptr;
    int height = 0;
    for (std::size_t i = first; i < last; ++i) {
        TCell& cell = cells_[i];
        // Cells that add() gave no width take their column's width, and they are measured at that
        // width.
        if (cell.width() == 0) {
            cell.setWidth(columns_[static_cast<std::size_t>(columnOf(i))]);
        }
        // Fillers only hold the place of a spanned column; their height must not count.
        if (!isFiller(cell)) {
            height = std::max(height, cell.measure(target, font).height());
        }
    }
    // Fillers get boxes too. x steps by column width rather than cell width, so a wide spanning
    // cell does not push the cells that follow it out of their columns.
    int x = 0;
    for (std::size_t i = first; i < last; ++i) {
        TCell& cell = cells_[i];
        cell.setBox(QRect(x, top, cell.width(), height));
        x += columns_[static_cast<std::size_t>(columnOf(i))] + spacing_;
    }
    return height;
}

int TableSection::measure(const UDraw& target) {
    lineThin_ = readInt(attributes_.inheritedValue("line.thin"));
    rowTops_.clear();
    rowHeights_.clear();
    const int rows = rowCount();
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        const int height = layoutRow(target, r, top);
        rowTops_.push_back(top);
        rowHeights_.push_back(height);
        top += height;
        // The spacing goes only between rows, so the section's height ends at the bottom of its
        // last row.
        if (r + 1 < rows) {
            top += spacing_;
        }
    }
    extent_ = QRect(0, 0, totalWidth_, top);
    return top;
}

void TableSection::draw(UDraw& target, int x, int y) const {
    if (cells_.empty() || columns_.empty()) {
        return;
    }
    const QFont* font = defaultFont_ ? &*defaultFont_ : nullptr;
    const int right = x + totalWidth_;
    const int rows = rowCount();
    const bool mono = readInt(attributes_.inheritedValue("mono")) != 0;

    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TCell& cell = cells_[i];
        if (isFiller(cell)) {
            continue;
        }
        const int row = static_cast<int>(i / columns_.size());
        const QRect box = cell.box().translated(x, y);
        const int bottom = box.y() + box.height();
        // The background reaches 2 units below the box. A cell without "color.back" is filled
        // white.
        target.fillRect(QRect(box.x(), box.y(), box.width(), box.height() + 2),
                        colourFromRef(parseColour(cell.attribute("color.back"), 0xFFFFFF)));
        cell.draw(target, x, y, font);
        // A cell with a nonzero "rowspan" gets no bottom rule unless it sits in the last row. The
        // rule crosses the gap to the next column but stops at the table's right edge.
        if (readInt(cell.attribute("rowspan")) == 0 || row == rows - 1) {
            target.drawLine(QPoint(box.x(), bottom),
                            QPoint(std::min(box.x() + box.width() + spacing_, right), bottom),
                            lineThin_);
        }
    }

    if (mono) {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const TCell& cell = cells_[i];
            if (isFiller(cell)) {
                continue;
            }
            const QRect box = cell.box().translated(x, y);
            const int edge = box.x() + box.width();
            // From the second row down, each vertical rule starts one spacing higher, which closes
            // the gap left above the row.
            const int top = box.y() - (i >= columns_.size() ? spacing_ : 0);
            target.drawLine(QPoint(edge, top), QPoint(edge, box.y() + box.height()), lineThin_);
        }
    }

    // The outer frame is drawn last at the "line.bold" width, so it covers the thin rules at the
    // edges.
    const int bold = readInt(attributes_.inheritedValue("line.bold"));
    const int bottom = y + extent_.height();
    target.drawLine(QPoint(x, y), QPoint(x, bottom), bold);
    target.drawLine(QPoint(right, y), QPoint(right, bottom), bold);
    target.drawLine(QPoint(x, y), QPoint(right, y), bold);
    target.drawLine(QPoint(x, bottom), QPoint(right, bottom), bold);
}

void TableSection::writeHtml(UString& out, const HtmlOptions& options) const {
    if (columns_.empty()) {
        return;
    }
    // "plain" writes only the cells' contents, with no row or cell markup.
    if (options.type == "plain") {
        for (const TCell& cell : cells_) {
            if (!isFiller(cell)) {
                cell.writeHtml(out, options);
            }
        }
        return;
    }
    if (options.type != "table" && options.type != "header") {
        return;
    }
    const bool header = options.type == "header";
    const bool percent = attributes_.inheritedValue("width").find('%') != UString::npos;
    const int sum = std::accumulate(columns_.begin(), columns_.end(), 0);
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        out += "\r\n<tr";
        const UString rowClass =
            attributes_.inheritedValue(r % 2 == 0 ? "class.row-2" : "class.row-1");
        if (!rowClass.empty()) {
            appendHtmlAttribute(out, "class", rowClass);
        }
        out += '>';
        const std::size_t first = static_cast<std::size_t>(r) * columns_.size();
        const std::size_t last = std::min(first + columns_.size(), cells_.size());
        for (std::size_t i = first; i < last; ++i) {
            const TCell& cell = cells_[i];
            if (isFiller(cell)) {
                continue;
            }
            out += "<td";
            for (const char* name : {"class", "rowspan", "colspan"}) {
                if (cell.hasAttribute(name)) {
                    appendHtmlAttribute(out, name, cell.attribute(name));
                }
            }
            if (cell.attribute("halign") == "1") {
                appendHtmlAttribute(out, "align", "center");
            }
            // A column with no width writes no width attribute, even when the cell has its own.
            if (columns_[static_cast<std::size_t>(columnOf(i))] > 0) {
                const int spanned = spannedWidth(i);
                if (cell.hasAttribute("width")) {
                    appendHtmlAttribute(out, "width", cell.attribute("width"));
                } else if (percent && sum > 0) {
                    // The share is taken against the column widths without spacing. In {100, 50,
                    // 80}, a cell spanning the last two columns gets 130 / 230, which rounds to
                    // 57%.
                    const long share = std::lround(100.0 * spanned / sum);
                    appendHtmlAttribute(out, "width", std::to_string(share) + "%");
                } else {
                    appendHtmlAttribute(out, "width", std::to_string(spanned));
                }
            }
            if (cell.hasAttribute("color.back")) {
                appendHtmlAttribute(
                    out, "bgcolor",
                    htmlColour(parseColour(cell.attribute("color.back"), 0xFFFFFF)));
            }
            out += '>';
            // Header cells wrap their contents in bold instead of using th elements.
            if (header) {
                out += "<b>";
            }
            cell.writeHtml(out, options);
            if (header) {
                out += "</b>";
            }
            out += "</td>";
        }
        out += "</tr>\r\n";
    }
}

} // namespace qorva
