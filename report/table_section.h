#pragma once

// One part of a report table (its head, data or notes): a grid of cells in row-major order with
// the table's column widths. Cells spanning several columns are followed by "none" fillers that
// keep the grid whole; fillers are placed but neither measured, drawn nor written.

#include "core/string_table.h"
#include "report/html_options.h"
#include "report/tcell.h"
#include "report/udraw.h"

#include <QFont>
#include <QRect>
#include <optional>
#include <string_view>
#include <vector>

namespace qorva {

class TableSection {
public:
    // Takes the column widths; attributes are linked to tableAttributes (not owned).
    void setUp(const std::vector<int>& columns, const StringTable* tableAttributes,
               std::optional<QFont> defaultFont);
    void clearCells() { cells_.clear(); }

    // Appends a copy of cell (with "type" set when type is not empty) spanning span columns,
    // -1 meaning to the end of the row. False when the section has no columns.
    bool add(std::string_view type, const TCell& cell, int span);

    // Lays the rows out one below the other from 0 and returns the section's height.
    int measure(const UDraw& target);
    // Draws the measured section with its top-left at (x, y).
    void draw(UDraw& target, int x, int y) const;
    void writeHtml(UString& out, const HtmlOptions& options) const;

    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const;
    int totalWidth() const { return totalWidth_; }
    const QRect& extent() const { return extent_; }
    int height() const { return extent_.height(); }
    bool empty() const { return cells_.empty(); }

    std::vector<TCell>& cells() { return cells_; }
    const std::vector<TCell>& cells() const { return cells_; }
    StringTable& attributes() { return attributes_; }
    const StringTable& attributes() const { return attributes_; }

private:
    // Measures and places row r with its top at top; returns the row height.
    int layoutRow(const UDraw& target, int row, int top);
    int columnOf(std::size_t cellIndex) const {
        return static_cast<int>(cellIndex % columns_.size());
    }
    // The width of the columns a cell spans, without the spacing between them.
    int spannedWidth(std::size_t cellIndex) const;

    std::vector<TCell> cells_;
    std::vector<int> columns_;
    int totalWidth_ = 0;
    StringTable attributes_;
    std::optional<QFont> defaultFont_;
    int spacing_ = 0;
    int lineThin_ = 1;
    QRect extent_;
    std::vector<int> rowTops_;
    std::vector<int> rowHeights_;
};

} // namespace qorva
