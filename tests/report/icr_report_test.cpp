/*
 * Exercises ICRReport through the ReportBuilder fixture, whose buildWith takes a layout name and a
 * count of projects. A build runs two passes over the pages and keeps the pages as files in a
 * folder of its own, and cacheKey decides whether a later build may reuse them. saveImages,
 * saveHtml and savePdf write from a finished build. setLayout, setColourMode and setLabelData
 * change what the next build or save draws.
 */
#include "core/files.h"
#include "core/paths.h"
#include "report/icr_layout.h"
#include "report/icr_report.h"
#include "report/layout_resources.h"
#include "report_builder_fixture.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace qorva;
using namespace qorva::test;

namespace {

// Lists the full paths in a folder; with the error_code overload, a missing or unreadable folder
// gives an empty set instead of an exception.
std::set<std::string> filesIn(const UString& folder) {
    std::set<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), ec))
        files.insert(entry.path().string());
    return files;
}

} // namespace

TEST_F(ReportBuilder, TwoPassesReportProgressAndKeepTheSecondAsPageFiles) {
    std::vector<UString> progress;
    // Every status the build reports is kept in order: one for preparing, then one per page in
    // each of the two passes, seven in all for three pages.
    report->setProgress([&](const UString& status) { progress.push_back(status); });
    ASSERT_TRUE(buildWith("PerPage3", 3)) << report->error();

    ASSERT_EQ(report->pageCount(), 3);
    // Pass 2 knows the count: its pages say "Page n of 3" (read back from the PDF below).
    EXPECT_EQ(report->layout()->property("pages"), "3");
    EXPECT_EQ(report->pageSize(), QSize(2100, 2970));
    EXPECT_EQ(progress,
              (std::vector<UString>{"Preparing report...", "Pass 1, page 1...", "Pass 1, page 2...",
                                    "Pass 1, page 3...", "Pass 2, page 1...", "Pass 2, page 2...",
                                    "Pass 2, page 3..."}));
    // The page files sit in a folder of the builder's own inside the temporary folder, as
    // compact files rather than 19 MB bitmaps.
    const UString folder = report->pageFolder();
    // The page folder's parent is the fixture's scratch folder itself.
    EXPECT_EQ(std::filesystem::path(folder.c_str()).parent_path().string(), scratch.path());
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(report->pageImage(p).size(), QSize(2100, 2970));
        // Each page file stays under 1,000,000 bytes, while the image it reads back as is 2100 by
        // 2970.
        EXPECT_LT(std::filesystem::file_size(report->pagePath(p).c_str()), 1'000'000u);
    }
    EXPECT_EQ(report->result().get("projects"), "3");

    // The builder takes its folder with it.
    report.reset();
    // Destroying the builder removes its page folder, so nothing of it is left on disk.
    EXPECT_EQ(pathKind(folder), PathKind::None);
}

TEST_F(ReportBuilder, TheCacheKeyDecidesWhetherToDrawAgain) {
    ASSERT_TRUE(buildWith("Base", 2));
    const std::vector<UString> first = {report->pagePath(0)};
    // The key and the folder listing are taken after the first build so that the repeat build
    // below can be compared with them.
    const UString key = report->cacheKey();
    const auto files = filesIn(report->pageFolder());

    // The same key twice makes no new files.
    ASSERT_TRUE(report->build());
    EXPECT_EQ(report->pagePath(0), first[0]);
    EXPECT_EQ(filesIn(report->pageFolder()), files);

    // Each change pairs a step that alters one input of the key with a step that puts the earlier
    // value back.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Change changes[] = {
        {"colour mode", [&] { report->setColourMode(ColourMode::Mono); },
         [&] {
             report->setColourMode(ColourMode::Automatic);
         }},
        {"buffer data", [&] { project.buffers[1].set("buffer.inp.ph", "6.10"); },
         [&] {
             // projectOf(2) is asked again for the pH the second buffer started with.
             project.buffers[1].set("buffer.inp.ph", projectOf(2).buffers[1].get("buffer.inp.ph"));
         }},
        {"label author",
         [&] {
             report->setLabelData({"Dr. Ada", ""});
         },
         [&] {
             report->setLabelData({});
         }},
        {"label date",
         [&] {
             report->setLabelData({"", "2026.12.12"});
         },
         [&] {
             report->setLabelData({});
         }},
    };
    // For each change the key must differ and the build must write a new first page file. After
    // undo the build must find the first build's file again, so earlier pages stay usable while
    // pages for other keys are built.
    for (const Change& change : changes) {
        change.apply();
        EXPECT_NE(report->cacheKey(), key) << change.what;
        ASSERT_TRUE(report->build()) << change.what;
        EXPECT_NE(report->pagePath(0), first[0]) << change.what;
        // Switching back takes the earlier pages again.
        change.undo();
        ASSERT_TRUE(report->build()) << change.what;
        EXPECT_EQ(report->pagePath(0), first[0]) << change.what;
    }
    // With the mode back at Automatic, the key contains ".COLOR.".
    EXPECT_NE(key.find(".COLOR."), UString::npos);

    // A cached build whose files have gone (another copy of the program emptied the temporary
    // folder) is drawn again.
    std::filesystem::remove(first[0].c_str());
    ASSERT_TRUE(report->build());
    // The missing file is drawn again, and it reads back as a non-null image.
    EXPECT_EQ(pathKind(report->pagePath(0)), PathKind::File);
    EXPECT_FALSE(report->pageImage(0).isNull());
}

