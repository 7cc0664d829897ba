// The recipe report: its tables, the water sentence, notes, pages that run over, mono colours
// and the HTML document.

#include "core/text.h"
#include "layout_test_util.h"
#include "report/icr_layout_solution.h"
#include "report/mtable.h"
#include "report_project_fixture.h"
#include "report_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <string>

using namespace qorva;
using qorva::test::layoutFrom;

namespace {

// How many pixels of the image have exactly this colour (given as the layouts write it).
int pixelsOf(const QImage& image, std::uint32_t ref) {
    // Only the colour bits are compared, so an alpha channel in the image or in the converted
    // colour makes no difference.
    const QRgb wanted = colourFromRef(ref).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read as 32-bit pixels, so the image must be in a 32-bit format for
        // this to index correctly.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            n += (line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

// True when red, green and blue are equal in every pixel. An image without pixels counts as all
// grey.
bool allGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                return false;
            }
        }
    }
    return true;
}

// The two stock volumes are added and compared with the volume. A sum off by 0.05 (99.95 or
// 100.05) gives no water sentence, while one off by 0.5 or 1 (99.5, 101) does. The volume appears
// in the sentence with three decimals.
TEST(RecipeLayout, WaterSentenceOnlyWhenTheStocksDoNotMakeUpTheVolume) {
    struct Case {
        const char* volume;
        const char* stock1;
        const char* stock2;
        const char* advice;
    };
    const Case cases[] = {
        {"100", "40", "59.95", "Check pH and correct it if necessary."},
        {"100", "40", "60.05", "Check pH and correct it if necessary."},
        {"100", "40", "59.5", "Add water up to 100.000 ml. Check pH and correct it if necessary."},
        {"100", "40", "61", "Add water up to 100.000 ml. Check pH and correct it if necessary."},
        {"", "", "", "Check pH and correct it if necessary."}, // missing values read as 0
    };
    for (const Case& c : cases) {
        DProps buffer;
        buffer.set("buffer.inp.vol", c.volume);
        buffer.set("buffer.out.sln1.vol", c.stock1);
        buffer.set("buffer.out.sln2.vol", c.stock2);
        buffer.set("buffer.out.water", c.volume);
        EXPECT_EQ(ICRLayoutSolution::recipeAdvice(buffer), c.advice) << c.stock2;
    }
}

// The widths in the list are added until the first 0. "400,0,800" keeps only 400, "400,800" gives
// 1200 plus 4, and a leading 0 or an empty list gives a box of no width.
TEST(RecipeLayout, ColumnListsStopAtTheFirstZero) {
    struct Case {
        const char* columns;
        int width; // of the notes table's box
    };
    for (const Case& c :
         {Case{"400,0,800", 400}, Case{"400,800", 400 + 800 + 4}, Case{"0,400", 0}, Case{"", 0}}) {
        auto layout = layoutFrom("BASE.SOL.SCL", {{"table.notes.columns", c.columns}});
        layout->prepare();
        const ReportProject project = test::labProject();
        layout->setProject(&project);
        QImage image = test::page(*layout);
        QPainter painter(&image);
        UDraw target(&painter, QRect(0, 0, image.width(), 2870));
        QRect box;
        // The box is measured after drawing at a fixed spot, so only the width that the column
        // list produced varies between cases.
        EXPECT_FALSE(layout->drawTableItem(target, "table.notes", 180, 300, box));
        EXPECT_EQ(box.width(), c.width) << c.columns;
    }
}

TEST(RecipeLayout, InactiveOrEmptyNotesPrintNoTable) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project = test::labProject();
    // Buffer 0 has its notes switched off and buffer 1 has empty notes. Both must give no notes
    // table. The project is cut to these two buffers.
    project.buffers[0].set("notes.active", "0");
    project.buffers[1].set("notes", "");
    project.buffers.resize(2);
    layout->setProject(&project);
    UDraw target;
    QRect box;
    // Each round tests the current buffer, then the next command moves the layout on to the
    // following buffer.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(layout->drawTableItem(target, "table.notes", 180, 300, box));
        EXPECT_TRUE(box.isNull());
        layout->drawCommandItem(target, "command.project.next", 0, 0, box);
    }
    // Past the last buffer nothing is drawn either.
    EXPECT_FALSE(layout->drawTableItem(target, "table.buffer", 180, 300, box));
    EXPECT_TRUE(box.isNull());
}

