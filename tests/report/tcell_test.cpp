/*
 * These tests cover TCell. addText and addWords cut text into runs, and measure lays the runs out
 * into lines, boxes and shifts using the spacing, padding and lineheight that the cell reads
 * through its parent attribute table. draw paints the measured runs, and the tests check the
 * result through ink found on a blank QImage. The line and box of a run are only checked after
 * measure, and draw is always called after measure.
 */
#include "report/mtable.h"
#include "report/tcell.h"
#include "report_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using namespace qorva;
using qorva::test::fixedFont;

namespace {

// This returns the run texts in cell order, so a split can be compared with one vector.
std::vector<UString> runTexts(const TCell& cell) {
    std::vector<UString> out;
    for (const TText& run : cell.texts()) {
        out.push_back(run.text());
    }
    return out;
}

// A cell linked to metrics like a table's at scale 1.
class CellTest : public testing::Test {
protected:
    // The arithmetic of the tests below follows from these values. A cell's height is lines *
    // lineheight, plus (lines - 1) * spacing between lines, plus 2 * padding. The first run of a
    // line sits at x = 2.
    CellTest() {
        metrics.add("spacing", "2");
        metrics.add("padding", "2");
        metrics.add("lineheight", "16");
    }
    // clear() comes before setParent, and attribute lookups the cell lacks fall back to metrics.
    // The second argument of addText asks for a cut at blanks and breaks.
    TCell wordsCell(const char* text, int width) {
        TCell cell;
        cell.clear();
        cell.attributes().setParent(&metrics);
        cell.addText(TText(text), true);
        cell.setWidth(width);
        return cell;
    }
    // A UDraw built without a painter is used only to measure text.
    QRect measure(TCell& cell) { return cell.measure(UDraw(), &font); }
    int textWidth(const char* text) { return UDraw().measureText(font, text).width(); }

    StringTable metrics;
    QFont font = fixedFont();
};

} // namespace

TEST(TCellWords, CutAtBlanksAndLineBreaks) {
    TCell cell;
    cell.clear();
    // The double blank becomes two separate " " runs, not one wide run.
    cell.addText(TText("Keep  cold\r\nand dark"), true);
    EXPECT_EQ(runTexts(cell),
              (std::vector<UString>{"Keep", " ", " ", "cold", "\r\n", "and", " ", "dark"}));
    // A lone LF or CR ends a line as CR LF does, and every break is kept as CR LF.
    for (const char* text : {"Keep\ncold\n\nand", "Keep\rcold\r\rand", "Keep\r\ncold\n\r\nand"}) {
        TCell broken;
        broken.clear();
        broken.addText(TText(text), true);
        EXPECT_EQ(runTexts(broken),
                  (std::vector<UString>{"Keep", "\r\n", "cold", "\r\n", "\r\n", "and"}))
            << text;
    }
    const QFont bold = createFont("DejaVu Sans", -13, 700);
    TCell styled;
    styled.clear();
    // addWords gives every run (here 3) the font and the subscript style of the TText it was
    // given.
    styled.addWords(TText("CO 2", bold, TText::kSubscript));
    ASSERT_EQ(styled.texts().size(), 3u);
    for (const TText& run : styled.texts()) {
        EXPECT_TRUE(run.isSubscript());
        EXPECT_EQ(run.font(), bold);
    }
    TCell empty;
    empty.clear();
    // Empty text still gives one empty run, not none.
    empty.addText(TText(""), true);
    EXPECT_EQ(runTexts(empty), (std::vector<UString>{""}));
    TCell whole;
    whole.clear();
    // Without the second argument, addText keeps the whole text as one run.
    whole.addText(TText("no split here"));
    EXPECT_EQ(whole.texts().size(), 1u);
    EXPECT_EQ(TCell().texts().size(), 1u); // a new cell holds one empty run
}

