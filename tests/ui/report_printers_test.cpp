// Printers in the program: the start-up step with and without a print server, notification 19,
// the settings dialog and printing from the reports window through a private CUPS scheduler.

#include "../report/private_cups.h"
#include "report/printer_list.h"
#include "reports_fixture.h"
#include "ui/dlg_settings.h"

#include <QAction>
#include <QTreeWidget>
#include <chrono>

using namespace qorva;
using std::chrono::steady_clock;

namespace {

using ReportPrinters = test::ReportsFixture;
// The exact text of the no-printers box, which the tests below count.
constexpr const char* kNoPrinters =
    "Cannot find system printers. You won't be able to print your reports";

// Counts exact matches only; a longer message that contains the text does not count.
int countOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

} // namespace

// The CUPS server address points at a closed port. Start must not hang, and the no-printers
// message comes once, after the window is up.
TEST_F(ReportPrinters, WithoutAPrintServerTheProgramStartsAtOnceAndSaysSoOnce) {
    ::setenv("CUPS_SERVER",
             ("localhost:" + std::to_string(test::PrivateCups::closedPort())).c_str(), 1);
    const auto begin = steady_clock::now();
    std::vector<const char*> argv{"qorva-buffer"};
    // Started directly rather than through the fixture's start(), with the environment already
    // set.
    app_->start(1, argv.data(), ICRApp::StartOptions{});
    const auto took = steady_clock::now() - begin;
    // Nothing is said under the splash: the message waits for the event loop.
    EXPECT_TRUE(prompts().asked.empty());
    EXPECT_TRUE(app_->mainWindow()->isVisible());
    // The message was deferred to the event loop; these passes let it show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ::unsetenv("CUPS_SERVER");
    // Under three seconds, so the closed port did not turn into a long wait.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
    EXPECT_TRUE(app_->printers().empty());
    EXPECT_EQ(countOf(prompts().texts(), kNoPrinters), 1);
    EXPECT_EQ(prompts().asked.size(), 1u);

    // The reports window then has no printer to offer.
    openBuffers(1);
    // With no printers the list is empty, Print is greyed and print() refuses.
    EXPECT_TRUE(withReports([](DlgReports& w) {
        EXPECT_EQ(w.controls()->printers()->count(), 0);
        EXPECT_FALSE(button(w, DlgReportsControls::kPrint)->isEnabled());
        EXPECT_FALSE(w.print());
    }));
}

// The dialog gets the printers present and the stored excluded list. Listed printers that are
// excluded start unchecked; the rest start checked.
TEST_F(ReportPrinters, SettingsListEveryPrinterAndKeepTheExcludedOnesUnchecked) {
    start();
    DProps texts;
    app_->translations().sectionFor(DlgSettings::kSection, texts);
    DlgSettings dialog({"A", "B", "office"}, "A, B, gone", texts, app_->fonts());
    EXPECT_EQ(dialog.objectName(), "DlgSettings");
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "Printer");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
    // A printer that is away at the moment stays excluded.
    EXPECT_EQ(dialog.excludedList(), "A, B, gone");
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    // Checking A drops it from the list, unchecking office adds it, and the absent "gone" stays at
    // the end.
    EXPECT_EQ(dialog.excludedList(), "B, office, gone");
}

// Runs on a private CUPS scheduler; the tests are skipped when it cannot be had or does not start.
class ReportPrintersOnCups : public ReportPrinters {
protected:
    void SetUp() override {
        ReportPrinters::SetUp();
        const std::string why = test::PrivateCups::unavailable();
        if (!why.empty())
            GTEST_SKIP() << why;
        cups_ = std::make_unique<test::PrivateCups>();
        if (!cups_->running())
            GTEST_SKIP() << "the private CUPS scheduler did not start";
    }
    void TearDown() override {
        // The scheduler is stopped before the base fixture tears down.
        cups_.reset();
        ReportPrinters::TearDown();
    }
    std::unique_ptr<test::PrivateCups> cups_;
};

