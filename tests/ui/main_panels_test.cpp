// The main window's panels following the open project: what each notification does to each
// panel, the project panel's list and edits, the info panel, the status line and the layout.

#include "core/file_time.h"
#include "panels_fixture.h"
#include "ui/command_ids.h"
#include "ui/win_buffer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <ctime>

using namespace qorva;
using qorva::test::PanelsFixture;

namespace {

// 2026-03-14 15:07:30 as a FILETIME count of local time.
std::int64_t at1507() {
    // The tm fields follow the C convention: tm_year counts from 1900 and tm_mon starts at 0, so 2
    // is the third month.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 15;
    t.tm_min = 7;
    t.tm_sec = 30;
    // timegm reads the fields as UTC with no time-zone shift, so the result is the wall-clock
    // reading itself, whatever zone the machine is in. Adding the seconds between the FILETIME and
    // Unix epochs, then scaling by 10,000,000 hundred-nanosecond ticks per second, gives the
    // FILETIME count the project stores in "time.last".
    return (static_cast<std::int64_t>(::timegm(&t)) + 11644473600LL) * 10000000LL;
}

} // namespace

using MainPanels = PanelsFixture;

// Opening the example fills the list in project order, selects row 0 and has the info panel show
// that row's texts, all without marking the title.
TEST_F(MainPanels, ExampleProjectShowsInEveryPanel) {
    startShown();
    openProject(examplePath());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Lysis buffer", "Wash buffer", "Elution buffer",
                                                    "Storage buffer"}));
    QTreeWidget* list = solution().list();
    // Column 1 holds the buffer's system; column 0 holds its name and the active tick box.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Tris, free base / Tris hydrochloride");
    EXPECT_EQ(list->topLevelItem(3)->checkState(0), Qt::Checked);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(solution().nameEdit()->text(), "His-tag protein purification");
    EXPECT_EQ(solution().descEdit()->toPlainText(),
              "Nickel affinity purification of a His-tagged protein from 2 l of E. coli "
              "culture.\nAll buffers are used cold (4 °C); add NaCl and imidazole after "
              "adjusting the pH.");
    EXPECT_EQ(info().descEdit()->toPlainText(),
              "50 mM Tris-HCl pH 8.0; 300 mM NaCl; 10 mM imidazole");
    EXPECT_EQ(shownNotes(), "Add 1 mM PMSF and 1 mg/ml lysozyme just before use.\n"
                            "Sonicate on ice: 6 × 10 s pulses.");
    EXPECT_TRUE(info().descBox()->isChecked());
    EXPECT_TRUE(info().notesBox()->isChecked());
    // titleModified() only checks for a trailing " *", so this is the title's modified marker, not
    // a flag in the project.
    EXPECT_FALSE(titleModified()) << "showing a project changes nothing in it";
    EXPECT_FALSE(solution().statusText().isEmpty());

    // The columns share the list's width less a scroll bar and 3 pixels as 100 : 200.
    const int available = list->contentsRect().width() -
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) - 3;
    // Worked example: with 300 pixels available, column 0 gets 100 and column 1 gets 200. With
    // 301, qRound gives 100 and 201, so the two widths still add up to the available room.
    EXPECT_EQ(list->columnWidth(0), qRound(available / 3.0));
    EXPECT_EQ(list->columnWidth(1), qRound(available * 2 / 3.0));

    // A row chosen by the user becomes the project's selection and the info panel follows.
    list->setCurrentItem(list->topLevelItem(2));
    // setCurrentItem goes through the list's own selection signal, so this checks the path from
    // the widget to the project and on to the info panel. Row 2 is the elution buffer, whose notes
    // differ from row 0's.
    EXPECT_EQ(project().selected(), 2);
    EXPECT_EQ(shownNotes(), "Neutralise fractions at once with 1/10 volume of 1 M Tris pH 8.");
}

