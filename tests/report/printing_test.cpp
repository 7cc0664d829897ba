/*
 * Tests printer listing and report printing. Excluded queue names are kept as one comma-separated
 * list in a store. printerMetrics turns a resolution, a sheet size and margins into device sizes.
 * PrinterList::enumerate asks a print server for its queues, bounding each query and keeping a
 * queue in the excluded list while it is being asked. Tests that need a server start a PrivateCups
 * instance (and are skipped without one), then print a built report and check the PDF it produces
 * and the log lines.
 */
#include "private_cups.h"
#include "report/icr_report.h"
#include "report/printer_list.h"
#include "report_builder_fixture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qorva;
using namespace qorva::test;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// Remembers every list saved, so the order of the bookkeeping can be checked.
class RecordingStore : public MemoryExcludedStore {
public:
    // Saves through the base first, so excluded() stays current, then records every list in call
    // order.
    void saveExcluded(std::string_view list) override {
        MemoryExcludedStore::saveExcluded(list);
        saved.emplace_back(list);
    }
    std::vector<UString> saved;
};

// Collects log lines; the sink captures this, so a Logged must outlive whatever holds its sink.
struct Logged {
    std::vector<UString> lines;
    bool has(std::string_view line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    PrinterList::LogSink sink() {
        return [this](std::string_view line) {
            lines.emplace_back(line);
        };
    }
};

long long msSince(steady_clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
}

} // namespace

// Splitting trims spaces around names and drops empty fields; joining puts ", " between names.
TEST(PrinterNames, ExcludedListsSplitAndJoin) {
    const std::pair<const char*, std::vector<UString>> cases[] = {
        {"", {}},
        {"A, B", {"A", "B"}},
        {" office ,,lab-2 , ", {"office", "lab-2"}},
        {"one", {"one"}}};
    for (const auto& [text, names] : cases)
        EXPECT_EQ(splitPrinterNames(text), names) << text;
    EXPECT_EQ(joinPrinterNames({"A", "B"}), "A, B");
}

// Sizes are in hundredths of a millimetre: 21000 is 210 mm, and the four 400s are 4 mm margins, so
// the printable width is 202 mm in inches. At 300 dpi, 8.2677 inches is 2480 dots, within the 4000
// cap.
TEST(PrinterMetricsOfAMedium, ScaledToAtMost4000AndUnusableWithoutSizeOrResolution) {
    // A4 at 300 dpi: the sheet in dots as it is.
    const PrinterMetrics a4 = printerMetrics(300, 21000, 29700, 400, 400, 400, 400);
    EXPECT_TRUE(a4.usable());
    EXPECT_EQ(a4.viewportWidth, 2480);
    EXPECT_EQ(a4.windowWidth, 2480);
    EXPECT_DOUBLE_EQ(a4.scale, 1.0);
    EXPECT_NEAR(a4.physicalWidth, 8.2677, 1e-4);
    EXPECT_NEAR(a4.printScale, 6.0, 1e-9); // 8.27 x 0.95 clamped
    EXPECT_NEAR(a4.printableWidth, (210 - 8) * 0.03937007874, 1e-9);

    // 600 dpi: 4961 dots wide, the window scaled down to 4000.
    const PrinterMetrics fine = printerMetrics(600, 21000, 29700, 0, 0, 0, 0);
    EXPECT_EQ(fine.viewportWidth, 4961);
    EXPECT_EQ(fine.windowWidth, 4000);
    EXPECT_EQ(fine.windowHeight, 5657); // 7016 x 4000 / 4961
    EXPECT_NEAR(fine.scale, 4961.0 / 4000, 1e-12);

    // A zero or near-zero resolution, or a zero paper width, leaves the metrics unusable.
    EXPECT_FALSE(printerMetrics(0, 21000, 29700, 0, 0, 0, 0).usable());
    EXPECT_FALSE(printerMetrics(1e-8, 21000, 29700, 0, 0, 0, 0).usable());
    EXPECT_FALSE(printerMetrics(300, 0, 29700, 0, 0, 0, 0).usable());
}