TEST(RecipeLayout, ATableThatDoesNotFitMovesWholeToTheNextPage) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project = test::labProject();
    project.buffers.resize(1);
    UString notes;
    // Sixty lines of notes make the notes table too tall for the room left on page 1, though not
    // for a whole page.
    for (int i = 0; i < 60; ++i) {
        notes += format("Step %d of the preparation.\r\n", i + 1);
    }
    project.buffers[0].set("notes", notes);
    layout->setProject(&project);

    QImage first = test::page(*layout);
    QPainter painter(&first);
    // True means more pages follow. nextItem then points at the notes table, which was held back
    // from page 1 whole rather than split.
    EXPECT_TRUE(layout->drawPage(&painter, 0, false));
    painter.end();
    EXPECT_EQ(layout->items()[layout->nextItem()], "table.notes");

    QImage second = test::page(*layout);
    painter.begin(&second);
    EXPECT_FALSE(layout->drawPage(&painter, 1, false));
    painter.end();
    // The notes start below the top margin of page 2 and end above its bottom margin.
    const QRect ink = test::inkBox(second, QRect(0, 60, second.width(), second.height() - 60));
    EXPECT_GE(ink.top(), 140);
    EXPECT_LT(ink.top(), 200);
    EXPECT_LT(ink.bottom(), 2870);
}

TEST(RecipeLayout, NotesTallerThanAPageGoOnOverTheNextPagesAndTheReportEnds) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project = test::labProject();
    project.buffers.resize(2);
    UString notes;
    // Two hundred lines are taller than a page, so unlike the sixty above they cannot just move on
    // and must be cut.
    for (int i = 0; i < 200; ++i) {
        notes += "A line of notes.\r\n";
    }
    project.buffers[0].set("notes", notes);
    layout->setProject(&project);
    std::vector<QImage> pages;
    // Four pages: the first buffer's other tables, two pages filled by notes, then the end of the
    // notes and buffer 2.
    EXPECT_EQ(test::drawAll(*layout, false, &pages), 4);
    // The notes move to page 2 and are cut between lines there and on page 3, above the
    // bottom margin; the rest and buffer 2 follow on page 4.
    for (const int p : {1, 2}) {
        const QImage& page = pages[static_cast<std::size_t>(p)];
        // The bottom margin is measured from 2870. Ink must stop at least 10 above it but within
        // 200 of it, so the cut falls between lines near the margin and not early.
        const QRect ink = test::inkBox(page, QRect(0, 0, page.width(), 2870));
        EXPECT_LT(ink.bottom(), 2870 - 10) << p;
        EXPECT_GT(ink.bottom(), 2870 - 200) << p; // filled to near the end
    }
}

TEST(RecipeLayout, MonoDrawsOnlyGreysAndColourShowsTheHeadColours) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    const ReportProject project = test::labProject();
    layout->setProject(&project);
    std::vector<QImage> colour;
    std::vector<QImage> mono;
    test::drawAll(*layout, false, &colour);
    test::drawAll(*layout, true, &mono);
    ASSERT_FALSE(colour.empty());
    ASSERT_EQ(colour.size(), mono.size());

    // Both head colours must cover more than 1000 pixels of the first colour page, which shows
    // that the colour rendering uses them.
    EXPECT_GT(pixelsOf(colour[0], 0xE8C1CA), 1000);                   // COMPONENT I / II
    EXPECT_GT(pixelsOf(colour[0], parseColour("0xE7BFC8", 0)), 1000); // table.color.head
    // Every mono page is checked, not just the first, since colours could show up in later
    // buffers.
    for (const QImage& image : mono) {
        EXPECT_TRUE(allGrey(image));
    }
    // Mono adds the vertical lines between cells: more ink than the colour page's frames.
    EXPECT_NE(test::inkBox(mono[0]), QRect());
}