// What every notification does to every panel. Before each one the project's selection and its
// save time are changed behind the panels' backs, so a panel that reacts shows it.
TEST_F(MainPanels, NotificationTable) {
    // One row is one notification code, optionally sent by the project panel, and the effect on
    // each panel that the code must have.
    struct Row {
        int code;
        bool fromProjectPanel; // sent by the project panel itself
        bool refills;          // the project panel fills its list again
        bool listEmptied;
        bool statusRefreshed;
        bool infoFollows; // the info panel shows the new selection
        bool tabsDisabledAndFirst;
    };
    // The codes are cast to Notify as they stand. Codes 13 and 14 appear twice: sent by anyone
    // else they refresh the status line, but sent by the project panel itself they leave it
    // unchanged.
    const Row rows[] = {
        {1, false, false, true, false, true, true},
        {2, false, true, false, true, true, false},
        {3, false, false, false, false, false, false},
        {4, false, true, false, false, true, false},
        {5, false, false, false, false, false, false},
        {6, false, false, false, false, false, false},
        {7, false, false, false, false, false, false},
        {8, false, false, false, false, false, false},
        {9, false, false, false, false, false, false},
        {10, false, false, false, false, false, false},
        {12, false, false, false, false, false, false},
        {13, false, false, false, true, false, false},
        {13, true, false, false, false, false, false},
        {14, false, false, false, true, false, false},
        {14, true, false, false, false, false, false},
        {15, false, false, false, false, true, false},
        {16, false, true, false, false, false, false},
    };
    startShown();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "notification " << row.code
                                        << (row.fromProjectPanel ? " from the project panel" : ""));
        // The example is reopened for every row, so an emptied list or disabled tabs left by the
        // previous code cannot affect the next one.
        openProject(examplePath());
        // Starting on tab 1 makes a switch back to tab 0 (rows with tabsDisabledAndFirst set)
        // visible.
        header().selectTab(1);
        const QString oldStatus = solution().statusLabel()->text();
        const std::string oldNotes = shownNotes();
        const int fills = solution().fillCount();
        // The selection and save time change without any notification. Row 3's notes and the fixed
        // save time differ from what is shown, so only a panel that rereads the project changes.
        project().select(3);
        project().props().setInt64("time.last", at1507());

        // A non-null sender marks the notification as coming from the project panel.
        window_->notify(static_cast<Notify>(row.code),
                        row.fromProjectPanel ? &solution() : nullptr);

        // fillCount only grows, so any refill during the notification shows as a larger count.
        EXPECT_EQ(solution().fillCount() > fills, row.refills);
        EXPECT_EQ(solution().list()->topLevelItemCount() == 0, row.listEmptied);
        EXPECT_EQ(solution().statusLabel()->text() != oldStatus, row.statusRefreshed);
        EXPECT_EQ(shownNotes() != oldNotes, row.infoFollows);
        EXPECT_EQ(!header().tabsEnabled() && header().selectedTab() == 0, row.tabsDisabledAndFirst);
        // Whatever the code, the visible right-hand panel must match the header's selected tab.
        EXPECT_EQ(window_->bufferPanel()->isVisible(), header().selectedTab() == 0);
        EXPECT_EQ(window_->infoPanel()->isVisible(), header().selectedTab() == 1);
    }
    // After 1 only a loaded project enables the tabs again.
    window_->notify(Notify::ProjectCleared);
    EXPECT_FALSE(header().tabsEnabled());
    window_->notify(Notify::ProjectLoaded);
    EXPECT_TRUE(header().tabsEnabled());
}

