// The layout mechanics: scales and fonts, the expansion of the drawing order, the page loop with
// its flow, fit test and page breaks, page numbers and the registry.

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "layout_test_util.h"
#include "report/icr_layout_labels.h"
#include "report/icr_layout_solution.h"
#include "report_project_fixture.h"
#include "report_test_util.h"

#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qorva;
using qorva::test::layoutFrom;

namespace {

ReportProject projectWith(int buffers) {
    // Only the project name and a name per buffer ("B0", "B1", …) are set, which is enough for the
    // draw order and page loop.
    ReportProject project;
    project.props.set("name", "P");
    for (int i = 0; i < buffers; ++i) {
        DProps entry;
        entry.set("name", format("B%d", i));
        project.buffers.push_back(entry);
    }
    return project;
}

std::vector<std::string> itemsOf(const ICRLayout& layout) {
    // Copies the items into std::string so that EXPECT_EQ can compare them with the expected list.
    return {layout.items().begin(), layout.items().end()};
}

// A layout whose table items are blocks of a given height in layout units ("N.height"), so the
// page loop can be watched without real tables. Records where each item went.
class BlockLayout : public ICRLayout {
public:
    // One drawn item: its name, the page index at the time and the box it took.
    struct Placed {
        std::string item;
        int page;
        QRect box;
    };

    explicit BlockLayout(const std::map<std::string, std::string>& keys) {
        StringTable table;
        // A 2100 by 2970 page with offsets 180 and 100 and a spacing of 40. The given keys are
        // then added to this table before it is read.
        table.parse("name=Blocks\r\nclass=test\r\ndraw.size.x=2100\r\ndraw.size.y=2970\r\n"
                    "draw.offset.x=180\r\ndraw.offset.y=100\r\ndraw.spacing=40\r\n");
        for (const auto& [name, value] : keys) {
            table.add(name, value, true);
        }
        readText(table.toText(), "blocks");
    }

    bool drawTableItem(UDraw& target, std::string_view item, int x, int y, QRect& box) override {
        // The height is read in layout units, 100 by default, and turned into device units like
        // any other layout value.
        const int height = toDevice(std::atoi(property(UString(item) + ".height", "100").c_str()));
        box = QRect(x, y, 300, height);
        // An item that would pass the page bottom returns true and is not recorded, so placed
        // holds only items actually drawn.
        if (y + height > target.pageHeight()) {
            return true;
        }
        placed.push_back({std::string(item), pageIndex(), box});
        return false;
    }

    QRect drawPageNumber(UDraw& target) override {
        // The text is recorded and the base class still draws the number, so page numbering is
        // watched without changing it.
        numbers.push_back(pageNumberText());
        return ICRLayout::drawPageNumber(target);
    }

    QRect drawContinuationNote(UDraw& target) override {
        ++notes;
        return ICRLayout::drawContinuationNote(target);
    }

    std::vector<Placed> placed;
    std::vector<std::string> numbers;
    int notes = 0;
};

std::map<std::string, std::string> blocks(const std::string& order) {
    std::map<std::string, std::string> keys{{"draw.order", order}};
    for (const char* item : {"table.a", "table.b", "table.c", "table.d"}) {
        // Offset y -1 lets an item follow the flow below the one before it. Tests override single
        // keys, for example mode 0 to switch an item off.
        keys[std::string(item) + ".mode"] = "2";
        keys[std::string(item) + ".offset.x"] = "180";
        keys[std::string(item) + ".offset.y"] = "-1";
    }
    return keys;
}

TEST(Layout, ShippedBaseDerivesItsScalesAndFonts) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    ASSERT_TRUE(layout->prepare());
    EXPECT_EQ(layout->name(), "Base");
    // Both scale factors of 2.0 follow from the A4 width of 2100 over 1050.
    EXPECT_DOUBLE_EQ(layout->baseScale(), 2.0); // A4: 2100 / 1050
    EXPECT_DOUBLE_EQ(layout->drawScale(), 1.0);
    EXPECT_DOUBLE_EQ(layout->fontScale(), 2.0);
    EXPECT_DOUBLE_EQ(layout->tableScale(), 2.0);
    EXPECT_DOUBLE_EQ(std::atof(layout->property("scale").c_str()), 2.0);
    EXPECT_EQ(layout->drawWidth(), 1820);

