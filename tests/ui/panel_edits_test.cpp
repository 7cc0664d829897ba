// The panels' edits and the project's buffers: texts stored as they are typed and never cut,
// no panel holding on to a buffer that moved, and the menu state at every title refresh.

#include "core/text.h"
#include "panels_fixture.h"
#include "ui/command_ids.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace qorva;
using qorva::test::PanelsFixture;

using PanelEdits = PanelsFixture;

// Buffers are added, moved, removed and cleared while the info panel shows one: each time the
// panels look the selected buffer up again (run under the asan preset, a kept pointer would be
// a use after free here).
TEST_F(PanelEdits, BuffersMoveUnderTheInfoPanel) {
    startShown();
    openProject(examplePath());
    header().selectTab(1);
    project().select(3);
    window_->notify(Notify::SelectionChanged);
    ASSERT_EQ(shownNotes().substr(0, 15), "Filter through ");

    // Enough new buffers that the list of entries is reallocated.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(project().addEntry(format("Extra %d", i), 15));
        window_->notify(Notify::ContentChanged);
    }
    EXPECT_EQ(solution().list()->topLevelItemCount(), 44);
    EXPECT_EQ(shownNotes().substr(0, 15), "Filter through ");
    info().notesEdit()->setPlainText("storage");
    EXPECT_EQ(project().entryByName("Storage buffer")->props().get("notes"), "storage");

    solution().moveSelected(true);
    EXPECT_EQ(project().selected(), 2);
    EXPECT_EQ(shownNotes(), "storage");
    QTest::keyClicks(info().notesEdit(), "!");
    EXPECT_EQ(project().entryByName("Storage buffer")->props().get("notes"), "!storage");
    EXPECT_EQ(project().entryByName("Elution buffer")->props().get("notes").substr(0, 10),
              "Neutralise");

    // Removed: the next buffer takes the selected place and is shown.
    ASSERT_TRUE(project().removeSelected());
    window_->notify(Notify::ContentChanged);
    EXPECT_EQ(project().entryAt(-1)->name(), "Elution buffer");
    EXPECT_EQ(shownNotes().substr(0, 10), "Neutralise");
    info().descBox()->click();
    EXPECT_EQ(project().entryByName("Elution buffer")->props().get("comment.active"), "0");

    // Left for an empty project: nothing shown, nothing to write to.
    window_->notify(Notify::ProjectCleared);
    app_->replaceProject(DCSSolution());
    window_->notify(Notify::ProjectLoaded);
    EXPECT_EQ(solution().list()->topLevelItemCount(), 0);
    EXPECT_EQ(shownNotes(), "");
    EXPECT_FALSE(info().descBox()->isChecked());
    EXPECT_FALSE(info().isEnabled());
    info().notesEdit()->setPlainText("nowhere");
    EXPECT_EQ(project().count(), 0);
    EXPECT_FALSE(titleModified());
}

// Texts are stored as they are typed: a save while the edit still has the focus keeps the last
// keystroke, and the title shows the change at once.
TEST_F(PanelEdits, TypingIsStoredAtOnce) {
    startShown();
    openProject(examplePath());
    header().selectTab(1);
    window_->activateWindow();
    QPlainTextEdit* notes = info().notesEdit();
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, " Keep on ice.");
    EXPECT_TRUE(
        project().entryAt(0)->props().get("notes").ends_with("6 × 10 s pulses. Keep on ice."));
    EXPECT_TRUE(titleModified());
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "x");
    EXPECT_TRUE(project().entryAt(0)->props().get("notes").ends_with("ice.\r\nx"))
        << "line breaks are stored as the project files keep them";

    QPlainTextEdit* desc = info().descEdit();
    desc->selectAll();
    QTest::keyClicks(desc, "plain");
    EXPECT_EQ(project().entryAt(0)->props().get("comment"), "plain");

    QTest::keyClicks(solution().nameEdit(), " 2");
    EXPECT_EQ(project().name(), "His-tag protein purification 2");
    solution().descEdit()->setPlainText("new description");
    EXPECT_EQ(project().desc(), "new description");

    const std::string path = root_ + "/typed.buff";
    ASSERT_TRUE(ProjectFile::save(project(), path));
    DCSSolution back;
    ASSERT_TRUE(ProjectFile::load(back, path));
    EXPECT_EQ(back.entryAt(0)->props().get("comment"), "plain");
    EXPECT_TRUE(back.entryAt(0)->props().get("notes").ends_with("ice.\r\nx"));
}

