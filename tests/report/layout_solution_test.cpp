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
    const QRgb wanted = colourFromRef(ref).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            n += (line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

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
        EXPECT_FALSE(layout->drawTableItem(target, "table.notes", 180, 300, box));
        EXPECT_EQ(box.width(), c.width) << c.columns;
    }
}

TEST(RecipeLayout, InactiveOrEmptyNotesPrintNoTable) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project = test::labProject();
    project.buffers[0].set("notes.active", "0");
    project.buffers[1].set("notes", "");
    project.buffers.resize(2);
    layout->setProject(&project);
    UDraw target;
    QRect box;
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
    for (int i = 0; i < 60; ++i) {
        notes += format("Step %d of the preparation.\r\n", i + 1);
    }
    project.buffers[0].set("notes", notes);
    layout->setProject(&project);

    QImage first = test::page(*layout);
    QPainter painter(&first);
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

TEST(RecipeLayout, NotesTallerThanAPageAreDrawnOnTheirOwnPageAndTheReportEnds) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    ReportProject project = test::labProject();
    project.buffers.resize(2);
    UString notes;
    for (int i = 0; i < 200; ++i) {
        notes += "A line of notes.\r\n";
    }
    project.buffers[0].set("notes", notes);
    layout->setProject(&project);
    std::vector<QImage> pages;
    EXPECT_EQ(test::drawAll(*layout, false, &pages), 3);
    // Page 2 is filled to its end by the notes, cut there; buffer 2 follows on page 3.
    EXPECT_GT(test::inkBox(pages[1]).bottom(), 2870);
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

    EXPECT_GT(pixelsOf(colour[0], 0xE8C1CA), 1000);                   // COMPONENT I / II
    EXPECT_GT(pixelsOf(colour[0], parseColour("0xE7BFC8", 0)), 1000); // table.color.head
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
    UDraw target(&painter, QRect(0, 0, image.width(), 1000));
    QRect box;
    EXPECT_TRUE(layout->drawCommandItem(target, "command.project", 180, 1000 - 119, box));
    EXPECT_FALSE(layout->drawCommandItem(target, "command.project", 180, 1000 - 120, box));
    // The header's text ends one spacing below the flow position; the comment follows.
    const int baseline = 1000 - 120 + 40;
    EXPECT_LT(box.top(), baseline);
    EXPECT_GE(box.top(), baseline - 2 * layout->font("h2").pixelSize());
    EXPECT_GT(box.bottom(), baseline);

    layout->setDescriptionFlag(false); // headers only with descriptions
    QRect none;
    EXPECT_FALSE(layout->drawCommandItem(target, "command.project", 180, 100, none));
    EXPECT_TRUE(none.isNull());
}

class RecipeHtml : public testing::Test {
protected:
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
    EXPECT_NE(colour.find("<meta charset=\"utf-8\" /></head>\r\n<body>\r\n"
                          "<h2>Protein purification</h2>\r\n<h3>Buffers for"),
              UString::npos);
    EXPECT_TRUE(colour.ends_with("\r\n</body></html>\r\n"));
    // Three tables per buffer, but a buffer without notes has two.
    std::size_t tables = 0;
    for (std::size_t at = 0; (at = colour.find("<table class=\"width100\">", at)) != UString::npos;
         ++at) {
        ++tables;
    }
    EXPECT_EQ(tables, 11u);
    EXPECT_NE(colour.find("<h3>HEPES wash (HEPES, free acid / HEPES, sodium salt)</h3>"),
              UString::npos);
    EXPECT_NE(colour.find("<tr class=\"row-2\"><td colspan=\"2\" align=\"center\" width=\"50%\""
                          " bgcolor=\"#CAC1E8\"><b>COMPONENT I</b></td>"),
              UString::npos);

    const UString mono = html(project, true);
    EXPECT_NE(mono.find("border: none; background-color: black;"), UString::npos);
    EXPECT_EQ(mono.find("#CAC1E8"), UString::npos);
}

TEST_F(RecipeHtml, UserTextsAreEscapedEverywhere) {
    ReportProject project;
    project.props.set("name", "<script>alert('name')</script>");
    project.props.set("desc", "<img src=x onerror=alert('desc')>");
    DProps entry = test::entryProps(test::kLabBuffers[0]);
    entry.set("name", "<b onmouseover=alert('buffer')>");
    entry.set("comment", "<iframe src=javascript:alert('comment')>");
    entry.set("notes", "</td></tr></table><script>alert('notes')</script>");
    project.buffers.push_back(entry);

    const UString out = html(project);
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