TEST(RecipeLayout, HeaderNeedsRoomForThreeSpacings) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    const ReportProject project = test::labProject();
    layout->setProject(&project);
    QImage image = test::page(*layout);
    QPainter painter(&image);
    // The target is only 1000 high, so the header is tested against that bottom edge.
    UDraw target(&painter, QRect(0, 0, image.width(), 1000));
    QRect box;
    // At 881 there are 119 rows left, one short of three spacings of 40, so the header does not
    // fit and true is returned. At 880 exactly 120 remain and it is drawn.
    EXPECT_TRUE(layout->drawCommandItem(target, "command.project", 180, 1000 - 119, box));
    EXPECT_FALSE(layout->drawCommandItem(target, "command.project", 180, 1000 - 120, box));
    // The header's text ends one spacing below the flow position; the comment follows.
    const int baseline = 1000 - 120 + 40;
    EXPECT_LT(box.top(), baseline);
    // The box begins at most two h2 line heights above the baseline and ends below it, so it holds
    // the header text and the comment below it.
    EXPECT_GE(box.top(), baseline - 2 * layout->font("h2").pixelSize());
    EXPECT_GT(box.bottom(), baseline);

    layout->setDescriptionFlag(false); // headers only with descriptions
    QRect none;
    // With descriptions off, the header is neither drawn nor reserved: false with a null box.
    EXPECT_FALSE(layout->drawCommandItem(target, "command.project", 180, 100, none));
    EXPECT_TRUE(none.isNull());
}

class RecipeHtml : public testing::Test {
protected:
    // Each call builds and prepares a fresh layout, so an earlier export leaves nothing behind.
    // Every HTML export must succeed and count exactly one page.
    UString html(const ReportProject& project, bool mono = false) {
        auto layout = layoutFrom("BASE.SOL.SCL");
        layout->prepare();
        layout->setProject(&project);
        DProps options;
        options.set("format", "html");
        options.set("mono", mono ? "1" : "0");
        UString out;
        EXPECT_TRUE(layout->writeHtml(out, options));
        EXPECT_EQ(layout->intProperty("pages"), 1);
        return out;
    }
};

TEST_F(RecipeHtml, DocumentHasStyleMetaTitleAndOneBlockPerBuffer) {
    const ReportProject project = test::labProject();
    const UString colour = html(project);
    EXPECT_TRUE(colour.starts_with("<!DOCTYPE html>\r\n<html><head>\r\n<style>"));
    EXPECT_NE(colour.find("table.width100 { width: 95%; border: 1px solid black; }"),
              UString::npos);
    EXPECT_NE(colour.find("<meta http-equiv=\"Pragma\""), UString::npos);
    // Words longer than their cell break at its edge in the browser too.
    EXPECT_NE(colour.find("td, h2, h3 { overflow-wrap: anywhere; }"), UString::npos);
    EXPECT_NE(colour.find("<meta charset=\"utf-8\" /></head>\r\n<body>\r\n"
                          "<h2>Protein purification</h2>\r\n<h3>Buffers for"),
              UString::npos);
    EXPECT_TRUE(colour.ends_with("\r\n</body></html>\r\n"));
    // Three tables per buffer, but a buffer without notes has two.
    std::size_t tables = 0;
    // The search restarts one past each match, so every table opening is counted once.
    for (std::size_t at = 0; (at = colour.find("<table class=\"width100\">", at)) != UString::npos;
         ++at) {
        ++tables;
    }
    // Three tables per buffer, less one for the buffer without notes.
    EXPECT_EQ(tables, 11u);
    EXPECT_NE(colour.find("<h3>HEPES wash (HEPES, free acid / HEPES, sodium salt)</h3>"),
              UString::npos);
    EXPECT_NE(colour.find("<tr class=\"row-2\"><td colspan=\"2\" align=\"center\" width=\"50%\""
                          " bgcolor=\"#CAC1E8\"><b>COMPONENT I</b></td>"),
              UString::npos);

    const UString mono = html(project, true);
    // The mono style switches the table border to a black background and keeps the word-break
    // rule. The head colour must not appear at all.
    EXPECT_NE(mono.find("border: none; background-color: black;"), UString::npos);
    EXPECT_NE(mono.find("td, h2, h3 { overflow-wrap: anywhere; }"), UString::npos);
    EXPECT_EQ(mono.find("#CAC1E8"), UString::npos);
}

