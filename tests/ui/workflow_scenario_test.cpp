// A user's first session from start to a saved, reopened project, through the started program:
// commands from the menus, the dialogs answered as a user would, the calculation panel typed
// into, and the program started a second time.

#include "chem/buffer.h"
#include "ui/command_ids.h"
#include "ui/dlg_buffer.h"
#include "ui/win_buffer.h"
#include "ui/win_controls.h"
#include "ui/win_info.h"
#include "workflow_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace qorva;
using qorva::test::ModalDriver;
using qorva::test::ProjectView;

namespace {

using Answer = UPrompts::Answer;
using Scenario = test::WorkflowFixture;

// Index of the Tris entry in the buffer dialog's system list. The reopened entry's systemIndex
// must equal it.
constexpr int kTris = 15;

// What the calculation panel shows of the recipe.
struct Recipe {
    // Text of the pH edit exactly as shown, so "7.5" and "7.50" differ.
    std::string ph;
    std::string stock1;
    std::string stock2;
    std::string line;
    bool operator==(const Recipe&) const = default;
};

// Lets gtest print both recipes when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Recipe& r) {
    return os << "{pH " << r.ph << ", " << r.stock1 << " + " << r.stock2 << ", " << r.line << "}";
}

// Reads only the widgets' texts, so a change in number formatting shows up as a mismatch.
Recipe recipeOf(const WinBuffer& panel) {
    return {panel.edit(WinBuffer::kRowPh)->text().toStdString(),
            panel.volumeLabel(0)->text().toStdString(), panel.volumeLabel(1)->text().toStdString(),
            panel.recipeLine()->text().toStdString()};
}

} // namespace

TEST_F(Scenario, FromTheFirstStartToASavedAndReopenedProject) {
    // The stored number, as opposed to the text the panel shows, taken from the entry at -1.
    const auto entryPh = [this] {
        return app_->project().entryAt(-1)->record().input(Buffer::kPh).value();
    };
    // The window's calculation panel, where the user types.
    const auto calculationPanel = [this] {
        return qobject_cast<WinBuffer*>(app_->mainWindow()->bufferPanel());
    };
    // Called again later in the test to simulate a second start over the same files.
    start({}, true);
    WinBuffer* panel = calculationPanel();
    ASSERT_NE(panel, nullptr);

    // Create "Lysis buffers".
    {
        // kCmdCreate opens DlgProject, which createWith fills with the name and accepts.
        const auto driver = createWith("Lysis buffers");
        ASSERT_TRUE(app_->runCommand(kCmdCreate));
        ASSERT_TRUE(driver->ran());
    }
    // A new project has no buffers and no path, and its title has neither a path nor " *".
    EXPECT_EQ(view(), (ProjectView{"Lysis buffers", 0, "", false, "QORVA Buffer"}));

    // Add a Tris buffer.
    {
        ModalDriver<DlgBuffer> driver([](DlgBuffer& d) {
            d.systemList()->setCurrentIndex(kTris);
            d.okButton()->click();
        });
        ASSERT_TRUE(app_->runCommand(kCmdAddBuffer));
        ASSERT_TRUE(driver.ran());
    }
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(panel->showsEntry());

    // Type pH 7.5.
    QLineEdit* ph = panel->edit(WinBuffer::kRowPh);
    // Selecting first makes the typed text replace the old value; Return commits it.
    ph->selectAll();
    QTest::keyClicks(ph, "7.5");
    QTest::keyClick(ph, Qt::Key_Return);
    Recipe made = recipeOf(*panel);
    EXPECT_EQ(made.ph, "7.5") << "what the user typed stays as typed";
    EXPECT_EQ(entryPh(), 7.5);
    EXPECT_EQ(made.line, "Add water up to 1000 ml. Check pH and correct it if necessary.");
    EXPECT_TRUE(view().modified);

    // Save As "lysis".
    const std::string path = files_ + "/lysis.buff";
    // The answer has no extension, and the saved file must appear with ".buff" added.
    prompts().files = {files_ + "/lysis"};
    ASSERT_TRUE(app_->runCommand(kCmdSaveAs));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(view().title, "QORVA Buffer  " + path);

    // Change the notes, on the Info tab.
    ICRWindow* window = app_->mainWindow();
    // Tab 1 holds the notes; tab 0, selected after the restart, holds the calculation panel.
    window->header()->selectTab(1);
    QPlainTextEdit* notes = window->infoPanel()->notesEdit();
    ASSERT_TRUE(notes->isVisible());
    notes->setFocus();
    QTest::keyClicks(notes, "Keep on ice.");
    // Return inserts a newline, giving the two-line text checked after reopening.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "Add protease inhibitors just before use.");
    EXPECT_EQ(view().title, "QORVA Buffer  " + path + " *");

    // Exit, and No to the leave question: everything stays.
    const ProjectView changed = view();
    // A single No answers the kLeave question, so Exit returns false and the application stays up.
    prompts().answers = {Answer::No};
    EXPECT_FALSE(app_->runCommand(kCmdExit));
    EXPECT_EQ(prompts().texts(), std::vector<std::string>{kLeave});
    EXPECT_FALSE(app_->exiting());
    EXPECT_TRUE(app_->mainWindow()->isVisible());
    EXPECT_EQ(view(), changed);

    // Save, Exit.
    ASSERT_TRUE(app_->runCommand(kCmdSave));
    EXPECT_EQ(view().title, "QORVA Buffer  " + path);
    EXPECT_TRUE(app_->runCommand(kCmdExit));
    // Still one question in total: the second Exit asked nothing.
    EXPECT_EQ(prompts().asked.size(), 1u) << "an unchanged project is left without a question";
    EXPECT_TRUE(app_->exiting());

    // Start again and open it from the recent list.
    start({}, true);
    panel = calculationPanel();
    QAction* recent = app_->mainWindow()->commandAction(kCmdRecentFirst);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text().toStdString(), path);
    recent->trigger();
    // Lets work queued by the triggered action finish before the view is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(view(), (ProjectView{"Lysis buffers", 1, path, false, "QORVA Buffer  " + path}));
    window = app_->mainWindow();
    window->header()->selectTab(0);
    ASSERT_TRUE(panel->showsEntry());
    // After reopening, the pH is shown with two decimals; every other part of the recipe must be
    // unchanged.
    made.ph = "7.50";
    EXPECT_EQ(recipeOf(*panel), made);
    EXPECT_EQ(entryPh(), 7.5);
    const DCSProject& reopened = *app_->project().entryAt(0);
    EXPECT_EQ(reopened.name(), "Buffer 1");
    EXPECT_EQ(reopened.record().systemIndex(), kTris);
    const std::string typedNotes = "Keep on ice.\nAdd protease inhibitors just before use.";
    EXPECT_EQ(app_->mainWindow()->infoPanel()->notesEdit()->toPlainText().toStdString(),
              typedNotes);
    // Loading and showing the project, notes included, must not mark it changed.
    EXPECT_FALSE(app_->project().isModified()) << "looking at it changes nothing";
}
