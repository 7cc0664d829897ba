// The reports window: opening it, turning pages, the fit modes, the lists it remembers, the save
// pop-up with its file names, the label data and builds that fail.

#include "core/files.h"
#include "report/icr_report.h"
#include "report/layout_resources.h"
#include "report/page_file.h"
#include "reports_fixture.h"
#include "ui/dlg_labels_data.h"
#include "ui/dlg_settings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>

using namespace qorva;
namespace fs = std::filesystem;

namespace {

using ReportsWindow = test::ReportsFixture;
using Id = DlgReportsControls;

// Returns the save choice texts in the window's order.
std::vector<std::string> choiceTexts(const DlgReports& w) {
    std::vector<std::string> out;
    for (const auto& [kind, text] : w.saveChoices())
        out.push_back(text.toStdString());
    return out;
}

} // namespace

// The Report command needs buffers, and when all of them are inactive it says so instead of
// opening the window.
TEST_F(ReportsWindow, ReportCommandNeedsBuffersAndActiveOnes) {
    start();
    const auto* reportButton = app_->mainWindow()->findChild<QAbstractButton*>("report");
    ASSERT_NE(reportButton, nullptr);
    // No buffers yet, so the command is unavailable and its button greyed, while Settings stays
    // on.
    EXPECT_FALSE(app_->commandAvailable(kCmdReport));
    EXPECT_FALSE(reportButton->isEnabled());
    EXPECT_TRUE(app_->commandAvailable(kCmdSettings));
    openBuffers(2);
    EXPECT_TRUE(app_->commandAvailable(kCmdReport));
    EXPECT_TRUE(reportButton->isEnabled());
    app_->project().entryAt(0)->setActive(false);
    app_->project().entryAt(1)->setActive(false);
    // Both buffers are inactive, so the window does not come and one box explains why.
    EXPECT_FALSE(withReports([](DlgReports&) {}));
    ASSERT_EQ(prompts().asked.size(), 1u);
    EXPECT_EQ(prompts().asked[0].text, "No Buffers selected.");
    EXPECT_EQ(prompts().asked[0].caption, "Reports");
    EXPECT_EQ(app_->waitDepth(), 0);
}

// The page label and the Previous/Next buttons follow the page. One buffer gives one page;
// kThreePages gives three.
TEST_F(ReportsWindow, PageButtonsAndLabelFollowThePages) {
    start();
    struct Case {
        int buffers;
        int pages;
    };
    for (const Case c : {Case{1, 1}, Case{kThreePages, 3}}) {
        openBuffers(c.buffers);
        EXPECT_TRUE(withReports([&](DlgReports& w) {
            ASSERT_EQ(w.pageCount(), c.pages) << c.buffers;
            EXPECT_EQ(w.objectName(), "DlgReports");
            EXPECT_EQ(w.windowTitle(), "Reports");
            const std::string of = " of " + std::to_string(c.pages);
            // The label is "Page", a line break, then for example "1 of 3".
            EXPECT_EQ(pageLabel(w), "Page\n1" + of);
            EXPECT_FALSE(button(w, Id::kPrev)->isEnabled());
            EXPECT_EQ(button(w, Id::kNext)->isEnabled(), c.pages > 1);
            for (int p = 2; p <= c.pages; ++p) {
                button(w, Id::kNext)->click();
                EXPECT_EQ(pageLabel(w), "Page\n" + std::to_string(p) + of);
                EXPECT_TRUE(button(w, Id::kPrev)->isEnabled());
                EXPECT_EQ(button(w, Id::kNext)->isEnabled(), p < c.pages);
            }
            button(w, Id::kNext)->click(); // greyed on the last page: nothing happens
            // page() counts from zero, so the last of three pages is 2.
            EXPECT_EQ(w.page(), c.pages - 1);
            EXPECT_FALSE(w.view()->shownImage().isNull());
        }));
    }
    EXPECT_TRUE(prompts().asked.empty());
}