    struct Case {
        const char* name;
        int pixels;
        bool bold;
        bool italic;
    };
    for (const Case& c :
         {Case{"h1", 34, true, false}, Case{"h2", 30, true, false}, Case{"h3", 28, false, false},
          Case{"normal", 26, false, false}, Case{"italic", 26, false, true},
          Case{"tiny", 18, false, false}, Case{"bold", 26, true, false},
          Case{"small", 22, false, false}, Case{"calc", 26, false, false}}) {
        const QFont& f = layout->font(c.name);
        EXPECT_EQ(f.pixelSize(), c.pixels) << c.name;
        EXPECT_EQ(f.bold(), c.bold) << c.name;
        EXPECT_EQ(f.italic(), c.italic) << c.name;
    }
    // An unknown name gives the first font in name order.
    EXPECT_EQ(layout->font("nosuch"), layout->font("bold"));
}

TEST(Layout, FontKeysOverrideAndBadScalesFallBackToOneWithAWarning) {
    std::vector<std::string> lines;
    // The second hook collects the warning lines that the layout writes.
    ICRLayout::setHooks({{}, [&lines](std::string_view line) {
                             lines.emplace_back(line);
                         }});
    auto layout = layoutFrom("BASE.SOL.SCL", {{"font.normal", "Courier New,10,italic"},
                                              {"scale.font", "0"},
                                              {"scale.draw", "0.5"},
                                              {"draw.size.x", "6300"}});
    layout->prepare();
    // The hooks are reset at once because the lambda refers to the local vector, which must not be
    // used after this test.
    ICRLayout::setHooks({});

    // With draw.size.x raised to 6300, the height of 2970 is now the smaller side: 2970 / 1050 ≈
    // 2.83.
    EXPECT_DOUBLE_EQ(layout->baseScale(), 2970.0 / 1050); // the smaller side counts
    EXPECT_DOUBLE_EQ(layout->fontScale(), layout->baseScale());
    EXPECT_DOUBLE_EQ(layout->tableScale(), 0.5 * layout->baseScale());
    // With scale.draw 0.5, toDevice halves: 2970 gives 1485, and −3 gives −1.5, rounded to −2.
    EXPECT_EQ(layout->toDevice(2970), 1485);
    EXPECT_EQ(layout->toDevice(-3), -2); // halves away from zero
    EXPECT_DOUBLE_EQ(layout->fromDevice(1485), 2970.0);
    // Only scale.font is rejected, so the 0.5 for scale.draw is accepted without a warning.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "WRN >> Incorrect parameter 'scale.font' in file BASE.SOL.SCL");
    const QFont& normal = layout->font("normal");
    EXPECT_EQ(normal.family(), "Courier New");
    // The size in the font key is multiplied by the font scale and rounded.
    EXPECT_EQ(normal.pixelSize(), std::lround(10 * layout->fontScale()));
    EXPECT_TRUE(normal.italic());
}

TEST(Layout, GroupsRepeatOncePerBuffer) {
    struct Case {
        const char* order;
        const char* group;
        int buffers;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"draw.group.g", "(a, b)${projects}", 0, {}},
        {"draw.group.g", "(a, b)${projects}", 3, {"a", "b", "a", "b", "a", "b"}},
        {"draw.group.g", "(a,,b)2", 5, {"a", "a"}}, // an empty field ends the body
        {"draw.group.g", "a,b", 5, {"a", "b"}},     // no count: once
        {"draw.group.g", "(a,b", 5, {}},            // no closing bracket, no count
        {"x,draw.group.g,y,,z", "(a)${projects}", 1, {"x", "a", "y"}},
        {"x,draw.group.missing,y", "(a)1", 1, {"x", "y"}},
    };
    for (const Case& c : cases) {
        auto layout =
            layoutFrom("BASE.SOL.SCL", {{"draw.order", c.order}, {"draw.group.g", c.group}});
        layout->prepare();
        const ReportProject project = projectWith(c.buffers);
        layout->setProject(&project);
        // The order is expanded again after setProject, so ${projects} takes the buffer count of
        // this project.
        layout->expandDrawOrder();
        EXPECT_EQ(itemsOf(*layout), c.items) << c.order << " / " << c.group;
    }
}

