// The buffer dialog on its own: the system list, the name check while typing, rename mode and
// what OK and Cancel leave in the parameters.

#include "app_fixture.h"
#include "chem/catalogue.h"
#include "ui/dlg_buffer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qorva;
using qorva::test::AppFixture;

namespace {

class BufferDialog : public AppFixture {
protected:
    // Starting the app first gives the dialog its translations and fonts.
    void SetUp() override {
        AppFixture::SetUp();
        start();
        DlgBuffer::forgetPlacement();
    }

    // Builds the parameters the dialog reads and, on OK, writes back. Mode "1" switches the title
    // and list-hint keys to their edit forms. An empty mode leaves "mode" unset.
    DProps params(std::string_view name, std::string_view id = "0", std::string_view mode = {}) {
        DProps p;
        p.set("title", mode == "1" ? "title.edit" : "title.new");
        p.set("hlist", mode == "1" ? "hlist.edit" : "hlist.new");
        p.set("name", name);
        p.set("id", id);
        if (!mode.empty())
            p.set("mode", mode);
        return p;
    }

    DProps texts() const {
        DProps t;
        // The dialog's texts come from the "dialog.newbuffer" section of the loaded translations.
        app_->translations().sectionFor("dialog.newbuffer", t);
        return t;
    }
};

} // namespace

TEST_F(BufferDialog, ListsTheCatalogueAndStartsNewBuffersOnTheFirstRow) {
    DProps p = params("Buffer 1", "7");
    // The last argument lists the existing buffer names the new name is checked against; it is
    // empty here.
    DlgBuffer dialog(p, texts(), app_->fonts(), {});
    EXPECT_EQ(dialog.objectName(), "DlgBuffer");
    EXPECT_EQ(dialog.windowTitle(), "Create New Buffer");
    QComboBox* list = dialog.systemList();
    ASSERT_EQ(list->count(), kSystemCount);
    for (int i = 0; i < kSystemCount; ++i)
        EXPECT_EQ(list->itemText(i).toStdString(), " " + systemDescription(i)) << i;
    EXPECT_EQ(list->itemText(0), " Maleic acid / sodium hydrogen maleate with pKa 2");
    // A new buffer starts with the first row whatever "id" says.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->toolTip(), "Choose buffer from the list of available buffers");
    EXPECT_EQ(dialog.nameEdit()->text(), "Buffer 1");
    // The opening name is selected, so the first keystroke replaces it.
    EXPECT_EQ(dialog.nameEdit()->selectedText(), "Buffer 1");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_GE(dialog.minimumHeight(), DlgBuffer::kMinimumHeight);
    EXPECT_FALSE(dialog.nameEdit()->accessibleName().isEmpty());
    EXPECT_FALSE(list->accessibleName().isEmpty());
}

TEST_F(BufferDialog, RenameModeShowsTheOwnSystemAndLocksTheList) {
    struct Case {
        const char* id;
        int row;
    };
    // Only a valid id selects its row: "-1", "21" and "x" all show row 0.
    for (const Case& c : {Case{"15", 15}, Case{"-1", 0}, Case{"21", 0}, Case{"x", 0}}) {
        DProps p = params("Buffer 2", c.id, "1");
        DlgBuffer dialog(p, texts(), app_->fonts(), {"Buffer 1", "Buffer 2"});
        EXPECT_EQ(dialog.windowTitle(), "Edit Buffer");
        EXPECT_EQ(dialog.systemList()->currentIndex(), c.row) << c.id;
        EXPECT_FALSE(dialog.systemList()->isEnabled());
    }
}