TEST_F(CellTest, LongWordIsBrokenAtTheCellEdgeAndNoLineBeginsWithABlank) {
    // The width is "pH 7.40 at", plus padding on both sides (4), plus spacing (2), plus 4 to
    // spare. If that text measures 60, the width is 70, so the first line ends after "at".
    const int width = textWidth("pH 7.40 at") + 2 * 2 + 2 + 4;
    TCell cell = wordsCell("pH 7.40 at Supercalifragilisticexpialidocious   and more words to "
                           "wrap over several lines of text",
                           width);
    const QRect box = measure(cell);
    int lines = 0;
    int previousLine = -1;
    for (const TText& run : cell.texts()) {
        // Only blanks may be hidden, for example the blank at the end of a wrapped line.
        if (run.hidden) {
            EXPECT_TRUE(run.isSpace());
            continue;
        }
        if (run.line != previousLine) {
            EXPECT_FALSE(run.isSpace()) << "line " << run.line << " begins with a blank";
            EXPECT_EQ(run.box.x(), 2) << "line " << run.line;
            previousLine = run.line;
            ++lines;
        }
        if (!run.isSpace()) {
            // The right edge of each visible run stays inside the width less both paddings.
            EXPECT_LE(run.box.x() + run.box.width(), width - 2 * 2) << run.text();
        }
    }
    const auto& runs = cell.texts();
    EXPECT_EQ(runs[0].line, 0);
    // Run indices here are 0 "pH", 1 " ", 2 "7.40", 3 " ", 4 "at" and 5 " ".
    EXPECT_EQ(runs[4].line, 0); // "at"
    // The long word starts a line of its own and goes on over the next ones in pieces.
    EXPECT_EQ(runs[6].line, 1);
    EXPECT_TRUE(UString("Supercalifragilisticexpialidocious").starts_with(runs[6].text()));
    EXPECT_GT(runs[7].line, 1);
    EXPECT_GE(lines, 4);
    EXPECT_EQ(box.width(), width);
    // With 4 lines this is 4 * 16 + 3 * 2 + 4 = 74.
    EXPECT_EQ(box.height(), lines * 16 + (lines - 1) * 2 + 2 * 2);
}

TEST_F(CellTest, LineBreakEndsTheLine) {
    TCell cell = wordsCell("short\r\ntext", 400);
    measure(cell);
    EXPECT_EQ(cell.texts()[0].line, 0);
    EXPECT_EQ(cell.texts()[1].line, 0); // the break belongs to the line it ends
    EXPECT_EQ(cell.texts()[2].line, 1);
    // The second line starts at lineheight 16 plus spacing 2, which gives y = 18.
    EXPECT_EQ(cell.texts()[2].box.topLeft(), QPoint(2, 16 + 2));
    // Without a width nothing wraps, but breaks still do.
    TCell unbounded = wordsCell("a long line that would wrap\r\nb", 0);
    measure(unbounded);
    EXPECT_EQ(unbounded.texts().back().line, 1);
}

TEST_F(CellTest, LinesTakeTheLineHeightOrTheirTallestRun) {
    TCell cell = wordsCell("one\r\ntwo", 200);
    // 16 + 2 + 16 + 4 = 38. The change to metrics takes effect on the next measure, which gives 40
    // + 2 + 40 + 4 = 86.
    EXPECT_EQ(measure(cell).height(), 16 + 2 + 16 + 4);
    metrics.add("lineheight", "40");
    EXPECT_EQ(measure(cell).height(), 40 + 2 + 40 + 4);
    for (const TText& run : cell.texts()) {
        EXPECT_EQ(run.box.height(), 40);
    }
    TCell tall;
    tall.clear();
    tall.attributes().setParent(&metrics);
    tall.addText(TText("Big", createFont("DejaVu Sans", -60)));
    // A 60 pixel font is taller than the 40 line height, so the line grows to fit it.
    EXPECT_GT(measure(tall).height(), 60);
    // An empty cell is one line high.
    TCell empty;
    empty.clear();
    empty.attributes().setParent(&metrics);
    // This is one 40 high line plus 4 of padding, which gives 44.
    EXPECT_EQ(measure(empty).height(), 40 + 4);
}

