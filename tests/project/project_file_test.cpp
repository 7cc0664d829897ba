/*
 * Tests ProjectFile, which writes a DCSSolution as text made of named blocks. A "#solution" block
 * holds the document keys, followed by one block per entry named after it; each block is wrapped
 * in "<!--block:NAME-->" and "<!--NAME:block-->" markers around sections of key=value lines. The
 * tests save into scratch folders and load back, checking that: values with any characters survive
 * through "&N&" escapes; failed saves and loads leave both the file and the document as they were;
 * hand-written, damaged and Windows-1252 files still load; and names that would break the markers
 * are refused on save or repaired on load. The block helpers are also tested directly.
 */
#include "../core/file_size_limit.h"
#include "../core/scratch_dir.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <vector>

using namespace qorva;
using qorva::test::FileSizeLimit;

namespace {

constexpr int kTris = 15;
constexpr int kHepes = 14;

// Key names in stored order, used to check the order in which a save writes them.
std::vector<UString> keysOf(const DProps& list) {
    std::vector<UString> keys;
    for (int i = 0; i < list.count(); ++i)
        keys.push_back(*list.keyAt(i));
    return keys;
}

// The entries of list whose keys do (or do not) start with "buffer.", in order.
std::vector<PropEntry> part(const DProps& list, bool bufferKeys) {
    // Each copy keeps the key and value but leaves the third field empty, so sameEntries compares
    // only keys and values.
    std::vector<PropEntry> out;
    const SProps snapshot = list.snapshot();
    for (const PropEntry& e : snapshot.entries()) {
        // The prefix test ignores case, so a key like "Buffer.x" counts as a record key.
        if (startsWithNoCase(e.key, "buffer.") == bufferKeys)
            out.push_back({e.key, e.value, {}});
    }
    return out;
}

// The order of entries matters, not just the set.
bool sameEntries(const std::vector<PropEntry>& a, const std::vector<PropEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value != b[i].value)
            return false;
    }
    return true;
}

std::vector<UString> names(const DCSSolution& doc) {
    std::vector<UString> out;
    for (const DCSProject& entry : doc.entries())
        out.push_back(entry.name());
    return out;
}

std::string contents(const std::string& path) {
    return readWholeFile(path).value_or("<none>");
}

// The document is left unsaved and so modified. Lysis's comment holds a line break and "&" to
// exercise the escapes, and Wash is unticked.
DCSSolution twoBuffers() {
    DCSSolution doc;
    doc.create("Purification", "His-tag protein");
    EXPECT_TRUE(doc.addEntry("Lysis", kTris));
    EXPECT_TRUE(doc.addEntry("Wash", kHepes));
    DCSProject& lysis = *doc.entryAt(0);
    lysis.props().set("comment", "two\r\nlines & more");
    lysis.props().set("comment.active", "1");
    lysis.props().set("notes", "keep cold");
    doc.entryAt(1)->setActive(false);
    return doc;
}

} // namespace

