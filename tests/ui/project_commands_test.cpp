// Create, open and save through the started application, answered by a scripted user: the leave
// question, the file names the save dialog hands back, and every way a command can stop
// half-way, which must leave the open project exactly as it was.

#include "../core/file_size_limit.h"
#include "core/paths.h"
#include "ui/command_ids.h"
#include "ui/win_controls.h"
#include "workflow_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <filesystem>

using namespace qorva;
using qorva::test::ProjectView;
using qorva::test::WithoutRoot;
namespace fs = std::filesystem;

namespace {

using Answer = UPrompts::Answer;

// Adds one shared check to the workflow fixture. The tests run it after commands that fail or stop
// half-way, so each of them judges the cursor state the same way.
class ProjectCommands : public test::WorkflowFixture {
protected:
    // Every way out of a command leaves no wait cursor behind, and no box was shown under one.
    void expectNoWaitCursor() {
        // The application's own wait count must be back at zero, so whatever raised the wait
        // cursor during the command lowered it again.
        EXPECT_EQ(app_->waitDepth(), 0);
        // Qt returns null here only when no override cursor is left on its stack. This also
        // catches a cursor that was set outside the application's counter.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The scripted prompts keep one flag per box they showed, true when the wait cursor was up
        // at that moment; any true flag fails the test.
        for (bool waiting : prompts().waitCursorDuringBox)
            EXPECT_FALSE(waiting) << "a box was shown under the wait cursor";
    }
};

} // namespace

// Save As with a typed name. The case table decides the stored name, whether a replace question
// comes, and what the file on disk holds afterwards.
TEST_F(ProjectCommands, SaveAsAddsTheExtensionAndAsksBeforeReplacingAnotherFile) {
    struct Case {
        const char* typed;
        const char* stored;
        bool exists;                  // the stored name is already taken
        std::optional<Answer> answer; // to the replace question; none: no question
    };
    // A lone trailing dot is dropped, so "recipe." becomes "recipe.buff". "recipe.BUFF" is not
    // taken as already ending in the project extension and becomes "recipe.BUFF.buff", so that
    // ending is matched case by case.
    const Case cases[] = {
        {"recipe", "recipe.buff", false, std::nullopt},
        {"recipe.", "recipe.buff", false, std::nullopt},
        {"recipe.BUFF", "recipe.BUFF.buff", false, std::nullopt},
        {"recipe.buff", "recipe.buff", true, std::nullopt}, // the dialog asked already
        {"recipe.", "recipe.buff", true, Answer::Yes},
        {"recipe.BUFF", "recipe.BUFF.buff", true, Answer::No},
    };
    // Started only once; each case resets the folder and the project instead of restarting the
    // application.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.exists ? " over an existing file" : ""));
        // Empties the folder so a file saved by an earlier case does not make this case's name
        // look taken.
        fs::remove_all(files_);
        fs::create_directories(files_);
        const std::string typed = files_ + "/" + c.typed;
        const std::string stored = files_ + "/" + c.stored;
        // Named "Old" so the load below can tell an overwritten file from one that was left alone.
        if (c.exists)
            writeProject(c.stored, "Old");
        makeChangedProject("Recipes");
        prompts().asked.clear();
        // The save dialog hands back the typed name, and the answer, when there is one, is queued
        // for the replace question.
        prompts().files.push_back(typed);
        if (c.answer)
            prompts().answers.push_back(*c.answer);
        // Counted before the save, so the check below needs exactly one new log line and not one
        // left by an earlier case.
        const int savedLines = logCount("Project saved to " + stored);

        // True asks for a new name (Save As); the plain Save at the end of the failed-save test
        // passes false.
        const bool saved = app_->saveProject(true);

        // The request list grows over the cases, so back() is the request this save made.
        const UPrompts::FileRequest& request = prompts().fileRequests.back();
        EXPECT_EQ(request.title, "Save Project As...");
        EXPECT_EQ(request.filter, "Buffer project files (*.buff)");
        EXPECT_EQ(request.defaultSuffix, "buff");
        if (c.answer) {
            ASSERT_EQ(prompts().asked.size(), 1u);
            EXPECT_EQ(prompts().asked[0].text,
                      stored + " already exists.\r\nDo you want to replace it?");
        } else {
            EXPECT_TRUE(prompts().asked.empty());
        }
        // An unset answer compares unequal to No, so both "no question" and Yes count as written;
        // only No leaves the old file. For example, nullopt != No gives true, and No != No gives
        // false.
        const bool written = c.answer != Answer::No;
        EXPECT_EQ(saved, written);
        DCSSolution onDisk;
        // The stored file exists in every case. Either it was just written, or it is the "Old"
        // project after a No, and only the existing-file cases give a No.
        ASSERT_TRUE(ProjectFile::load(onDisk, stored));
        EXPECT_EQ(onDisk.name(), written ? "Recipes" : "Old");
        if (written) {
            // The fields in order are name, buffer count, path, modified flag and title. A saved
            // project's title has two spaces and the path, with no modified mark.
            EXPECT_EQ(view(),
                      (ProjectView{"Recipes", 1, stored, false, "QORVA Buffer  " + stored}));
            EXPECT_EQ(app_->recentProjects().paths().front(), stored);
            EXPECT_EQ(logCount("Project saved to " + stored), savedLines + 1);
        } else {
            // After No the project keeps its changes and still has no file.
            EXPECT_TRUE(view().modified);
            EXPECT_EQ(view().path, "");
        }
        // Where the stored name differs from the typed one, nothing may be written under the name
        // that was typed.
        if (typed != stored) {
            EXPECT_FALSE(fs::exists(typed));
        }
    }
}