TEST(Layout, ShippedOrderGivesFiveItemsPerBufferAndHugeCountsAreCut) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    const ReportProject two = projectWith(2);
    layout->setProject(&two);
    layout->expandDrawOrder();
    const std::vector<std::string> once = {"command.project", "table.buffer", "table.prepare",
                                           "table.notes", "command.project.next"};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(itemsOf(*layout), expected);

    auto huge = layoutFrom("BASE.SOL.SCL", {{"draw.group.projects", "(a,b)2000000000"}});
    huge->prepare();
    // The literal count of two thousand million is cut to kMaxItems, already by prepare and
    // without a project.
    EXPECT_EQ(huge->items().size(), ICRLayout::kMaxItems);
}

TEST(Layout, OrderReadFromAnotherKeyFallsBackToDrawOrder) {
    struct Case {
        std::map<std::string, std::string> keys;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {{{"draw.order.read", "draw.order.short"}, {"draw.order.short", "x,y"}}, {"x", "y"}},
        {{{"draw.order.read", "draw.order.missing"}}, {"p", "q"}},
        {{{"draw.order.read", "draw.order.empty"}, {"draw.order.empty", ""}}, {"p", "q"}},
        {{{"draw.order.read", "draw.order.x"}, {"draw.order.x", "${first},z"}, {"first", "w"}},
         {"w", "z"}},
    };
    for (const Case& c : cases) {
        auto keys = c.keys;
        keys["draw.order"] = "p,q";
        auto layout = layoutFrom("BASE.SOL.SCL", keys);
        layout->prepare();
        EXPECT_EQ(itemsOf(*layout), c.items);
    }
}

TEST(Layout, ItemsFollowTheFlowUnlessPlaced) {
    auto keys = blocks("table.a,table.b,table.c,table.d");
    // b is given a fixed y of 500, c follows the flow, and d has mode 0.
    keys["table.b.offset.y"] = "500";
    keys["table.c.offset.y"] = "-1";
    keys["table.d.mode"] = "0";
    BlockLayout layout(keys);
    ASSERT_TRUE(layout.prepare());
    const ReportProject project = projectWith(1);
    layout.setProject(&project);
    QImage image = test::page(layout);
    QPainter painter(&image);
    EXPECT_FALSE(layout.drawPage(&painter, 0, false));

    ASSERT_EQ(layout.placed.size(), 3u); // d is switched off
    const QRect a = layout.placed[0].box;
    const QRect b = layout.placed[1].box;
    const QRect c = layout.placed[2].box;
    EXPECT_EQ(a.x(), 180);
    EXPECT_EQ(b.y(), 500); // regardless of the flow
    // c starts one spacing of 40 below the bottom of b, so the flow goes on from the placed item.
    EXPECT_EQ(c.y(), b.y() + b.height() + 40);
    EXPECT_TRUE(layout.numbers.empty()); // one page: no page number
    EXPECT_EQ(layout.intProperty("pages"), 1);
}

TEST(Layout, ItemThatDoesNotFitStartsTheNextPageAndPagesAreCountedInTheSecondPass) {
    auto keys = blocks("table.a,table.b,table.c");
    // a ends at 100 + 1800 = 1900. b would start 40 lower and end at 1940 + 1500 = 3440, past the
    // 2970 high page.
    keys["table.a.height"] = "1800";
    keys["table.b.height"] = "1500"; // does not fit below a
    BlockLayout layout(keys);
    layout.prepare();
    const ReportProject project = projectWith(1);

    // The first pass learns the page count. The second pass, run after setProject, has to place
    // every item the same way.
    for (int pass = 1; pass <= 2; ++pass) {
        layout.setProject(&project);
        layout.placed.clear();
        EXPECT_EQ(test::drawAll(layout), 2);
        ASSERT_EQ(layout.placed.size(), 3u);
        EXPECT_EQ(layout.placed[1].item, "table.b");
        EXPECT_EQ(layout.placed[1].page, 1);
        // On the new page b starts at the top margin of 100 plus one spacing.
        EXPECT_EQ(layout.placed[1].box.y(), 100 + 40); // top margin and spacing
        EXPECT_EQ(layout.placed[2].page, 1);
    }
    EXPECT_EQ(layout.numbers,
              (std::vector<std::string>{"Page 1", "Page 2", "Page 1 of 2", "Page 2 of 2"}));
    // One continuation note per pass, drawn under page 1.
    EXPECT_EQ(layout.notes, 2); // one per pass, under page 1
}

