/*
 * Tests DSettings, which reads text of "[section]" headers and "key = value ; tag" lines into
 * named DProps sections and writes them back. The helpers build one-section documents through
 * DProps::set and putSection. They also flatten a section into key/value/tag triples through its
 * snapshot, so a whole section compares in one EXPECT_EQ with order included. The tests cover how
 * lines split, how headers and line breaks are read, the byte-order mark, the exact written form
 * and its round trips, and how write() counts text the format cannot hold. They also cover merging
 * by putSection and reading and writing files.
 */
#include "core/dsettings.h"
#include "core/files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qorva;

namespace {

// One entry as plain strings; the defaulted == lets vectors of entries compare field by field, and
// the operator<< below lets gtest print a mismatch.
struct Entry {
    std::string key;
    std::string value;
    std::string tag;
    bool operator==(const Entry&) const = default;
};

// Copies the section's snapshot entries in their stored order, so the order of entries is part of
// every comparison made with this helper.
std::vector<Entry> entriesOf(const DProps& list) {
    std::vector<Entry> out;
    const SProps entries = list.snapshot();
    for (const PropEntry& e : entries.entries())
        out.push_back({e.key, e.value, e.tag});
    return out;
}

// Prints an Entry as {key | value | tag} in gtest failure messages.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.key << " | " << e.value << " | " << e.tag << "}";
}

// Sets the entries in the given order; the default name "s" is the header the round-trip tests
// expect to read back.
DProps sectionOf(const std::vector<Entry>& entries, const std::string& name = "s") {
    DProps list;
    list.name(name);
    for (const Entry& e : entries)
        list.set(e.key, e.value, e.tag);
    return list;
}

// A document of one section holding entries.
DSettings documentOf(const std::vector<Entry>& entries, const std::string& name = "s") {
    DSettings doc;
    DProps list = sectionOf(entries, name);
    // putSection also gives the list this name, as PutSectionAppendsOrMerges checks.
    doc.putSection(name, list);
    return doc;
}

// Keeps nameless sections as "", so their positions still show in the compared vector.
std::vector<std::string> namesOf(const DSettings& doc) {
    std::vector<std::string> out;
    for (int i = 0; i < doc.sectionCount(); ++i)
        out.push_back(doc.sectionAt(i)->name());
    return out;
}

} // namespace

// Each line is read under a "[s]" header. The tag is what follows the last ";", the key ends at
// the first "=", and all parts are trimmed. For example, "a;b;c" has no "=", so the key is "a;b"
// and the tag is "c". A line whose key comes out empty, as in "=x" or ";...", becomes a comment
// entry whose key is ";".
TEST(DSettingsRead, SplitsLinesAtLastSemicolonAndFirstEquals) {
    const struct {
        const char* line;
        Entry expected;
    } cases[] = {
        {"buffer.menu   = Choose Buffer   ; Choose Buffer from the list of available Buffers",
         {"buffer.menu", "Choose Buffer", "Choose Buffer from the list of available Buffers"}},
        {"note.edit  \t\t= NUMPAD [+], [Ins] - add record\\r\\n[Enter] - modify value;",
         {"note.edit", "NUMPAD [+], [Ins] - add record\\r\\n[Enter] - modify value", ""}},
        {"format.separator.menu = { \"(system)\", \"; (semi-colon)\", \", (comma)\" }    "
         "; Separators",
         {"format.separator.menu", "{ \"(system)\", \"; (semi-colon)\", \", (comma)\" }",
          "Separators"}},
        {"k=a;b", {"k", "a", "b"}}, // a lone inner ";" is taken as the comment
        {"a;b;c", {"a;b", "", "c"}},
        {"k = v = w", {"k", "v = w", ""}},
        {"key without equals", {"key without equals", "", ""}},
        {"=x", {";", "x", ""}},
        {";  a comment = with equals ", {";", "", "a comment = with equals"}},
        {";", {";", "", ""}},
        {"\\empty=\"\" ", {"\\empty", "\"\"", ""}},
        {"#hash = {1, 2}", {"#hash", "{1, 2}", ""}},
        {"k=\"quoted\" \\t", {"k", "\"quoted\" \\t", ""}},
    };
    // A fresh document per case keeps entries from an earlier line out of the single compared
    // section.
    for (const auto& c : cases) {
        DSettings doc;
        // ASSERT ends the test on a failed read before sectionAt(0) is dereferenced below.
        ASSERT_TRUE(doc.read(std::string("[s]\r\n") + c.line)) << c.line;
        ASSERT_EQ(doc.sectionCount(), 1) << c.line;
        EXPECT_EQ(entriesOf(*doc.sectionAt(0)), std::vector<Entry>{c.expected}) << c.line;
    }
}

