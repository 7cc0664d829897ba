#pragma once

// One cell of a report table: its runs of text, its width and its attribute set. The attribute
// set is a string table; a cell added to a table is linked to the table's attributes, so the
// layout metrics ("spacing", "padding", "lineheight") are looked up through that link while the
// cell's own settings ("type", "color.back", "halign", ...) are read from the cell alone.
//
// Measuring breaks the runs into lines and caches every run's box and the cell's box; drawing
// and HTML writing read those caches.

#include "core/string_table.h"
#include "core/ustring.h"
#include "report/html_options.h"
#include "report/ttext.h"
#include "report/udraw.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <string_view>
#include <vector>

namespace qorva {

class TCell {
public:
    // A cell with one empty run.
    TCell();
    // A cell with one run of text.
    explicit TCell(std::string_view text, std::optional<QFont> font = std::nullopt);

    // Width 0, no runs, box zeroed, attributes removed (the link to a parent set stays).
    void clear();

    void setAttribute(std::string_view name, std::string_view value);
    UString attribute(std::string_view name) const { return attributes_.value(name); }
    bool hasAttribute(std::string_view name) const { return attributes_.find(name) >= 0; }
    UString inheritedAttribute(std::string_view name) const {
        return attributes_.inheritedValue(name);
    }
    StringTable& attributes() { return attributes_; }
    const StringTable& attributes() const { return attributes_; }

    // Replaces every run by run; a width of 0 or more also sets the cell width.
    void setText(const TText& run, int width = -1);
    // Appends the run, or with split its words (see addWords).
    void addText(const TText& run, bool split = false);
    // Appends the words of the run: its text is cut at every " " and every line break (CR LF,
    // CR or LF), and the pieces and the separators become consecutive runs with the run's font
    // and flags; a line break becomes a CR LF run. An empty run is appended as it is.
    void addWords(const TText& run);

    // Breaks the runs into lines and returns the cell's box, with its top-left at the origin.
    QRect measure(const UDraw& target, const QFont* defaultFont);
    // Draws the runs of the measured cell; the cell's box is offset by (x, y).
    void draw(UDraw& target, int x, int y, const QFont* defaultFont) const;
    // Draws only the measured lines first..last-1 (last -1: to the end), moved up so that line
    // first takes the place of the cell's first line at (x, y). Unturned cells only.
    void drawLines(UDraw& target, int x, int y, int first, int last,
                   const QFont* defaultFont) const;
    // The lines of the last measuring, and the height lines first..last-1 take with the
    // padding above and below them.
    int lineCount() const { return static_cast<int>(lineTops_.size()); }
    int linesHeight(int first, int last) const;
    void writeHtml(UString& out, const HtmlOptions& options) const;

    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }
    const std::vector<TText>& texts() const { return texts_; }
    std::vector<TText>& texts() { return texts_; }
    const QRect& box() const { return box_; }
    void setBox(const QRect& box) { box_ = box; }

private:
    // Cuts run index after the longest beginning that is at most room wide (at least one
    // character) and inserts the rest as a run of its own after it. False when it cannot be cut.
    bool breakWord(const UDraw& target, std::size_t index, int room, const QFont* defaultFont);

    // Puts the runs first..end of one laid-out line in the order the bidirectional text rules
    // give them, so right-to-left words read in their own order.
    void orderLine(std::size_t first, std::size_t end, const QFont* defaultFont);

    int width_ = 0;
    std::vector<TText> texts_;
    StringTable attributes_;
    QRect box_;
    QSize unturned_; // the measured size before "rotate" turned it
    std::vector<int> lineTops_;
    std::vector<int> lineBottoms_;
    int padding_ = 0;
};

} // namespace qorva