TEST(Layout, PageBreakAndItemsTallerThanAPage) {
    auto keys = blocks("table.a,pagebreak,table.b,table.c");
    // 5000 is taller than the whole page, so moving b to a new page cannot help.
    keys["table.b.height"] = "5000"; // can never fit
    std::vector<std::string> lines;
    ICRLayout::setHooks({{}, [&lines](std::string_view line) {
                             lines.emplace_back(line);
                         }});
    BlockLayout layout(keys);
    layout.prepare();
    const ReportProject project = projectWith(1);
    layout.setProject(&project);
    // Page 0 holds a; page 1 starts with b, which does not fit even there and is given up;
    // c follows it on page 1.
    EXPECT_EQ(test::drawAll(layout), 2);
    // The hooks are reset before the assertions, since a failing ASSERT returns early and the
    // lambda refers to the local vector.
    ICRLayout::setHooks({});
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_EQ(layout.placed[0].page, 0);
    EXPECT_EQ(layout.placed[1].item, "table.c");
    EXPECT_EQ(layout.placed[1].page, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "WRN >> Report item 'table.b' does not fit on a page");
}

TEST(Layout, ReportTextsComeFromTheApplicationAndFollowItsLanguage) {
    std::string language = "de";
    // The first hook fills the section with the page texts and returns the language.
    ICRLayout::setHooks({[&language](DProps& section) {
                             section.set("page", language == "de" ? "Seite" : "Page");
                             section.set("of", language == "de" ? "von" : "of");
                             return UString(language);
                         },
                         {}});
    auto keys = blocks("table.a,pagebreak,table.b");
    BlockLayout layout(keys);
    layout.prepare();
    const ReportProject project = projectWith(1);
    layout.setProject(&project);
    test::drawAll(layout);
    language = "en";
    // refreshReportTexts asks the hook again. The texts then come back in English, and the page
    // total known from the first run gives "of 2".
    layout.refreshReportTexts();
    test::drawAll(layout);
    ICRLayout::setHooks({});
    EXPECT_EQ(layout.numbers,
              (std::vector<std::string>{"Seite 1", "Seite 2", "Page 1 of 2", "Page 2 of 2"}));
}

TEST(Layout, NothingIsDrawnWithoutPainterOrProject) {
    auto layout = layoutFrom("BASE.SOL.SCL");
    layout->prepare();
    QImage image = test::page(*layout);
    QPainter painter(&image);
    // Without a project the page is not drawn, and drawPage reports no further pages.
    EXPECT_FALSE(layout->drawPage(&painter, 0, false));
    const ReportProject project = projectWith(1);
    layout->setProject(&project);
    // A null painter gives the same result, even with a project set.
    EXPECT_FALSE(layout->drawPage(nullptr, 0, false));
    painter.end();
    // Neither call may leave ink on the image.
    EXPECT_TRUE(test::inkBox(image).isNull());
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/qorva-layouts-XXXXXX";
        // Each test gets its own new folder, with a DATA subfolder.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        data = joinPath(root, "DATA");
        ASSERT_TRUE(makeFolders(data));
    }
    // The whole folder tree is removed after each test.
    void TearDown() override { std::filesystem::remove_all(root); }

    void write(const UString& folder, const char* file, const char* text) {
        ASSERT_TRUE(writeFileAtomically(joinPath(folder, file), text));
    }

    UString root;
    UString data;
};