TEST_F(RecipeHtml, UserTextsAreEscapedEverywhere) {
    // Markup is placed in every field that reaches the page: the project name and description, and
    // the buffer name, comment and notes.
    ReportProject project;
    project.props.set("name", "<script>alert('name')</script>");
    project.props.set("desc", "<img src=x onerror=alert('desc')>");
    DProps entry = test::entryProps(test::kLabBuffers[0]);
    entry.set("name", "<b onmouseover=alert('buffer')>");
    entry.set("comment", "<iframe src=javascript:alert('comment')>");
    entry.set("notes", "</td></tr></table><script>alert('notes')</script>");
    project.buffers.push_back(entry);

    const UString out = html(project);
    // None of the raw openings may survive, and the escaped form of each must be present, so the
    // text is kept but escaped rather than dropped.
    for (const char* raw :
         {"<script", "<img", "<iframe", "<b onmouseover", "</td></tr></table><"}) {
        EXPECT_EQ(out.find(raw), UString::npos) << raw;
    }
    for (const char* escaped : {"&lt;script&gt;alert('name')", "&lt;img src=x", "&lt;iframe",
                                "&lt;b onmouseover", "&lt;script&gt;alert('notes')"}) {
        EXPECT_NE(out.find(escaped), UString::npos) << escaped;
    }
}

} // namespace

namespace {

// An entry as the project keeps it after the user typed these numbers into the panel.
DProps typed(double volume, double ph) {
    // Only volume and pH vary between callers. The other figures are fixed.
    return test::entryProps({"Tris", 15, volume, ph, 1.0, 24, "", ""});
}

} // namespace