// No CUPS server at all: the program starts at once with no printers.
TEST(PrinterEnumeration, WithoutAServerThereAreNoPrintersAtOnce) {
    // Pointing CUPS_SERVER at a port where nothing listens makes the connection fail at once;
    // enumerate must return within a second, save no excluded list and log a single line.
    const std::string server = "localhost:" + std::to_string(PrivateCups::closedPort());
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    RecordingStore store;
    PrinterList printers(&store);
    Logged log;
    printers.setLog(log.sink());
    const auto start = steady_clock::now();
    EXPECT_EQ(printers.enumerate(), 0);
    EXPECT_LT(msSince(start), 1000);
    EXPECT_TRUE(printers.enumerated());
    EXPECT_FALSE(printers.serverFound());
    EXPECT_TRUE(printers.names().empty());
    EXPECT_TRUE(store.saved.empty());
    EXPECT_EQ(log.lines.size(), 1u);
    ::unsetenv("CUPS_SERVER");

    // Nothing to print on, and saying so rather than pretending.
    ICRReport report;
    EXPECT_FALSE(report.print("qorva-pdf", printers));
}

// Skips the test before ReportBuilder::SetUp when no private server can run, so no report is built
// for nothing.
class PrintingForReal : public ReportBuilder {
protected:
    void SetUp() override {
        const std::string reason = PrivateCups::unavailable();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        ReportBuilder::SetUp();
    }
};

TEST_F(PrintingForReal, QueuesThatDoNotAnswerAreLeftOutWithinTheBound) {
    // The hanging server offers three queues: qorva-down and qorva-hang cannot be asked, so only
    // qorva-pdf is usable; names still lists all three, and find ignores case.
    PrivateCups cups(/*hang=*/true);
    ASSERT_TRUE(cups.running());
    RecordingStore store;
    store.saveExcluded("elsewhere");
    PrinterList printers(&store);
    Logged log;
    printers.setLog(log.sink());
    constexpr milliseconds bound(2000);
    printers.setQueryBound(bound);
    // The callback counts the calls with an empty status, which enumerate makes while it waits.
    int waits = 0;
    const auto start = steady_clock::now();
    const int usable =
        printers.enumerate([&](std::string_view status) { waits += status.empty(); });
    const long long took = msSince(start);

    EXPECT_EQ(printers.names(), (std::vector<UString>{"qorva-down", "qorva-hang", "qorva-pdf"}));
    ASSERT_EQ(usable, 1);
    EXPECT_EQ(printers.at(0)->name, "qorva-pdf");
    EXPECT_EQ(printers.find("QORVA-PDF"), printers.at(0));
    const PrinterMetrics& a4 = printers.at(0)->metrics;
    EXPECT_NEAR(a4.paperWidthMm, 210, 0.5);
    EXPECT_NEAR(a4.paperHeightMm, 297, 0.5);
    EXPECT_GT(a4.resolution, 0);

    // The hanging queue costs the bound and no more, and the caller was called back meanwhile
    // (a window keeps painting).
    EXPECT_GE(took, bound.count());
    EXPECT_LT(took, bound.count() + 1500);
    EXPECT_GE(waits, 2);
    for (const char* name : {"qorva-down", "qorva-hang"})
        EXPECT_TRUE(log.has(std::string("ERR >> Cannot get info for printer: ") + name)) << name;

    // Each queue was in the saved list while it was asked, and is out of it again.
    for (const char* name : {"qorva-down", "qorva-hang", "qorva-pdf"})
        EXPECT_NE(std::find(store.saved.begin(), store.saved.end(), UString("elsewhere, ") + name),
                  store.saved.end())
            << name;
    EXPECT_EQ(store.excluded(), "elsewhere");

    // A queue left in the list (it took the program down last time) is skipped at once.
    store.saveExcluded("qorva-hang, elsewhere");
    // The second run never asks qorva-hang, so it finishes under the bound, leaves the queue out
    // of find, logs the exclusion and keeps the stored list as it was.
    log.lines.clear();
    const auto again = steady_clock::now();
    printers.enumerate();
    EXPECT_LT(msSince(again), bound.count());
    EXPECT_EQ(printers.names().size(), 3u);
    EXPECT_EQ(printers.find("qorva-hang"), nullptr);
    EXPECT_TRUE(log.has("Printer excluded: qorva-hang"));
    EXPECT_EQ(store.excluded(), "qorva-hang, elsewhere");
}