// Create, open and exit on a changed project, each answered No and then Yes to the leave question.
// No must leave everything as it was and open no dialog.
TEST_F(ProjectCommands, EachLeaveAnswerForCreateOpenAndExit) {
    start();
    // Holds two buffers, which the open case expects to see after Yes.
    const std::string other = writeProject("other.buff", "Other", {"A", "B"});
    struct Case {
        const char* command;
        Answer answer;
    };
    for (const Case c :
         {Case{"create", Answer::No}, Case{"create", Answer::Yes}, Case{"open", Answer::No},
          Case{"open", Answer::Yes}, Case{"exit", Answer::No}, Case{"exit", Answer::Yes}}) {
        const std::string command = c.command;
        SCOPED_TRACE(command + (c.answer == Answer::Yes ? " Yes" : " No"));
        // A fresh start for each case, so an exit that was allowed does not carry into the next
        // case.
        start();
        makeChangedProject();
        const ProjectView before = view();
        // Exactly one answer is queued, so a second question would find none.
        prompts().answers = {c.answer};
        prompts().asked.clear();
        // Armed before the command: if the project dialog opens, it is given this name, and ran()
        // tells afterwards whether it opened at all.
        const auto driver = createWith("Lysis buffers");
        // Queued for the open dialog. It stays unused after No, which the size check below relies
        // on.
        prompts().files = {other};

        bool done = false;
        if (command == "create")
            done = app_->createProject();
        else if (command == "open")
            done = app_->openProject({});
        else
            done = app_->exitApp(0, true);

        // Only the leave question is asked, whatever the answer.
        EXPECT_EQ(prompts().texts(), std::vector<std::string>{kLeave});
        EXPECT_EQ(done, c.answer == Answer::Yes);
        if (c.answer == Answer::No) {
            EXPECT_EQ(view(), before);
            EXPECT_FALSE(app_->exiting());
            EXPECT_FALSE(driver->ran()) << "no dialog after No";
            EXPECT_EQ(prompts().files.size(), 1u) << "no file dialog after No";
            continue;
        }
        // After Yes, create gives an empty unsaved project, open loads the other file, and exit
        // marks the application as exiting.
        if (command == "create")
            EXPECT_EQ(view(), (ProjectView{"Lysis buffers", 0, "", false, "QORVA Buffer"}));
        else if (command == "open")
            EXPECT_EQ(view(), (ProjectView{"Other", 2, other, false, "QORVA Buffer  " + other}));
        else
            EXPECT_TRUE(app_->exiting());
    }
}

