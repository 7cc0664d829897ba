/*
 * Tests the project document DCSSolution and its entries DCSProject. Creation trims the name and
 * description. The modified state follows the stored content as it was at markSaved, so an edit
 * followed by its exact inverse leaves the document unmodified. Removing or moving entries keeps
 * the selection index on the list, or sets it to -1 once the list is empty. Entry names that could
 * break a saved file's block markers are refused. Most tests start from threeBuffers, a saved and
 * unmodified document with entries A, B and C, with entry 0 selected.
 */
#include "project/dcs_solution.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qorva;

namespace {

// System indexes passed to addEntry; NewEntryCarriesItsRecordUnderTheBufferPrefix shows that index
// 15 carries the name "Tris, free base / Tris hydrochloride".
constexpr int kTris = 15;
constexpr int kHepes = 14;

// Collects entry names in list order, so that a test can check the whole order in one assertion.
std::vector<UString> names(const DCSSolution& doc) {
    std::vector<UString> out;
    for (const DCSProject& entry : doc.entries())
        out.push_back(entry.name());
    return out;
}

DCSSolution threeBuffers() {
    DCSSolution doc;
    doc.create("Purification", "");
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(doc.addEntry(name, kTris));
    // Makes the three adds the baseline that isModified compares against; without it every test
    // using this helper would start modified.
    doc.markSaved();
    return doc;
}

} // namespace

TEST(DCSSolution, NewProjectIsEmptyAndNotModified) {
    DCSSolution doc;
    // Blanks and line breaks at both ends are trimmed, but the line break inside the description
    // is kept.
    ASSERT_TRUE(doc.create("  Purification\r\n", "  lysis and wash\r\nsecond line \t"));
    EXPECT_EQ(doc.name(), "Purification");
    EXPECT_EQ(doc.desc(), "lysis and wash\r\nsecond line");
    EXPECT_EQ(doc.props().get("version"), "1");
    EXPECT_EQ(doc.props().get("time"), "0");
    // find returns the key's index, so 4 means "file" is the fifth key.
    EXPECT_EQ(doc.props().find("file"), 4); // present and empty, after name, desc, time, version
    EXPECT_EQ(doc.filePath(), "");
    // "time.created" is given a positive value at create, while "time" stays "0".
    EXPECT_GT(std::stoll(doc.props().get("time.created")), 0);
    EXPECT_EQ(doc.count(), 0);
    // A new, empty document reports selection 0, whereas one emptied by removal reports -1 (see
    // RemovalMovesTheSelectionBack).
    EXPECT_EQ(doc.selected(), 0);
    EXPECT_FALSE(doc.isModified());
    // An unmodified document that was never saved shows neither a star nor a path in its title.
    EXPECT_EQ(doc.windowTitle(), "QORVA Buffer");

    // A name is one line: breaks inside it become blanks.
    doc.setName("two\r\nlines\nhere");
    EXPECT_EQ(doc.name(), "two lines here");
}