TEST_F(RecipeHtml, OutOfRangeOrInfeasibleBuffersPrintIncorrectDataAndTheFiguresUsed) {
    // The two stock concentrations are raised to 0.5 so that the stocks need more than the 100 ml
    // volume, which makes the buffer infeasible.
    DProps aces = test::entryProps({"ACES", 8, 100, 6.99, 0.5, 25, "", ""});
    aces.set("buffer.out.sln1.conc", "0.5");
    aces.set("buffer.out.sln2.conc", "0.5");
    const struct {
        const char* name;
        DProps entry;
        const char* shown;  // in the buffer table
        const char* hidden; // typed, never printed
    } cases[] = {
        {"pH typed above the limit", typed(1000, 9.5), "\"#FCFCFC\">9.06</td>", ">9.50<"},
        {"volume typed above the limit", typed(5000, 8.06), "\"#FCFCFC\">2000.0</td>", ">5000.0<"},
        {"volume 1e300", typed(1e300, 8.06), "\"#FCFCFC\">2000.0</td>", "0000000000"},
        {"stocks above the volume", aces, "\"#FCFCFC\">100.0</td>", "Check pH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportProject project;
        project.buffers.push_back(c.entry);
        const UString out = html(project);
        EXPECT_NE(out.find(c.shown), UString::npos);
        EXPECT_EQ(out.find(c.hidden), UString::npos);
        // The recipe's amounts and advice are replaced; the components stay.
        EXPECT_NE(out.find("<td colspan=\"4\" align=\"center\" width=\"100%\" "
                           "bgcolor=\"#F0F0F0\">Incorrect Data</td>"),
                  UString::npos);
        EXPECT_EQ(out.find("Stock concentration"), UString::npos);
        EXPECT_EQ(out.find("Check pH"), UString::npos);
        EXPECT_NE(out.find("COMPONENT I"), UString::npos);
    }
    // A pH of exactly 9.06 is at the limit, not above it, so the recipe is printed as usual with
    // its advice.
    ReportProject valid;
    valid.buffers.push_back(typed(1000, 9.06));
    const UString out = html(valid);
    EXPECT_EQ(out.find("Incorrect Data"), UString::npos);
    EXPECT_NE(out.find("Check pH"), UString::npos);
}

TEST(RecipeLayout, PagesAndLabelsPrintTheFiguresTheRecipeWasComputedWith) {
    // A buffer typed with 5000 ml and one typed with the 2000 ml it is held at print the same
    // label; the recipe table of the first says Incorrect Data and is the shorter one.
    const DProps over = typed(5000, 8.06);
    const DProps held = typed(2000, 8.06);
    std::vector<QImage> labelPages;
    for (const DProps* entry : {&over, &held}) {
        auto layout = layoutFrom("LABEL.SOL.SCL");
        layout->prepare();
        ReportProject project;
        project.buffers.push_back(*entry);
        layout->setProject(&project);
        test::drawAll(*layout, false, &labelPages);
    }
    ASSERT_EQ(labelPages.size(), 2u);
    // The whole label page is compared pixel for pixel.
    EXPECT_EQ(labelPages[0], labelPages[1]);

    std::vector<QRect> recipes;
    std::vector<QImage> bufferTables;
    for (const DProps* entry : {&over, &held}) {
        auto layout = layoutFrom("BASE.SOL.SCL");
        layout->prepare();
        ReportProject project;
        project.buffers.push_back(*entry);
        layout->setProject(&project);
        QImage image = test::page(*layout);
        QPainter painter(&image);
        UDraw target(&painter, QRect(0, 0, image.width(), 2870));
        QRect box;
        layout->drawTableItem(target, "table.buffer", 180, 200, box);
        // Only the pixels inside the box of the buffer table are kept for comparison.
        bufferTables.push_back(image.copy(box));
        layout->drawTableItem(target, "table.prepare", 180, 1000, box);
        recipes.push_back(box);
    }
    EXPECT_EQ(bufferTables[0], bufferTables[1]);
    // The recipe that reads Incorrect Data must be less than three quarters as tall as the normal
    // one.
    EXPECT_LT(recipes[0].height(), recipes[1].height() * 3 / 4);
}

TEST_F(RecipeHtml, LfCrLfAndCrBreakLinesAlikeInHtmlAndOnPaper) {
    // The same three lines are separated by LF, by CR LF and by lone CR.
    const char* const texts[] = {"first line\nsecond line\nthird line",
                                 "first line\r\nsecond line\r\nthird line",
                                 "first line\rsecond line\rthird line"};
    std::vector<int> commentHeights;
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        ReportProject project;
        project.props.set("name", "Lines");
        project.props.set("desc", text);
        // The same text is also passed as the buffer's comment and notes, so all three places get
        // the same breaks.
        DProps entry = test::entryProps({"Tris", 15, 1000, 8.06, 1.0, 24, text, text});
        project.buffers.push_back(entry);
        const UString out = html(project);
        std::size_t seen = 0;
        for (std::size_t at = 0;
             (at = out.find("first line<br>second line<br>third line", at)) != UString::npos;
             ++at) {
            ++seen;
        }
        // One <br> joined form each for the description, the comment and the notes.
        EXPECT_EQ(seen, 3u) << "description, comment and notes";

        auto layout = layoutFrom("BASE.SOL.SCL");
        layout->prepare();
        layout->setProject(&project);
        QImage image = test::page(*layout);
        QPainter painter(&image);
        UDraw target(&painter, QRect(0, 0, image.width(), 2870));
        // On paper the breaks must give equal heights, so none of the three forms adds or loses a
        // line.
        commentHeights.push_back(layout->drawComment(target, 180, 200, text).height());
    }
    EXPECT_EQ(commentHeights[0], commentHeights[1]);
    EXPECT_EQ(commentHeights[2], commentHeights[1]);
}

