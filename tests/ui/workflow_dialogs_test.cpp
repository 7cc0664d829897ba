// The workflow's small dialogs (create project, file saved), the log and help commands with the
// desktop launcher, and the keyboard shortcuts of the menus.

#include "core/paths.h"
#include "ui/command_ids.h"
#include "ui/dlg_open_file.h"
#include "workflow_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

using namespace qorva;
using qorva::test::ProjectView;
namespace fs = std::filesystem;

namespace {

using Answer = UPrompts::Answer;
using WorkflowDialogs = test::WorkflowFixture;

std::string fileUrl(const std::string& path) {
    return "file://" + path;
}

} // namespace

// The dialog is built directly over a property tree and the translated section, so its results can
// be read back from tree.
TEST_F(WorkflowDialogs, CreateProjectDialogNeedsANameAndTrimsWhatItReturns) {
    start();
    DProps texts;
    app_->translations().sectionFor(DlgProject::kSection, texts);
    DProps tree;
    tree.set("name", "Project");
    tree.set("title", "title.solution");
    DlgProject dialog(tree, texts, app_->fonts());
    EXPECT_EQ(dialog.objectName(), "DlgProject");
    EXPECT_EQ(dialog.windowTitle(), "Create New Project");
    // Children are found by object name; a renamed widget yields nullptr here and the test
    // crashes.
    auto* name = dialog.findChild<QLineEdit*>("name");
    auto* ok = dialog.findChild<QPushButton*>("ok");
    auto* note = dialog.findChild<QLabel*>("error");
    EXPECT_EQ(name->text(), "Project");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(name->accessibleName(), "Project Name");

    // A name of only spaces counts as missing: OK greys out and the error label explains why.
    name->setText("   ");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(note->text(), "Name is not specified");
    // Calling accept() directly, like Enter, must still be refused while the name is blank. The
    // result stays 0 and tree keeps "Project".
    dialog.accept(); // Enter in the field, with OK greyed
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(tree.get("name"), "Project");

    // Leading and trailing whitespace, including the description's newline, is trimmed before the
    // values are written to tree.
    name->setText("  Lysis buffers ");
    dialog.findChild<QPlainTextEdit*>("desc")->setPlainText("\n for the cell work  ");
    EXPECT_TRUE(note->text().isEmpty());
    ok->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(tree.get("name"), "Lysis buffers");
    EXPECT_EQ(tree.get("desc"), "for the cell work");
}

// Each case drives run() with one button and checks its return code and the URLs handed to the
// launcher.
TEST_F(WorkflowDialogs, FileSavedDialogAnswersAndIsSkippedWhenNothingIsLeft) {
    start();
    const std::string file = files_ + "/recipe.html";
    ASSERT_TRUE(writeFileAtomically(file, "<html></html>"));
    struct Case {
        const char* button;
        int answer;
        std::vector<std::string> opened;
    };
    // openFile passes the file, openPath its folder files_, and cancel opens nothing and returns
    // QDialog::Rejected.
    for (const Case& c : {Case{"openFile", DlgOpenFile::kOpenedFile, {fileUrl(file)}},
                          Case{"openPath", DlgOpenFile::kOpenedFolder, {fileUrl(files_)}},
                          Case{"cancel", QDialog::Rejected, {}}}) {
        SCOPED_TRACE(c.button);
        // Cleared per case so each case sees only its own URL.
        launcher().urls.clear();
        DProps tree;
        tree.set("file", file);
        const test::ModalDriver<DlgOpenFile> driver([&c](DlgOpenFile& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "File");
            dialog.findChild<QPushButton*>(c.button)->click();
        });
        EXPECT_EQ(DlgOpenFile::run(*app_, tree), c.answer);
        EXPECT_EQ(launcher().urls, c.opened);
    }

    // The message line and a caller's title.
    DProps tree;
    tree.set("file", file);
    tree.set("title", "Report");
    DProps texts;
    app_->translations().sectionFor(DlgOpenFile::kSection, texts);
    // Built directly, the dialog takes its title from tree's "title" and writes the file's folder
    // into "path".
    DlgOpenFile dialog(tree, texts, app_->fonts());
    EXPECT_EQ(dialog.windowTitle(), "Report");
    EXPECT_EQ(dialog.message().toStdString(), "File " + file + " has been saved.");
    EXPECT_EQ(tree.get("path"), files_);

    // Gone with its folder: nothing to offer, nothing shown.
    fs::remove_all(files_);
    // With the folder gone, run() returns Rejected without showing the dialog, so this callback
    // must never run.
    const test::ModalDriver<DlgOpenFile> driver([](DlgOpenFile& d) { d.reject(); });
    DProps goneTree;
    goneTree.set("file", file);
    EXPECT_EQ(DlgOpenFile::run(*app_, goneTree), QDialog::Rejected);
    EXPECT_FALSE(driver.ran());
}