TEST_F(ReportPrintersOnCups, AQueueIsListedAndPrintingThreePagesGivesThreePages) {
    std::vector<const char*> argv{"qorva-buffer"};
    app_->start(1, argv.data(), ICRApp::StartOptions{});
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf(prompts().texts(), kNoPrinters), 0);
    const auto& printers = app_->printers();
    // The working queue is listed and the down one is not.
    ASSERT_NE(std::find(printers.begin(), printers.end(), "qorva-pdf"), printers.end());
    EXPECT_EQ(std::find(printers.begin(), printers.end(), "qorva-down"), printers.end());

    openBuffers(kThreePages);
    int job = 0;
    EXPECT_TRUE(withReports([&](DlgReports& w) {
        QComboBox* list = w.controls()->printers();
        // Entries in the printer list begin with a space.
        const int index = list->findText(" qorva-pdf");
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        w.choosePrinter(index);
        ASSERT_EQ(w.pageCount(), 3);
        EXPECT_TRUE(button(w, DlgReportsControls::kPrint)->isEnabled());
        EXPECT_TRUE(w.print());
    }));
    EXPECT_EQ(app_->properties().value("printer"), "qorva-pdf");
    EXPECT_TRUE(prompts().asked.empty()) << prompts().asked[0].text;
    const std::string log = logText();
    // The job number follows "(job " in the log line; atoi reads the digits and stops at the
    // closing bracket.
    const std::size_t at = log.find("Report printed on qorva-pdf (job ");
    ASSERT_NE(at, std::string::npos) << log;
    job = std::atoi(log.c_str() + log.find("(job ", at) + 5);
    ASSERT_TRUE(cups_->waitForJob(job));
    // The scheduler's PDF output has one page for each report page.
    EXPECT_EQ(test::pdfPages(cups_->pdfOutput()), 3);
}

TEST_F(ReportPrintersOnCups, ExcludingAPrinterInTheSettingsTakesItOutOfTheList) {
    start();
    ASSERT_GE(app_->printerList().indexOf("qorva-pdf"), 0);
    // The settings dialog that the command runs unchecks the queue and accepts.
    test::ModalDriver<DlgSettings> driver([](DlgSettings& d) {
        const auto items = d.list()->findItems("qorva-pdf", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setCheckState(0, Qt::Unchecked);
        d.accept();
    });
    EXPECT_TRUE(app_->runCommand(kCmdSettings));
    EXPECT_EQ(app_->properties().value("excluded"), "qorva-pdf");
    EXPECT_LT(app_->printerList().indexOf("qorva-pdf"), 0);
    EXPECT_EQ(logCount("Printer excluded: qorva-pdf"), 1);
}

TEST_F(ReportPrintersOnCups, APrinterThatRefusesTheJobIsShownAndLoggedNotReportedPrinted) {
    start();
    openBuffers(1);
    ASSERT_GE(app_->printerList().indexOf("qorva-pdf"), 0);
    // The queue now refuses jobs. print() fails, one box starting with the reason line is shown,
    // an error is logged, and no success line appears.
    ASSERT_TRUE(cups_->run("cupsreject qorva-pdf"));
    EXPECT_TRUE(withReports([](DlgReports& w) {
        QComboBox* list = w.controls()->printers();
        list->setCurrentIndex(list->findText(" qorva-pdf"));
        EXPECT_FALSE(w.print());
    }));
    ASSERT_EQ(prompts().asked.size(), 1u);
    EXPECT_EQ(prompts().asked[0].text.rfind("Cannot print the report on qorva-pdf.\r\n", 0), 0u)
        << prompts().asked[0].text;
    EXPECT_EQ(logCount("ERR >> Cannot print the report"), 1);
    EXPECT_EQ(logCount("Report printed"), 0);
}
