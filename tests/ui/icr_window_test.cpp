// The main window frame as the start-up builds it: menus, the recent-projects pop-up, the one
// real shortcut and the placement kept in the properties store.

#include "app_fixture.h"
#include "core/key_value_file.h"
#include "ui/about_dlg.h"
#include "ui/command_ids.h"
#include "ui/icr_window.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <map>

using namespace qorva;
using qorva::test::AppFixture;
namespace fs = std::filesystem;

namespace {

// The menu's items as texts, "-" for a separator and ">" before a pop-up's title; "(off)" marks
// a greyed item.
std::vector<std::string> describeMenu(const QMenu* menu) {
    // Separators become "-" before any other check, so they never get "(off)"; the ">" prefix
    // comes before the "(off)" suffix, so a greyed pop-up reads ">Recent Projects (off)".
    std::vector<std::string> items;
    for (const QAction* a : menu->actions()) {
        std::string text = a->isSeparator() ? "-" : a->text().toStdString();
        if (a->menu() != nullptr)
            text = ">" + text;
        if (!a->isSeparator() && !a->isEnabled())
            text += " (off)";
        items.push_back(text);
    }
    return items;
}

} // namespace

using MainWindow = AppFixture;

TEST_F(MainWindow, MenusInOrderWithUnbuiltCommandsGreyed) {
    start();
    const ICRWindow* w = app_->mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "QORVA Buffer");
    const QList<QAction*> bar = w->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "File");
    EXPECT_EQ(bar[1]->text(), "Help");
    // Save waits for a change, Save As for a buffer, the recent list for an entry.
    EXPECT_EQ(
        describeMenu(w->fileMenu()),
        (std::vector<std::string>{"Create", "Open", "-", "Save (off)", "Save As... (off)", "-",
                                  ">Recent Projects (off)", "-", "Settings...", "-", "Exit"}));
    EXPECT_EQ(describeMenu(w->helpMenu()),
              (std::vector<std::string>{"View Log", "Clean Out Log", "-", "Help", "-", "About"}));

    // Every shortcut a menu shows is a real one; the translation's "\tCtrl-N" is not shown as
    // well.
    const std::map<int, QKeySequence> shortcuts{{kCmdCreate, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                                {kCmdOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                {kCmdSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                {kCmdViewLog, QKeySequence(Qt::CTRL | Qt::Key_L)}};
    // Every action under the window is matched on its command identifier in data(); one missing
    // from the map must carry no shortcut at all, and no text may keep a tab, which would show a
    // second, text-only shortcut.
    for (QAction* a : w->findChildren<QAction*>()) {
        const auto it = shortcuts.find(a->data().toInt());
        EXPECT_EQ(a->shortcut(), it == shortcuts.end() ? QKeySequence() : it->second)
            << a->text().toStdString();
        EXPECT_FALSE(a->text().contains(QLatin1Char('\t'))) << a->text().toStdString();
    }
}

TEST_F(MainWindow, RecentProjectsFromHistory) {
    fs::create_directories(dataFolder());
    KeyValueFile props;
    props.readFile(dataFolder() + "/Buffer.properties");
    // The history is written before start() so the start-up reads it; entries are split on "|",
    // and the blank " " and empty entries are dropped, leaving two.
    props.set("history", "/p/one.buff| |/p/two.buff||");
    ASSERT_EQ(props.writeFile(), KeyValueFile::kWritten);
    start();
    const ICRWindow* w = app_->mainWindow();
    ASSERT_NE(w->recentMenu(), nullptr);
    // Index 6 is the pop-up's place after Create, Open, a separator, Save, Save As... and a second
    // separator.
    EXPECT_EQ(w->fileMenu()->actions().at(6), w->recentMenu()->menuAction());
    EXPECT_TRUE(w->recentMenu()->menuAction()->isEnabled());
    EXPECT_EQ(describeMenu(w->recentMenu()),
              (std::vector<std::string>{"/p/one.buff", "/p/two.buff"}));
    // Recent commands are numbered from kCmdRecentFirst in history order, so +1 is the second
    // entry.
    EXPECT_EQ(w->commandAction(kCmdRecentFirst + 1)->text(), "/p/two.buff");

    app_->recentProjects().clear();
    app_->rebuildRecentMenu();
    // Rebuilding with an empty list keeps the pop-up in the File menu, which still has 11 items,
    // but greys it and removes its command actions.
    EXPECT_EQ(w->fileMenu()->actions().size(), 11);
    EXPECT_FALSE(w->recentMenu()->menuAction()->isEnabled());
    EXPECT_EQ(w->commandAction(kCmdRecentFirst), nullptr);
}

TEST_F(MainWindow, PlacementIsSavedAndRestored) {
    start({}, true);
    ICRWindow* w = app_->mainWindow();
    ASSERT_TRUE(w->isVisible());
    w->setGeometry(120, 90, 700, 500);
    QCoreApplication::processEvents();
    // The stored text is state, left, top, right, bottom: 120 + 700 = 820 and 90 + 500 = 590, with
    // state 1 for a normal window.
    EXPECT_EQ(app_->properties().value("position"), "1,120,90,820,590");
    w->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->properties().value("position"), "3,120,90,820,590")
        << "maximising keeps the normal rectangle";
    // finish() ends the first run; the second start reads the same properties store, so it opens
    // maximised and showNormal returns to the saved rectangle.
    app_->finish();

    start({}, true);
    w = app_->mainWindow();
    EXPECT_TRUE(w->isMaximized());
    w->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->geometry(), QRect(120, 90, 700, 500));
}

TEST(WindowPlacementText, RefusesWhatItCannotUse) {
    // These fail as: empty text, four fields, zero width, state 4, a field that is not a number,
    // six fields, and a coordinate too large.
    for (const char* bad : {"", "1,2,3,4", "1,0,0,0,100", "4,0,0,10,10", "1,0,0,10,x",
                            "1,0,0,10,10,5", "1,0,0,99999999,10"})
        EXPECT_FALSE(WindowPlacement::fromText(bad)) << bad;
    const auto p = WindowPlacement::fromText(" 2, -10, 5, 300, 200");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->state, WindowPlacement::State::Minimised);
    // Spaces around fields are allowed and state 2 is Minimised; from right 300 and bottom 200 the
    // rectangle is 300 - (-10) = 310 wide and 200 - 5 = 195 high.
    EXPECT_EQ(p->normal, QRect(-10, 5, 310, 195));
    // toText writes the fields back with no spaces.
    EXPECT_EQ(p->toText(), "2,-10,5,300,200");
}

TEST_F(MainWindow, AboutBoxShowsNameAndVersion) {
    start();
    DProps texts;
    app_->translations().sectionFor("dialog.about", texts);
    // The dialog takes its texts from the "dialog.about" translation section and its fonts and
    // logo from the application; the labels below are found by object name.
    CAboutDlg about(texts, app_->fonts(), app_->logo());
    EXPECT_EQ(about.windowTitle(), "About QORVA Buffer");
    EXPECT_EQ(about.findChild<QLabel*>("product")->text(), "QORVA Buffer");
    EXPECT_EQ(about.findChild<QLabel*>("versionLabel")->text(), "Version Info");
    EXPECT_EQ(about.findChild<QLabel*>("version")->text(), "1.1.1 (build 20) ");
    EXPECT_EQ(about.findChild<QLabel*>("product")->font(), *app_->font("text.2b"));
}