TEST_F(ReportBuilder, LabelDataReachThePage) {
    ASSERT_TRUE(buildWith("Label", 1));
    const QImage anonymous = report->pageImage(0);
    report->setLabelData({"Dr. Ada Lovelace", "2026.12.12"});
    ASSERT_TRUE(report->build());
    // Only the label data differ between the two builds, so any change of pixels comes from them.
    EXPECT_NE(report->pageImage(0), anonymous);
}

TEST(ColourModeSetting, OnlyZeroOneAndTwoAreModes) {
    const std::pair<const char*, ColourMode> cases[] = {
        {"0", ColourMode::Automatic}, {"1", ColourMode::Colour},     {"2", ColourMode::Mono},
        {"7", ColourMode::Automatic}, {"-1", ColourMode::Automatic}, {"", ColourMode::Automatic},
        {"x", ColourMode::Automatic}};
    // Anything but "0", "1" or "2", such as "7", "-1", an empty string or "x", falls back to
    // Automatic.
    for (const auto& [setting, mode] : cases)
        EXPECT_EQ(colourModeFrom(setting), mode) << setting;

    // Automatic is colour on screen and in files, mono on paper.
    ICRReport report;
    const std::tuple<ColourMode, bool, bool> drawing[] = {{ColourMode::Automatic, false, true},
                                                          {ColourMode::Colour, false, false},
                                                          {ColourMode::Mono, true, true}};
    // Each row gives the mode, whether the screen is drawn mono and whether paper is: only Colour
    // keeps paper in colour, and only Mono makes the screen mono.
    for (const auto& [mode, screen, paper] : drawing) {
        report.setColourMode(mode);
        EXPECT_EQ(report.screenMono(), screen);
        EXPECT_EQ(report.paperMono(), paper);
    }
}

TEST_F(ReportBuilder, ColourSettingSevenDrawsInColour) {
    ASSERT_TRUE(buildWith("Base", 1));
    const QImage colour = report->pageImage(0);
    report->setColourMode(colourModeFrom("7"));
    ASSERT_TRUE(report->build());
    // Setting "7" reads as Automatic, which draws the same image as the build before it; "2" reads
    // as Mono and changes the pixels.
    EXPECT_EQ(report->pageImage(0), colour);
    report->setColourMode(colourModeFrom("2"));
    ASSERT_TRUE(report->build());
    EXPECT_NE(report->pageImage(0), colour);
}

TEST_F(ReportBuilder, LongReportsAreBuiltWholeAndRunawayLayoutsStop) {
    ASSERT_TRUE(buildWith("Small60", 60)) << report->error();
    EXPECT_EQ(report->pageCount(), 60);

    // A layout that asks for a page break five thousand times.
    ASSERT_TRUE(
        registry.loadText(baseLayoutWith("Runaway", {{"draw.size.x", "300"},
                                                     {"draw.size.y", "300"},
                                                     {"draw.group.projects", "(pagebreak)5000"}})));
    std::vector<UString> logged;
    report->setLog([&](std::string_view line) { logged.emplace_back(line); });
    // The runaway layout fails the build at the 1000-page limit, leaves no pages and sends its
    // error to the log with an "ERR >> " prefix.
    EXPECT_FALSE(buildWith("Runaway", 1));
    EXPECT_EQ(report->pageCount(), 0);
    EXPECT_EQ(report->error(), "The report has more than 1000 pages: the layout never ends.");
    EXPECT_EQ(logged.back(), "ERR >> " + report->error());
}