TEST_F(RegistryTest, LoadsNamedLayoutsOfKnownClassesAndTheRootFolderWins) {
    write(data, "a.sol.scl", "name=Alpha\r\nclass=solution.buffers\r\n");
    write(data, "B.SOL.SCL", "name=Beta\r\nclass=solution.labels\r\n");
    write(data, "c.sol.scl", "class=solution.buffers\r\n");              // no name
    write(data, "d.sol.scl", "name=Delta\r\nclass=solution.graphs\r\n"); // unknown class
    write(data, "e.scl", "name=Echo\r\nclass=solution.buffers\r\n");     // not a layout file
    write(root, "alpha.sol.scl", "name=ALPHA\r\nclass=solution.labels\r\n");

    LayoutRegistry registry;
    // Only a and B count. c has no name, d an unknown class, and e lacks the .sol.scl ending. The
    // ending matches in either case.
    EXPECT_EQ(registry.load(data), 2u);
    // byName finds "Alpha" when asked for "alpha".
    EXPECT_NE(dynamic_cast<ICRLayoutSolution*>(registry.byName("alpha")), nullptr);
    // The count stays at 2 because the file in the root has the same name as a and takes its place
    // with the labels class.
    EXPECT_EQ(registry.load(data, root), 2u);
    EXPECT_NE(dynamic_cast<ICRLayoutLabels*>(registry.byName("Alpha")), nullptr);
    EXPECT_EQ(registry.at(0)->name(), "ALPHA");
    EXPECT_EQ(registry.at(1)->name(), "Beta");
    EXPECT_EQ(registry.byName("Delta"), nullptr);
    // With only two layouts, index 2 gives null.
    EXPECT_EQ(registry.at(2), nullptr);
}

TEST_F(RegistryTest, PrepareReadsTheFileAgain) {
    write(data, "a.sol.scl", "name=Alpha\r\nclass=solution.buffers\r\ndraw.spacing=40\r\n");
    LayoutRegistry registry;
    registry.load(data);
    // The file is changed after load, so the 60 can only come from reading the file again.
    write(data, "a.sol.scl", "name=Alpha\r\nclass=solution.buffers\r\ndraw.spacing=60\r\n");
    ICRLayout* layout = registry.byName("Alpha");
    ASSERT_NE(layout, nullptr);
    StringTable target;
    target.add("draw.offset.x", "90");
    // Keys in the table passed to prepare override the file, here giving draw.offset.x = 90.
    EXPECT_TRUE(layout->prepare(target));
    EXPECT_EQ(layout->intProperty("draw.spacing"), 60);
    EXPECT_EQ(layout->intProperty("draw.offset.x"), 90);
}

} // namespace

namespace {

TEST(Layout, AbsurdLayoutValuesStillEndWithinBounds) {
    auto layout =
        layoutFrom("BASE.SOL.SCL", {{"draw.size.x", "99999999999"},
                                    {"draw.size.y", "-5"},
                                    {"draw.spacing", "2147483647"},
                                    {"draw.offset.y", "2147483647"},
                                    {"scale.font", "1e300"},
                                    {"scale.draw", "nan"},
                                    {"font.h1", "Calibri,100000000,bold"},
                                    {"draw.group.projects", "(command.project,table.buffer,"
                                                            "pagebreak)${projects}"}});
    layout->prepare();
    // The huge font size is capped, so h1 ends up at no more than 2000 pixels.
    EXPECT_LE(layout->font("h1").pixelSize(), 2000);
    const ReportProject project = test::labProject();
    layout->setProject(&project);
    // A small 400 by 400 image is used, far below the page size in the keys.
    QImage image(400, 400, QImage::Format_RGB32);
    int pages = 0;
    // At most 50 pages are drawn, so a layout that never ends fails the check instead of hanging
    // the test.
    for (bool more = true; more && pages < 50; ++pages) {
        image.fill(Qt::white);
        QPainter painter(&image);
        more = layout->drawPage(&painter, pages, false);
    }
    EXPECT_LT(pages, 50);
}

} // namespace