// Free texts keep any length; a single-line field stops at its length in characters, never in
// the middle of one.
TEST_F(PanelEdits, LongTextsAreNotCut) {
    startShown();
    UString note;
    for (int i = 0; i < 1000; ++i)
        note += format("%04d\xC2\xB5", i); // "µ" is two bytes
    ASSERT_EQ(note.size(), 6000u);
    {
        DCSSolution doc;
        doc.create("Long", UString(3000, 'd'));
        ASSERT_TRUE(doc.addEntry("Long notes", 15));
        doc.entryAt(0)->props().set("notes", note);
        ASSERT_TRUE(ProjectFile::save(doc, root_ + "/long.buff"));
    }
    openProject(root_ + "/long.buff");
    header().selectTab(1);
    EXPECT_EQ(info().notesEdit()->toPlainText().size(), 5000);
    EXPECT_EQ(solution().descEdit()->toPlainText().size(), 3000);
    // Edited elsewhere, then saved.
    QTest::keyClicks(info().descEdit(), "short");
    info().notesBox()->click();
    ASSERT_TRUE(ProjectFile::save(project(), root_ + "/long.buff"));
    DCSSolution back;
    ASSERT_TRUE(ProjectFile::load(back, root_ + "/long.buff"));
    EXPECT_EQ(back.entryAt(0)->props().get("notes"), note);
    EXPECT_EQ(back.desc(), UString(3000, 'd'));

    // A name of 1100 characters of two UTF-16 units each (4 UTF-8 bytes) keeps 1023 of them.
    QString name;
    for (int i = 0; i < 1100; ++i)
        name += QString::fromUcs4(U"\U0001F9EA", 1);
    solution().nameEdit()->selectAll();
    // Typed (or pasted) in one go: Qt Test types only ASCII.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, name);
    QCoreApplication::sendEvent(solution().nameEdit(), &typed);
    EXPECT_EQ(project().name().size(), 1023u * 4);
    EXPECT_EQ(toValidUtf8(project().name()), project().name());
}

// Save and Save As are worked out again at every title refresh, not only when the changed state
// flips: opening an unchanged project with buffers after an unchanged empty one enables Save As.
TEST_F(PanelEdits, MenuStateAtEveryTitleRefresh) {
    startShown();
    QAction* save = window_->commandAction(kCmdSave);
    QAction* saveAs = window_->commandAction(kCmdSaveAs);
    EXPECT_FALSE(saveAs->isEnabled());
    openProject(examplePath());
    ASSERT_FALSE(titleModified());
    EXPECT_EQ(saveAs->isEnabled(), app_->commandAvailable(kCmdSaveAs));
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(solution().nameEdit(), "!");
    EXPECT_EQ(save->isEnabled(), app_->commandAvailable(kCmdSave));
    window_->notify(Notify::ProjectCleared);
    app_->replaceProject(DCSSolution());
    window_->notify(Notify::ProjectLoaded);
    EXPECT_FALSE(saveAs->isEnabled());
    EXPECT_FALSE(save->isEnabled());

    // The buttons follow the same refresh: greyed exactly while their command cannot run.
    for (const int id : {kCmdCreate, kCmdOpen, kCmdRecentPopup, kCmdSave})
        EXPECT_EQ(header().button(id)->isEnabled(), app_->commandAvailable(id)) << id;
    for (const int id : {kCmdAddBuffer, kCmdDeleteBuffer, kCmdEditBuffer, kCmdReport})
        EXPECT_EQ(solution().button(id)->isEnabled(), app_->commandAvailable(id)) << id;
}
