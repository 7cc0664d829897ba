/*
 * Checks StringTable, an ordered list of name and value pairs whose lookups ignore letter case,
 * and expandTable, which replaces ${name} references in text. The cases cover lookups with
 * fallbacks, inheritance through parent tables and joining. Parsing of line-based text with
 * comment lines and writing back to text are checked next. Last comes how expansion stops on
 * self-reference, parent loops and doubling growth.
 */
#include "core/string_table.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Adds every pair with replace on, so a repeated name keeps its first position and takes the last
// value.
StringTable tableOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    StringTable t;
    for (const auto& [name, value] : entries)
        t.add(name, value, true);
    return t;
}

std::vector<std::pair<UString, UString>> entriesOf(const StringTable& t) {
    std::vector<std::pair<UString, UString>> out;
    for (const auto& e : t.entries())
        out.emplace_back(e.name, e.value);
    return out;
}

using Entries = std::vector<std::pair<UString, UString>>;

} // namespace

TEST(StringTable, AddFindAndValues) {
    StringTable t;
    EXPECT_TRUE(t.add("Report.Layout", "a", false));
    EXPECT_FALSE(t.add("report.layout", "b", false));
    EXPECT_EQ(t.value("REPORT.LAYOUT"), "a");
    EXPECT_TRUE(t.add("report.layout", "c", true));
    EXPECT_EQ(t.value("report.layout"), "c");
    EXPECT_EQ(t.nameAt(0), "Report.Layout"); // the first spelling stays

    // ';' is accepted twice as separate entries, so the size becomes 3 and find returns the first
    // one, at position 1.
    EXPECT_TRUE(t.add(";", "one", false));
    EXPECT_TRUE(t.add(";", "two", false));
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.find(";"), 1);
    EXPECT_EQ(t.value(2), "two");

    EXPECT_EQ(t.find("missing"), -1);
    EXPECT_EQ(t.value("missing"), "");
    EXPECT_EQ(t.value("missing", "dflt"), "dflt");
    EXPECT_EQ(t.value(3, "dflt"), "dflt");
    EXPECT_EQ(t.value(-1), "");
    EXPECT_EQ(t.nameAt(3), "");
    EXPECT_EQ(t.nameAt(-1), "");
}

TEST(StringTable, InheritedValueWalksTheParentChain) {
    const StringTable grand = tableOf({{"font", "normal"}, {"color", "0x0"}});
    StringTable parent = tableOf({{"color", "0xFF"}});
    StringTable cell = tableOf({{"align", "left"}});
    parent.setParent(&grand);
    cell.setParent(&parent);

    EXPECT_EQ(cell.inheritedValue("align"), "left");
    EXPECT_EQ(cell.inheritedValue("COLOR"), "0xFF");
    EXPECT_EQ(cell.inheritedValue("font"), "normal");
    EXPECT_EQ(cell.inheritedValue("size", "10"), "10");
    EXPECT_EQ(cell.value("font", "none"), "none"); // a local lookup stays local

    // A chain looped by mistake ends.
    StringTable a;
    StringTable b;
    a.setParent(&b);
    b.setParent(&a);
    // When the walk returns to a table it has already visited, it stops and returns the default.
    EXPECT_EQ(a.inheritedValue("x", "d"), "d");
}

TEST(StringTable, Join) {
    const StringTable t = tableOf({{"a", "1"}, {"b", "x y"}});
    EXPECT_EQ(t.join(false, ";"), "a=1;b=x y");
    // With quoting on, each value is wrapped in double quotes, and the separator appears only
    // between entries.
    EXPECT_EQ(t.join(true, " "), "a=\"1\" b=\"x y\"");
    EXPECT_EQ(StringTable().join(true, ","), "");
}