// Fit by width scrolls only vertically; fit to window shows the whole page, centred, with no
// scrolling.
TEST_F(ReportsWindow, FitByWidthScrollsAndFitToWindowCentres) {
    start();
    openBuffers(1);
    EXPECT_TRUE(withReports([](DlgReports& w) {
        w.resize(900, 700);
        DlgReportsView* view = w.view();
        button(w, Id::kFitWidth)->click();
        EXPECT_EQ(view->fit(), DlgReportsView::Fit::Width);
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        // The page is taller than the viewport, so the vertical scroll bar has a range.
        EXPECT_GT(view->pageRect().height(), view->viewport()->height());
        EXPECT_EQ(view->shownImage().size(), view->pageRect().size());

        button(w, Id::kFitWindow)->click();
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        const QRect r = view->pageRect();
        const QSize client = view->maximumViewportSize();
        // The page fits within the client height less one margin above and one below.
        EXPECT_LE(r.height(), client.height() - 2 * DlgReportsView::kMargin);
        EXPECT_NEAR(r.center().x(), client.width() / 2, 1);
        EXPECT_NEAR(r.center().y(), client.height() / 2, 1);
        // The zoom equals the shown page height divided by 2970, within 0.001.
        EXPECT_NEAR(view->zoom(), double(r.height()) / 2970, 0.001);
    }));
}

// Layout, colours and window place are stored and reused. A stored layout that is not installed
// falls back to the first, with one log line.
TEST_F(ReportsWindow, LayoutColoursAndPlaceAreRememberedAndABadStoredLayoutFallsBack) {
    start();
    openBuffers(2);
    app_->properties().set("report.layout", "7"); // a layout file that was removed
    EXPECT_TRUE(withReports([](DlgReports& w) {
        EXPECT_EQ(w.controls()->layouts()->currentIndex(), 0);
        EXPECT_EQ(w.controls()->layouts()->count(), 2);
        EXPECT_EQ(w.controls()->layouts()->itemText(0), "Base");
        EXPECT_EQ(w.controls()->layouts()->itemText(1), "Labels");
        EXPECT_GT(w.pageCount(), 0);
        w.chooseLayout(1);
        w.chooseColours(2);
        EXPECT_GT(w.pageCount(), 0);
        w.move(40, 50);
        w.show();
    }));
    // These are stored on the way out of the window.
    EXPECT_EQ(app_->properties().value("report.layout"), "1");
    EXPECT_EQ(app_->properties().value("report.colors"), "2");
    const UString placement = app_->properties().value("position.reports");
    EXPECT_FALSE(placement.empty());
    EXPECT_TRUE(withReports([&](DlgReports& w) {
        EXPECT_EQ(w.controls()->layouts()->currentIndex(), 1);
        EXPECT_EQ(w.controls()->colours()->currentIndex(), 2);
        EXPECT_EQ(w.controls()->colours()->itemText(2), "Monochrome");
    }));
    // Reopening the window leaves the stored place as it was.
    EXPECT_EQ(app_->properties().value("position.reports"), placement);
    EXPECT_TRUE(prompts().asked.empty());
    EXPECT_EQ(logCount("The stored report layout 7 is not installed"), 1);
}

// The save choices follow the layout, and the Save button pops up the same list.
TEST_F(ReportsWindow, SaveOffersWhatTheLayoutAllows) {
    start();
    openBuffers(1);
    EXPECT_TRUE(withReports([](DlgReports& w) {
        EXPECT_EQ(choiceTexts(w),
                  (std::vector<std::string>{"Save as image", "Save as HTML", "Save as PDF"}));
        w.chooseLayout(1); // labels: "hide.html" = 1
        EXPECT_EQ(choiceTexts(w), (std::vector<std::string>{"Save as image", "Save as PDF"}));
        // With HTML hidden, the HTML save is refused.
        EXPECT_FALSE(w.save(DlgReports::SaveKind::Html));

        // The Save button pops the same entries up.
        std::vector<std::string> popped;
        // The pop-up is open while the click runs, so the timer reads its entries and closes it to
        // let the click return.
        QTimer::singleShot(20, [&popped] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* a : menu->actions())
                    popped.push_back(a->text().toStdString());
                menu->close();
            }
        });
        button(w, Id::kSave)->click();
        EXPECT_EQ(popped, choiceTexts(w));
    }));
    // None of this requested a file dialog.
    EXPECT_TRUE(prompts().fileRequests.empty());
}