TEST(DCSSolution, EditsAndEditsBackCompareContent) {
    DCSSolution doc = threeBuffers();
    ASSERT_FALSE(doc.isModified());
    // A number set through the panel is stored as "%f" ("8.060000"), unlike the catalogue
    // default written at selection ("8.06000"): start from the panel's form.
    doc.entryAt(0)->record().setInput(Buffer::kPh, 8.06, true);
    // Only the stored text of the pH changes here, yet this counts as a modification; markSaved
    // then takes the panel form as the baseline, so the pH undo below returns to identical text.
    EXPECT_TRUE(doc.isModified());
    doc.markSaved();

    // Each edit is paired with its exact inverse; the loop checks that the change marks the
    // document modified and alters the fingerprint, and that the inverse restores both.
    struct Edit {
        const char* what;
        void (*change)(DCSSolution&);
        void (*undo)(DCSSolution&);
    };
    const Edit edits[] = {
        {"rename buffer", [](DCSSolution& d) { EXPECT_TRUE(d.renameEntry(1, "Wash")); },
         [](DCSSolution& d) {
             EXPECT_TRUE(d.renameEntry(1, "B"));
         }},
        {"project name", [](DCSSolution& d) { d.setName("Other"); },
         [](DCSSolution& d) {
             d.setName("Purification");
         }},
        {"description", [](DCSSolution& d) { d.setDesc("x"); },
         [](DCSSolution& d) {
             d.setDesc("");
         }},
        {"buffer notes", [](DCSSolution& d) { d.entryAt(2)->props().set("notes", "n"); },
         [](DCSSolution& d) {
             d.entryAt(2)->props().set("notes", "");
         }},
        {"buffer pH",
         [](DCSSolution& d) { d.entryAt(0)->record().setInput(Buffer::kPh, 7.5, true); },
         [](DCSSolution& d) {
             d.entryAt(0)->record().setInput(Buffer::kPh, 8.06, true);
         }},
        {"order",
         [](DCSSolution& d) {
             d.select(0);
             // Moving entry 0 down takes the selection with it to index 1, so the undo's move up
             // brings back the same entry.
             d.moveSelected(false);
         },
         [](DCSSolution& d) {
             d.moveSelected(true);
         }},
        {"ticked", [](DCSSolution& d) { d.entryAt(1)->setActive(false); },
         [](DCSSolution& d) {
             d.entryAt(1)->setActive(true);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // Because every undo restores the content, each round starts from the same fingerprint.
        const UString fingerprint = doc.fingerprint();
        e.change(doc);
        EXPECT_TRUE(doc.isModified());
        // A modified document gets " *" appended to its title.
        EXPECT_EQ(doc.windowTitle(), "QORVA Buffer *");
        EXPECT_NE(doc.fingerprint(), fingerprint);
        e.undo(doc);
        EXPECT_FALSE(doc.isModified());
        EXPECT_EQ(doc.fingerprint(), fingerprint);
    }

    // A change counted without a content change shows until the next save.
    doc.entryAt(1)->noteChange();
    // The fingerprint is unchanged here, so isModified also reflects a change counter, and only
    // markSaved resets it.
    EXPECT_TRUE(doc.isModified());
    doc.markSaved();
    EXPECT_FALSE(doc.isModified());

    // Adding a buffer is a change.
    ASSERT_TRUE(doc.addEntry("D", kHepes));
    EXPECT_TRUE(doc.isModified());
}

TEST(DCSSolution, ChangesInvisibleToAChecksumAreStillSeen) {
    // The checksum reads a byte b of 0x80 and above as 256 - b, so "\xC3\xA9" and "=W" checksum
    // alike; the stored content tells them apart.
    DCSSolution doc = threeBuffers();
    doc.entryAt(0)->props().set("comment", "=W");
    // "ab" and "c" join to the same text as "a" and "bc", so the name and description must be
    // compared as separate fields.
    doc.setName("ab");
    doc.setDesc("c");
    doc.markSaved();
    doc.entryAt(0)->props().set("comment", "\xC3\xA9");
    EXPECT_TRUE(doc.isModified());
    doc.entryAt(0)->props().set("comment", "=W");
    EXPECT_FALSE(doc.isModified());
    // Text moved from the name to the description.
    doc.setName("a");
    doc.setDesc("bc");
    EXPECT_TRUE(doc.isModified());
}

TEST(DCSSolution, RemovalMovesTheSelectionBack) {
    DCSSolution doc = threeBuffers();
    ASSERT_TRUE(doc.select(2));
    // Removing the last entry (index 2) moves the selection back to index 1, the new last entry.
    ASSERT_TRUE(doc.removeSelected());
    EXPECT_EQ(doc.selected(), 1);
    EXPECT_EQ(names(doc), (std::vector<UString>{"A", "B"}));

    ASSERT_TRUE(doc.select(0));
    ASSERT_TRUE(doc.removeSelected());
    // Removing index 0 keeps the selection at 0, which now holds the former entry 1, "B";
    // entryAt(-1) returns the selected entry.
    EXPECT_EQ(doc.selected(), 0);
    EXPECT_EQ(doc.entryAt(-1)->name(), "B");
    ASSERT_TRUE(doc.removeSelected());
    // After the last entry is removed the selection is -1; removeSelected then fails, entryAt(-1)
    // returns null and canMove is false.
    EXPECT_EQ(doc.selected(), -1);
    EXPECT_EQ(doc.count(), 0);
    EXPECT_FALSE(doc.removeSelected());
    EXPECT_EQ(doc.entryAt(-1), nullptr);
    EXPECT_FALSE(doc.canMove(true));
}

TEST(DCSSolution, MovingStopsAtTheEnds) {
    DCSSolution doc = threeBuffers();
    ASSERT_EQ(doc.selected(), 0);
    // canMove(true) asks about moving toward index 0; at the top this is impossible, and the
    // failed move leaves the document unmodified.
    EXPECT_FALSE(doc.canMove(true));
    EXPECT_FALSE(doc.moveSelected(true));
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.moveSelected(false));
    EXPECT_TRUE(doc.moveSelected(false));
    EXPECT_EQ(doc.selected(), 2);
    EXPECT_FALSE(doc.moveSelected(false));
    // A moved down twice, past B and then past C.
    EXPECT_EQ(names(doc), (std::vector<UString>{"B", "C", "A"}));
    EXPECT_TRUE(doc.canMove(true));
}

TEST(DCSSolution, EntryLookup) {
    DCSSolution doc = threeBuffers();
    doc.entryAt(0)->setActive(false);
    // Two entries may share a name; the first wins.
    ASSERT_TRUE(doc.renameEntry(2, "B"));
    doc.entryAt(2)->props().set("notes", "second");

    // With the flag set, entryAt counts only active entries: because entry 0 is inactive, active
    // index 0 is entry 1 and active index 1 is entry 2.
    EXPECT_EQ(doc.entryAt(0, true), doc.entryAt(1));
    EXPECT_EQ(doc.entryAt(1, true), doc.entryAt(2));
    EXPECT_EQ(doc.entryAt(2, true), nullptr);
    EXPECT_EQ(doc.entryAt(3), nullptr);
    EXPECT_EQ(doc.count(true), 2);
    EXPECT_EQ(doc.count(), 3);
    EXPECT_EQ(doc.entryAt(-1, true), nullptr); // the selected entry 0 is not active
    // Of the two entries named "B", entryByName returns the first; the lookup is case-sensitive,
    // and an empty name finds nothing.
    EXPECT_EQ(doc.entryByName("B"), doc.entryAt(1));
    EXPECT_EQ(doc.entryByName("b"), nullptr);
    EXPECT_EQ(doc.entryByName(""), nullptr);
}

TEST(DCSSolution, BufferNamesThatWouldBreakTheFileAreRefused) {
    DCSSolution doc = threeBuffers();
    // The names that are blank after trimming, contain a line break, or contain a block-marker
    // opener or closer.
    const char* bad[] = {"", "   ", "a\r\nb", "a\nb", "x<!--y", "x-->y", "<!--block:z-->"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(doc.addEntry(name, kTris));
        EXPECT_FALSE(doc.renameEntry(0, name));
    }
    EXPECT_EQ(names(doc), (std::vector<UString>{"A", "B", "C"}));
    // Refused adds and renames leave both the names and the modified state unchanged.
    EXPECT_FALSE(doc.isModified());

    // System indexes outside the range are refused, as is renaming an index past the end of the
    // list.
    EXPECT_FALSE(doc.addEntry("ok", -1));
    EXPECT_FALSE(doc.addEntry("ok", 21));
    EXPECT_FALSE(doc.renameEntry(7, "ok"));
    EXPECT_EQ(doc.count(), 3);

    // Blanks at the ends are trimmed; dashes, brackets and ";" are fine.
    ASSERT_TRUE(doc.addEntry("  Tris; pH 8 -- <x>  \t", kTris));
    EXPECT_EQ(doc.entryAt(3)->name(), "Tris; pH 8 -- <x>");
}

TEST(DCSProject, NewEntryCarriesItsRecordUnderTheBufferPrefix) {
    DCSProject entry;
    // A default-constructed entry has no "active" key until initEntry runs.
    EXPECT_EQ(entry.props().find("active"), -1);
    ASSERT_TRUE(entry.initEntry("Lysis", kTris));
    const DProps& p = entry.props();
    EXPECT_EQ(p.get("name"), "Lysis");
    EXPECT_EQ(p.get("active"), "1");
    EXPECT_EQ(p.get("comment.active"), "0");
    EXPECT_EQ(p.get("buffer.id"), "15");
    EXPECT_EQ(p.get("buffer.name"), "Tris, free base / Tris hydrochloride");
    // initEntry copies the catalogue record, computed outputs included, under "buffer." keys, so a
    // volume is present at once and the entry does not count as changed.
    EXPECT_NE(p.get("buffer.out.sln1.vol"), "");
    EXPECT_FALSE(entry.isChanged());

    // Without a name nothing of the record is copied.
    entry.resetEntry();
    DProps target;
    EXPECT_EQ(entry.synchronise(target), 5); // comment, notes, their flags, name
}
