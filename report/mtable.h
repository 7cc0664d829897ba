#pragma once

// A report table: a caption, a head, a data and a notes section over fixed column widths, set
// up from a set of layout attributes, measured with word wrapping, drawn onto a page with a fit
// test, and written as HTML.
//
// Cells and sections link their attribute sets to the table's own set by pointer, so a table
// stays where it was made: it can be neither copied nor moved.

#include "core/string_table.h"
#include "core/ustring.h"
#include "report/html_options.h"
#include "report/table_section.h"
#include "report/tcell.h"
#include "report/udraw.h"

#include <QFont>
#include <QRect>
#include <optional>
#include <string_view>

namespace qorva {

class DProps;

class MTable {
public:
    MTable();
    MTable(const MTable&) = delete;
    MTable& operator=(const MTable&) = delete;

    // Sets the table up from the layout's attributes ("scale", "mono", colours, metrics, ...),
    // the column widths as comma-separated text and the font of runs that name none. Defaults
    // for the colours and metrics are written first and the given attributes win over them.
    // True when at least one column width was read (the table is valid).
    bool setUp(const StringTable& attributes, std::string_view columns,
               std::optional<QFont> defaultFont);

    // Append a copy of cell spanning span columns (-1: to the end of the row). Head cells get
    // the head colour, data cells the alternating row colours (none in mono mode) and note
    // cells the note colour, unless they have their own "color.back". Data and note cells are
    // ignored by a table that is not valid. False when the cell was ignored.
    bool addHeadCell(const TCell& cell, int span = 1);
    bool addDataCell(const TCell& cell, int span = 1);
    bool addNoteCell(const TCell& cell, int span = 1);

    // Lays the table out; box() then holds its size at the origin.
    bool measure(const UDraw& target);

    // Draws the table with its top-left at (x, y). True when it does not fit on the target's
    // page: nothing is drawn then unless force is set. box receives the table's box at (x, y).
    // False after drawing, and for a table that is not valid or has nothing to draw.
    bool draw(UDraw& target, int x, int y, QRect* box = nullptr, bool force = false);

    // Appends the table's HTML when options hold "format" = "html".
    void writeHtml(UString& out, const DProps& options) const;
    void writeHtml(UString& out, const HtmlOptions& options) const;

    TCell& caption() { return caption_; }
    const TCell& caption() const { return caption_; }
    TableSection& head() { return head_; }
    TableSection& data() { return data_; }
    TableSection& notes() { return notes_; }
    const TableSection& head() const { return head_; }
    const TableSection& data() const { return data_; }
    const TableSection& notes() const { return notes_; }
    StringTable& attributes() { return attributes_; }
    const StringTable& attributes() const { return attributes_; }
    const std::optional<QFont>& defaultFont() const { return defaultFont_; }
    bool valid() const { return valid_; }
    const QRect& box() const { return box_; }
    int naturalWidth() const { return naturalWidth_; }

private:
    bool addCell(TableSection& section, std::string_view type, std::string_view colourKey,
                 TCell cell, int span);
    bool isMono() const;

    TCell caption_;
    TableSection head_;
    TableSection data_;
    TableSection notes_;
    StringTable attributes_;
    std::optional<QFont> defaultFont_;
    bool valid_ = false;
    int naturalWidth_ = 0;
    QRect box_;
};

} // namespace qorva