TEST_F(ReportBuilder, ABuildFailingPartWayLeavesNothingBehindAndIsNotCached) {
    ASSERT_TRUE(buildWith("Small3", 3));
    const auto before = filesIn(report->pageFolder());
    // The next build's second page file cannot be written: a folder stands in its place.
    const std::string blocker = joinPath(report->pageFolder(), "r5.page");
    std::filesystem::create_directory(blocker);
    // Renaming a buffer changes the key, so the next build draws its pages rather than reusing the
    // earlier ones.
    project.buffers[0].set("name", "Renamed");

    // The failed build reports itself as not built, with no pages and an error that names the page
    // write.
    EXPECT_FALSE(report->build());
    EXPECT_FALSE(report->built());
    EXPECT_EQ(report->pageCount(), 0);
    EXPECT_NE(report->error().find("Cannot write the page file"), UString::npos);
    auto after = filesIn(report->pageFolder());
    after.erase(blocker);
    EXPECT_EQ(after, before); // the page written before the failure is gone again
    DProps options;
    options.set("file", scratch / "r.png");
    // A failed build leaves nothing to save, so saveImages fails too.
    EXPECT_FALSE(report->saveImages(options));

    // Not cached: the same report is drawn again once the way is clear.
    std::filesystem::remove(blocker);
    // With the folder gone, the same inputs build three pages, so the failed attempt was not kept
    // under its key.
    ASSERT_TRUE(report->build());
    EXPECT_EQ(report->pageCount(), 3);
}

TEST_F(ReportBuilder, ImagesPerPageByExtensionInAnyLetterCase) {
    ASSERT_TRUE(buildWith("Small3", 3));
    const std::pair<const char*, const char*> cases[] = {
        {"r.tif", "tiff"}, {"R2.TIF", "tiff"}, {"r.jpg", "jpeg"}, {"r.JPEG", "jpeg"},
        {"r.png", "png"},  {"r.Bmp", "bmp"},   {"r.gif", "gif"}};
    for (const auto& [name, kind] : cases) {
        DProps options;
        const std::string file = scratch / name;
        options.set("file", file);
        ASSERT_TRUE(report->saveImages(options)) << name << ": " << report->error();
        // The first page takes the given name, and later pages insert ".pageN" before the
        // extension, so R2.TIF gives R2.page2.TIF and R2.page3.TIF.
        const std::string stem = file.substr(0, file.rfind('.'));
        const std::string ext = file.substr(file.rfind('.') + 1);
        const std::string expected[] = {file, stem + ".page2." + ext, stem + ".page3." + ext};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(report->result().get(format("file.%d", n + 1)), expected[n]) << name;
            QImageReader reader(QString::fromStdString(expected[n]));
            EXPECT_EQ(reader.format(), kind) << expected[n];
            // Each saved page reads back as 1050 by 1485 in the format its extension names,
            // whatever the letter case.
            EXPECT_EQ(reader.size(), QSize(1050, 1485)) << expected[n];
            // BMP files are written without compression, so their size is not checked.
            if (std::string_view(kind) != "bmp") { // compressed
                EXPECT_LT(std::filesystem::file_size(expected[n]), 1'000'000u) << expected[n];
            }
        }
        // Three pages fill file.1 to file.3; file.4 stays empty, and path holds the folder the
        // files went to.
        EXPECT_EQ(report->result().get("file.4"), "");
        EXPECT_EQ(report->result().get("path"), scratch.path());
    }

    // Pages made for another layout are not saved for this one.
    ASSERT_TRUE(report->setLayout(registry, "PerPage3"));
    DProps a4;
    a4.set("file", scratch / "a4.png");
    ASSERT_TRUE(report->saveImages(a4));
    // The saved image is 2100 by 2970, the PerPage3 page size, not the 1050 by 1485 saved from
    // Small3 above.
    EXPECT_EQ(QImageReader(QString::fromStdString(scratch / "a4.png")).size(), QSize(2100, 2970));

    DProps options;
    options.set("file", scratch / "r.xyz");
    // An extension with no image format behind it fails, records an error in the result and
    // creates no file.
    EXPECT_FALSE(report->saveImages(options));
    EXPECT_NE(report->result().get("error"), "");
    EXPECT_EQ(pathKind(scratch / "r.xyz"), PathKind::None);
}

