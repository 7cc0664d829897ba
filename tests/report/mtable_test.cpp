/*
 * Exercises MTable, a table laid out in fixed columns. setUp reads a comma-separated list of
 * column widths, fills in default metrics and colours beneath any given attributes, and returns
 * whether any column was found. Cells then go into head, data and note sections, optionally
 * spanning columns, with filler cells padding each span to the row end. measure (or draw, which
 * needs the same layout) gives every cell a box relative to its section, and draw paints at a page
 * position, returning true when the table does not fit and was left undrawn.
 */
#include "report/mtable.h"
#include "report_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace qorva;
using qorva::test::blankPage;
using qorva::test::fixedFont;
using qorva::test::inkBox;

namespace {

// Builds the given attributes that setUp layers over its defaults.
StringTable attributesOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    StringTable table;
    for (const auto& [name, value] : entries) {
        table.add(name, value);
    }
    return table;
}

// A cell holding only the given text.
TCell cellOf(const char* text) {
    TCell cell;
    cell.clear();
    cell.addText(TText(text), true);
    return cell;
}

} // namespace

// Counting stops at the first field that is not a width: a zero, an empty field or letters end the
// list, so "100,,100" gives 1 and "abc,320" gives 0, while a space before a number (" 400") is
// still read. setUp returns true only when at least one column was found.
TEST(MTableSetUp, ColumnsEndAtTheFirstFieldThatIsNoWidth) {
    struct Case {
        const char* columns;
        int count;
    } cases[] = {{"320,0,320", 1}, {"", 0},         {"320,320", 2},
                 {"abc,320", 0},   {"100,,100", 1}, {"402, 400,401,400", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        MTable table;
        EXPECT_EQ(table.setUp(StringTable(), c.columns, fixedFont()), c.count > 0);
        EXPECT_EQ(table.data().columnCount(), c.count);
    }
}

// With no columns every cell is refused, draw paints nothing and returns false even when forced,
// and no HTML is written.
TEST(MTableSetUp, InvalidTableIgnoresDataAndDrawsNothing) {
    MTable table;
    ASSERT_FALSE(table.setUp(StringTable(), "", fixedFont()));
    EXPECT_FALSE(table.addDataCell(cellOf("Tris")));
    EXPECT_FALSE(table.addHeadCell(cellOf("pH")));
    EXPECT_TRUE(table.data().empty());
    QImage page = blankPage(200, 200);
    QPainter painter(&page);
    UDraw draw(&painter, page.rect());
    QRect box(1, 2, 3, 4);
    EXPECT_FALSE(table.draw(draw, 10, 10, &box, true));
    painter.end();
    EXPECT_TRUE(inkBox(page).isEmpty());
    UString html;
    table.writeHtml(html, HtmlOptions{});
    EXPECT_EQ(html, "");
}

// A missing, zero or tiny scale behaves as 1, and a negative scale is applied as given. Spacing
// and line height follow the scale exactly (2 gives 4 and 32), but padding does not (3 at scale 2,
// 2 at 1.5). The line widths stay 2 and 1 at every scale.
TEST(MTableSetUp, MetricsFollowTheScale) {
    struct Case {
        const char* scale; // null: no "scale" attribute
        const char* padding;
        const char* spacing;
        const char* lineheight;
    } cases[] = {{nullptr, "2", "2", "16"}, {"0", "2", "2", "16"},   {"1e-9", "2", "2", "16"},
                 {"2", "3", "4", "32"},     {"1.5", "2", "3", "24"}, {"-1", "-2", "-2", "-16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale ? c.scale : "missing");
        StringTable given;
        if (c.scale != nullptr) {
            given.add("scale", c.scale);
        }
        MTable table;
        table.setUp(given, "100", fixedFont());
        EXPECT_EQ(table.attributes().value("padding"), c.padding);
        EXPECT_EQ(table.attributes().value("spacing"), c.spacing);
        EXPECT_EQ(table.attributes().value("lineheight"), c.lineheight);
        EXPECT_EQ(table.attributes().value("line.bold"), "2");
        EXPECT_EQ(table.attributes().value("line.thin"), "1");
    }
}

// Given values override the defaults, and keys that were not given keep them; mono forces all four
// background colours to white.
TEST(MTableSetUp, GivenAttributesWinAndMonoWhitensColours) {
    MTable colour;
    colour.setUp(attributesOf({{"padding", "7"}, {"color.head", "0xE7BFC8"}}), "100", fixedFont());
    EXPECT_EQ(colour.attributes().value("padding"), "7");
    EXPECT_EQ(colour.attributes().value("color.head"), "0xE7BFC8");
    EXPECT_EQ(colour.attributes().value("color.data.0"), "0xFCFCFC");
    EXPECT_EQ(colour.attributes().value("color.data.1"), "0xF0F0F0");

    MTable mono;
    mono.setUp(attributesOf({{"mono", "1"}}), "100", fixedFont());
    for (const char* key : {"color.head", "color.data.0", "color.data.1", "color.note"}) {
        EXPECT_EQ(mono.attributes().value(key), "0xFFFFFF") << key;
    }
}

// With five columns, a span of -1 from the third column covers columns three to five, so it gets
// colspan 3 and a width of 120 + 130 + 140 plus the two spacings of 2 it swallows. Each covered
// column then gets a "none" filler of that column's width, keeping the cell list aligned with the
// columns, so "next" at index 5 opens row two.
TEST(MTableCells, SpanToTheRowEndAddsFillersAndTheNextCellStartsANewRow) {
    MTable table;
    table.setUp(StringTable(), "100,110,120,130,140", fixedFont());
    table.addDataCell(cellOf("a"));
    table.addDataCell(cellOf("b"));
    table.addDataCell(cellOf("spans"), -1);
    table.addDataCell(cellOf("next"));
    const auto& cells = table.data().cells();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[2].attribute("colspan"), "3");
    EXPECT_EQ(cells[2].width(), 120 + 130 + 140 + 2 * 2);
    EXPECT_EQ(cells[3].attribute("type"), "none");
    EXPECT_EQ(cells[3].width(), 130);
    EXPECT_EQ(cells[4].attribute("type"), "none");
    EXPECT_EQ(cells[4].width(), 140);
    EXPECT_EQ(cells[5].attribute("type"), "data");
    EXPECT_EQ(table.data().rowCount(), 2);

    // A span never runs past the row; a plain cell carries no span.
    table.addDataCell(cellOf("c"));
    table.addDataCell(cellOf("d"));
    // Row two now holds "next", "c" and "d", so "wide" starts at column four; its requested 4 is
    // cut to the 2 columns left, and one filler follows, giving 10 cells.
    table.addDataCell(cellOf("wide"), 4);
    EXPECT_EQ(cells[8].attribute("colspan"), "2");
    EXPECT_EQ(cells.size(), 10u);
    EXPECT_FALSE(cells[5].hasAttribute("colspan"));

    // A cell's left edge is the sum of the earlier column widths plus one spacing per earlier
    // column: the span starts at 100 + 2 + 110 + 2 = 214, and the filler in column five at 460 + 4
    // × 2 = 468.
    table.measure(UDraw());
    EXPECT_EQ(cells[2].box().left(), 100 + 2 + 110 + 2);
    EXPECT_EQ(cells[2].box().width(), 120 + 130 + 140 + 4);
    EXPECT_EQ(cells[4].box().left(), 100 + 110 + 120 + 130 + 4 * 2);
}

// Text spanning three 60-wide columns wraps at the full span width, and the filler cells' heights
// do not raise the row, so the data height equals the spanning cell's height.
TEST(MTableCells, FillersDoNotMakeTheRowTaller) {
    MTable table;
    table.setUp(StringTable(), "60,60,60", fixedFont());
    table.addDataCell(cellOf("Add water up to 87.500 ml. Check pH and correct it."), -1);
    table.measure(UDraw());
    const TCell& spanning = table.data().cells()[0];
    EXPECT_EQ(table.data().height(), spanning.box().height());
    // The same text measured alone in one 60-wide column, taking its metrics from the table
    // through the parent link, wraps into more lines, which shows that the span really widened the
    // wrapping width.
    TCell alone = cellOf("Add water up to 87.500 ml. Check pH and correct it.");
    alone.attributes().setParent(&table.attributes());
    alone.setWidth(60);
    EXPECT_GT(alone.measure(UDraw(), &*table.defaultFont()).height(), spanning.box().height());
}

// The head gets the head colour (white in mono) and type "head". Data rows alternate the two data
// colours by row: with two columns, cells 0 and 1 form row 0 and cell 2 starts row 1. In mono,
// data cells get no background key at all, and a cell's own colour is always kept.
TEST(MTableCells, RowColoursAlternateUnlessMonoOrOwn) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        MTable table;
        table.setUp(mono ? attributesOf({{"mono", "1"}}) : StringTable(), "50,50", fixedFont());
        table.addHeadCell(cellOf("h"), -1);
        for (int i = 0; i < 4; ++i) {
            table.addDataCell(cellOf("d"));
        }
        TCell own = cellOf("own");
        own.setAttribute("color.back", "0x123456");
        table.addDataCell(own);
        const auto& data = table.data().cells();
        EXPECT_EQ(table.head().cells()[0].attribute("color.back"), mono ? "0xFFFFFF" : "0xEACD86");
        EXPECT_EQ(table.head().cells()[0].attribute("type"), "head");
        EXPECT_EQ(data[0].attribute("color.back"), mono ? "" : "0xFCFCFC");
        EXPECT_EQ(data[1].attribute("color.back"), mono ? "" : "0xFCFCFC");
        EXPECT_EQ(data[2].attribute("color.back"), mono ? "" : "0xF0F0F0");
        EXPECT_EQ(data[4].attribute("color.back"), "0x123456");
        // Cells look their metrics up through the table.
        EXPECT_EQ(data[0].inheritedAttribute("lineheight"), "16");
    }
}