// File name rules for the three save kinds.
TEST_F(ReportsWindow, SavedFileNamesGetTheirExtension) {
    struct Case {
        const char* chosen;
        int filter;
        const char* saved;
    };
    // The image extension comes from the filter index: 0 gives .jpg, 3 gives .png, and 9, past the
    // list, also gives .jpg. An image extension that was typed stays, in any case. A dot in a
    // folder name does not count, so "/t.d/r" with filter 1 becomes "/t.d/r.gif".
    for (const Case c : {Case{"/t/r", 0, "/t/r.jpg"}, Case{"/t/r", 3, "/t/r.png"},
                         Case{"/t/r", 9, "/t/r.jpg"}, Case{"/t/R.TIF", 0, "/t/R.TIF"},
                         Case{"/t/r.jpeg", 4, "/t/r.jpeg"}, Case{"/t.d/r", 1, "/t.d/r.gif"}})
        EXPECT_EQ(DlgReports::imageName(c.chosen, c.filter), c.saved) << c.chosen;
    // .htm and .html are kept in any case; any other ending gets .html appended.
    for (const auto& [chosen, saved] : {std::pair{"x.htm", "x.htm"},
                                        {"x.HTML", "x.HTML"},
                                        {"x", "x.html"},
                                        {"x.txt", "x.txt.html"}})
        EXPECT_EQ(DlgReports::htmlName(chosen), saved) << chosen;
    EXPECT_EQ(DlgReports::pdfName("r"), "r.pdf");
    EXPECT_EQ(DlgReports::pdfName("r.PDF"), "r.PDF");
}

// Each save kind writes its files and shows the saved dialog once.
TEST_F(ReportsWindow, SavingWritesTheFilesAndShowsTheSavedDialog) {
    start();
    openBuffers(kThreePages);
    // Consumed in order by the image, HTML and PDF saves.
    prompts().files = {files_ + "/report", files_ + "/x.htm", files_ + "/r"};
    std::vector<std::string> shown;
    EXPECT_TRUE(withReports([&](DlgReports& w) {
        for (const auto kind :
             {DlgReports::SaveKind::Image, DlgReports::SaveKind::Html, DlgReports::SaveKind::Pdf}) {
            test::ModalDriver<DlgOpenFile> saved([&shown](DlgOpenFile& d) {
                shown.push_back(d.message().toStdString());
                d.reject();
            });
            EXPECT_TRUE(w.save(kind));
        }
    }));
    // Three pages saved as images: the first keeps the chosen name, and later ones get ".page2"
    // and ".page3" before the extension.
    for (const char* name :
         {"report.jpg", "report.page2.jpg", "report.page3.jpg", "x.htm", "r.pdf"})
        EXPECT_TRUE(fs::is_regular_file(files_ + "/" + name)) << name;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find(files_ + "/report.jpg"), std::string::npos);
    ASSERT_EQ(prompts().fileRequests.size(), 3u);
    EXPECT_EQ(prompts().fileRequests[0].title, "Choose file name");
    EXPECT_EQ(prompts().fileRequests[0].filter,
              "JPEG files (*.jpg);;GIF files (*.gif);;TIFF files (*.tiff);;PNG files "
              "(*.png);;Bitmap files (*.bmp)");
    EXPECT_EQ(logCount("Report is saved to html file " + files_ + "/x.htm"), 1);
    // The page count is checked only when Poppler is present to read the PDF.
    if (test::havePoppler()) {
        EXPECT_EQ(test::pdfPages(files_ + "/r.pdf"), 3);
    }
}

// A save into a missing folder fails and shows a box.
TEST_F(ReportsWindow, AFailedSaveIsShownNotPassedForSaved) {
    start();
    openBuffers(1);
    prompts().files = {files_ + "/no/such/folder/r.png"};
    EXPECT_TRUE(
        withReports([](DlgReports& w) { EXPECT_FALSE(w.save(DlgReports::SaveKind::Image)); }));
    ASSERT_EQ(prompts().asked.size(), 1u);
    EXPECT_EQ(prompts().asked[0].text.rfind("Cannot save file (", 0), 0u)
        << prompts().asked[0].text;
}