TEST(ProjectFile, TwoBuffersAreThreeBlocksAndLoadBack) {
    test::ScratchDir dir;
    const std::string path = dir / "p.buff";
    DCSSolution doc = twoBuffers();
    ASSERT_TRUE(doc.isModified());
    // A successful save clears the modified state and records the path, which the title then shows
    // after two blanks.
    ASSERT_TRUE(ProjectFile::save(doc, path));
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.filePath(), path);
    EXPECT_EQ(doc.windowTitle(), "QORVA Buffer  " + path);

    const std::string text = contents(path);
    std::vector<UString> blockNames;
    for (const ProjectFile::Block& b : ProjectFile::blocks(text))
        blockNames.push_back(b.name);
    EXPECT_EQ(blockNames, (std::vector<UString>{"#solution", "Lysis", "Wash"}));
    // rfind with position 0 matches only at the start, so this checks that the file opens with the
    // document block.
    EXPECT_EQ(text.rfind("<!--block:#solution-->\r\n", 0), 0u);
    // text[i - 1] is always in range, because the text starts with a marker and so no LF can be at
    // index 0.
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        ASSERT_EQ(text[i - 1], '\r') << "every line ends in CR LF";
    // CR, LF and "&" are written as their character codes between ampersands: "&13&", "&10&" and
    // "&38&".
    EXPECT_NE(text.find("\r\ncomment=two&13&&10&lines &38& more\r\n"), std::string::npos);

    // Document keys in creation order, then those of the save.
    DSettings settings;
    settings.read(ProjectFile::blockByName(text, "#solution"));
    DProps header;
    ASSERT_TRUE(settings.getSection("solution", header));
    // Saving appends "app", "projects" and "time.last" after the keys that create set.
    EXPECT_EQ(keysOf(header),
              (std::vector<UString>{"name", "desc", "time", "version", "file", "time.created",
                                    "app", "projects", "time.last"}));
    EXPECT_EQ(header.get("app"), "1.1.1");
    // "projects" holds the number of entries written.
    EXPECT_EQ(header.get("projects"), "2");
    // An entry: the record's keys first, then the entry's own.
    settings.read(ProjectFile::blockAt(text, 2));
    DProps wash;
    ASSERT_TRUE(settings.getSection("properties", wash));
    const std::vector<UString> keys = keysOf(wash);
    ASSERT_EQ(keys.size(), 23u); // 17 of the record, 6 of the entry
    EXPECT_EQ(keys[0], "buffer.id");
    EXPECT_EQ(std::vector<UString>(keys.end() - 6, keys.end()),
              (std::vector<UString>{"comment", "comment.active", "notes", "notes.active", "name",
                                    "active"}));

    DCSSolution loaded;
    ASSERT_TRUE(ProjectFile::load(loaded, path));
    EXPECT_EQ(names(loaded), (std::vector<UString>{"Lysis", "Wash"}));
    EXPECT_EQ(loaded.entryAt(0)->props().get("comment"), "two\r\nlines & more");
    EXPECT_EQ(loaded.entryAt(0)->props().get("comment.active"), "1");
    EXPECT_EQ(loaded.entryAt(0)->props().get("notes"), "keep cold");
    EXPECT_TRUE(loaded.entryAt(0)->isActive());
    EXPECT_FALSE(loaded.entryAt(1)->isActive());
    // The system index is read back from the stored "buffer.id".
    EXPECT_EQ(loaded.entryAt(1)->record().systemIndex(), kHepes);
    // A load selects the first entry.
    EXPECT_EQ(loaded.selected(), 0);
    EXPECT_FALSE(loaded.isModified());
    EXPECT_EQ(loaded.filePath(), path);
}