// Twelve rows in one column are taller than 100. When they do not fit below the start point, draw
// returns true, paints nothing and still reports the box the table would take; starting one unit
// higher, they fit and ink appears.
TEST(MTableDraw, TallerThanThePageDoesNotFitUnlessForced) {
    MTable table;
    table.setUp(StringTable(), "150", fixedFont());
    for (int i = 0; i < 12; ++i) {
        table.addDataCell(cellOf("Tris"));
    }
    table.measure(UDraw());
    const int height = table.box().height();
    ASSERT_GT(height, 100);

    QImage page = blankPage(200, 400);
    QPainter painter(&page);
    UDraw draw(&painter, QRect(0, 0, 200, height + 50)); // one unit short at y = 51
    QRect box;
    EXPECT_TRUE(table.draw(draw, 10, 51, &box));
    EXPECT_EQ(box, QRect(10, 51, table.box().width(), height));
    EXPECT_TRUE(inkBox(page).isEmpty());
    EXPECT_FALSE(table.draw(draw, 10, 50, &box)); // exactly fits
    painter.end();
    EXPECT_FALSE(inkBox(page).isEmpty());

    // Forcing draws anyway in a 100-tall area, so ink runs past its bottom, and draw returns
    // false.
    QImage forcedPage = blankPage(200, 400);
    QPainter forcedPainter(&forcedPage);
    UDraw small(&forcedPainter, QRect(0, 0, 200, 100));
    EXPECT_FALSE(table.draw(small, 10, 10, &box, true));
    forcedPainter.end();
    EXPECT_GT(inkBox(forcedPage).bottom(), 100);
}