TEST_F(MainPanels, ApplicationEventsReachThePanels) {
    startShown();
    openProject(examplePath());
    for (const AppEvent event :
         {AppEvent::ProjectOpened, AppEvent::BufferDeleted, AppEvent::SelectionChanged}) {
        // Alternates the selection between rows 3 and 1 (0 → 3 → 1 → 3), so each event has a
        // different buffer whose notes the info panel must pick up.
        project().select(project().selected() == 3 ? 1 : 3);
        const std::string before = shownNotes();
        app_->raiseEvent(event);
        EXPECT_NE(shownNotes(), before) << static_cast<int>(event);
    }
    project().props().setInt64("time.last", at1507());
    app_->raiseEvent(AppEvent::ProjectSaved);
    // The fixed time is 15:07:30. The status line prints hours and minutes on a 12-hour clock and
    // drops the seconds.
    EXPECT_EQ(solution().statusLabel()->text(), "Modified 03:07 PM");
}

TEST_F(MainPanels, TabsChooseTheRightPanel) {
    startShown();
    // Tab 0 is the buffer panel and tab 1 the info panel; only one of them is visible at a time.
    EXPECT_TRUE(window_->bufferPanel()->isVisible());
    EXPECT_FALSE(window_->infoPanel()->isVisible());
    EXPECT_FALSE(dynamic_cast<WinBuffer&>(*window_->bufferPanel()).showsEntry())
        << "a new project has no buffer to show";
    header().selectTab(1);
    EXPECT_FALSE(window_->bufferPanel()->isVisible());
    EXPECT_TRUE(window_->infoPanel()->isVisible());
    // Tab 2 belongs to neither panel, so both are hidden.
    window_->showTab(2);
    EXPECT_FALSE(window_->bufferPanel()->isVisible());
    EXPECT_FALSE(window_->infoPanel()->isVisible());

    // The header spans the top, the project panel its reported width on the left, the right
    // side takes the rest.
    const QWidget* centre = window_->centralWidget();
    // The header's reported height is the top band; both side panels start right below it.
    const int top = header().reportedSize().height();
    EXPECT_EQ(header().geometry(), QRect(0, 0, centre->width(), top));
    EXPECT_EQ(solution().geometry(),
              QRect(0, top, solution().reportedWidth(), centre->height() - top));
    EXPECT_EQ(window_->infoPanel()->geometry(),
              QRect(solution().reportedWidth(), top, centre->width() - solution().reportedWidth(),
                    centre->height() - top));
    // The buffer and info panels share one rectangle and are swapped by visibility, not moved.
    EXPECT_EQ(window_->bufferPanel()->geometry(), window_->infoPanel()->geometry());
    const QAbstractButton* save = header().button(kCmdSave);
    // QRect::right() is inclusive (left + width − 1), hence the +1. Example: a Save button at x
    // 200 that is 30 pixels wide has right() 229, so the header reports 234, leaving a 4-pixel
    // margin.
    EXPECT_EQ(header().reportedSize().width(), save->geometry().right() + 1 + 4);
}

TEST_F(MainPanels, TickingARowSetsActiveAndMarksTheTitle) {
    startShown();
    openProject(examplePath());
    ASSERT_FALSE(titleModified());
    QTreeWidgetItem* row = solution().list()->topLevelItem(1);
    // Unticking writes "0" to the entry's "active" property. count(true) counts only active
    // entries, so the four buffers drop to 3.
    row->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(project().entryAt(1)->props().get("active"), "0");
    EXPECT_TRUE(titleModified()) << title();
    EXPECT_EQ(project().count(true), 3);
    row->setCheckState(0, Qt::Checked);
    EXPECT_EQ(project().entryAt(1)->props().get("active"), "1");
    // The marker clears when the contents match the saved state again, so the modified state is
    // not a flag that stays set after an edit.
    EXPECT_FALSE(titleModified()) << "ticked again, the project is as it was saved";
}

TEST_F(MainPanels, ClickBesideTheRowsKeepsTheSelection) {
    startShown();
    openProject(examplePath());
    QTreeWidget* list = solution().list();
    list->setCurrentItem(list->topLevelItem(2));
    ASSERT_EQ(selectedRow(), 2);
    const QRect last = list->visualItemRect(list->topLevelItem(3));
    const QPoint below(10, last.bottom() + 20);
    // The point must lie inside the viewport, or the click would miss the list rather than land on
    // the empty space below the last row.
    ASSERT_LT(below.y(), list->viewport()->height());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    // Neither a click on empty space nor a Control-click on the selected row may leave the list
    // without a selection, nor move the project's selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->topLevelItem(2)).center());
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(project().selected(), 2);
}

