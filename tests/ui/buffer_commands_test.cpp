// Add, rename and delete a buffer through the commands, with the dialog and the questions
// answered by the test.

#include "app_fixture.h"
#include "core/files.h"
#include "modal_driver.h"
#include "scripted_prompts.h"
#include "ui/command_ids.h"
#include "ui/dlg_buffer.h"
#include "ui/icr_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qorva;
using qorva::test::AppFixture;
using qorva::test::ModalDriver;
using qorva::test::ScriptedPrompts;

namespace {

// Adds scripted answers to questions on top of the private start-up, so no test waits on a real
// message box.
class BufferCommands : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto prompts = std::make_unique<ScriptedPrompts>();
        // prompts_ keeps pointing at the prompts after the unique_ptr moves into the app, so tests
        // can set answers and read the questions asked.
        prompts_ = prompts.get();
        app_->setPrompts(std::move(prompts));
        // Each test's dialog opens at its default place, not where an earlier test left it.
        DlgBuffer::forgetPlacement();
    }
    void TearDown() override {
        // The scripted prompts are taken out before the fixture's finish() runs.
        app_->setPrompts(nullptr);
        AppFixture::TearDown();
    }

    // A project with these buffers (Tris), marked saved.
    void withBuffers(std::initializer_list<const char*> names) {
        // Every buffer is added with system 15.
        for (const char* name : names)
            ASSERT_TRUE(app_->project().addEntry(name, 15));
        app_->project().markSaved();
        // The title is refreshed after markSaved, so the tests start with no " *" in it.
        app_->setWindowTitle(false);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const DCSProject& e : app_->project().entries())
            out.push_back(e.name());
        return out;
    }

    std::string title() const { return app_->mainWindow()->windowTitle().toStdString(); }

    ScriptedPrompts* prompts_ = nullptr;
};

} // namespace

TEST_F(BufferCommands, AreAvailable) {
    start();
    for (int id : {kCmdAddBuffer, kCmdEditBuffer, kCmdDeleteBuffer})
        EXPECT_TRUE(app_->commandAvailable(id)) << id;
}

TEST_F(BufferCommands, AddProposesTheFirstFreeNameAndAddsTheChosenSystem) {
    start();
    struct Case {
        std::initializer_list<const char*> existing;
        const char* proposed;
    };
    // The proposal is one past the highest number in use, not the first gap: with Buffer 1 and
    // Buffer 3 it offers Buffer 4, and with only Buffer 2 it offers Buffer 3.
    const Case cases[] = {
        {{}, "Buffer 1"},
        {{"Buffer 1", "Buffer 3"}, "Buffer 4"},
        {{"Buffer 1", "Buffer 2", "Buffer 4"}, "Buffer 5"},
        {{"Buffer 2"}, "Buffer 3"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty project.
        app_->replaceProject(DCSSolution());
        withBuffers(c.existing);
        std::string proposed;
        // The lambda plays the user once the modal dialog opens: it reads the proposed name, picks
        // row 15 and presses OK.
        ModalDriver<DlgBuffer> driver([&](DlgBuffer& d) {
            proposed = d.nameEdit()->text().toStdString();
            EXPECT_EQ(d.windowTitle(), "Create New Buffer");
            EXPECT_EQ(d.systemList()->currentIndex(), 0);
            d.systemList()->setCurrentIndex(15);
            d.okButton()->click();
        });
        EXPECT_TRUE(app_->runCommand(kCmdAddBuffer));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(proposed, c.proposed);
        // Index -1 is taken to mean the last entry: the new buffer is appended and becomes the
        // selected one.
        const DCSProject* added = app_->project().entryAt(-1);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->name(), c.proposed);
        EXPECT_EQ(app_->project().selected(), app_->project().count() - 1);
        EXPECT_EQ(added->record().systemIndex(), 15);
        // The entry's properties carry the description of the chosen system.
        EXPECT_EQ(added->props().get("buffer.name"), "Tris, free base / Tris hydrochloride");
        EXPECT_EQ(title(), "QORVA Buffer *");
    }
}

TEST_F(BufferCommands, CancelledAddChangesNothing) {
    start();
    ModalDriver<DlgBuffer> driver([](DlgBuffer& d) { d.cancelButton()->click(); });
    // A cancelled dialog makes the command report failure.
    EXPECT_FALSE(app_->runCommand(kCmdAddBuffer));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(app_->project().count(), 0);
    EXPECT_FALSE(app_->project().isModified());
    EXPECT_EQ(title(), "QORVA Buffer");
}