TEST(StringTable, ParseLines) {
    struct Case {
        const char* text;
        Entries entries;
    };
    // Parsing replaces the old entry, and its return value is the resulting entry count. Each line
    // splits at the first '=', and anything from a second '=' onward is dropped. Both sides are
    // trimmed. A later line with the same name replaces the value in the earlier position. A
    // comment line becomes an entry named by the marker, whose value starts one character after
    // it.
    const Case cases[] = {
        {"draw.order=draw.group.projects", {{"draw.order", "draw.group.projects"}}},
        {"# a comment\r\n", {{"#", "a comment"}}},
        {"#comment", {{"#", "omment"}}}, // the writer's blank after the marker is assumed
        {"#", {{"#", ""}}},
        {"# first\r\nk=v\r\n# second\r\n", {{"#", "second"}, {"k", "v"}}},
        {"k=a=b", {{"k", "a"}}},
        {"k=1\nj=2\rk=3\r\n", {{"k", "3"}, {"j", "2"}}},
        {"  name  =  some value \t\r\n\r\n\n \t\n", {{"name", "some value"}}},
        {"lonely", {{"lonely", ""}}},
        {"=v", {{"", "v"}}},
        {"; x\n; y", {{"; x", ""}, {"; y", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StringTable t = tableOf({{"old", "entry"}});
        EXPECT_EQ(t.parse(c.text), c.entries.size());
        EXPECT_EQ(entriesOf(t), c.entries);
    }
}

TEST(StringTable, TextRoundTripKeepsCommentsInPlace) {
    StringTable t;
    t.parse("# Layout\r\nname=Recipe\r\n\r\ndraw.order=a,b\r\n");
    // Blank lines are dropped, and every line is written back ending in CRLF, including the last.
    EXPECT_EQ(t.toText(), "# Layout\r\nname=Recipe\r\ndraw.order=a,b\r\n");

    StringTable other;
    // With "//" as the marker, a line starting with '#' becomes an ordinary name with an empty
    // value, and toText writes it back as "name=".
    other.setCommentMarker("//");
    other.parse("// note\nx=1\n# not a comment");
    EXPECT_EQ(entriesOf(other), (Entries{{"//", "note"}, {"x", "1"}, {"# not a comment", ""}}));
    EXPECT_EQ(other.toText(), "// note\r\nx=1\r\n# not a comment=\r\n");
}

TEST(ExpandTable, ReplacesKnownNamesAndKeepsOrDropsUnknown) {
    const StringTable t = tableOf({{"projects", "3"}, {"a", "1"}, {"b", "2"}, {"n", "${a}${b}"}});
    struct Case {
        const char* text;
        bool drop;
        const char* out;
    };
    // Names match in any letter case. An unknown name stays as written unless drop is set, and an
    // unclosed "${" is copied through. A value that itself holds references is expanded, so n
    // gives "12", and text made only of blanks comes out empty.
    const Case cases[] = {
        {"(x)${PROJECTS}", false, "(x)3"},
        {"${u} ${a}", false, "${u} 1"},
        {"${u} ${a}", true, " 1"},
        {"${a}${b}", false, "12"},
        {"[${n}]", false, "[12]"},
        {"${a", false, "${a"},
        {"${a} ${b", true, "1 ${b"},
        {"${}", true, ""},
        {"   ", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandTable(c.text, t, false, c.drop), c.out) << c.text << " drop " << c.drop;
}

TEST(ExpandTable, ParentPassOnlyWithUseParent) {
    StringTable parent = tableOf({{"p", "P"}, {"a", "parent-a"}});
    StringTable child = tableOf({{"a", "${p}"}});
    child.setParent(&parent);
    // useParent adds a second pass over the parent: the child turns ${a} into ${p}, which only the
    // parent can fill.
    EXPECT_EQ(expandTable("${a}", child, true, false), "P");
    EXPECT_EQ(expandTable("${a}", child, false, false), "${p}");
    EXPECT_EQ(expandTable("${a}", child, false, true), "");
    // Dropping in the child pass leaves nothing for the parent to fill.
    EXPECT_EQ(expandTable("${p}", child, true, true), "");

    parent.setParent(&child); // a loop: every table is used once
    // Because each table in the loop is used only once, the unknown ${q} survives and the
    // expansion ends.
    EXPECT_EQ(expandTable("${a}|${q}", child, true, false), "P|${q}");
}

TEST(ExpandTable, SelfReferenceAndExplosionEnd) {
    const StringTable self = tableOf({{"a", "x${a}"}, {"b", "${c}"}, {"c", "<${b}>"}});
    // A value that names itself, directly or through another name, keeps the reference as text
    // instead of expanding again, and drop does not remove it.
    EXPECT_EQ(expandTable("${a}", self, false, false), "x${a}");
    EXPECT_EQ(expandTable("${a}", self, false, true), "x${a}");
    EXPECT_EQ(expandTable("${b}", self, false, false), "<${b}>");
    EXPECT_EQ(expandTable("${a}${a}", self, false, false), "x${a}x${a}");

    // Each level doubles the text: 40 levels would be a terabyte.
    StringTable doubling;
    for (int i = 0; i < 40; ++i)
        doubling.add("l" + std::to_string(i),
                     "${l" + std::to_string(i + 1) + "}${l" + std::to_string(i + 1) + "}");
    doubling.add("l40", "x");
    const UString out = expandTable("${l0}", doubling, false, false);
    // The result must stay within 2u << 20 bytes (2 MiB), so growth has to be capped long before
    // the 2^40 copies of "x" that full expansion would produce.
    EXPECT_LE(out.size(), 2u << 20);
}