TEST(ProjectFile, AnyTextComesBackExactly) {
    // Texts a user may type: ";", "&", "=", line breaks, tabs, non-ASCII letters, a leading
    // "#" or "[", blanks at the ends of the free texts, and what looks like an escape.
    const std::vector<std::string> pieces = {
        ";",
        "&",
        "=",
        "\r\n",
        "\n",
        "\t",
        "\xC2\xB5l",
        "\xC2\xB0"
        "C",
        "#",
        "[x]",
        "&13&",
        "<!--",
        "-->",
        " ",
        "a",
        "Tris-HCl",
        "\\r\\n",
        "\xE2\x82\xAC",
        "&#38;",
        ";comment",
        "==",
    };
    // A fixed seed makes every round reproducible, so a failing round can be replayed.
    std::mt19937 random(11);
    const auto text = [&](int maxPieces) {
        std::string out;
        // n runs from 0 to maxPieces, so empty texts occur as well.
        const int n = static_cast<int>(random() % static_cast<unsigned>(maxPieces + 1));
        for (int i = 0; i < n; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    // Draws until the trimmed candidate passes isValidName. The trailing "x" keeps it from being
    // blank, and the occasional leading "#" makes names that resemble the document block's name.
    const auto name = [&] {
        for (;;) {
            std::string candidate = text(5) + "x";
            if (random() % 3 == 0)
                candidate = "#" + candidate;
            if (DCSProject::isValidName(trim(candidate)))
                return trim(candidate);
        }
    };

    test::ScratchDir dir;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        DCSSolution doc;
        doc.create(text(6), text(8));
        // Between zero and four buffers, each with a system index from 0 to 20.
        const int buffers = static_cast<int>(random() % 5);
        for (int i = 0; i < buffers; ++i) {
            ASSERT_TRUE(doc.addEntry(name(), static_cast<int>(random() % 21)));
            DProps& p = doc.entryAt(i)->props();
            p.set("comment", text(8));
            p.set("notes", text(8));
            p.set("notes.active", random() % 2 ? "1" : "0");
            // Line breaks are removed and the ends trimmed from this ordinary value, and "v" keeps
            // it from being empty.
            UString extra = text(3) + "v";
            replaceAll(extra, "\r\n", "");
            replaceAll(extra, "\n", "");
            p.set("extra.key", trim(extra));
            doc.entryAt(i)->setActive(random() % 2 == 0);
        }
        doc.props().set("custom", "a;b=c");

        const std::string path = dir / "r.buff";
        ASSERT_TRUE(ProjectFile::save(doc, path));
        DCSSolution once;
        ASSERT_TRUE(ProjectFile::load(once, path));
        // The first cycle compares only keys without the "buffer." prefix, because loading may
        // rewrite those from the recomputed record; the record's inputs are compared by value
        // below.
        EXPECT_TRUE(sameEntries(part(once.props(), false), part(doc.props(), false)));
        ASSERT_EQ(once.count(), doc.count());
        for (int i = 0; i < doc.count(); ++i) {
            const DCSProject& a = *doc.entryAt(i);
            const DCSProject& b = *once.entryAt(i);
            EXPECT_TRUE(sameEntries(part(b.props(), false), part(a.props(), false)))
                << a.props().get("comment");
            EXPECT_EQ(b.record().systemIndex(), a.record().systemIndex());
            for (int k = 0; k < Buffer::kInputCount; ++k)
                EXPECT_EQ(b.record().input(k).value(), a.record().input(k).value());
        }

        // A second cycle gives back everything, "buffer." keys included, in order.
        ASSERT_TRUE(ProjectFile::save(once, path));
        DCSSolution twice;
        ASSERT_TRUE(ProjectFile::load(twice, path));
        EXPECT_TRUE(sameEntries(part(twice.props(), false), part(once.props(), false)));
        for (int i = 0; i < once.count(); ++i) {
            const DProps& a = once.entryAt(i)->props();
            const DProps& b = twice.entryAt(i)->props();
            // Whole snapshots are compared, record keys included, so once a file has been loaded a
            // save is stable.
            EXPECT_TRUE(sameEntries(b.snapshot().entries(), a.snapshot().entries()));
        }
    }
}

TEST(ProjectFile, FailedSaveKeepsTheOldFileAndTheModifiedState) {
    test::ScratchDir dir;
    const std::string path = dir / "p.buff";
    DCSSolution doc = twoBuffers();
    ASSERT_TRUE(ProjectFile::save(doc, path));
    const std::string before = contents(path);

    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(doc.addEntry("More " + std::to_string(i), kTris));
    ASSERT_TRUE(doc.isModified());
    int error = 0;
    {
        // Caps the file size for this scope only, so the larger save must fail with EFBIG.
        FileSizeLimit limit(before.size() + 100);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(ProjectFile::save(doc, path, &error));
    }
    EXPECT_EQ(error, EFBIG);
    // The old file is untouched and no leftover file remains beside it in the folder.
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(listFolder(dir.path(), "*"), (std::vector<UString>{"p.buff"}));
    EXPECT_TRUE(doc.isModified());

    // Saving as a file that cannot be created leaves the document's path alone.
    EXPECT_FALSE(ProjectFile::save(doc, dir / "p.buff/child.buff"));
    EXPECT_FALSE(ProjectFile::save(doc, ""));
    EXPECT_EQ(doc.filePath(), path);
    EXPECT_TRUE(doc.isModified());

    // Saving over an existing file replaces it completely.
    ASSERT_TRUE(ProjectFile::save(doc, path));
    DCSSolution loaded;
    ASSERT_TRUE(ProjectFile::load(loaded, path));
    // 2 original entries plus 40 added make 42.
    EXPECT_EQ(loaded.count(), 42);
}

TEST(ProjectFile, NamesSetBehindTheModelsBackAreNotWritten) {
    test::ScratchDir dir;
    const std::string path = dir / "p.buff";
    DCSSolution doc = twoBuffers();
    ASSERT_TRUE(ProjectFile::save(doc, path));
    const std::string before = contents(path);
    for (const char* bad : {"a-->b", "x\r\ny"}) {
        // Setting "name" through props skips renameEntry's checks; the save then refuses to write
        // a name that would break the markers, and leaves the file on disk as it was.
        doc.entryAt(0)->props().set("name", bad);
        EXPECT_FALSE(ProjectFile::save(doc, path)) << bad;
        EXPECT_EQ(contents(path), before);
    }
}

TEST(ProjectFile, ProjectWithoutBuffersOpensAgain) {
    test::ScratchDir dir;
    const std::string path = dir / "empty.buff";
    DCSSolution doc;
    doc.create("Nothing yet", "to be filled\r\nlater");
    ASSERT_TRUE(ProjectFile::save(doc, path));
    // With no entries, only the "#solution" block is written.
    EXPECT_EQ(ProjectFile::blocks(contents(path)).size(), 1u);

    DCSSolution loaded;
    // The entry added here must vanish, because a load replaces the whole document.
    ASSERT_TRUE(loaded.addEntry("Will go", kTris));
    ASSERT_TRUE(ProjectFile::load(loaded, path));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(loaded.name(), "Nothing yet");
    EXPECT_EQ(loaded.desc(), "to be filled\r\nlater");
    EXPECT_FALSE(loaded.isModified());
}

TEST(ProjectFile, HandWrittenAndOlderFiles) {
    // In the comment, "&38&" decodes, while "&0&" and "&1000&" are kept literally, as the expected
    // text shows.
    const std::string entryA = "\r\n[properties]\r\nbuffer.id=15\r\nbuffer.inp.ph=7.9\r\n"
                               "comment=old &38& odd &0& &1000&\r\nname=A\r\n";
    const std::string entryB = "\r\n[properties]\r\nbuffer.id=14\r\nname=B\r\nactive=0\r\n";
    // Document keys without block markers, used both inside blocks and as bare text.
    const std::string document = "\r\n[solution]\r\nname=Hand made\r\ndesc=a & b\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<UString> names;
        UString projectName;
    };
    const Case cases[] = {
        {"document block last",
         ProjectFile::wrapBlock(entryA, "A") + ProjectFile::wrapBlock(entryB, "B") +
             ProjectFile::wrapBlock(document, "#solution"),
         {"A", "B"},
         "Hand made"},
        // Two blocks of the same name each keep their own content.
        {"same names",
         ProjectFile::wrapBlock(document, "#solution") + ProjectFile::wrapBlock(entryA, "A") +
             ProjectFile::wrapBlock(entryB, "A"),
         {"A", "B"},
         "Hand made"},
        {"no blocks at all", document + entryA, {"A"}, "Hand made"},
        // A start marker without its name's end ends the blocks; what came before stays.
        {"broken marker",
         ProjectFile::wrapBlock(document, "#solution") + ProjectFile::wrapBlock(entryA, "A") +
             "<!--block:B" + entryB,
         {"A"},
         "Hand made"},
        // An end marker missing: the block runs to the end of the text.
        {"open block",
         ProjectFile::wrapBlock(document, "#solution") + "<!--block:A-->" + entryA,
         {"A"},
         "Hand made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DCSSolution doc;
        ASSERT_TRUE(ProjectFile::loadText(doc, c.text, "/x.buff"));
        EXPECT_EQ(names(doc), c.names);
        EXPECT_EQ(doc.name(), c.projectName);
        if (c.projectName.empty())
            continue;
        EXPECT_EQ(doc.desc(), "a & b");
        const DCSProject& a = *doc.entryAt(0);
        EXPECT_TRUE(a.isActive()); // no "active" key
        EXPECT_EQ(a.props().get("comment"), "old & odd &0& &1000&");
        EXPECT_EQ(a.record().systemIndex(), kTris);
        // The pH is read back as a number, hence the tolerance.
        EXPECT_NEAR(a.record().input(Buffer::kPh).value(), 7.9, 1e-9);
        if (c.names.size() > 1) {
            EXPECT_FALSE(doc.entryAt(1)->isActive());
        }
    }
}

TEST(ProjectFile, FailedLoadLeavesTheDocumentAlone) {
    test::ScratchDir dir;
    // An empty file, alongside a missing path and a folder, is given to load; all three must fail.
    ASSERT_TRUE(writeFileAtomically(dir / "empty.buff", ""));
    DCSSolution doc = twoBuffers();
    doc.markSaved();
    const UString fingerprint = doc.fingerprint();
    EXPECT_FALSE(ProjectFile::load(doc, dir / "missing.buff"));
    EXPECT_FALSE(ProjectFile::load(doc, dir / "empty.buff"));
    EXPECT_FALSE(ProjectFile::load(doc, dir.path()));
    // Text without blocks and without a project's sections: some other file.
    EXPECT_FALSE(ProjectFile::loadText(doc, "just a line\r\n", "/x"));
    EXPECT_FALSE(ProjectFile::loadText(doc, "[other]\r\nk=v\r\n", "/x"));
    // Blocks, but neither a project block nor a buffer that loads.
    EXPECT_FALSE(ProjectFile::loadText(doc, "<!--block:A--><!--A:block-->\r\n", "/x"));
    EXPECT_FALSE(ProjectFile::loadText(
        doc, ProjectFile::wrapBlock("[other]\r\nk=v\r\n", "#solution"), "/x"));
    // None of the failed loads may touch the document, neither its content, its names nor its
    // modified state.
    EXPECT_EQ(doc.fingerprint(), fingerprint);
    EXPECT_EQ(names(doc), (std::vector<UString>{"Lysis", "Wash"}));
    EXPECT_FALSE(doc.isModified());
}

TEST(ProjectFile, KeysOfOtherVersionsAreWrittenBack) {
    // A buffer system this version lacks, and keys it does not know, survive a save.
    const std::string text =
        ProjectFile::wrapBlock("[solution]\r\nname=Future\r\nfuture.key=1\r\n", "#solution") +
        ProjectFile::wrapBlock("[properties]\r\nbuffer.id=30\r\nbuffer.name=New system\r\n"
                               "buffer.inp.ph=6.5\r\nname=N\r\nlayout.extra=yes\r\n",
                               "N") +
        ProjectFile::wrapBlock("[properties]\r\nbuffer.id=15\r\nbuffer.future=7\r\nname=T\r\n",
                               "T");
    DCSSolution doc;
    ASSERT_TRUE(ProjectFile::loadText(doc, text, "/x.buff"));
    test::ScratchDir dir;
    ASSERT_TRUE(ProjectFile::save(doc, dir / "f.buff"));
    DCSSolution again;
    ASSERT_TRUE(ProjectFile::load(again, dir / "f.buff"));
    EXPECT_EQ(again.props().get("future.key"), "1");
    const DProps& n = again.entryAt(0)->props();
    // For system 30, which the catalogue does not list, the stored record keys are written back as
    // they were.
    EXPECT_EQ(n.get("buffer.id"), "30");
    EXPECT_EQ(n.get("buffer.name"), "New system");
    EXPECT_EQ(n.get("buffer.inp.ph"), "6.5");
    EXPECT_EQ(n.get("layout.extra"), "yes");
    EXPECT_EQ(again.entryAt(1)->props().get("buffer.future"), "7");
    // For the known system 15 the name is rewritten from the catalogue, yet the unknown
    // "buffer.future" key is kept.
    EXPECT_EQ(again.entryAt(1)->props().get("buffer.name"), "Tris, free base / Tris hydrochloride");
}

TEST(ProjectFile, NamesAFileCannotCarryAreRepaired) {
    // Names older versions let through: the block name stands in, or the markers are cut out.
    const std::string text =
        ProjectFile::wrapBlock("[solution]\r\nname=P\r\n", "#solution") +
        ProjectFile::wrapBlock("[properties]\r\nbuffer.id=15\r\nname=\r\n", "Unnamed") +
        ProjectFile::wrapBlock("[properties]\r\nbuffer.id=15\r\nname=a<!--b\r\n", "c<!--d") +
        ProjectFile::wrapBlock("[properties]\r\nbuffer.id=15\r\n", "#solution");
    DCSSolution doc;
    ASSERT_TRUE(ProjectFile::loadText(doc, text, "/x.buff"));
    // The empty name takes its block name "Unnamed", "a<!--b" loses its marker, and the entry with
    // no name key takes its block name "#solution", even though that is the document block's name.
    EXPECT_EQ(names(doc), (std::vector<UString>{"Unnamed", "ab", "#solution"}));
    // The repaired document can be saved.
    EXPECT_FALSE(ProjectFile::saveText(doc, "/x.buff").empty());
}

namespace {

// Loads text, saves it and loads the saved file again: what a user keeps after one save.
DCSSolution afterSave(const std::string& text, std::string* saved = nullptr) {
    DCSSolution doc;
    EXPECT_TRUE(ProjectFile::loadText(doc, text, "/x.buff"));
    test::ScratchDir dir;
    EXPECT_TRUE(ProjectFile::save(doc, dir / "p.buff"));
    if (saved != nullptr)
        *saved = contents(dir / "p.buff");
    DCSSolution again;
    EXPECT_TRUE(ProjectFile::load(again, dir / "p.buff"));
    // After a save, "projects" equals the number of entries loaded back.
    EXPECT_EQ(again.props().get("projects"), std::to_string(again.count()));
    return again;
}

} // namespace

// Every buffer a file lists is still there after the next save: one without a name (or with an
// empty block name) gets one, and an empty block hides nothing after it.
TEST(ProjectFile, NoBufferIsLostOnTheNextSave) {
    const std::string document = ProjectFile::wrapBlock("[solution]\r\nname=P\r\n", "#solution");
    const auto entry = [](const std::string& keys) {
        return "\r\n[properties]\r\nbuffer.id=15\r\n" + keys;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<UString> names;
    };
    // Nameless entries get "Buffer", and "Buffer 2", "Buffer 3" when that name is taken;
    // "name=<!--" is empty once repaired, so it gets a default as well.
    const Case cases[] = {
        {"no name key", document + ProjectFile::wrapBlock(entry(""), "A"), {"A"}},
        {"no name, empty block name",
         document + "<!--block:-->" + entry("") + "<!--:block-->\r\n" +
             ProjectFile::wrapBlock(entry("name=B\r\n"), "B"),
         {"Buffer", "B"}},
        {"nameless ones made unique",
         document + ProjectFile::wrapBlock(entry("name=Buffer\r\n"), "Buffer") + "<!--block:-->" +
             entry("") + "<!--:block-->\r\n" + "<!--block:-->" + entry("name=<!--\r\n") +
             "<!--:block-->\r\n",
         {"Buffer", "Buffer 2", "Buffer 3"}},
        {"no blocks, no name", entry("active=0\r\n"), {"Buffer"}},
        {"empty block in the middle",
         document + ProjectFile::wrapBlock(entry("name=A\r\n"), "A") +
             "<!--block:E--><!--E:block-->\r\n" + ProjectFile::wrapBlock(entry("name=B\r\n"), "B"),
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DCSSolution doc = afterSave(c.text);
        EXPECT_EQ(names(doc), c.names);
    }
}

// Name repair takes out markers that only form once others are gone, and stays linear for a
// file made of nothing else (the benchmark measures it).
TEST(ProjectFile, CraftedNamesAreRepairedInOnePass) {
    const struct {
        const char* stored;
        UString name;
    } cases[] = {
        {"a<!<!---->--b", "a>--b"}, {"x-<!---->>y", "x->y"}, {"<<!--!---->>", ">"},
        {"<!---->", "Buffer"},      {"  <!-- A -->  ", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string text =
            "[properties]\r\nbuffer.id=15\r\nname=" + std::string(c.stored) + "\r\n";
        DCSSolution doc;
        ASSERT_TRUE(ProjectFile::loadText(doc, text, "/x.buff"));
        EXPECT_EQ(doc.entryAt(0)->name(), c.name);
    }
    std::string markers;
    // 200000 markers, 800000 characters, are used both as the stored name and as the block name;
    // all are cut out, and the empty result gets the default name.
    for (int i = 0; i < 200000; ++i)
        markers += "<!--";
    const DCSSolution doc = afterSave(ProjectFile::wrapBlock(
        "\r\n[properties]\r\nbuffer.id=15\r\nname=" + markers + "\r\n", markers));
    EXPECT_EQ(names(doc), (std::vector<UString>{"Buffer"}));
}

// A free text holding ";" written by hand reads with the words after the last ";" as a tag:
// they are part of the text and stay so through the next save.
TEST(ProjectFile, FreeTextsKeepWhatFollowsTheirLastSemicolon) {
    const std::string text =
        ProjectFile::wrapBlock("\r\n[solution]\r\nname=P\r\ndesc=Screen; plate 2; row A\r\n",
                               "#solution") +
        ProjectFile::wrapBlock("\r\n[properties]\r\nbuffer.id=15\r\nname=A\r\n"
                               "comment=50 mM Tris; 300 mM NaCl; 10 mM imidazole\r\n"
                               "notes=line&13&&10&two; cold\r\nother=v; kept tag\r\n",
                               "A");
    std::string saved;
    const DCSSolution doc = afterSave(text, &saved);
    EXPECT_EQ(doc.desc(), "Screen; plate 2; row A");
    const DProps& a = doc.entryAt(0)->props();
    EXPECT_EQ(a.get("comment"), "50 mM Tris; 300 mM NaCl; 10 mM imidazole");
    EXPECT_EQ(a.get("notes"), "line\r\ntwo; cold");
    // For a key other than the free texts, what follows the last ";" is read as a tag, available
    // through getTag, and is not part of the value.
    EXPECT_EQ(a.get("other"), "v");
    EXPECT_EQ(a.getTag("other"), "kept tag");
    // The comment is written back with its semicolons exactly as they were.
    EXPECT_NE(saved.find("comment=50 mM Tris; 300 mM NaCl; 10 mM imidazole"), std::string::npos);
}

// A file of this program with one damaged byte keeps its letters; only a file that is not mostly
// UTF-8 is read as Windows-1252 as a whole.
TEST(ProjectFile, OneStrayByteDoesNotGarbleAUtf8File) {
    const auto file = [](const std::string& name) {
        return ProjectFile::wrapBlock("\r\n[solution]\r\nname=P\r\n", "#solution") +
               ProjectFile::wrapBlock("\r\n[properties]\r\nbuffer.id=15\r\nname=" + name + "\r\n",
                                      "B");
    };
    const struct {
        const char* what;
        std::string name;
        UString expected;
    } cases[] = {
        {"utf-8 and one stray byte", "50 \xC2\xB5M caf\xC3\xA9 \xFF",
         "50 \xC2\xB5M caf\xC3\xA9 \xC3\xBF"},
        {"windows-1252", "50 \xB5M caf\xE9", "50 \xC2\xB5M caf\xC3\xA9"},
        {"one letter each", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DCSSolution doc;
        ASSERT_TRUE(ProjectFile::loadText(doc, file(c.name), "/x.buff"));
        EXPECT_EQ(doc.entryAt(0)->name(), c.expected);
    }
}

TEST(ProjectFile, Windows1252FilesAreConverted) {
    DCSSolution doc;
    // The macro and the literal join into a single path string at compile time.
    ASSERT_TRUE(ProjectFile::load(doc, QORVA_TEST_DATA_DIR "/legacy_1252.buff"));
    ASSERT_EQ(doc.count(), 1);
    EXPECT_EQ(doc.name(), "Old \xC2\xB5-scale project");
    EXPECT_EQ(doc.entryAt(0)->name(), "Tris 50 \xC2\xB5M");
    EXPECT_EQ(doc.entryAt(0)->props().get("comment"), "use at 4 \xC2\xB0"
                                                      "C\r\n\xE2\x80\x9C"
                                                      "fresh\xE2\x80\x9D");
    // A stray byte that is not UTF-8 is not written as it is: the file would read back as
    // Windows-1252 as a whole and change every other letter.
    doc.entryAt(0)->props().set("notes", "caf\xE9");
    test::ScratchDir dir;
    ASSERT_TRUE(ProjectFile::save(doc, dir / "p.buff"));
    DCSSolution again;
    ASSERT_TRUE(ProjectFile::load(again, dir / "p.buff"));
    EXPECT_EQ(again.entryAt(0)->props().get("notes"), "caf\xC3\xA9");
    EXPECT_EQ(again.entryAt(0)->name(), "Tris 50 \xC2\xB5M");

    // Valid UTF-8 is taken as it is, even where it could also be read as Windows-1252.
    ASSERT_TRUE(ProjectFile::loadText(
        doc, ProjectFile::wrapBlock("[solution]\r\nname=\xC3\xA9\r\n", "#solution"), "/x"));
    EXPECT_EQ(doc.name(), "\xC3\xA9");
}

TEST(ProjectFile, BlockOperations) {
    const std::string text = "<!--block:a-->\r\nA\r\n<!--a:block-->\r\n"
                             "<!--block:b-->\r\nB\r\n<!--b:block-->\r\n"
                             "<!--block:a-->\r\nA2\r\n<!--a:block-->\r\n";
    // The first 35 characters are 14 for the start marker, 2 for CR LF, 3 for the content, 14 for
    // the end marker and 2 for CR LF: wrapBlock adds a CR LF after each marker.
    EXPECT_EQ(ProjectFile::wrapBlock("A\r\n", "a"), text.substr(0, 35));
    // An empty name yields no block.
    EXPECT_EQ(ProjectFile::wrapBlock("x", ""), "");
    // The first block named "a" wins; the last character before the end marker, the final LF, is
    // dropped, and the name match is case-sensitive.
    EXPECT_EQ(ProjectFile::blockByName(text, "a"), "\r\nA\r");
    EXPECT_EQ(ProjectFile::blockByName(text, "A"), "");
    // With no end marker the block runs to the end of the text, and the last character is still
    // dropped.
    EXPECT_EQ(ProjectFile::blockByName("<!--block:z-->abc", "z"), "ab");
    // The character before the end is dropped whole, never half a UTF-8 sequence.
    EXPECT_EQ(ProjectFile::blockByName("<!--block:z-->ab\xC3\xA9", "z"), "ab");
    EXPECT_EQ(ProjectFile::blockByName("<!--block:z-->a\xE2\x82\xAC<!--z:block-->", "z"), "a");
    UString name;
    // blockAt counts from 0 and also reports the block's name.
    EXPECT_EQ(ProjectFile::blockAt(text, 1, &name), "\r\nB\r");
    EXPECT_EQ(name, "b");
    EXPECT_EQ(ProjectFile::blockAt(text, 2, &name), "\r\nA2\r");
    // An index past the last block returns empty text and clears the name.
    EXPECT_EQ(ProjectFile::blockAt(text, 3, &name), "");
    EXPECT_EQ(name, "");
    // Text without markers counts as a single block at index 0.
    EXPECT_EQ(ProjectFile::blockAt("k=v\r\n", 0, &name), "k=v\r\n");
    EXPECT_EQ(ProjectFile::blockAt("k=v\r\n", 1), "");
    // A start marker without "-->" is no block.
    EXPECT_EQ(ProjectFile::blockAt("<!--block:nameless", 0), "<!--block:nameless");
}