TEST_F(BufferCommands, EditRenamesAndMarksChangedOnlyForANewName) {
    start();
    struct Case {
        const char* typed;
        std::vector<std::string> after;
        bool modified;
    };
    // Keeping the same name leaves the project unmodified, while a change that differs only in
    // case counts as a new name.
    const Case cases[] = {
        {"Buffer 2", {"Buffer 1", "Buffer 2"}, false},
        {"Tris stock", {"Buffer 1", "Tris stock"}, true},
        {"buffer 1", {"Buffer 1", "buffer 1"}, true},
    };
    for (const Case& c : cases) {
        app_->replaceProject(DCSSolution());
        withBuffers({"Buffer 1", "Buffer 2"});
        ASSERT_TRUE(app_->project().select(1));
        ModalDriver<DlgBuffer> driver([&](DlgBuffer& d) {
            EXPECT_EQ(d.windowTitle(), "Edit Buffer");
            EXPECT_EQ(d.nameEdit()->text(), "Buffer 2");
            EXPECT_EQ(d.systemList()->currentIndex(), 15);
            // In rename mode the system list is shown but locked.
            EXPECT_FALSE(d.systemList()->isEnabled());
            d.nameEdit()->setText(QString::fromUtf8(c.typed));
            d.okButton()->click();
        });
        EXPECT_TRUE(app_->runCommand(kCmdEditBuffer)) << c.typed;
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(app_->project().isModified(), c.modified) << c.typed;
        EXPECT_EQ(app_->titleShowsModified(), c.modified);
    }
}

TEST_F(BufferCommands, EditRefusesAnotherBuffersName) {
    start();
    withBuffers({"Buffer 1", "Buffer 2"});
    ASSERT_TRUE(app_->project().select(1));
    bool okEnabled = true;
    ModalDriver<DlgBuffer> driver([&](DlgBuffer& d) {
        d.nameEdit()->setText("Buffer 1");
        okEnabled = d.okButton()->isEnabled();
        // The disabled OK ignores the click, so only Cancel closes the dialog, and the command
        // reports failure.
        d.okButton()->click(); // refused: the dialog stays open
        d.cancelButton()->click();
    });
    EXPECT_FALSE(app_->runCommand(kCmdEditBuffer));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(names(), (std::vector<std::string>{"Buffer 1", "Buffer 2"}));
    EXPECT_FALSE(app_->project().isModified());
}

TEST_F(BufferCommands, EditAndDeleteWithoutSelectionDoNothing) {
    start();
    // A fresh project has no selection, so neither command runs and nothing is asked.
    EXPECT_FALSE(app_->runCommand(kCmdEditBuffer));
    EXPECT_FALSE(app_->runCommand(kCmdDeleteBuffer));
    EXPECT_TRUE(prompts_->asked.empty());
}

TEST_F(BufferCommands, DeleteAsksWithTheNameAndDeletesOnYesOnly) {
    start();
    withBuffers({"Buffer 1", "Buffer 2", "Buffer 3"});
    ASSERT_TRUE(app_->project().select(1));
    prompts_->answers = {UPrompts::Answer::No};
    EXPECT_FALSE(app_->runCommand(kCmdDeleteBuffer));
    ASSERT_EQ(prompts_->asked.size(), 1U);
    EXPECT_EQ(prompts_->asked[0].text, "Do you really want to delete buffer Buffer 2?");
    EXPECT_EQ(prompts_->asked[0].caption, "QORVA Buffer");
    EXPECT_EQ(prompts_->asked[0].buttons, UPrompts::Buttons::YesNo);
    EXPECT_EQ(prompts_->asked[0].icon, UPrompts::Icon::Question);
    EXPECT_EQ(app_->project().count(), 3);

    prompts_->answers = {UPrompts::Answer::Yes};
    EXPECT_TRUE(app_->runCommand(kCmdDeleteBuffer));
    EXPECT_EQ(names(), (std::vector<std::string>{"Buffer 1", "Buffer 3"}));
    // After row 1 is deleted the selection stays at index 1, which now holds Buffer 3.
    EXPECT_EQ(app_->project().selected(), 1);
    EXPECT_EQ(title(), "QORVA Buffer *");
    EXPECT_EQ(app_->waitDepth(), 0);
}

TEST_F(BufferCommands, DeleteWithoutQuestionTextDoesNotAsk) {
    // A translation table whose messages have no "buffer.delete".
    std::filesystem::create_directories(dataFolder());
    // The table is written before start() so start-up loads it. Its messages lack "buffer.delete",
    // so the delete goes ahead without asking.
    ASSERT_TRUE(
        writeWholeFile(dataFolder() + "/Buffer.en_US.ini", "[messages]\r\nproj.leave=Leave?\r\n"));
    start();
    withBuffers({"Buffer 1"});
    EXPECT_TRUE(app_->runCommand(kCmdDeleteBuffer));
    EXPECT_TRUE(prompts_->asked.empty());
    EXPECT_EQ(app_->project().count(), 0);
}
