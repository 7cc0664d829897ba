/*
 * Tests DParser, which expands ${name} placeholders from a variables list looked up ignoring case,
 * and expands the values it inserts again up to a depth and size limit. Also covers expandWith,
 * the same expansion over a given list, and readAttributes, which stores ${name:value} attributes
 * found in text.
 */
#include "core/dparser.h"
#include "props_lists.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace qorva;

using test::listOf;
using test::Pairs;

// An undefined name expands to nothing, and an unclosed placeholder stays as written. Inserted
// values expand again, so ${X} resolves through x, y and z to "<[deep]>".
TEST(DParser, ExpandsPlaceholders) {
    const struct {
        Pairs variables;
        const char* text;
        const char* expected;
    } cases[] = {
        {{{"file", "C:\\a.buff"}},
         "File ${file} has been saved.",
         "File C:\\a.buff has been saved."},
        {{}, "${undefined}", ""},
        {{}, "before ${undefined} after", "before  after"},
        {{{"name", "x"}}, "text ends in ${name", "text ends in ${name"},
        {{{"a", "1"}}, "${a} then ${a", "1 then ${a"},
        {{{"a", "1"}, {"b", "2"}}, "${a}${b}", "12"},
        {{{"x", "${y}"}, {"y", "5"}}, "${x}", "5"},
        {{{"x", "<${y}>"}, {"y", "[${z}]"}, {"z", "deep"}}, "${X}!", "<[deep]>!"},
        {{{"", "empty name"}}, "${}", ""}, // the empty key is never stored
        {{{"a b", "spaced"}}, "${a b}", "spaced"},
        {{}, "", ""},
        {{}, "no placeholders } at all $ {", "no placeholders } at all $ {"},
        {{{"p", "${"}}, "${p}", "${"},
    };
    // Each case is checked through a parser object and through expandWith, so the two paths must
    // agree.
    for (const auto& c : cases) {
        DParser parser;
        parser.variables().copyFrom(listOf(c.variables));
        EXPECT_EQ(parser.expand(c.text), c.expected) << c.text;
        EXPECT_EQ(expandWith(c.text, listOf(c.variables)), c.expected) << c.text;
    }
}

// Self and mutual references must end. The result stays within kMaxResultSize plus slack, and the
// surrounding "<" and ">" survive.
TEST(DParser, SelfReferenceEnds) {
    const Pairs cases[] = {
        {{"x", "${x}"}},
        {{"x", "a${x}"}},
        {{"x", "${y}"}, {"y", "${x}"}},
        {{"x", "${x}${x}${x}${x}"}},
        {{"x", "${y}${y}${y}${y}"}, {"y", "${x}${x}${x}${x}${x}${x}${x}${x}"}},
    };
    for (const auto& variables : cases) {
        const UString result = expandWith("<${x}>", listOf(variables));
        EXPECT_LE(result.size(), DParser::kMaxResultSize + 1024) << variables[0].second;
        EXPECT_EQ(result.substr(0, 1), "<");
        EXPECT_EQ(result.back(), '>');
    }
    // A plain self reference stops after the nesting limit with the placeholder left in place.
    EXPECT_EQ(expandWith("${x}", listOf({{"x", "a${x}"}})),
              std::string(DParser::kMaxDepth, 'a') + "${x}");
}

// lookup ignores case and returns true for an empty value. On a miss it clears out rather than
// leaving the old text.
TEST(DParser, ValueAndLookup) {
    DParser parser;
    parser.variables().set("Name", "Tris");
    parser.variables().set("empty", "");
    UString out = "stale";
    EXPECT_TRUE(parser.lookup("name", out));
    EXPECT_EQ(out, "Tris");
    EXPECT_TRUE(parser.lookup("empty", out));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(parser.lookup("missing", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(parser.value("NAME"), "Tris");
    EXPECT_EQ(parser.value("missing"), "");
}

// Names and values are trimmed of spaces, tabs and line breaks. A value ends at the next colon or
// closing brace, so in "${a:${b:2}}" a gets "${b". A name alone stores an empty value, an empty
// name or an unclosed attribute stores nothing, and a repeat of a name ignoring case replaces the
// earlier value. The returned count includes replacements.
TEST(ReadAttributes, StoresNameValuePairs) {
    const struct {
        const char* text;
        int stored;
        Pairs after;
    } cases[] = {
        {"${release:delete.UBaseObject}", 1, {{"release", "delete.UBaseObject"}}},
        {"${ :value}", 0, {}},
        {"${\t release \t: free \r\n}", 1, {{"release", "free"}}},
        {"${a:1:ignored} text ${b:2}", 2, {{"a", "1"}, {"b", "2"}}},
        {"${flag}", 1, {{"flag", ""}}},
        {"${a:1} ${A:2}", 2, {{"a", "2"}}},
        {"${a:1} ${b:2", 1, {{"a", "1"}}},
        {"${a:${b:2}}", 2, {{"a", "${b"}, {"b", "2"}}},
        {"no attributes", 0, {}},
    };
    for (const auto& c : cases) {
        DProps list;
        EXPECT_EQ(readAttributes(c.text, list), c.stored) << c.text;
        EXPECT_TRUE(list.equals(listOf(c.after))) << c.text;
    }
}
