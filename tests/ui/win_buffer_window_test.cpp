// The calculation panel in the main window: the buffer commands and the notifications reach it,
// so adding a buffer shows its recipe and looking at buffers changes nothing.

#include "app_fixture.h"
#include "modal_driver.h"
#include "project/project_file.h"
#include "scripted_prompts.h"
#include "ui/command_ids.h"
#include "ui/dlg_buffer.h"
#include "ui/icr_window.h"
#include "ui/win_buffer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace qorva;
using qorva::test::AppFixture;
using qorva::test::ModalDriver;
using qorva::test::ScriptedPrompts;

namespace {

// Installs scripted prompts before start(), so every question the window asks is answered from
// prompts_->answers. The raw pointer stays usable because the application keeps the object until
// TearDown hands it nullptr.
class PanelInWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        app_->setPrompts(std::move(prompts));
        DlgBuffer::forgetPlacement();
        start();
        // dynamic_cast yields nullptr if the panel is not a WinBuffer, and the assertion then
        // stops the test before any member is used.
        panel_ = dynamic_cast<WinBuffer*>(app_->mainWindow()->bufferPanel());
        ASSERT_NE(panel_, nullptr);
    }
    void TearDown() override {
        // Prompts are detached before the base fixture tears down, so prompts_ must not be touched
        // after this point.
        app_->setPrompts(nullptr);
        AppFixture::TearDown();
    }

    std::string title() const { return app_->mainWindow()->windowTitle().toStdString(); }
    static std::string text(const QLineEdit* e) { return e->text().toStdString(); }
    static std::string text(const QLabel* l) { return l->text().toStdString(); }

    ScriptedPrompts* prompts_ = nullptr;
    WinBuffer* panel_ = nullptr;
};

} // namespace

TEST_F(PanelInWindow, AddingATrisBufferShowsItsRecipe) {
    EXPECT_FALSE(panel_->showsEntry());
    std::string proposed;
    // The callback runs once the modal dialog is up. It records the proposed name, picks system
    // index 15, which is the Tris entry (kTris in the scenario test), and accepts.
    ModalDriver<DlgBuffer> driver([&](DlgBuffer& d) {
        proposed = d.nameEdit()->text().toStdString();
        d.systemList()->setCurrentIndex(15);
        d.okButton()->click();
    });
    ASSERT_TRUE(app_->runCommand(kCmdAddBuffer));
    EXPECT_EQ(proposed, "Buffer 1");
    ASSERT_TRUE(panel_->showsEntry());
    EXPECT_TRUE(panel_->content()->isEnabled());
    EXPECT_EQ(text(panel_->strengthEdit()), "0.6081");
    EXPECT_EQ(text(panel_->volumeLabel(0)), "130.62");
    EXPECT_EQ(text(panel_->volumeLabel(1)), "202.71");
    EXPECT_EQ(text(panel_->recipeLine()),
              "Add water up to 1000 ml. Check pH and correct it if necessary.");
    EXPECT_EQ(text(panel_->minimumLabel(WinBuffer::kRowPh)), "7.06");
    EXPECT_EQ(text(panel_->maximumLabel(WinBuffer::kRowPh)), "9.06");
    // The trailing " *" marks the project as changed by the add.
    EXPECT_EQ(title(), "QORVA Buffer *");

    // A slider step goes into the project's buffer.
    QTest::keyClick(panel_->slider(WinBuffer::kRowPh), Qt::Key_End);
    // Key_End drives the pH slider to its maximum, the 9.06 shown by maximumLabel, and the entry
    // stores it with six decimals.
    EXPECT_EQ(app_->project().entryAt(-1)->props().get("buffer.inp.ph"), "9.060000");

    // Deleting the only buffer leaves the panel empty and disabled.
    prompts_->answers = {UPrompts::Answer::Yes};
    // The queued Yes answers the confirmation this delete command asks.
    ASSERT_TRUE(app_->runCommand(kCmdDeleteBuffer));
    EXPECT_FALSE(panel_->showsEntry());
    EXPECT_FALSE(panel_->content()->isEnabled());
    EXPECT_EQ(text(panel_->recipeLine()), "");
}

// The file is loaded through ProjectFile rather than the open command, so the ProjectOpened event
// is what makes the window refresh. Each entry is then selected in turn, and the panel's title
// line must match that entry's "buffer.desc".
TEST_F(PanelInWindow, ViewingEveryBufferOfAReopenedProjectLeavesItUnchanged) {
    DCSSolution doc;
    ASSERT_TRUE(ProjectFile::load(doc, QORVA_SOURCE_DIR "/examples/protein_purification.buff"));
    app_->replaceProject(std::move(doc));
    app_->raiseEvent(AppEvent::ProjectOpened);
    ASSERT_TRUE(panel_->showsEntry());
    for (int i = 0; i < app_->project().count(); ++i) {
        ASSERT_TRUE(app_->project().select(i));
        // select() changes only the project, and this notice is what makes the panel redraw for
        // the new selection.
        app_->mainWindow()->notify(Notify::SelectionChanged);
        EXPECT_EQ(panel_->titleLine()->text().toStdString(),
                  app_->project().entryAt(i)->props().get("buffer.desc"));
    }
    // Neither the model nor the title's "*" may show a change after only looking.
    EXPECT_FALSE(app_->project().isModified());
    EXPECT_EQ(title().find('*'), std::string::npos) << title();
}