// A table with columns but no cells paints nothing, returns false even when forced with a
// painterless UDraw, and measures to height 0.
TEST(MTableDraw, EmptyTableDrawsNothing) {
    MTable table;
    table.setUp(StringTable(), "150", fixedFont());
    QRect box;
    UDraw none;
    EXPECT_FALSE(table.draw(none, 0, 0, &box, true));
    EXPECT_EQ(table.box().height(), 0);
}

// Renders a 2 x 2 table with a head row and checks backgrounds and lines by pixel.
TEST(MTableDraw, MonoModeDrawsWhiteBackgroundsAndVerticalLines) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        MTable table;
        table.setUp(mono ? attributesOf({{"mono", "1"}}) : StringTable(), "80,80", fixedFont());
        table.addHeadCell(cellOf(""));
        table.addHeadCell(cellOf(""));
        for (int i = 0; i < 4; ++i) {
            table.addDataCell(cellOf(""));
        }
        QImage page = blankPage(240, 200);
        QPainter painter(&page);
        UDraw draw(&painter, page.rect());
        ASSERT_FALSE(table.draw(draw, 10, 10));
        painter.end();

        // Cell boxes are relative to their section, so page positions add the draw origin 10 and
        // the section top; the data section begins one head height below the head.
        const TCell& head = table.head().cells()[0];
        const TCell& row0 = table.data().cells()[0];
        const TCell& row1 = table.data().cells()[2];
        const int headTop = 10;
        const int dataTop = headTop + table.head().height();
        auto inside = [&](const TCell& cell, int top) {
            return page.pixelColor(10 + cell.box().center().x(), top + cell.box().center().y());
        };
        EXPECT_EQ(inside(head, headTop), mono ? QColor(Qt::white) : colourFromRef(0xEACD86));
        EXPECT_EQ(inside(row0, dataTop), mono ? QColor(Qt::white) : colourFromRef(0xFCFCFC));
        EXPECT_EQ(inside(row1, dataTop), mono ? QColor(Qt::white) : colourFromRef(0xF0F0F0));

        // The right edge of the first data cell of the second row: a line only in mono mode.
        const int edge = 10 + row1.box().right() + 1;
        const int middle = dataTop + row1.box().center().y();
        EXPECT_EQ(qorva::test::isInk(page.pixel(edge, middle)), mono);
        // Horizontal lines under the cells and the bold frame in both modes.
        const int under = dataTop + row0.box().bottom() + 1;
        EXPECT_TRUE(qorva::test::isInk(page.pixel(10 + row0.box().center().x(), under)));
        // x = 10 is the left edge of the frame and 10 + totalWidth its right edge, both inked in
        // each mode.
        EXPECT_TRUE(qorva::test::isInk(page.pixel(10, middle)));
        EXPECT_TRUE(qorva::test::isInk(page.pixel(10 + table.data().totalWidth(), middle)));
    }
}