TEST_F(ReportBuilder, JpegQualityDefaultsTo85) {
    ASSERT_TRUE(buildWith("Base", 1));
    std::vector<std::uintmax_t> sizes;
    // An empty entry sets no quality at all, so its file must be as large as the one saved at 85,
    // while quality 20 must give a smaller one.
    for (const char* quality : {"", "85", "20"}) {
        DProps options;
        options.set("file", scratch / (std::string("q") + quality + ".jpg"));
        if (*quality != '\0')
            options.set("quality", quality);
        ASSERT_TRUE(report->saveImages(options));
        sizes.push_back(std::filesystem::file_size(options.get("file").c_str()));
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
}

TEST_F(ReportBuilder, MonoHtmlCarriesTheMonoStyleSheet) {
    ASSERT_TRUE(buildWith("Base", 2));
    for (const ColourMode mode : {ColourMode::Mono, ColourMode::Automatic}) {
        report->setColourMode(mode);
        DProps options;
        options.set("file", scratch / "r.html");
        // The same built pages are saved once in each mode, and the HTML must embed only the style
        // sheet text for that mode.
        ASSERT_TRUE(report->saveHtml(options)) << report->error();
        const std::string html = readWholeFile(scratch / "r.html").value_or("");
        const bool mono = mode == ColourMode::Mono;
        EXPECT_NE(html.find(layoutResourceText(mono ? "STYLE.MONO.TXT" : "STYLE.TXT")),
                  std::string::npos);
        EXPECT_EQ(html.find(layoutResourceText(mono ? "STYLE.TXT" : "STYLE.MONO.TXT")),
                  std::string::npos);
        EXPECT_NE(html.find("Buffer number 2"), std::string::npos);
        EXPECT_EQ(report->result().get("projects"), "2");
    }
    // The labels offer no HTML.
    ASSERT_TRUE(buildWith("Label", 2));
    DProps labels;
    labels.set("file", scratch / "labels.html");
    EXPECT_FALSE(report->saveHtml(labels));
    EXPECT_EQ(pathKind(scratch / "labels.html"), PathKind::None);

    ASSERT_TRUE(report->setLayout(registry, "Base"));
    DProps options;
    options.set("file", scratch / "no-such-folder/r.html");
    EXPECT_FALSE(report->saveHtml(options));
    // A file in a folder that does not exist cannot be created, and the result's error says so.
    EXPECT_NE(report->result().get("error").find("Cannot create file"), UString::npos);
}

TEST_F(ReportBuilder, PdfHasOneSearchablePagePerReportPageEvenAfterHtml) {
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    ASSERT_TRUE(buildWith("PerPage3", 3));
    // An HTML document in between leaves the layout believing in one page.
    UString html;
    ASSERT_TRUE(report->writeHtml(html));
    DProps options;
    options.set("file", scratch / "r.pdf");
    // Despite the HTML written before it, the PDF must have three pages, show as A4 in pdfinfo and
    // carry each page's text.
    ASSERT_TRUE(report->savePdf(options)) << report->error();

    EXPECT_EQ(pdfPages(scratch / "r.pdf"), 3);
    const std::string info = commandOutput("pdfinfo '" + scratch / "r.pdf" + "'").value_or("");
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = pdfText(scratch / "r.pdf");
    for (const char* expected : {"Buffer number 1", "Buffer number 2", "Buffer number 3",
                                 "Page 1 of 3", "Page 3 of 3", "Spring batch"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(ReportBuilder, PdfTextHoldsWholeWordsWhereTheFaceHasLigatures) {
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    // The report face draws "ti" and "ft" as one glyph when it may; such a glyph carries no
    // letters in a PDF, and "Concentration" would be found as "Concentra on".
    ASSERT_TRUE(buildWith("Base", 1));
    DProps options;
    options.set("file", scratch / "words.pdf");
    ASSERT_TRUE(report->savePdf(options)) << report->error();
    // The text pdftotext pulls from the PDF must hold each phrase whole.
    const std::string text = pdfText(scratch / "words.pdf");
    for (const char* expected : {"Concentration (mol/l)", "Temperature of usage", "Ionic strength"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