TEST_F(BufferDialog, ChecksTheNameWhileTyping) {
    const std::string empty = "Buffer name cannot be empty, please specify";
    const std::string taken = "Such buffer already exists, please use different name";
    const std::string invalid = "Buffer name cannot contain line breaks, <!-- or -->";
    struct Case {
        const char* opened; // the name the dialog opens with
        const char* mode;
        const char* typed;
        std::string error; // empty: valid
    };
    // From these rows: spaces around the name are trimmed before the check, a blank name counts as
    // empty, and matching existing names is case-sensitive. In rename mode the dialog's own
    // opening name is accepted, but another buffer's name is not.
    const Case cases[] = {
        {"Buffer 4", "", "Buffer 4", ""},
        {"Buffer 4", "", "   ", empty},
        {"Buffer 4", "", "", empty},
        {"Buffer 4", "", "Buffer 3", taken},
        {"Buffer 4", "", "  Buffer 3 ", taken},
        {"Buffer 4", "", "buffer 3", ""},
        {"Buffer 2", "1", "Buffer 2", ""},
        {"Buffer 2", "1", "Buffer 1", taken},
        {"Buffer 2", "1", "buffer 1", ""},
        {"Buffer 4", "", "Tris <!-- pH 8", invalid},
        {"Buffer 4", "", "Tris --> pH 8", invalid},
        {"Buffer 4", "", "Tris\npH 8", invalid},
    };
    for (const Case& c : cases) {
        DProps p = params(c.opened, "0", c.mode);
        DlgBuffer dialog(p, texts(), app_->fonts(), {"Buffer 1", "Buffer 2", "Buffer 3"});
        // Clearing first makes the keystrokes type a whole new name instead of adding to the
        // opening one.
        dialog.nameEdit()->clear();
        const QString typed = QString::fromUtf8(c.typed);
        if (typed.contains(QLatin1Char('\n')))
            dialog.nameEdit()->setText(typed); // pasted: keys cannot type a line break
        else
            QTest::keyClicks(dialog.nameEdit(), typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(dialog.nameValid(), c.error.empty());
        EXPECT_EQ(dialog.errorText(), c.error);
        EXPECT_EQ(dialog.errorLine()->text().toStdString(), c.error);
        EXPECT_EQ(dialog.okButton()->isEnabled(), c.error.empty());
        // The name's text colour marks whether it is valid; the error line is red in both cases.
        EXPECT_EQ(dialog.nameEdit()->palette().color(QPalette::Text),
                  c.error.empty() ? QColor(0, 0, 24) : QColor(30, 70, 30));
        EXPECT_EQ(dialog.errorLine()->palette().color(QPalette::WindowText), QColor(196, 0, 0));
    }
}

TEST_F(BufferDialog, OkReturnsTheTrimmedNameAndTheRowCancelChangesNothing) {
    DProps p = params("Buffer 1");
    {
        DlgBuffer dialog(p, texts(), app_->fonts(), {});
        dialog.nameEdit()->setText("  Tris pH 8  ");
        dialog.systemList()->setCurrentIndex(15);
        // A zero-delay timer fires only once run() has started its modal loop, so the click
        // reaches a running dialog.
        QTimer::singleShot(0, &dialog, [&] { dialog.okButton()->click(); });
        EXPECT_TRUE(dialog.run());
    }
    // OK writes back the trimmed name and the row number as text.
    EXPECT_EQ(p.get("name"), "Tris pH 8");
    EXPECT_EQ(p.get("id"), "15");

    DProps q = params("Buffer 1");
    const DProps before = q;
    {
        DlgBuffer dialog(q, texts(), app_->fonts(), {});
        dialog.nameEdit()->setText("Other");
        dialog.systemList()->setCurrentIndex(3);
        QTimer::singleShot(0, &dialog, [&] { dialog.cancelButton()->click(); });
        EXPECT_FALSE(dialog.run());
    }
    // Cancel leaves every parameter exactly as before, though the name and row were changed.
    EXPECT_TRUE(q.equals(before));
}

TEST_F(BufferDialog, TranslatedErrorWithLineBreakShowsOnTwoLines) {
    DProps t = texts();
    // The translation holds a written backslash-r-backslash-n. errorText turns it into CR LF, and
    // the label shows a single newline.
    t.set("error.empty", "Name missing.\\r\\nPlease type one.");
    DProps p = params("");
    DlgBuffer dialog(p, t, app_->fonts(), {});
    EXPECT_EQ(dialog.errorText(), "Name missing.\r\nPlease type one.");
    EXPECT_EQ(dialog.errorLine()->text(), "Name missing.\nPlease type one.");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
}

TEST_F(BufferDialog, OpensWhereItWasLastClosed) {
    DProps p = params("Buffer 1");
    QRect placed;
    {
        DlgBuffer dialog(p, texts(), app_->fonts(), {});
        dialog.show();
        // The geometry is set after show(), and the dialog keeps it when it closes.
        dialog.setGeometry(QRect(140, 120, dialog.width() + 80, 420));
        placed = dialog.geometry();
        dialog.reject();
    }
    DlgBuffer again(p, texts(), app_->fonts(), {});
    again.show();
    EXPECT_EQ(again.geometry().size(), placed.size());
    EXPECT_EQ(again.geometry().topLeft(), placed.topLeft());
    // Never smaller than it opened, and never lower than 300 pixels.
    again.resize(10, 10);
    EXPECT_GE(again.height(), DlgBuffer::kMinimumHeight);
    EXPECT_GT(again.width(), 10);
    again.reject();
}