// Only qorva-pdf is usable; three pages are built, and writing HTML between building and printing
// must not change the page count printed on the paper.
TEST_F(PrintingForReal, EveryPageOfTheLastBuildReachesThePaper) {
    PrivateCups cups;
    ASSERT_TRUE(cups.running());
    PrinterList printers;
    ASSERT_EQ(printers.enumerate(), 1); // qorva-down's printer is not there
    ASSERT_TRUE(buildWith("PerPage3", 3));
    // An HTML document in between must not make the paper say "of 1".
    UString html;
    ASSERT_TRUE(report->writeHtml(html));
    Logged log;
    report->setLog(log.sink());

    // A successful print yields a positive job number; waiting for that job lets the PDF output be
    // read with all three pages and the page texts.
    ASSERT_TRUE(report->print("qorva-pdf", printers)) << report->error();
    ASSERT_GT(report->lastJob(), 0);
    ASSERT_TRUE(cups.waitForJob(report->lastJob()));
    EXPECT_EQ(pdfPages(cups.pdfOutput()), 3);
    const std::string text = pdfText(cups.pdfOutput());
    for (const char* expected :
         {"Page 1 of 3", "Page 3 of 3", "Buffer number 1", "Buffer number 3", "Spring batch"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_TRUE(
        log.has(format("Report printed on qorva-pdf (job %d, 3 pages)", report->lastJob())));
}

// Each failure makes print return false and sets an error; a refused job leaves lastJob at 0 and
// logs the error with the "ERR >> Cannot print the report: " prefix.
TEST_F(PrintingForReal, FailuresAreShownNeverReportedAsSuccess) {
    PrivateCups cups;
    ASSERT_TRUE(cups.running());
    PrinterList printers;
    printers.enumerate();
    ASSERT_NE(printers.find("qorva-pdf"), nullptr);
    Logged log;
    report->setLog(log.sink());

    // Nothing built yet.
    EXPECT_FALSE(report->print("qorva-pdf", printers));
    EXPECT_EQ(report->error(), "The report has no pages");

    ASSERT_TRUE(buildWith("PerPage3", 3));
    EXPECT_FALSE(report->print("no-such-printer", printers));
    EXPECT_EQ(report->lastJob(), 0);

    // The queue refuses jobs.
    ASSERT_TRUE(cups.run("cupsreject qorva-pdf"));
    EXPECT_FALSE(report->print("qorva-pdf", printers));
    EXPECT_NE(report->error().find("refused the job"), UString::npos) << report->error();
    EXPECT_EQ(report->lastJob(), 0);
    EXPECT_TRUE(log.has("ERR >> Cannot print the report: " + report->error()));

    // The server has gone since the printers were listed.
    cups.stop();
    EXPECT_FALSE(report->print("qorva-pdf", printers));
    EXPECT_NE(report->error().find("no print server answers"), UString::npos) << report->error();
}

// The hang port accepts connections but never answers, so enumerate must give up within its bound
// of 1500 ms and list no printers.
TEST_F(PrintingForReal, AServerThatNeverAnswersCostsOnlyTheBound) {
    PrivateCups cups(/*hang=*/true);
    ASSERT_TRUE(cups.running());
    ::setenv("CUPS_SERVER", ("localhost:" + std::to_string(cups.hangPort())).c_str(), 1);
    PrinterList printers;
    printers.setQueryBound(milliseconds(1500));
    const auto start = steady_clock::now();
    EXPECT_EQ(printers.enumerate(), 0);
    EXPECT_LT(msSince(start), 4000);
    EXPECT_TRUE(printers.names().empty());
}