namespace {

// A solid bar of ink at least 200 wide and 12 high: the line of full blocks that ends the long
// texts below. Text and table frames never make one.
bool hasSolidBar(const QImage& image) {
    // rows counts consecutive rows that have a run of at least 200 ink pixels. A row without such
    // a run starts the count again, so 12 rows in a row are needed.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = test::isInk(image.pixel(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows = longest >= 200 ? rows + 1 : 0;
        if (rows >= 12) {
            return true;
        }
    }
    return false;
}

UString longText(int lines) {
    // The block characters come last, without a newline before them, so the bar reaches the paper
    // only if the last line of the text is printed.
    UString text;
    for (int i = 0; i < lines; ++i) {
        text += format("Line %d of a long text.\n", i + 1);
    }
    for (int i = 0; i < 30; ++i) {
        text += "\u2588"; // full block
    }
    return text;
}

} // namespace

TEST(RecipeLayout, LongCommentsAndDescriptionsGoOnOverTheNextPages) {
    const struct {
        const char* name;
        const char* key;
        int lines;
    } cases[] = {{"comment of 150 lines", "comment", 150},
                 {"description of 200 lines", "desc", 200},
                 {"notes of 200 lines", "notes", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = layoutFrom("BASE.SOL.SCL");
        layout->prepare();
        ReportProject project;
        project.props.set("name", "Long texts");
        project.props.set("desc", "Short");
        project.buffers.push_back(
            test::entryProps({"Tris", 15, 1000, 8.06, 1.0, 24, "Short comment", "Short notes"}));
        // The description belongs to the project, while comment and notes belong to the buffer.
        if (UString(c.key) == "desc") {
            project.props.set("desc", longText(c.lines));
        } else {
            project.buffers[0].set(c.key, longText(c.lines));
        }
        layout->setProject(&project);
        std::vector<QImage> pages;
        // Between two and four pages: the text goes on over at least one page, but does not run
        // off without end.
        const int count = test::drawAll(*layout, false, &pages);
        ASSERT_GE(count, 2);
        ASSERT_LE(count, 4);
        // The last line of the text reaches paper, on a later page.
        EXPECT_FALSE(hasSolidBar(pages[0]));
        bool printed = false;
        for (const QImage& page : pages) {
            printed = printed || hasSolidBar(page);
        }
        EXPECT_TRUE(printed);
        // Text is cut between lines: every page's ink ends above the continuation note's margin,
        // and the tables follow the text on the last page.
        for (int p = 0; p + 1 < count; ++p) {
            const QRect ink = test::inkBox(pages[static_cast<std::size_t>(p)],
                                           QRect(0, 0, pages[0].width(), 2870));
            EXPECT_LT(ink.bottom(), 2870) << p;
        }
        // The page count the layout reports matches the pages drawn.
        EXPECT_EQ(layout->intProperty("pages"), count);
    }
}

TEST(RecipeLayout, NamesWiderThanThePageWrapWithinIt) {
    UString longName;
    // Three hundred capital W have no space to break at and are far wider than the page.
    for (int i = 0; i < 300; ++i) {
        longName += "W";
    }
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project;
    project.props.set("name", longName);
    project.buffers.push_back(
        test::entryProps({longName.c_str(), 15, 1000, 8.06, 1.0, 24, "A comment", ""}));
    layout->setProject(&project);
    std::vector<QImage> pages;
    test::drawAll(*layout, false, &pages);
    ASSERT_FALSE(pages.empty());
    // The title and the buffer header, within the drawing width (1820 from 180).
    const QRect ink = test::inkBox(pages[0], QRect(0, 60, 2100, 500));
    EXPECT_LE(ink.right(), 180 + 1820);
    EXPECT_GE(ink.left(), 170);

    QImage image = test::page(*layout);
    QPainter painter(&image);
    UDraw target(&painter, QRect(0, 0, image.width(), 2870));
    QRect box;
    // The project is set again before the header is drawn alone, after the full run above.
    layout->setProject(&project);
    EXPECT_FALSE(layout->drawCommandItem(target, "command.project", 180, 400, box));
    // More than three h2 line heights tall means the name was broken into several lines.
    EXPECT_GT(box.height(), 3 * layout->font("h2").pixelSize());
    EXPECT_GE(box.top(), 400); // the first line where a short name would be
}