// The label data dialog. Its author field starts from the stored author, and the user button takes
// the stored user name.
TEST_F(ReportsWindow, PropertiesPutTheNewLabelDataOnTheLabels) {
    start();
    openBuffers(2);
    app_->properties().set("report.layout", "1");
    app_->properties().set("labels.author", "A. Old");
    app_->properties().set("user.name", "Dr. Lee");
    std::string author;
    std::string pdfBefore;
    std::string pdfAfter;
    prompts().files = {files_ + "/before.pdf", files_ + "/after.pdf"};
    EXPECT_TRUE(withReports([&](DlgReports& w) {
        EXPECT_TRUE(button(w, Id::kProps)->isEnabled());
        test::ModalDriver<DlgOpenFile> saved1([](DlgOpenFile& d) { d.reject(); });
        // The first PDF, made with the old label data.
        w.save(DlgReports::SaveKind::Pdf);
        test::ModalDriver<DlgLabelsData> data([&author](DlgLabelsData& d) {
            author = d.findChild<QLineEdit*>("name")->text().toStdString();
            d.findChild<ICButton*>("user")->click();
            d.findChild<QLineEdit*>("date")->setText("2031.05.06");
            d.findChild<ICButton*>("ok")->click();
        });
        // After the dialog is accepted, the new data is in the stored properties and in the second
        // PDF.
        EXPECT_TRUE(w.editProperties());
        test::ModalDriver<DlgOpenFile> saved2([](DlgOpenFile& d) { d.reject(); });
        w.save(DlgReports::SaveKind::Pdf);
    }));
    EXPECT_EQ(author, "A. Old");
    EXPECT_EQ(app_->properties().value("labels.author"), "Dr. Lee");
    EXPECT_EQ(app_->properties().value("labels.date"), "2031.05.06");
    // labels.today ends as "0" once a date has been typed.
    EXPECT_EQ(app_->properties().value("labels.today"), "0");
    if (test::havePoppler()) {
        const std::string before = test::pdfText(files_ + "/before.pdf");
        const std::string after = test::pdfText(files_ + "/after.pdf");
        EXPECT_NE(before.find("A. Old"), std::string::npos) << before;
        EXPECT_NE(after.find("Dr. Lee"), std::string::npos) << after;
        EXPECT_NE(after.find("2031.05.06"), std::string::npos) << after;
        EXPECT_EQ(after.find("A. Old"), std::string::npos);
    }
}

// A layout that cannot be built. At open it stops the window with a box; chosen inside the window,
// it leaves no pages and nothing to save or print.
TEST_F(ReportsWindow, BuildsThatFailShowTheErrorAndOfferNothing) {
    start();
    openBuffers(1);
    // Sorted first, so it is layout 0; its page cannot be made.
    const std::string bad = dataFolder() + "/DATA/AAA.SOL.SCL";
    UString text = layoutResourceText("BASE.SOL.SCL");
    replaceAll(text, "name=Base", "name=Awful");
    // Only the name and the drawing width differ from the Base layout; the width makes its page
    // impossible to build.
    replaceAll(text, "draw.size.x=2100", "draw.size.x=900000");
    ASSERT_TRUE(writeWholeFile(bad, text));
    // Layout 0 fails at open, so the window never comes.
    EXPECT_FALSE(withReports([](DlgReports&) {}));
    ASSERT_EQ(prompts().asked.size(), 1u);
    EXPECT_EQ(prompts().asked[0].text.rfind("Report Generation Error. \r\nThe layout 'Awful'", 0),
              0u)
        << prompts().asked[0].text;
    EXPECT_EQ(prompts().asked[0].caption, "Reports");
    EXPECT_EQ(logCount("ERR >> Report Generation Error."), 1);

    // Chosen in the window: the error is shown, and the window has nothing to print or save.
    app_->properties().set("report.layout", "1");
    // Layout 1 builds, so the window opens; choosing 0 inside it gives the second box.
    EXPECT_TRUE(withReports([](DlgReports& w) {
        EXPECT_GT(w.pageCount(), 0);
        w.chooseLayout(0);
        EXPECT_EQ(w.pageCount(), 0);
        EXPECT_FALSE(button(w, Id::kSave)->isEnabled());
        EXPECT_FALSE(button(w, Id::kPrint)->isEnabled());
        EXPECT_FALSE(button(w, Id::kNext)->isEnabled());
        EXPECT_FALSE(w.save(DlgReports::SaveKind::Image));
        EXPECT_TRUE(w.view()->shownImage().isNull());
    }));
    EXPECT_EQ(prompts().asked.size(), 2u);
    EXPECT_TRUE(prompts().fileRequests.empty());
}