// Closing the main window and ending the desktop session put the same leave question as Exit.
TEST_F(ProjectCommands, WindowCloseAndSessionEndAskLikeExit) {
    start({}, true);
    makeChangedProject();
    const ProjectView before = view();
    ICRWindow* window = app_->mainWindow();

    prompts().answers = {Answer::No};
    // QWidget::close returns false when the close is refused; the window stays up and nothing
    // changes.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(app_->exiting());
    EXPECT_EQ(view(), before);

    // Logging out: No asks the session manager to cancel; Yes lets it go on, and the windows
    // closing afterwards do not ask a second time.
    prompts().answers = {Answer::No};
    // The result tells the session manager whether it may go on.
    EXPECT_FALSE(app_->commitSession(true));
    prompts().answers = {Answer::Yes};
    EXPECT_TRUE(app_->commitSession(true));
    // One question for the refused close and one for each session commit.
    EXPECT_EQ(prompts().texts(), (std::vector<std::string>{kLeave, kLeave, kLeave}));
    // After a Yes at the session end, the window closes without a fourth question.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(app_->exiting());
    EXPECT_EQ(prompts().asked.size(), 3u);

    // Without leave to ask, the end of the session is only logged.
    start();
    makeChangedProject();
    prompts().asked.clear();
    // With false the session end goes through at once with no box, and the unsaved changes are
    // only logged as a warning.
    EXPECT_TRUE(app_->commitSession(false));
    EXPECT_TRUE(prompts().asked.empty());
    EXPECT_EQ(logCount("WRN >> The desktop session ends with unsaved changes"), 1);
}

// Every way an Open can fail after the user agreed to leave the project. The changed project, the
// recent list and the cursor must all stay as they were.
TEST_F(ProjectCommands, OpenThatStopsHalfWayKeepsTheProject) {
    start();
    // Blocks, but neither a project nor a buffer in them.
    const std::string notProject = files_ + "/notes.buff";
    ASSERT_TRUE(writeFileAtomically(notProject, "<!--block:notes-->\r\n<!--notes:block-->\r\n"));
    const std::string words = files_ + "/words.buff";
    ASSERT_TRUE(writeFileAtomically(words, "just some words\r\n"));
    const std::string empty = files_ + "/empty.buff";
    ASSERT_TRUE(writeFileAtomically(empty, ""));
    // Mode 0 leaves the file unreadable. The open runs under WithoutRoot below, since root would
    // read the file anyway.
    const std::string locked = writeProject("locked.buff", "Locked");
    ::chmod(locked.c_str(), 0);
    // This file is never created; it serves the not-found case.
    const std::string gone = files_ + "/gone.buff";

    struct Case {
        const char* what;
        std::optional<UString> chosen; // in the open dialog; none: cancelled
        std::string message;           // empty: none
    };
    const Case cases[] = {
        {"dialog cancelled", std::nullopt, ""},
        {"file gone", gone, "Project file " + gone + " was not found."},
        {"not a project", notProject,
         "Cannot open project " + notProject + ".\r\nIt is not a project file."},
        {"plain text", words, "Cannot open project " + words + ".\r\nIt is not a project file."},
        {"empty file", empty, "Cannot open project " + empty + ".\r\nThe file is empty."},
        {"no permission", locked,
         "Cannot open project " + locked + ".\r\nYou have no permission to read it."},
        {"a folder", files_, "Cannot open project " + files_ + ".\r\nIt is a folder, not a file."},
    };
    // The project is changed, so every open first asks to leave. Each case answers Yes, so the
    // failure comes after the user agreed.
    makeChangedProject();
    const ProjectView before = view();
    // The stored recent list; a failed open must not add to it.
    const UString history = app_->properties().value("history");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().asked.clear();
        prompts().waitCursorDuringBox.clear();
        prompts().answers = {Answer::Yes};
        // An unset entry makes the open dialog report a cancel.
        prompts().files = {c.chosen};
        {
            const WithoutRoot asUser;
            EXPECT_FALSE(app_->openProject({}));
        }
        // In every case the leave question comes first, the cancelled dialog included, followed by
        // the case's message if it has one.
        std::vector<std::string> expected{kLeave};
        if (!c.message.empty())
            expected.push_back(c.message);
        EXPECT_EQ(prompts().texts(), expected);
        if (!c.message.empty()) {
            // The failure box uses the stop icon, and the same text is logged as an error.
            EXPECT_EQ(prompts().asked.back().icon, UPrompts::Icon::Stop);
            EXPECT_GE(logCount("ERR >> " + c.message), 1) << logText();
        }
        EXPECT_EQ(view(), before);
        EXPECT_EQ(app_->properties().value("history"), history);
        expectNoWaitCursor();
    }

    // Create cancelled.
    prompts().asked.clear();
    prompts().answers = {Answer::Yes};
    // Yes to leave, then the project dialog is rejected: create stops and the old project stays.
    const test::ModalDriver<DlgProject> cancel([](DlgProject& d) { d.reject(); });
    EXPECT_FALSE(app_->createProject());
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(view(), before);
}

