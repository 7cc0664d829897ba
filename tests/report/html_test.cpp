/*
 * Checks how MTable and TCell write HTML. cellOf builds a cell holding one text, and htmlOf writes
 * a whole table under the given format option. The expected strings pin down escaping, row
 * classes, column widths, head and data colours, and the note line.
 */
#include "core/dprops.h"
#include "report/mtable.h"
#include "report_test_util.h"

#include <gtest/gtest.h>

using namespace qorva;
using qorva::test::fixedFont;

namespace {

TCell cellOf(const char* text, bool split = false) {
    TCell cell;
    cell.clear();
    cell.addText(TText(text), split);
    return cell;
}

UString htmlOf(const MTable& table, const char* format = "html") {
    DProps options;
    options.set("format", format);
    UString out;
    table.writeHtml(out, options);
    return out;
}

} // namespace

TEST(TableHtml, RowsAlternateAndEveryTextIsEscaped) {
    StringTable attributes;
    attributes.add("class", "width100");
    attributes.add("class.row-1", "row-1");
    attributes.add("class.row-2", "row-2");
    attributes.add("width", "%");
    MTable table;
    // With width "%" the column widths 100 and 300 come out as shares of their 400 total, 25% and
    // 75%.
    table.setUp(attributes, "100,300", fixedFont());
    table.caption().setText(TText("Title <b>"));
    TCell volume = cellOf("Volume");
    volume.setAttribute("halign", "1");
    table.addHeadCell(volume);
    table.addHeadCell(cellOf("pH"));
    table.addDataCell(cellOf("<script>alert(1)</script>", true));
    table.addDataCell(cellOf("</td></tr>", true));
    TCell hostile = cellOf("a <= b & c");
    // A quote inside an attribute value is written as &quot;, so the value cannot close its
    // attribute early.
    hostile.setAttribute("class", "x\" onmouseover=\"alert(1)");
    // Here -1 makes the cell cover both columns, as colspan 2 and width 100% show.
    table.addDataCell(hostile, -1);
    // The note's CR LF pair becomes a single br tag in the output.
    table.addNoteCell(cellOf("Keep\r\ncold", true));

    EXPECT_EQ(htmlOf(table),
              "<b>Title &lt;b&gt;</b>"
              "\r\n<table class=\"width100\">"
              "\r\n<tr class=\"row-2\">"
              "<td align=\"center\" width=\"25%\" bgcolor=\"#86CDEA\"><b>Volume</b></td>"
              "<td width=\"75%\" bgcolor=\"#86CDEA\"><b>pH</b></td></tr>\r\n"
              "\r\n<tr class=\"row-2\">"
              "<td width=\"25%\" bgcolor=\"#FCFCFC\">&lt;script&gt;alert(1)&lt;/script&gt;</td>"
              "<td width=\"75%\" bgcolor=\"#FCFCFC\">&lt;/td&gt;&lt;/tr&gt;</td></tr>\r\n"
              "\r\n<tr class=\"row-1\">"
              "<td class=\"x&quot; onmouseover=&quot;alert(1)\" colspan=\"2\" width=\"100%\" "
              "bgcolor=\"#F0F0F0\">a &le; b &amp; c</td></tr>\r\n"
              "</table>"
              "<i><div style=\"font-size: 80%;\">Keep<br>cold</div></i>");
}

// Without width "%" the widths are written as the pixel numbers given, and a cell's own width of
// 33 replaces its column's 120.
TEST(TableHtml, PlainTableWithoutClassesWritesPixelWidths) {
    StringTable attributes;
    attributes.add("mono", "1");
    MTable table;
    table.setUp(attributes, "120,80", fixedFont());
    TCell own = cellOf("x");
    own.setAttribute("width", "33");
    own.setAttribute("rowspan", "2");
    table.addDataCell(own);
    table.addDataCell(cellOf("y"));
    EXPECT_EQ(htmlOf(table), "\r\n<table>"
                             "\r\n<tr><td rowspan=\"2\" width=\"33\">x</td>"
                             "<td width=\"80\">y</td></tr>\r\n"
                             "</table>");
    // Only the "html" format writes anything; "text" and an empty format both give an empty
    // string.
    EXPECT_EQ(htmlOf(table, "text"), "");
    EXPECT_EQ(htmlOf(table, ""), "");
}

TEST(CellHtml, TagsFlagsAndTextFormat) {
    TCell cell;
    cell.clear();
    cell.setAttribute("class", "unit");
    cell.setAttribute("color.back", "0x0000FF");
    cell.addText(TText("m"));
    cell.addText(TText("3", std::nullopt, TText::kSuperscript));
    cell.addText(TText("\"x\"", std::nullopt, TText::kSubscript));
    UString tagged;
    // The second option wraps each text piece in its own b tag carrying the cell's attributes.
    // color.back 0x0000FF comes out as #FF0000, with its outer byte pairs swapped.
    cell.writeHtml(tagged, HtmlOptions{"html", "b", "plain"});
    EXPECT_EQ(tagged, "<b class=\"unit\" bgcolor=\"#FF0000\">m</b>"
                      "<b class=\"unit\" bgcolor=\"#FF0000\"><sup>3</sup></b>"
                      "<b class=\"unit\" bgcolor=\"#FF0000\"><sub>\"x\"</sub></b>");
    UString text;
    // The text format drops every tag and keeps each piece's letters as written.
    cell.writeHtml(text, HtmlOptions{"text", "", ""});
    EXPECT_EQ(text, "m3\"x\"");
}
