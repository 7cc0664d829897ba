/*
 * Fills and draws the recipe report's tables for the buffer being printed. drawTableItem picks the
 * table by item name and sets up an MTable from the layout's attributes and the "<item>.columns"
 * property. fillBufferTable, fillRecipeTable or a single notes cell then fills it, and the table
 * is either written as HTML or drawn. Notes go through drawNotes, which can split them over pages
 * and keeps its place in notesLine_ between calls; rewind puts that place back to the start.
 */
#include "report/icr_layout_solution.h"

#include "core/dparser.h"
#include "core/text.h"
#include "report/mtable.h"

#include <cmath>
#include <cstdlib>

namespace qorva {

namespace {

// Reads a buffer property as a number; text that atof cannot read, such as an empty value, gives
// 0.
double number(const DProps& buffer, std::string_view key) {
    return std::atof(buffer.get(key).c_str());
}

// A cell whose text wraps at its words; centred with halign 1.
TCell wordCell(std::string_view text, int halign = 0) {
    // A halign of 0 sets no attribute, so the table's own alignment holds.
    TCell cell;
    cell.clear();
    cell.addText(TText(text), true);
    if (halign != 0) {
        cell.setAttribute("halign", format("%d", halign));
    }
    return cell;
}

} // namespace

// The water sentence appears only when the stocks miss the wanted volume by 0.1 ml or more: for
// 100 ml and stocks of 60 + 39.95 the gap is 0.05 and only the pH advice is given; with 60 + 20
// the gap is 20 and buffer.out.water is printed first, to three decimals.
UString ICRLayoutSolution::recipeAdvice(const DProps& buffer) {
    UString advice;
    const double volume = number(buffer, "buffer.inp.vol");
    const double stocks =
        number(buffer, "buffer.out.sln1.vol") + number(buffer, "buffer.out.sln2.vol");
    if (std::fabs(volume - stocks) >= 0.1) {
        const UString water = format("%.3f", number(buffer, "buffer.out.water"));
        advice = format("Add water up to %s ml. ", water.c_str());
    }
    advice += "Check pH and correct it if necessary.";
    return advice;
}

void ICRLayoutSolution::fillBufferTable(MTable& table, const DProps& buffer) const {
    // Five head cells and then five data cells in the same order, so each value lands under its
    // caption; the ionic strength gets four decimals.
    static constexpr const char* kHead[] = {"Concentration (mol/l)", "Volume (ml)", "pH",
                                            "Temperature of usage (C\u00B0)", "Ionic strength"};
    for (const char* text : kHead) {
        table.addHeadCell(wordCell(text));
    }
    table.addDataCell(wordCell(format("%0.3f", number(buffer, "buffer.inp.conc"))));
    table.addDataCell(wordCell(format("%.1f", number(buffer, "buffer.inp.vol"))));
    table.addDataCell(wordCell(format("%0.2f", number(buffer, "buffer.inp.ph"))));
    table.addDataCell(wordCell(format("%0.1f", number(buffer, "buffer.inp.temp"))));
    table.addDataCell(wordCell(format("%0.04f", number(buffer, "buffer.out.strength"))));
}

void ICRLayoutSolution::fillRecipeTable(MTable& table, const DProps& buffer, bool valid) const {
    // Each component heading spans two columns, so the table has four; in mono the headings get no
    // background colour.
    for (const char* text : {"COMPONENT I", "COMPONENT II"}) {
        TCell cell = wordCell(text, 1);
        if (!mono()) {
            cell.setAttribute("color.back", "0xE8C1CA");
        }
        table.addHeadCell(cell, 2);
    }
    table.addDataCell(wordCell(buffer.get("buffer.out.sln1.name"), 1), 2);
    table.addDataCell(wordCell(buffer.get("buffer.out.sln2.name"), 1), 2);
    if (!valid) {
        // Amounts of a recipe that cannot be made must not reach the bench.
        table.addDataCell(wordCell(reportText("incorrect", "Incorrect Data"), 1), 4);
        // One cell across all four columns stands in for the amounts and the advice.
        return;
    }

    // The sub-headings take the head colour the table was set up with, mono or not.
    const UString head = table.attributes().value("color.head");
    for (const char* text : {"Stock concentration (mol/l)", "Volume (ml)",
                             "Stock concentration (mol/l)", "Volume (ml)"}) {
        TCell cell = wordCell(text, 1);
        cell.setAttribute("color.back", head);
        table.addDataCell(cell);
    }
    table.addDataCell(wordCell(format("%0.3f", number(buffer, "buffer.out.sln1.conc")), 1));
    table.addDataCell(wordCell(format("%.2f", number(buffer, "buffer.out.sln1.vol")), 1));
    table.addDataCell(wordCell(format("%0.3f", number(buffer, "buffer.out.sln2.conc")), 1));
    table.addDataCell(wordCell(format("%.2f", number(buffer, "buffer.out.sln2.vol")), 1));
    table.addDataCell(wordCell(recipeAdvice(buffer)), 4);
}

// Returns false when the item is done, is none of these three tables, has nothing to print or went
// to HTML; otherwise it passes on what the table's draw returns, true when the table has to go to
// the next page.
bool ICRLayoutSolution::drawTableItem(UDraw& target, std::string_view item, int x, int y,
                                      QRect& box) {
    const PrintedBuffer* printed = printedBuffer();
    if (printed == nullptr) {
        return false;
    }
    const DProps* buffer = &printed->figures;
    const bool isBuffer = item == "table.buffer";
    const bool isRecipe = item == "table.prepare";
    const bool isNotes = item == "table.notes";
    if (!isBuffer && !isRecipe && !isNotes) {
        return false;
    }
    const UString notes = buffer->get("notes");
    // Notes print only when notes.active reads as a non-zero number and the text is not empty.
    if (isNotes && (std::atoi(buffer->get("notes.active").c_str()) == 0 || notes.empty())) {
        return false;
    }

    UString* const html = htmlOut();
    StringTable attributes = tableAttributes(headColour());
    if (html != nullptr) {
        attributes.add("class", "width100");
        attributes.add("class.row-0", "row-0");
        attributes.add("class.row-1", "row-1");
        attributes.add("class.row-2", "row-2");
        attributes.add("width", "%");
    }
    MTable table;
    table.setUp(attributes, property(UString(item) + ".columns"), font("normal"));

    UString caption;
    if (isBuffer) {
        DProps variables;
        variables.set("desc", buffer->get("buffer.desc"));
        caption = expandWith(reportText("buffer.title", "To prepare ${desc}"), variables);
        fillBufferTable(table, *buffer);
    } else if (isRecipe) {
        caption = reportText("buffer.prepare", "Use the Recipe");
        fillRecipeTable(table, *buffer, printed->valid);
    } else {
        caption = reportText("notes", "Notes");
        table.addDataCell(wordCell(notes));
    }
    table.caption().setText(TText(caption, font("h3")));

    // HTML goes into the layout's output string and nothing is drawn, so the item counts as done.
    if (html != nullptr) {
        table.writeHtml(*html, HtmlOptions{"html", "", ""});
        return false;
    }
    if (isNotes) {
        return drawNotes(target, attributes, caption, notes, x, y, box);
    }
    // A table that does not fit even at the top of a later page would move on for ever; it
    // is drawn there anyway and cut at the page's end.
    const bool force = firstOnPage() && pageIndex() > 0;
    return table.draw(target, x, y, &box, force);
}

bool ICRLayoutSolution::drawNotes(UDraw& target, const StringTable& attributes,
                                  const UString& caption, const UString& notes, int x, int y,
                                  QRect& box) {
    const UString columns = property("table.notes.columns");
    const auto makeTable = [&](MTable& table, const TCell& cell, bool withCaption) {
        table.setUp(attributes, columns, font("normal"));
        table.addDataCell(cell);
        if (withCaption) {
            table.caption().setText(TText(caption, font("h3")));
        }
    };
    // True for a table already at the top of a page after the first, where moving it on would gain
    // nothing.
    const bool later = firstOnPage() && pageIndex() > 0;
    if (notesLine_ == 0) {
        MTable whole;
        makeTable(whole, wordCell(notes), true);
        if (!whole.draw(target, x, y, &box, false)) {
            return false; // drawn whole
        }
        if (!later) {
            return true; // it moves whole to the next page, as tables do
        }
    }

    // Notes taller than a page are cut between lines: every page gets as many lines as fit,
    // in a table of their own; the caption heads the first part only.
    const int first = notesLine_;
    // The whole table is measured once to learn on which wrapped line each text run falls.
    MTable whole;
    makeTable(whole, wordCell(notes), first == 0);
    whole.measure(target);
    // Without a measured cell there is nothing to split: the place is reset and the item is done.
    if (whole.data().cells().empty()) {
        notesLine_ = 0;
        return false;
    }
    const TCell& measured = whole.data().cells().front();
    const int lines = measured.lineCount();
    // A part is a fresh cell holding the visible runs whose line lies in [first, last), measured
    // in its own table so its height is known.
    const auto part = [&](MTable& table, int last) {
        TCell cell;
        cell.clear();
        for (const TText& run : measured.texts()) {
            if (!run.hidden && run.line >= first && run.line < last) {
                cell.addText(run);
            }
        }
        makeTable(table, cell, first == 0);
        table.measure(target);
    };
    // Binary search for the largest end line whose part still fits on the page; mid rounds up so
    // low always moves. With first 0 and 10 lines it tries 6, then 8 or 3. If nothing fits, low
    // stays first + 1 and that one line is drawn forced.
    int low = first + 1; // at least one line, so that the notes end
    int high = lines;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        MTable table;
        part(table, mid);
        if (y + table.box().height() <= target.pageHeight()) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    MTable drawn;
    part(drawn, low);
    drawn.draw(target, x, y, &box, true);
    // While lines remain, the next call starts from low; after the last part the place returns to
    // 0 for the next buffer's notes.
    notesLine_ = low < lines ? low : 0;
    if (notesLine_ > 0) {
        setItemContinues();
        return true;
    }
    return false;
}

// A new drawing pass then starts the notes at their first line, not where the last pass stopped.
void ICRLayoutSolution::rewind() {
    ICRLayoutBuffers::rewind();
    notesLine_ = 0;
}

} // namespace qorva