TEST_F(MainPanels, MovingBuffers) {
    startShown();
    openProject(examplePath());
    QAbstractButton* up = solution().button(WinSolution::kMoveUp);
    QAbstractButton* down = solution().button(WinSolution::kMoveDown);
    const int fills = solution().fillCount();
    // Row 0 is selected after opening. Moving it up must neither refill the list nor mark the
    // title.
    up->click();
    EXPECT_EQ(solution().fillCount(), fills) << "the first buffer cannot move up";
    EXPECT_FALSE(titleModified());

    // The info panel is shown so its edits can be checked against the moved buffer.
    header().selectTab(1);
    down->click();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Wash buffer", "Lysis buffer", "Elution buffer",
                                                    "Storage buffer"}));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(project().selected(), 1);
    EXPECT_TRUE(titleModified());
    // The info panel still shows, and writes to, the buffer the user moved.
    EXPECT_EQ(shownNotes().substr(0, 13), "Add 1 mM PMSF");
    info().notesEdit()->setPlainText("moved");
    EXPECT_EQ(project().entryByName("Lysis buffer")->props().get("notes"), "moved");
    EXPECT_NE(project().entryByName("Wash buffer")->props().get("notes"), "moved");

    project().select(3);
    // The panels only see the direct select(3) once notified; after that the last row is the
    // selected one.
    window_->notify(Notify::ListChanged);
    const int before = solution().fillCount();
    down->click();
    EXPECT_EQ(solution().fillCount(), before) << "nor can the last one move down";
}

TEST_F(MainPanels, StatusLineShowsTheTimeOfTheLastSave) {
    startShown();
    // The freshly started project was never saved, so it has no save time and the status line
    // stays empty.
    EXPECT_EQ(solution().statusLabel()->text(), "") << "a project never saved";
    openProject(examplePath());
    const std::string path = root_ + "/saved.buff";
    // The save stamps whatever time this clock returns. The clock is reset before the assertion,
    // so a failing save cannot leave the fixed clock in place for later tests.
    setFileTimeClock(&at1507);
    const bool saved = ProjectFile::save(project(), path);
    setFileTimeClock(nullptr);
    ASSERT_TRUE(saved);
    window_->notify(Notify::ProjectSaved);
    EXPECT_EQ(solution().statusLabel()->text(), "Modified 03:07 PM");
}

TEST_F(MainPanels, NoPrintersIsSaidOnce) {
    std::vector<std::string> boxes;
    startShown();
    // RecordingPrompts answers every message box with Ok and records its text. It is removed again
    // before the checks, so a failed check cannot leave it installed.
    app_->setPrompts(std::make_unique<qorva::test::RecordingPrompts>(&boxes));
    window_->notify(Notify::PrintersEnumerated);
    app_->setPrompts(nullptr);
    // Exactly one message, so the warning must not repeat for the same enumeration.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Cannot find system printers. You won't be able to print your reports"}));
}

