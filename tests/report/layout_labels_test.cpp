// The label sheet: label size, fields, fill and the pages of labels.

#include "core/text.h"
#include "layout_test_util.h"
#include "report/icr_layout_labels.h"
#include "report_project_fixture.h"
#include "report_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace qorva;
using qorva::test::layoutFrom;

namespace {

// Each width is divided by 2.5 and rounded down, with 600 as the floor. 1200 gives 480, so 600;
// 1500 gives exactly 600; 1503 gives 601.2, so 601; 1820 gives 728; 2000 gives 800.
TEST(LabelLayout, LabelsAreATwoAndAHalfthOfTheWidthButAtLeast600) {
    struct Case {
        const char* width;
        int label;
    };
    for (const Case& c : {Case{"1200", 600}, Case{"1500", 600}, Case{"1503", 601},
                          Case{"1820", 728}, Case{"2000", 800}}) {
        auto layout = layoutFrom("LABEL.SOL.SCL", {{"draw.width", c.width}});
        layout->prepare();
        auto* labels = dynamic_cast<ICRLayoutLabels*>(layout.get());
        ASSERT_NE(labels, nullptr);
        EXPECT_EQ(labels->labelWidth(), c.label) << c.width;

        const ReportProject project = test::labProject();
        layout->setProject(&project);
        QImage image = test::page(*layout);
        QPainter painter(&image);
        UDraw target(&painter, QRect(0, 0, image.width(), 2870));
        QRect box;
        // A false return means the table fitted and was drawn, and box receives the rectangle it
        // took.
        EXPECT_FALSE(layout->drawTableItem(target, "table.label", 180, 200, box));
        // Worked for a width of 1820: 2 × 728 + 20 = 1476.
        EXPECT_EQ(box.width(), 2 * c.label + 40 / 2) << c.width; // the pair, half a spacing apart
        EXPECT_EQ(box.topLeft(), QPoint(180, 200));
    }
}

TEST(LabelLayout, FillOnlyInColourAndAFieldForEveryValue) {
    auto layout = layoutFrom("LABEL.SOL.SCL");
    StringTable target;
    target.add("author", "");
    target.add("date", "2024.05.17");
    layout->prepare(target);
    const ReportProject project = test::labProject();
    layout->setProject(&project);

    std::vector<QImage> colour;
    std::vector<QImage> mono;
    EXPECT_EQ(test::drawAll(*layout, false, &colour), 1);
    EXPECT_EQ(test::drawAll(*layout, true, &mono), 1);
    // The expected fill is turned into a pixel value the same way the layout turns its colour
    // strings, so an exact match can be required.
    const QRgb fill = colourFromRef(parseColour("0xF9EEF0", 0)).rgb();
    // Inside the first label, right of the buffer system (row 1 ends early).
    const QRect body(180 + 700, 0, 20, 2970);
    int filled = 0;
    int white = 0;
    // The same column is sampled in the top 600 rows of both renderings. On the colour page more
    // than 100 of those rows must show the fill, and on the mono page more than 400 must be white.
    for (int y = 0; y < 600; ++y) {
        filled += colour[0].pixel(body.x() + 5, y) == fill ? 1 : 0;
        white += mono[0].pixel(body.x() + 5, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(filled, 100);
    EXPECT_EQ(mono[0].pixel(body.x() + 5, 350), qRgb(255, 255, 255));
    EXPECT_GT(white, 400);

    // Four label pairs one below the other; nothing but the title when there are no buffers.
    const QRect ink = test::inkBox(colour[0]);
    // 4 × 4 × 30 = 480 is only a lower bound on the height that four pairs of labels take.
    EXPECT_GT(ink.height(), 4 * 4 * 30);
    const ReportProject none;
    // A default-constructed project has no buffers, so only the title remains and its ink ends
    // above row 110.
    layout->setProject(&none);
    std::vector<QImage> empty;
    test::drawAll(*layout, false, &empty);
    EXPECT_LT(test::inkBox(empty[0]).bottom(), 110);
}

TEST(LabelLayout, WritesNoHtmlTables) {
    auto layout = layoutFrom("LABEL.SOL.SCL");
    layout->prepare();
    // hidesHtml and hasOptions are checked before the export, so that the empty output below comes
    // from a layout that declares it.
    EXPECT_TRUE(layout->hidesHtml());
    EXPECT_TRUE(layout->hasOptions());
    const ReportProject project = test::labProject();
    layout->setProject(&project);
    DProps options;
    options.set("format", "html");
    UString out;
    layout->writeHtml(out, options);
    // No table is written, even though the lab project has buffers to fill one.
    EXPECT_EQ(out.find("<table"), UString::npos);
    EXPECT_EQ(out.find("<h3>"), UString::npos); // hide.desc: no project description either
}

} // namespace