// Lines may end in "\r\n", "\n" or "\r", and leading blanks are skipped. Keys are unique per
// section regardless of letter case, and the first occurrence wins. Headers without entries leave
// no section.
TEST(DSettingsRead, SectionsHeadersAndLineBreaks) {
    DSettings doc("ansi");
    ASSERT_TRUE(doc.read("; Language name\r\nname=English\r\nencoding=utf-8\r\nversion=1.0.3\r\n"
                         "\r\n[a]\r\n[b]\r\n"
                         "title.new=first\n\n\t  title.new=second\rTITLE.NEW=third\r\n"
                         "; first comment\r\n; second comment\r\n"
                         "  [c] trailing words\r\nx=1\r\n"
                         "[no bracket\r\ny=2\r\n"
                         "[\r\nz=3\r\n"
                         "[empty]\r\n"));
    EXPECT_EQ(doc.encoding(), ""); // read replaces the constructor's label
    // "[a]" has no entries and vanishes, "[c] trailing words" keeps only "c", "[no bracket" takes
    // the rest of the line, and the lone "[" gives the fifth, nameless name.
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"", "b", "c", "no bracket", ""}));
    // Lines before the first header form a nameless first section, with the leading comment stored
    // as a ";" entry.
    EXPECT_EQ(entriesOf(*doc.sectionAt(0)), (std::vector<Entry>{{";", "", "Language name"},
                                                                {"name", "English", ""},
                                                                {"encoding", "utf-8", ""},
                                                                {"version", "1.0.3", ""}}));
    // Of the three title.new lines only "first" survives, and of the two comments only the first,
    // because ";" is a key like any other.
    EXPECT_EQ(entriesOf(*doc.sectionAt(1)),
              (std::vector<Entry>{{"title.new", "first", ""}, {";", "", "first comment"}}));
    EXPECT_EQ(doc.sectionAt(4)->get("z"), "3");

    DProps out;
    // Names are matched regardless of letter case, and the found section is copied into out.
    EXPECT_TRUE(doc.getSection("NO BRACKET", out));
    EXPECT_EQ(out.get("y"), "2");
    EXPECT_FALSE(doc.getSection("", out)); // nameless sections cannot be fetched
    EXPECT_FALSE(doc.getSection("a", out));
    EXPECT_FALSE(doc.getSection("empty", out)); // a header without entries leaves nothing
    EXPECT_EQ(out.name(), "no bracket");        // a failed get leaves out as it was

    // Empty text fails and leaves no sections, while text of only blanks and breaks succeeds with
    // none.
    EXPECT_FALSE(doc.read(""));
    EXPECT_EQ(doc.sectionCount(), 0);
    EXPECT_TRUE(doc.read(" \r\n\t\r\n"));
    EXPECT_EQ(doc.sectionCount(), 0);
}