TEST_F(CellTest, SuperscriptsAndSubscriptsFollowTheirBase) {
    TCell cell;
    cell.clear();
    cell.attributes().setParent(&metrics);
    cell.addText(TText("m"));
    cell.addText(TText("3", fixedFont(8), TText::kSuperscript));
    cell.addText(TText("CO"));
    cell.addText(TText("2", fixedFont(8), TText::kSubscript));
    measure(cell);
    const auto& r = cell.texts();
    const int base = UDraw().measureText(font, "m").height();
    // There is a 2 pixel gap between the base and its superscript, and none between the script and
    // the next run.
    EXPECT_EQ(r[1].box.x(), r[0].box.x() + r[0].box.width() + 2);
    // The shift is a fifth of the base height, upward for a superscript and downward for a
    // subscript. A base 15 high gives a shift of -3 here and +3 below.
    EXPECT_EQ(r[1].shift, -(base / 5));
    EXPECT_EQ(r[2].box.x(), r[1].box.x() + r[1].box.width());
    EXPECT_EQ(r[3].shift, base / 5);
    EXPECT_EQ(r[0].shift, 0);

    // A group that does not fit moves to the next line whole.
    TCell narrow;
    narrow.clear();
    narrow.attributes().setParent(&metrics);
    narrow.addText(TText("volume"));
    narrow.addText(TText(" "));
    narrow.addText(TText("m"));
    narrow.addText(TText("3", fixedFont(8), TText::kSuperscript));
    // "volume m" plus padding and spacing fits, but the "3" after it does not. The "m" therefore
    // goes down with its superscript rather than being split from it.
    narrow.setWidth(textWidth("volume m") + 4 + 2);
    measure(narrow);
    EXPECT_EQ(narrow.texts()[2].line, 1);
    EXPECT_EQ(narrow.texts()[3].line, 1);
}

TEST_F(CellTest, RotationTurnsTheBox) {
    TCell cell = wordsCell("Temperature", 0);
    const QRect flat = measure(cell);
    for (const char* quarter : {"1", "3"}) {
        // A quarter or three-quarter turn swaps width and height and keeps the box at the origin.
        // Re-measuring the same cell picks up the new attribute.
        cell.setAttribute("rotate", quarter);
        const QRect turned = measure(cell);
        EXPECT_EQ(turned.size(), flat.size().transposed()) << quarter;
        EXPECT_EQ(turned.topLeft(), QPoint(0, 0));
    }
    // A half turn leaves the box as it was.
    cell.setAttribute("rotate", "2");
    EXPECT_EQ(measure(cell), flat);
}

TEST_F(CellTest, AlignmentMovesWholeLines) {
    // Where the ink of "pH 7.40" lands in a 300 wide cell drawn at x = 10 (padding 2, spacing 2).
    enum Edge { Left, Centre, Right };
    struct Case {
        const char* halign;
        Edge edge;
        int at;
    } cases[] = {{"0", Left, 10 + 2 + 2}, {"1", Centre, 10 + 150}, {"2", Right, 10 + 300 - 4}};
    const int width = textWidth("pH 7.40");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halign);
        TCell cell = wordsCell("pH 7.40", 300);
        cell.setAttribute("halign", c.halign);
        measure(cell);
        QImage page = qorva::test::blankPage(320, 40);
        QPainter painter(&page);
        UDraw draw(&painter, page.rect());
        cell.draw(draw, 10, 10, &font);
        painter.end();
        const QRect ink = qorva::test::inkBox(page);
        ASSERT_FALSE(ink.isEmpty());
        const int seen = c.edge == Left     ? ink.left()
                         : c.edge == Centre ? ink.center().x()
                                            : ink.right();
        EXPECT_NEAR(seen, c.at, 3);
        // The ink stays about as wide as the text, so alignment moves the line as a whole instead
        // of spreading out the words.
        EXPECT_NEAR(ink.width(), width, 4); // the words stay together
    }
}

