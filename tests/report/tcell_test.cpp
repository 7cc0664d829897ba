#include "report/mtable.h"
#include "report/tcell.h"
#include "report_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using namespace qorva;
using qorva::test::fixedFont;

namespace {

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
    CellTest() {
        metrics.add("spacing", "2");
        metrics.add("padding", "2");
        metrics.add("lineheight", "16");
    }
    TCell wordsCell(const char* text, int width) {
        TCell cell;
        cell.clear();
        cell.attributes().setParent(&metrics);
        cell.addText(TText(text), true);
        cell.setWidth(width);
        return cell;
    }
    QRect measure(TCell& cell) { return cell.measure(UDraw(), &font); }
    int textWidth(const char* text) { return UDraw().measureText(font, text).width(); }

    StringTable metrics;
    QFont font = fixedFont();
};

} // namespace

TEST(TCellWords, CutAtBlanksAndLineBreaks) {
    TCell cell;
    cell.clear();
    cell.addText(TText("Keep  cold\r\nand dark"), true);
    EXPECT_EQ(runTexts(cell),
              (std::vector<UString>{"Keep", " ", " ", "cold", "\r\n", "and", " ", "dark"}));
    const QFont bold = createFont("DejaVu Sans", -13, 700);
    TCell styled;
    styled.clear();
    styled.addWords(TText("CO 2", bold, TText::kSubscript));
    ASSERT_EQ(styled.texts().size(), 3u);
    for (const TText& run : styled.texts()) {
        EXPECT_TRUE(run.isSubscript());
        EXPECT_EQ(run.font(), bold);
    }
    TCell empty;
    empty.clear();
    empty.addText(TText(""), true);
    EXPECT_EQ(runTexts(empty), (std::vector<UString>{""}));
    TCell whole;
    whole.clear();
    whole.addText(TText("no split here"));
    EXPECT_EQ(whole.texts().size(), 1u);
    EXPECT_EQ(TCell().texts().size(), 1u); // a new cell holds one empty run
}

TEST_F(CellTest, LongWordStandsAloneAndNoLineBeginsWithABlank) {
    const int width = textWidth("pH 7.40 at") + 2 * 2 + 2 + 4;
    TCell cell = wordsCell("pH 7.40 at Supercalifragilisticexpialidocious   and more words to "
                           "wrap over several lines of text",
                           width);
    const QRect box = measure(cell);
    int lines = 0;
    int previousLine = -1;
    for (const TText& run : cell.texts()) {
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
        if (run.text() == "Supercalifragilisticexpialidocious") {
            EXPECT_GT(run.box.right(), width);
        } else if (!run.isSpace()) {
            EXPECT_LE(run.box.x() + run.box.width(), width - 2 * 2) << run.text();
        }
    }
    const auto& runs = cell.texts();
    EXPECT_EQ(runs[0].line, 0);
    EXPECT_EQ(runs[4].line, 0); // "at"
    EXPECT_EQ(runs[6].line, 1); // the long word, alone
    EXPECT_EQ(runs[10].line, 2);
    EXPECT_GE(lines, 4);
    EXPECT_EQ(box.width(), width);
    EXPECT_EQ(box.height(), lines * 16 + (lines - 1) * 2 + 2 * 2);
}

TEST_F(CellTest, LineBreakEndsTheLine) {
    TCell cell = wordsCell("short\r\ntext", 400);
    measure(cell);
    EXPECT_EQ(cell.texts()[0].line, 0);
    EXPECT_EQ(cell.texts()[1].line, 0); // the break belongs to the line it ends
    EXPECT_EQ(cell.texts()[2].line, 1);
    EXPECT_EQ(cell.texts()[2].box.topLeft(), QPoint(2, 16 + 2));
    // Without a width nothing wraps, but breaks still do.
    TCell unbounded = wordsCell("a long line that would wrap\r\nb", 0);
    measure(unbounded);
    EXPECT_EQ(unbounded.texts().back().line, 1);
}

TEST_F(CellTest, LinesTakeTheLineHeightOrTheirTallestRun) {
    TCell cell = wordsCell("one\r\ntwo", 200);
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
    EXPECT_GT(measure(tall).height(), 60);
    // An empty cell is one line high.
    TCell empty;
    empty.clear();
    empty.attributes().setParent(&metrics);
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
    EXPECT_EQ(r[1].box.x(), r[0].box.x() + r[0].box.width() + 2);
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
    narrow.setWidth(textWidth("volume m") + 4 + 2);
    measure(narrow);
    EXPECT_EQ(narrow.texts()[2].line, 1);
    EXPECT_EQ(narrow.texts()[3].line, 1);
}

TEST_F(CellTest, RotationTurnsTheBox) {
    TCell cell = wordsCell("Temperature", 0);
    const QRect flat = measure(cell);
    for (const char* quarter : {"1", "3"}) {
        cell.setAttribute("rotate", quarter);
        const QRect turned = measure(cell);
        EXPECT_EQ(turned.size(), flat.size().transposed()) << quarter;
        EXPECT_EQ(turned.topLeft(), QPoint(0, 0));
    }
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
    EXPECT_EQ(draw.textColour(), QColor(Qt::black));
    painter.end();
    bool red = false;
    for (int y = 0; y < 40 && !red; ++y) {
        for (int x = 0; x < 120 && !red; ++x) {
            const QColor p = page.pixelColor(x, y);
            red = p.red() > 200 && p.green() < 60 && p.blue() < 60;
        }
    }
    EXPECT_TRUE(red);
}