// Every caption fits its control, at the window's smallest size too. With QORVA_SCREENSHOT set
// to a path prefix the window is also saved as "<prefix>-data.png" and "<prefix>-info.png" (one
// per tab), to be looked at (run under xvfb-run with
// QT_QPA_PLATFORM=xcb, and with QT_SCALE_FACTOR=2 for a high-density screen).
TEST_F(MainPanels, NothingIsClipped) {
    startShown();
    openProject(examplePath());
    // Every buffer of the example in turn: their systems have stock names of different lengths.
    const int rows = solution().list()->topLevelItemCount();
    ASSERT_GT(rows, 1);
    // Checked at a roomy size and at the smallest size the layout allows, where clipping is
    // likeliest.
    for (const QSize size : {QSize(1000, 700), window_->minimumSizeHint()}) {
        window_->resize(size);
        for (int row = 0; row < rows; ++row) {
            solution().list()->setCurrentItem(solution().list()->topLevelItem(row));
            for (int tab : {0, 1}) {
                header().selectTab(tab);
                // Pending layout and resize events are handled first, so the measured geometry is
                // the final one.
                QCoreApplication::processEvents();
                for (QWidget* w : window_->findChildren<QWidget*>()) {
                    // Only visible buttons and labels are measured; each must be at least as large
                    // as its own minimum size hint.
                    if (!w->isVisible() ||
                        !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)))
                        continue;
                    const QSize need = w->minimumSizeHint();
                    const std::string what = "row " + std::to_string(row) + " tab " +
                                             std::to_string(tab) + " " +
                                             w->objectName().toStdString();
                    EXPECT_GE(w->width(), need.width()) << what;
                    EXPECT_GE(w->height(), need.height()) << what;
                }
                // A read-only field (the stock names) cannot be scrolled by the user: its whole
                // text must show.
                for (QLineEdit* e : window_->findChildren<QLineEdit*>()) {
                    if (!e->isVisible() || !e->isReadOnly() || e->text().isEmpty())
                        continue;
                    // Worked example: a contents width of 120 with no text margins leaves 116
                    // pixels after the 4-pixel allowance, so the text's advance must be 116 or
                    // less.
                    const int room = e->contentsRect().width() - e->textMargins().left() -
                                     e->textMargins().right() - 4;
                    EXPECT_GE(room, e->fontMetrics().horizontalAdvance(e->text()))
                        << "row " << row << " " << e->objectName().toStdString() << " \""
                        << e->text().toStdString() << "\"";
                }
            }
        }
    }
    // Screenshots are taken only when the variable is set; otherwise the test only measures.
    if (const char* shot = std::getenv("QORVA_SCREENSHOT")) {
        window_->resize(1000, 700);
        for (int tab : {0, 1}) {
            header().selectTab(tab);
            QCoreApplication::processEvents();
            // The wait lets pending paint events run before the window is grabbed.
            QTest::qWait(200);
            const QString file =
                QString::fromLocal8Bit(shot) + (tab == 0 ? "-data.png" : "-info.png");
            ASSERT_TRUE(window_->grab().save(file)) << file.toStdString();
        }
    }
}

TEST_F(MainPanels, ButtonsShowTheirImages) {
    startShown();
    openProject(examplePath());
    // Only the header and the project panel are checked. Each push button there needs an icon at
    // least 16 pixels wide.
    for (QWidget* panel : {static_cast<QWidget*>(&header()), static_cast<QWidget*>(&solution())}) {
        for (QPushButton* b : panel->findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
            EXPECT_GE(b->iconSize().width(), 16) << b->objectName().toStdString();
        }
    }
    // The recent button is its image alone; screen readers still hear what it does.
    EXPECT_EQ(header().button(kCmdRecentPopup)->text(), "");
}

TEST_F(MainPanels, NamesForPeopleAndForTests) {
    startShown();
    EXPECT_EQ(window_->objectName(), "ICRWindow");
    EXPECT_EQ(header().objectName(), "WinControls");
    EXPECT_EQ(solution().objectName(), "WinSolution");
    EXPECT_EQ(window_->bufferPanel()->objectName(), "WinBuffer");
    EXPECT_EQ(info().objectName(), "WinInfo");
    // Every control a user reaches has a name a screen reader can say.
    for (QWidget* w : window_->centralWidget()->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTreeWidget*>(w);
        if (control) {
            EXPECT_FALSE(w->accessibleName().trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(solution().nameEdit()->accessibleName(), "Project Name");
    EXPECT_EQ(solution().list()->accessibleName(), "Buffers");
    EXPECT_EQ(header().button(kCmdRecentPopup)->accessibleName(), "Recent Projects");
}