TEST_F(CellTest, TextColourIsTheCellsAndIsRestored) {
    TCell cell = wordsCell("Tris", 100);
    cell.setAttribute("color", "#FF0000");
    measure(cell);
    QImage page = qorva::test::blankPage(120, 40);
    QPainter painter(&page);
    UDraw draw(&painter, page.rect());
    cell.draw(draw, 0, 0, &font);
    // After draw, the drawing colour is back to black, so the cell's colour does not carry over
    // into later drawing.
    EXPECT_EQ(draw.textColour(), QColor(Qt::black));
    painter.end();
    bool red = false;
    // Any strongly red pixel counts, because anti-aliased glyph edges are not pure red.
    for (int y = 0; y < 40 && !red; ++y) {
        for (int x = 0; x < 120 && !red; ++x) {
            const QColor p = page.pixelColor(x, y);
            red = p.red() > 200 && p.green() < 60 && p.blue() < 60;
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(CellTest, WordsWiderThanTheCellAreBrokenAtItsEdge) {
    UString letters;
    // The 3000 letters cycle from a to z and contain no blank, so only a cut at the cell edge can
    // wrap them.
    for (int i = 0; i < 3000; ++i) {
        letters += static_cast<char>('a' + i % 26);
    }
    const struct {
        const char* name;
        UString text;
    } cases[] = {
        {"3000 letters", letters},
        {"CJK", "\u7de9\u885d\u6db2\u3092\u8abf\u88fd\u3057\u3066\u304b\u3089pH\u3092"
                "\u6e2c\u5b9a\u3057\u3001\u5fc5\u8981\u306a\u3089\u8abf\u6574\u3059"
                "\u308b\u3002"},
        {"long name", "N-(2-Hydroxyethyl)piperazine-N'-(2-ethanesulfonic-acid)-sodium-salt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCell cell = wordsCell(c.text.c_str(), 120);
        const QRect box = measure(cell);
        UString joined;
        int lines = 0;
        for (const TText& run : cell.texts()) {
            joined += run.text();
            lines = std::max(lines, run.line + 1);
            EXPECT_LE(run.box.x() + run.box.width(), 120 - 2 * 2) << run.text();
        }
        // Joining all the runs gives back the input, so breaking splits text without dropping or
        // inserting characters.
        EXPECT_EQ(joined, c.text); // nothing lost, nothing added
        EXPECT_GT(lines, 1);
        EXPECT_EQ(box.width(), 120);
        EXPECT_EQ(box.height(), lines * 16 + (lines - 1) * 2 + 2 * 2);
    }
    // A combined character is never cut: e followed by a combining acute accent.
    UString accents;
    for (int i = 0; i < 200; ++i) {
        accents += "e\u0301";
    }
    // The pairs are laid out at width 60. Every piece must start with "e", so no line begins with
    // a lone combining accent.
    TCell cell = wordsCell(accents.c_str(), 60);
    measure(cell);
    for (const TText& run : cell.texts()) {
        EXPECT_TRUE(run.text().starts_with("e")) << run.text();
    }
}

TEST_F(CellTest, RightToLeftWordsReadInTheirOwnOrder) {
    // Hebrew "shalom olam" and "bdika rishona": words whose reading order runs to the left.
    const UString shalom = "\u05e9\u05dc\u05d5\u05dd";
    const UString olam = "\u05e2\u05d5\u05dc\u05dd";
    const UString bdika = "\u05d1\u05d3\u05d9\u05e7\u05d4";
    const UString rishona = "\u05e8\u05d0\u05e9\u05d5\u05e0\u05d4";
    // This gives the x of the first run with that text, or records a failure and returns -1.
    const auto xOf = [](const TCell& cell, const UString& word) {
        for (const TText& run : cell.texts()) {
            if (run.text() == word) {
                return run.box.x();
            }
        }
        ADD_FAILURE() << word;
        return -1;
    };

    // A right-to-left paragraph: the first word is the rightmost one on every line.
    TCell rtl = wordsCell((shalom + " " + olam + " " + bdika + " " + rishona).c_str(), 400);
    measure(rtl);
    EXPECT_GT(xOf(rtl, shalom), xOf(rtl, olam));
    EXPECT_GT(xOf(rtl, olam), xOf(rtl, bdika));
    EXPECT_GT(xOf(rtl, bdika), xOf(rtl, rishona));
    // The last word is leftmost, and its x is the cell's spacing of 2.
    EXPECT_EQ(xOf(rtl, rishona), 2); // the line still starts at the cell's spacing

    // Its lines start at the cell's right edge.
    {
        QImage page = qorva::test::blankPage(420, 60);
        QPainter painter(&page);
        UDraw draw(&painter, page.rect());
        rtl.draw(draw, 10, 10, &font);
        painter.end();
        const QRect ink = qorva::test::inkBox(page);
        // The right edge lands at 10 + 400 - 2 - 2 = 406.
        EXPECT_NEAR(ink.right(), 10 + 400 - 2 - 2, 3);
        // The ink starts far from the left edge, so the line is not laid out from the left.
        EXPECT_GT(ink.left(), 100);
    }

    // Within a right-to-left paragraph, "pH 7.4" still reads left to right, and it stands left
    // of the words before it and right of the word after it.
    TCell numbers = wordsCell((shalom + " " + olam + " pH 7.4 " + bdika).c_str(), 400);
    measure(numbers);
    EXPECT_LT(xOf(numbers, "pH"), xOf(numbers, "7.4"));
    EXPECT_LT(xOf(numbers, "7.4"), xOf(numbers, olam));
    EXPECT_LT(xOf(numbers, olam), xOf(numbers, shalom));
    // The word after the number group sits to its left, since the paragraph runs right to left.
    EXPECT_LT(xOf(numbers, bdika), xOf(numbers, "pH"));

    // In a left-to-right paragraph the Hebrew phrase keeps its place after "pH 7.4" and reads
    // right to left within it; wrapped lines are ordered on their own.
    TCell mixed = wordsCell(("pH 7.4 " + bdika + " " + rishona + " ok").c_str(), 400);
    measure(mixed);
    EXPECT_LT(xOf(mixed, "pH"), xOf(mixed, "7.4"));
    EXPECT_LT(xOf(mixed, "7.4"), xOf(mixed, rishona));
    EXPECT_LT(xOf(mixed, rishona), xOf(mixed, bdika));
    EXPECT_LT(xOf(mixed, bdika), xOf(mixed, "ok"));

    // The width is built like the one above so that only two Hebrew words fit per line.
    const int twoWords = textWidth((bdika + " " + rishona).c_str()) + 2 * 2 + 2 + 4;
    TCell wrapped =
        wordsCell((shalom + " " + olam + " " + bdika + " " + rishona).c_str(), twoWords);
    measure(wrapped);
    const auto lineOf = [&wrapped](const UString& word) {
        for (const TText& run : wrapped.texts()) {
            if (run.text() == word) {
                return run.line;
            }
        }
        return -1;
    };
    // The four words fall into two lines, and each line is ordered right to left on its own.
    ASSERT_EQ(lineOf(shalom), lineOf(olam));
    ASSERT_EQ(lineOf(bdika), lineOf(rishona));
    ASSERT_NE(lineOf(shalom), lineOf(bdika));
    EXPECT_GT(xOf(wrapped, shalom), xOf(wrapped, olam));
    EXPECT_GT(xOf(wrapped, bdika), xOf(wrapped, rishona));
}