// Every visible, focusable control in the reports, label data and settings dialogs must have a
// non-empty accessible name.
TEST_F(ReportsWindow, EveryControlOfTheReportDialogsHasAnAccessibleName) {
    start();
    openBuffers(1);
    app_->properties().set("report.layout", "1");
    const auto unnamed = [](QWidget& top) {
        std::vector<std::string> out;
        for (QWidget* w : top.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&top) || w->focusPolicy() == Qt::NoFocus)
                continue; // hidden parts (the lists' pop-ups) and what is no control
            if (w->parentWidget() != nullptr &&
                w->parentWidget()->inherits("QAbstractScrollArea") &&
                w->objectName().startsWith(QLatin1String("qt_")))
                continue; // the scroll areas' own viewports and scroll bars
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            // Widgets with no accessible interface are skipped, and a name of only spaces counts
            // as missing.
            if (a != nullptr && a->text(QAccessible::Name).trimmed().isEmpty())
                out.push_back(std::string(w->metaObject()->className()) + " " +
                              w->objectName().toStdString());
        }
        return out;
    };
    EXPECT_TRUE(withReports([&](DlgReports& w) {
        EXPECT_EQ(unnamed(w), std::vector<std::string>{});
        DProps tree;
        DlgLabelsData labels(tree, {}, app_->fonts());
        EXPECT_EQ(unnamed(labels), std::vector<std::string>{});
        DlgSettings settings({"A"}, "", "", {}, app_->fonts());
        EXPECT_EQ(unnamed(settings), std::vector<std::string>{});
    }));
}

// The page view reads the pages next to the shown one and drops the others.
TEST_F(ReportsWindow, PageViewReadsTheNeighboursAheadAndKeepsNoMore) {
    start();
    std::vector<UString> files;
    for (int i = 0; i < 5; ++i) {
        // Five pages, each a different red, so the shown page can be told apart.
        QImage page(210, 297, QImage::Format_RGB32);
        page.fill(QColor(10 * i, 0, 0));
        files.push_back(files_ + "/p" + std::to_string(i) + ".page");
        ASSERT_TRUE(writePageFile(files.back(), page));
    }
    DlgReportsView view;
    view.resize(400, 500);
    view.setPages(files, QSize(210, 297));
    // Calls settle() first, then lists the indices of the pages that report ready.
    const auto readyPages = [&view] {
        view.settle();
        std::vector<int> out;
        for (int i = 0; i < view.pageCount(); ++i)
            if (view.ready(i))
                out.push_back(i);
        return out;
    };
    // At the start, page 0 and its neighbour are ready.
    EXPECT_EQ(readyPages(), (std::vector<int>{0, 1}));
    view.showPage(1);
    EXPECT_EQ(readyPages(), (std::vector<int>{0, 1, 2}));
    view.showPage(3); // two pages on: only the new neighbours are kept
    EXPECT_EQ(readyPages(), (std::vector<int>{2, 3, 4}));
    // Page 3 was filled with red 10 × 3 = 30.
    EXPECT_EQ(view.shownImage().pixelColor(5, 5), QColor(30, 0, 0));
    // A page past the end shows the last page, index 4, with red 40.
    view.showPage(9);
    EXPECT_EQ(view.page(), 4);
    EXPECT_EQ(view.shownImage().pixelColor(5, 5), QColor(40, 0, 0));
    // Files that went away show nothing rather than an old page.
    for (const UString& f : files)
        fs::remove(f);
    // Sets the same names again after the files were removed.
    view.setPages(files, QSize(210, 297));
    EXPECT_TRUE(view.shownImage().isNull());
}
