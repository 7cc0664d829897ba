/*
 * Tests Translations: the built-in en_US table, an ini file in a given folder that replaces that
 * table, section lookup into DProps, and message(). message() fills ${...} placeholders and turns
 * the written escape \r\n into CR LF. Each text lookup takes a default from the code, which is
 * returned when the key is missing.
 */
#include "core/dparser.h"
#include "core/files.h"
#include "core/text.h"
#include "core/translations.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <string>

using namespace qorva;

TEST(Translations, BuiltInTableHasEveryKeyTheProgramLooksUp) {
    // KEYS.txt lists one section and key per line, separated by a tab. Each pair must be found in
    // the built-in table with non-empty text.
    const auto keys = readWholeFile(QORVA_SOURCE_DIR "/res/locale/KEYS.txt");
    ASSERT_TRUE(keys);
    Translations tr;
    ASSERT_TRUE(tr.load("en_US", ""));
    int checked = 0;
    for (const UString& line : split(*keys, "\n")) {
        const UString section = field(line, "\t", 0);
        const UString key = trim(field(line, "\t", 1));
        if (trim(line).empty())
            continue;
        DProps list;
        EXPECT_TRUE(tr.sectionFor(section, list)) << section;
        EXPECT_GE(list.find(key), 0) << section << " " << key;
        EXPECT_FALSE(list.get(key).empty()) << section << " " << key;
        ++checked;
    }
    // Fails if KEYS.txt reads as nearly empty, since the loop would then check nothing.
    EXPECT_GT(checked, 100);
}

TEST(Translations, LoadsBuiltInTableAndItsLists) {
    Translations tr;
    EXPECT_EQ(tr.localeCode(), "");
    // A folder that does not exist is not an error; the built-in table is used, and an empty path
    // marks it.
    ASSERT_TRUE(tr.load("en_US", "/nonexistent-folder"));
    EXPECT_EQ(tr.localeCode(), "en_US");
    EXPECT_EQ(tr.table().path(), "");
    EXPECT_EQ(Translations::text(tr.globals(), "project.open", "x"), "Open Project");
    EXPECT_EQ(Translations::text(tr.messages(), "no.such.key", "built in"), "built in");
    EXPECT_EQ(tr.variables().get("app.name"), "QORVA Buffer");
    EXPECT_EQ(tr.variables().get("app.title"), "QORVA Buffer");
    EXPECT_EQ(tr.variables().get("app.version"), "1.1.1");

    DProps dialog;
    ASSERT_TRUE(tr.sectionFor("dialog.newbuffer", dialog));
    EXPECT_EQ(Translations::text(dialog, "buffer.menu", ""), "Choose Buffer");
    EXPECT_EQ(dialog.getTag("buffer.menu"), "Choose buffer from the list of available buffers");

    DProps missing;
    // A missing section fails and leaves the list empty.
    EXPECT_FALSE(tr.sectionFor("no.such.section", missing));
    EXPECT_EQ(missing.count(), 0);
}

TEST(Translations, OverrideFileReplacesTheWholeTable) {
    test::ScratchDir dir;
    EXPECT_EQ(Translations::overrideFileName("en_US"), "Buffer.en_US.ini");
    ASSERT_GT(
        writeWholeFile(dir / "Buffer.en_US.ini", "[messages]\r\nproj.leave=Leave anyway?\r\n"), 0u);
    Translations tr;
    ASSERT_TRUE(tr.load("en_US", dir.path()));
    EXPECT_EQ(tr.table().path(), dir / "Buffer.en_US.ini");
    // The file's single section is all the table holds.
    EXPECT_EQ(tr.table().sectionCount(), 1);
    EXPECT_EQ(Translations::text(tr.messages(), "proj.leave", "x"), "Leave anyway?");
    // Every other text is the code's own, not the built-in table's.
    EXPECT_EQ(Translations::text(tr.messages(), "buffer.inactive", "code default"), "code default");
    EXPECT_EQ(Translations::text(tr.globals(), "project.open", "code default"), "code default");
    DProps dialog;
    EXPECT_FALSE(tr.sectionFor("dialog.newproject", dialog));
    EXPECT_EQ(Translations::text(dialog, "title", "Create New Project"), "Create New Project");
    // Variables keep their built-in values even when the table is overridden.
    EXPECT_EQ(tr.variables().get("app.name"), "QORVA Buffer");

    // A file that holds no section, like a missing one, leaves the built-in table in use.
    for (const char* text : {"", "\r\n \r\n"}) {
        ASSERT_TRUE(writeFileAtomically(dir / "Buffer.en_US.ini", text));
        ASSERT_TRUE(tr.load("en_US", dir.path()));
        EXPECT_EQ(tr.table().path(), "");
        EXPECT_EQ(Translations::text(tr.messages(), "buffer.inactive", "x"),
                  "No Buffers selected.");
    }
}

TEST(Translations, MessagesBecomeLinesWithPlaceholdersFilled) {
    Translations tr;
    ASSERT_TRUE(tr.load("en_US", ""));
    DProps variables;
    variables.set("error.message", "disk full");
    // The key exists, so the default text passed in is ignored; the caption falls back to the app
    // name.
    const MessageText m = tr.message("report.error", "unused", variables);
    EXPECT_EQ(m.caption, "QORVA Buffer");
    EXPECT_EQ(split(m.text, "\r\n"),
              (std::vector<UString>{"Report Generation Error. ", "disk full"}));

    // The built-in text is finished the same way; a value's own "\r\n" text is left alone.
    variables.set("name", "a\\r\\nb");
    // Here the key is missing, so the given template is used and the last argument sets the
    // caption.
    const MessageText d =
        tr.message("no.such.key", "Delete ${name}?\\r\\nSure?", variables, "Caption");
    EXPECT_EQ(d.caption, "Caption");
    EXPECT_EQ(d.text, "Delete a\\r\\nb?\r\nSure?");
}