// Save As to places that cannot take the file. One box gives the reason, nothing is written, and
// the opened project keeps its file, its changes and its place in the recent list.
TEST_F(ProjectCommands, FailedSaveSaysWhyAndTheProjectStaysChanged) {
    start();
    const std::string readOnly = files_ + "/read-only";
    // Made read and enter only, with no write, so creating a file inside fails for a user who is
    // not root.
    fs::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    const std::string saved = writeProject("saved.buff", "Saved");
    ASSERT_TRUE(app_->openProject(saved));
    // One more entry makes the project modified, and setWindowTitle(false) refreshes the title so
    // it carries the " *" that the assert checks.
    app_->project().addEntry("Buffer 2", 15);
    app_->setWindowTitle(false);
    const ProjectView before = view();
    ASSERT_EQ(before.title, "QORVA Buffer  " + saved + " *");

    struct Case {
        const char* what;
        std::string path;
        std::string reason;
        rlim_t sizeLimit; // 0: none
    };
    // The size limit makes the write fail in the way the program reports as a full disk.
    const Case cases[] = {
        {"read-only folder", readOnly + "/p.buff", "You have no permission to write there.", 0},
        {"folder gone", files_ + "/gone/p.buff", "Its folder does not exist.", 0},
        {"disk full", files_ + "/big.buff", "The disk is full.", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().asked.clear();
        prompts().waitCursorDuringBox.clear();
        prompts().files = {c.path};
        {
            const WithoutRoot asUser;
            // The limit is held only for the save inside this block and is released when the block
            // ends; the other cases run without one.
            std::optional<test::FileSizeLimit> limit;
            if (c.sizeLimit > 0)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(app_->saveProject(true));
        }
        const std::string message = "Cannot save project to " + c.path + ".\r\n" + c.reason;
        EXPECT_EQ(prompts().texts(), std::vector<std::string>{message});
        if (c.sizeLimit == 0) { // else the log cannot grow either
            EXPECT_EQ(logCount("ERR >> " + message), 1);
        }
        EXPECT_EQ(view(), before);
        // Not even a partial file may remain at the chosen path.
        EXPECT_FALSE(fs::exists(c.path));
        // The project's own file stays first in the recent list.
        EXPECT_EQ(app_->recentProjects().paths().front(), saved);
        expectNoWaitCursor();
    }

    // A plain Save goes to the project's own file.
    EXPECT_TRUE(app_->saveProject(false));
    // Two buffers, the one the written project had plus "Buffer 2"; the title loses its modified
    // mark.
    EXPECT_EQ(view(), (ProjectView{"Saved", 2, saved, false, "QORVA Buffer  " + saved}));
    expectNoWaitCursor();
}

// The open and save dialogs each start in the documents folder and then remember their own last
// folder.
TEST_F(ProjectCommands, DialogsStartInDocumentsThenWhereTheUserWentLast) {
    start();
    const std::string home = root_ + "/home";
    const std::string other = writeProject("other.buff", "Other");
    prompts().files = {other};
    ASSERT_TRUE(app_->openProject({}));
    // The first open starts in Documents/QORVA under home, and that folder is created for it.
    EXPECT_EQ(prompts().fileRequests.back().folder, home + "/Documents/QORVA");
    EXPECT_TRUE(fs::is_directory(home + "/Documents/QORVA"));
    EXPECT_EQ(prompts().fileRequests.back().title, "Open Project");
    EXPECT_EQ(prompts().fileRequests.back().filter, "Buffer project files (*.buff)");

    // The open dialog remembers its folder; the save dialog has its own.
    app_->openProject({});
    // This is the folder the chosen file was in.
    EXPECT_EQ(prompts().fileRequests.back().folder, files_);
    app_->saveProject(true);
    // The save dialog still starts in the documents folder and offers the project's current file
    // name.
    EXPECT_EQ(prompts().fileRequests.back().folder, home + "/Documents/QORVA");
    EXPECT_EQ(prompts().fileRequests.back().fileName, "other.buff");

    // The desktop's documents folder when the user named one.
    app_->finish();
    // With XDG_CONFIG_HOME unset, the desktop folder settings are looked up under $HOME/.config,
    // which is where the file below is put.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> savedConfig =
        config ? std::optional<std::string>(config) : std::nullopt;
    ::unsetenv("XDG_CONFIG_HOME");
    fs::create_directories(home + "/.config");
    // $HOME is expanded to home, so the documents folder becomes home/Papers and QORVA is added
    // under it.
    ASSERT_TRUE(writeFileAtomically(home + "/.config/user-dirs.dirs",
                                    "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
    start();
    app_->openProject({});
    EXPECT_EQ(prompts().fileRequests.back().folder, home + "/Papers/QORVA");
    // The variable is restored only when it was set before.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
}

// Opens recent projects from the File menu and from the header's pop-up, and drops a missing file
// from the list.
TEST_F(ProjectCommands, RecentProjectsOpenAndAVanishedOneLeavesTheList) {
    start({}, true);
    const std::string first = writeProject("first.buff", "First");
    const std::string second = writeProject("second.buff", "Second", {"X", "Y", "Z"});
    ASSERT_TRUE(app_->openProject(first));
    ASSERT_TRUE(app_->openProject(second));
    ICRWindow* window = app_->mainWindow();
    // The paths are stored newest first, joined by '|'.
    EXPECT_EQ(app_->properties().value("history"), second + "|" + first);

    // From the File menu.
    QAction* item = window->commandAction(kCmdRecentFirst + 1);
    ASSERT_NE(item, nullptr);
    // Item 1 is the second newest, here "first", because "second" was opened last.
    EXPECT_EQ(item->text().toStdString(), first);
    item->trigger();
    // Lets any queued handling of the trigger run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(view().name, "First");
    EXPECT_EQ(app_->recentProjects().paths().front(), first);

    // From the header's button: the same items in a pop-up below it.
    QAbstractButton* button = window->header()->button(kCmdRecentPopup);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu* popup = window->recentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The pop-up's top-left corner sits at the button's bottom-left corner, in screen coordinates.
    EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_EQ(popup->actions(), window->recentMenu()->actions());
    // Reopening "first" moved it to the front, so item 1 is now "second".
    popup->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(view().name, "Second");
    popup->hide();

    // A file that went away says so and leaves the list, without asking to leave the project.
    fs::remove(first);
    makeChangedProject();
    const ProjectView before = view();
    prompts().asked.clear();
    // Item 1 is "first" again, whose file was just removed. Its message comes but no leave
    // question, even though the project is changed.
    window->commandAction(kCmdRecentFirst + 1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts().texts(),
              std::vector<std::string>{"Project file " + first + " was not found."});
    EXPECT_EQ(view(), before);
    // The path is dropped from the list, from the stored history and from the menu.
    EXPECT_EQ(app_->recentProjects().paths(), std::vector<UString>{second});
    EXPECT_EQ(app_->properties().value("history"), second);
    EXPECT_EQ(window->recentMenu()->actions().size(), 1);
}

// A relative project path on the command line is opened once the main window is up.
TEST_F(ProjectCommands, CommandLineProjectOpensOnceTheWindowIsUp) {
    const std::string example =
        std::string(QORVA_TEST_DATA_DIR) + "/../../examples/protein_purification.buff";
    // Made canonical, so the comparisons below use the absolute path without "..".
    const std::string path = fs::canonical(example).string();
    // Named relative to the folder the program starts in, as a shell hands it over.
    const fs::path startedIn = fs::current_path();
    // Two levels up from the file is the folder holding "examples", so the relative name resolves;
    // the old folder is restored right after the start.
    fs::current_path(fs::path(path).parent_path().parent_path());
    start({"examples/protein_purification.buff"});
    fs::current_path(startedIn);
    EXPECT_EQ(view().path, path);
    EXPECT_GT(view().buffers, 0);
    EXPECT_FALSE(view().modified);
    EXPECT_EQ(view().title, "QORVA Buffer  " + path);
    // The project is loaded only once.
    EXPECT_EQ(logCount("Project loaded " + path), 1);
    EXPECT_TRUE(prompts().asked.empty());
}