// A byte-order mark at the start sets the document's encoding and each section's, and is not taken
// into the first header.
TEST(DSettingsRead, ByteOrderMarkMarksEverySection) {
    DSettings doc;
    ASSERT_TRUE(doc.read("\xEF\xBB\xBF[a]\r\nk=v\r\n[b]\r\nx=y"));
    EXPECT_EQ(doc.encoding(), "utf-8");
    ASSERT_EQ(namesOf(doc), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(doc.sectionAt(0)->encoding(), "utf-8");
    EXPECT_EQ(doc.sectionAt(1)->encoding(), "utf-8");
    EXPECT_EQ(doc.sectionAt(0)->get("k"), "v");

    // Three bytes alone are not taken for a mark.
    ASSERT_TRUE(doc.read("\xEF\xBB\xBF"));
    // With nothing after it, the mark becomes the key of a single entry in a nameless section, and
    // the encoding stays empty.
    EXPECT_EQ(doc.encoding(), "");
    ASSERT_EQ(doc.sectionCount(), 1);
    EXPECT_EQ(*doc.sectionAt(0)->keyAt(0), "\xEF\xBB\xBF");
}

// Written entries have no blanks around "=" and four spaces before "; tag". Each header is
// preceded by a blank line, and the nameless first section gets no header. "=dropped" was read as
// a comment entry, so it writes only ";".
TEST(DSettingsWrite, ExactForm) {
    DSettings doc;
    ASSERT_TRUE(doc.read("k = v\r\n[s]\r\na = 1 ; hi\r\n=dropped\r\nempty=\r\nhint=;  only hint\r\n"
                         "[t]\r\n;\r\n"));
    EXPECT_EQ(doc.write(), "k=v\r\n"
                           "\r\n[s]\r\n"
                           "a=1    ; hi\r\n"
                           ";\r\n" // a comment entry drops its value
                           "empty=\r\n"
                           "hint=; only hint\r\n"
                           "\r\n[t]\r\n"
                           ";\r\n");

    // A document without sections writes nothing.
    DSettings empty;
    EXPECT_EQ(empty.write(), "");

    // A first key that starts with the byte-order mark keeps it: a blank line goes in front.
    DSettings bom;
    ASSERT_TRUE(bom.read("\xEF\xBB\xBF\xEF\xBB\xBFk=v"));
    EXPECT_EQ(bom.write(), "\r\n\xEF\xBB\xBFk=v\r\n");
    // Rereading the written text gives back the key with its mark, because the text now starts
    // with "\r\n" rather than the mark.
    ASSERT_TRUE(bom.read(bom.write()));
    EXPECT_EQ(*bom.sectionAt(0)->keyAt(0), "\xEF\xBB\xBFk");
}

// Values holding ";", "=", "#", "[", tabs or nothing come back unchanged, and write() reports none
// as altered.
TEST(DSettingsWrite, ValuesReadBackExactly) {
    const std::vector<Entry> entries = {
        {"semi", "a;b", ""},
        {"semi.end", "ends with;", ""},
        {"semi.tag", "a;b", "hint"},
        {"semi.only", ";", ""},
        {"semi;key", "v", ""},
        {"semi;key.empty", "", ""},
        {"equals", "a=b==c", ""},
        {"hash", "#not a comment", ""},
        {"#key", "x", ""},
        {"crlf.text", "line one\\r\\nline two", "two lines"},
        {"braces", "{ \"(system)\", \"; (semi-colon)\", \", (comma)\" }", ""},
        {"brackets", "[not a header]", ""},
        {"empty", "", ""},
        {"empty.tagged", "", "hint"},
        {"\\empty", "\"\"", ""},
        {"tabs", "a\tb", "c\td"},
    };
    DSettings doc = documentOf(entries);
    // Starting at -1 shows that write() really stores the count.
    int altered = -1;
    const UString text = doc.write(&altered);
    EXPECT_EQ(altered, 0);

    DSettings back;
    ASSERT_TRUE(back.read(text));
    ASSERT_EQ(back.sectionCount(), 1);
    EXPECT_EQ(entriesOf(*back.sectionAt(0)), entries) << text;
    // A value holding ";" gets an empty trailing tag, so the last-";" rule on reading leaves "a;b"
    // whole.
    EXPECT_NE(text.find("semi=a;b    ;\r\n"), UString::npos) << text;
    // Without the trailing ";", reading would split "semi;key.empty=" at its only ";", giving the
    // key "semi" and the tag "key.empty=".
    EXPECT_NE(text.find("semi;key.empty=;\r\n"), UString::npos) << text;
}

// What the format cannot hold comes back changed in a known way, never as extra lines or
// extra entries, and write() counts it.
TEST(DSettingsWrite, UnrepresentableTextsStayOnTheirLine) {
    // Trimming is not counted as an alteration. A ";" in a tag turns into ",", and line breaks
    // turn into spaces: "\r\n" gives two and "\n" gives one. A key holding "=", starting with "[",
    // or trimming to blank or ";" is dropped. The count is per entry, so "multi", which is changed
    // in both value and tag, counts 1.
    const struct {
        Entry held;
        Entry readBack; // key empty: the entry is left out
        int altered;
    } cases[] = {
        {{"blanks", "  padded  ", " tag "}, {"blanks", "padded", "tag"}, 0},
        {{"tag.semi", "v", "a; b;"}, {"tag.semi", "v", "a, b,"}, 1},
        {{"tag.semi.value", "x;y", "t;u"}, {"tag.semi.value", "x;y", "t,u"}, 1},
        {{"multi", "one\r\ntwo\nthree", "hint\r\n[x]"},
         {"multi", "one  two three", "hint  [x]"},
         1},
        {{"key\r\nbreak", "v", ""}, {"key  break", "v", ""}, 1},
        {{"value.header", "\r\n[evil]\r\nk=1", ""}, {"value.header", "[evil]  k=1", ""}, 1},
        {{"a=b", "v", ""}, {}, 1},
        {{"[k", "v", ""}, {}, 1},
        {{" ", "v", ""}, {}, 1},
        {{"; ", "v", ""}, {}, 1},
    };
    // The "after" entry shows that a changed or dropped entry never swallows or splits the line
    // that follows it.
    for (const auto& c : cases) {
        DSettings doc = documentOf({c.held, {"after", "kept", ""}});
        int altered = -1;
        const UString text = doc.write(&altered);
        EXPECT_EQ(altered, c.altered) << c.held;
        // Header, one line per written entry.
        const std::size_t lines = (c.readBack.key.empty() ? 2 : 3);
        std::size_t breaks = 0;
        for (char ch : text)
            breaks += (ch == '\r' || ch == '\n') ? 1 : 0;
        // Each written line ends in "\r\n", so there are two breaks per line; a dropped key leaves
        // the header and "after", which makes 4.
        EXPECT_EQ(breaks, 2 * lines) << text;

        DSettings back;
        ASSERT_TRUE(back.read(text));
        ASSERT_EQ(namesOf(back), std::vector<std::string>{"s"}) << text;
        std::vector<Entry> expected;
        if (!c.readBack.key.empty())
            expected.push_back(c.readBack);
        expected.push_back({"after", "kept", ""});
        EXPECT_EQ(entriesOf(*back.sectionAt(0)), expected) << text;
    }

    // A comment cannot hold ";" either.
    DSettings doc = documentOf({{";", "", "see a; b"}});
    int altered = -1;
    // A comment entry is written as "; tag", with its ";" turned into "," and counted once.
    EXPECT_EQ(doc.write(&altered), "[s]\r\n; see a, b\r\n");
    EXPECT_EQ(altered, 1);
}

// The first nameless section is written without a header, while the later one needs one to stay
// separate. A name is written with its blanks kept. "a]b\r\nk=5" reads back as "a", because the
// header ends at "]" and the break is flattened, so "k=5" never becomes an entry. Only that name
// counts as altered.
TEST(DSettingsWrite, SectionNamesReadBack) {
    DSettings doc;
    DProps first = sectionOf({{"k", "1", ""}}, "");
    DProps spaced = sectionOf({{"k", "2", ""}}, " spaced ");
    DProps nameless = sectionOf({{"k", "3", ""}}, "");
    DProps broken = sectionOf({{"k", "4", ""}}, "a]b\r\nk=5");
    doc.putSection("", first);
    doc.putSection(" spaced ", spaced);
    doc.putSection("", nameless); // would otherwise join the section before it
    doc.putSection("a]b\r\nk=5", broken);
    int altered = -1;
    const UString text = doc.write(&altered);
    EXPECT_EQ(altered, 1);

    DSettings back;
    ASSERT_TRUE(back.read(text));
    EXPECT_EQ(namesOf(back), (std::vector<std::string>{"", " spaced ", "", "a"})) << text;
    // Section i still holds exactly k = i+1, so no entry has moved into another section.
    for (int i = 0; i < back.sectionCount(); ++i)
        EXPECT_EQ(entriesOf(*back.sectionAt(i)),
                  (std::vector<Entry>{{"k", std::to_string(i + 1), ""}}));
}

// A name equal to an existing section's, regardless of letter case, merges into that section.
// Existing keys are updated in place under their first spelling, new keys are appended, and the
// first section name is kept.
TEST(DSettings, PutSectionAppendsOrMerges) {
    DSettings doc;
    DProps a = sectionOf({{"x", "1", ""}, {"y", "2", ""}}, "ignored");
    EXPECT_TRUE(doc.putSection("Colors", a));
    EXPECT_EQ(a.name(), "Colors"); // the list is given the name
    DProps b = sectionOf({{"Y", "20", "t"}, {"z", "3", ""}});
    EXPECT_TRUE(doc.putSection("COLORS", b));
    ASSERT_EQ(doc.sectionCount(), 1);
    EXPECT_EQ(entriesOf(*doc.sectionAt(0)),
              (std::vector<Entry>{{"x", "1", ""}, {"y", "20", "t"}, {"z", "3", ""}}));
    EXPECT_EQ(doc.sectionAt(0)->name(), "Colors");
    // An index past the last section gives nullptr.
    EXPECT_EQ(doc.sectionAt(1), nullptr);

    doc.clear();
    EXPECT_EQ(doc.sectionCount(), 0);
}

// writeFile stores exactly the text write() returns, and readFile remembers the path it read.
TEST(DSettings, FilesReadAndWriteWhole) {
    test::ScratchDir dir;
    const std::string path = dir / "t.ini";
    DSettings doc = documentOf({{"k", "a;b", "hint"}});
    ASSERT_TRUE(doc.writeFile(path));
    EXPECT_EQ(readWholeFile(path), doc.write());

    DSettings back;
    ASSERT_TRUE(back.readFile(path));
    EXPECT_EQ(back.path(), path);
    EXPECT_EQ(entriesOf(*back.sectionAt(0)), (std::vector<Entry>{{"k", "a;b", "hint"}}));

    // A missing or empty file keeps what was read and leaves no path.
    ASSERT_EQ(writeWholeFile(dir / "empty.ini", ""), 0u);
    EXPECT_FALSE(back.readFile(dir / "empty.ini"));
    EXPECT_FALSE(back.readFile(dir / "missing.ini"));
    EXPECT_EQ(back.path(), "");
    EXPECT_EQ(back.sectionCount(), 1);

    // The old file survives a write that cannot happen.
    EXPECT_FALSE(doc.writeFile(dir / "no/such/folder/t.ini"));
}