// The caption, head, data and notes stack vertically, and the width is 120 + 120 plus one spacing
// of 2 between the two columns, which gives 242.
TEST(MTableDraw, CaptionAndSectionsStackInTheMeasuredHeight) {
    MTable table;
    table.setUp(StringTable(), "120,120", fixedFont());
    table.caption().setText(TText("To prepare Tris", createFont("DejaVu Sans", -15, 700)));
    table.addHeadCell(cellOf("Volume (ml)"));
    table.addHeadCell(cellOf("pH"));
    table.addDataCell(cellOf("100.0"));
    table.addDataCell(cellOf("7.40"));
    table.addNoteCell(cellOf("Keep cold"), -1);
    ASSERT_TRUE(table.measure(UDraw()));
    // The default spacing at scale 1, as checked in MetricsFollowTheScale.
    const int spacing = 2;
    EXPECT_EQ(table.box().height(), table.caption().box().height() + spacing + 1 +
                                        table.head().height() + table.data().height() +
                                        table.notes().height() + spacing);
    EXPECT_EQ(table.box().width(), 242);

    QImage page = blankPage(300, 200);
    QPainter painter(&page);
    UDraw draw(&painter, page.rect());
    QRect box;
    ASSERT_FALSE(table.draw(draw, 20, 20, &box));
    painter.end();
    const QRect ink = inkBox(page);
    // The allowances (one unit left of x = 20, two units past the right and bottom of the box)
    // leave room for the bold frame line of width 2 drawn around the edge.
    EXPECT_GE(ink.top(), 20);
    EXPECT_GE(ink.left(), 20 - 1);
    EXPECT_LE(ink.bottom(), box.bottom() + 2); // the bold frame may reach one unit below
    EXPECT_LE(ink.right(), box.right() + 2);
}