// The log and help pages are handed to the launcher as file URLs. A failing launcher or a missing
// help file is reported with the path in the message.
TEST_F(WorkflowDialogs, ViewLogAndHelpGoToTheDesktopAndFailuresShowThePath) {
    start();
    const std::string log = dataFolder() + "/Buffer.log";
    const std::string help = dataFolder() + "/HELP/index.html";
    ASSERT_TRUE(app_->runCommand(kCmdViewLog));
    ASSERT_TRUE(app_->runCommand(kCmdHelp));
    EXPECT_EQ(launcher().urls, (std::vector<std::string>{fileUrl(log), fileUrl(help)}));
    EXPECT_TRUE(prompts().asked.empty());
    // Opening the log may not leave any .txt file in the data folder.
    EXPECT_EQ(listFolder(dataFolder(), "*.txt"), std::vector<UString>{})
        << "no helper file beside the log";

    // With succeed false the launcher reports failure, so viewLog returns false and says where the
    // log is. Removing the help file gives the "does not exist" message instead.
    launcher().succeed = false;
    EXPECT_FALSE(app_->viewLog());
    fs::remove(help);
    EXPECT_FALSE(app_->showHelp());
    EXPECT_EQ(prompts().texts(),
              (std::vector<std::string>{"No program could open " + log +
                                            ".\r\nYou can open it from that place.",
                                        help + " does not exist."}));
    // Only the first message, the log failure, is checked for the Stop icon.
    EXPECT_EQ(prompts().asked[0].icon, UPrompts::Icon::Stop);
}

TEST_F(WorkflowDialogs, CleanLogEmptiesItAndWritesTheEnvironmentAgain) {
    start();
    const std::string line = std::string(app_->environmentLine());
    ASSERT_GE(logCount("Root: "), 1);
    // Answers are used in order: the first clean is refused and keeps the log, the second empties
    // it.
    prompts().answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(app_->runCommand(kCmdCleanLog));
    EXPECT_GE(logCount("Root: "), 1);
    EXPECT_TRUE(app_->runCommand(kCmdCleanLog));
    EXPECT_EQ(prompts().texts(),
              (std::vector<std::string>{"Are you sure you want to delete log file?",
                                        "Are you sure you want to delete log file?"}));
    const std::string text = logText();
    EXPECT_EQ(logCount("Root: "), 0);
    EXPECT_EQ(logCount(line), 1);
    // One newline means the environment line is all that remains.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // The log goes on in the new file.
    app_->openProject(files_ + "/none.buff");
    // Opening a missing file writes its error into the fresh log.
    EXPECT_EQ(logCount("ERR >> Project file"), 1);
}

TEST_F(WorkflowDialogs, ShortcutsOfTheMenusWork) {
    start({}, true);
    ICRWindow* window = app_->mainWindow();
    // A shortcut goes to the active window; a dialog that was up takes the activation along.
    const auto press = [window](Qt::Key key) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key, Qt::ControlModifier);
    };
    const std::string saved = writeProject("keys.buff", "Keys");
    ASSERT_TRUE(app_->openProject(saved));

    {
        // Scoped so this driver answers only the dialog that Ctrl+N opens.
        const test::ModalDriver<DlgProject> driver([](DlgProject& d) { d.reject(); });
        press(Qt::Key_N);
        EXPECT_TRUE(driver.ran());
    }

    press(Qt::Key_O);
    // Ctrl+O asks for a file through prompts, which records the request instead of showing a
    // dialog.
    ASSERT_EQ(prompts().fileRequests.size(), 1u);
    EXPECT_EQ(prompts().fileRequests[0].title, "Open Project");

    // Save is there only for a changed project.
    press(Qt::Key_S);
    // On an unchanged project Ctrl+S writes nothing to the log.
    EXPECT_EQ(logCount("Project saved to "), 0);
    app_->project().addEntry("Buffer 2", 15);
    // As in makeChangedProject, the title is refreshed after the direct addEntry so the window
    // reflects the change before Ctrl+S.
    app_->setWindowTitle(false);
    press(Qt::Key_S);
    EXPECT_EQ(logCount("Project saved to " + saved), 1);
    // After the save there are two buffers, the same path, no change flag and no " *".
    EXPECT_EQ(view(), (ProjectView{"Keys", 2, saved, false, "QORVA Buffer  " + saved}));

    // Ctrl+L opens the log without asking anything.
    press(Qt::Key_L);
    EXPECT_EQ(launcher().urls, std::vector<std::string>{fileUrl(dataFolder() + "/Buffer.log")});
    EXPECT_TRUE(prompts().asked.empty());
}
