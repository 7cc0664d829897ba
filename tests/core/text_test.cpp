/*
 * Tests the text helpers byte by byte: trimming, cutting at delimiters, replacing, joining and
 * splitting, printf-style formatting, reading numbers and colours, HTML escaping, and turning
 * entities and stray bytes into UTF-16 or valid UTF-8. Table cases name their input through
 * SCOPED_TRACE or the failure message.
 */
#include "core/text.h"

#include <gtest/gtest.h>
#include <string>

using namespace qorva;

TEST(Trim, RemovesControlBytesAndBlanksOnly) {
    // trim drops spaces, tabs, line ends and other control bytes from both ends, but keeps inner
    // blanks.
    EXPECT_EQ(trim(" \t\r\n a b \x01\x1f "), "a b");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim(std::string_view()), "");
    EXPECT_EQ(trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // UTF-8 bytes are never blanks
}

TEST(Trim, NoBreakSpaceVariantKeepsCharactersWhole) {
    // trimWithNbsp also treats the two-byte sequence C2 A0 as a blank, mixed freely with ASCII
    // blanks.
    EXPECT_EQ(trimWithNbsp("\xC2\xA0 x \xC2\xA0\t\xC2\xA0"), "x");
    // "à" is C3 A0: its second byte must not be taken for a no-break space.
    EXPECT_EQ(trimWithNbsp("voil\xC3\xA0"), "voil\xC3\xA0");
    EXPECT_EQ(trimWithNbsp("\xC2\xA0\xC2\xA0"), "");
}

TEST(Cutting, BeforeAfterField) {
    // The second argument is a set of delimiter characters. true cuts at the first one found and
    // false at the last. With no delimiter present, before keeps everything and after gives
    // nothing.
    EXPECT_EQ(before("a.b.c", ".", true), "a");
    EXPECT_EQ(before("a.b.c", ".", false), "a.b");
    EXPECT_EQ(after("a.b/c", "./", true), "b/c");
    EXPECT_EQ(after("a.b/c", "./", false), "c");
    EXPECT_EQ(before("abc", "."), "abc");
    EXPECT_EQ(after("abc", "."), "");

    // field counts pieces from 0, keeps empty pieces, gives empty text past the end, and takes a
    // multi-character delimiter as a whole.
    EXPECT_EQ(field("a|b||d", "|", 0), "a");
    EXPECT_EQ(field("a|b||d", "|", 1), "b");
    EXPECT_EQ(field("a|b||d", "|", 2), "");
    EXPECT_EQ(field("a|b||d", "|", 3), "d");
    EXPECT_EQ(field("a|b||d", "|", 4), "");
    EXPECT_EQ(field("a::b", "::", 1), "b");
}

TEST(Cutting, TokenCountsPiecesAndHonoursQuotes) {
    // token also counts from 0. The fourth argument trims the piece, and an index past the last
    // piece gives nullopt rather than empty text.
    EXPECT_EQ(token("a, b ,c", ',', 1), " b ");
    EXPECT_EQ(token("a, b ,c", ',', 1, true), "b");
    EXPECT_EQ(token("a,,c", ',', 1), "");
    EXPECT_EQ(token("a,b", ',', 2), std::nullopt);
    EXPECT_EQ(token("", ',', 0), "");
    // With quotes honoured, a delimiter inside double quotes does not split and the quotes stay in
    // the piece. Without that, the quoted text splits, so index 2 is b".
    EXPECT_EQ(token("x,\"a,b\",y", ',', 1, false, true), "\"a,b\"");
    EXPECT_EQ(token("x,\"a,b\",y", ',', 2, false, true), "y");
    EXPECT_EQ(token("x,\"a,b\",y", ',', 2, false, false), "b\"");
}

TEST(Cutting, ReplaceAllDoesNotRescanInsertedText) {
    UString s = "aXa";
    // Returns the number of replacements. Scanning resumes after the inserted text, so the new a's
    // are not replaced again.
    EXPECT_EQ(replaceAll(s, "a", "aa"), 2);
    EXPECT_EQ(s, "aaXaa");
    // An empty pattern, or a replacement equal to the pattern, changes nothing and reports 0.
    EXPECT_EQ(replaceAll(s, "", "b"), 0);
    EXPECT_EQ(replaceAll(s, "a", "a"), 0);
    EXPECT_EQ(replaceAll(s, "aa", ""), 2);
    EXPECT_EQ(s, "X");
}

TEST(Cutting, JoinAndSplit) {
    // The default separator is a comma and a space; the third argument wraps each item in double
    // quotes.
    EXPECT_EQ(join({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(join({"a", "b"}, "|", true), "\"a\"|\"b\"");
    EXPECT_EQ(join({}, "|"), "");
    // split keeps empty pieces, including a trailing one, yet empty text gives no pieces at all.
    EXPECT_EQ(split("a|b||d|", "|"), (std::vector<UString>{"a", "b", "", "d", ""}));
    EXPECT_EQ(split("a<>b", "<>"), (std::vector<UString>{"a", "b"}));
    EXPECT_TRUE(split("", "|").empty());
}

TEST(Formatting, Hex8AndFormat) {
    EXPECT_EQ(hex8(0xBEEF), "0000BEEF");
    EXPECT_EQ(hex8(0xFFFFFFFFu), "FFFFFFFF");
    EXPECT_EQ(format("%ld|%.3f|%s", 42L, 2.0, "x"), "42|2.000|x");
    const std::string longText(10000, 'z');
    // A 10000-byte argument checks that the output grows to fit instead of being cut.
    EXPECT_EQ(format("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(format(nullptr), "");
}

// Both readers take the run of digits at the end of the text and ignore what comes before it,
// minus sign included. parseNumber accepts a-f only after 0x or #, so 12ab gives 0. Only empty
// text gives back the default.
TEST(Numbers, DigitsAreReadFromTheEnd) {
    struct Case {
        const char* text;
        std::int64_t hex, number;
    };
    const Case cases[] = {
        {"12", 0x12, 12},    {"12ab", 0x12ab, 0}, {"ab12", 0xab12, 12}, {"0x1F", 0x1F, 0x1F},
        {"#ff", 0xFF, 0xFF}, {"-5", 5, 5},        {"1 2", 2, 2},        {"0xZ", 0, 0},
        {"#", 0, 0},         {"0009", 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseHex(c.text), c.hex);
        EXPECT_EQ(parseNumber(c.text, -1), c.number);
    }
    EXPECT_EQ(parseHex(""), 0);
    EXPECT_EQ(parseNumber("", 77), 77);
    // Far too many digits wrap instead of overflowing.
    (void)parseNumber(std::string(100, '9'), 0);
}

// The # form holds its three byte pairs in reverse order from the 0x form, so #FF0000 and 0x0000FF
// both give 0x0000FF. With eight digits, the first pair stays in the top byte and the other three
// are reversed.
TEST(Numbers, ColoursOfBothHexFormsAgree) {
    EXPECT_EQ(parseColour("#FF0000", 1), 0x0000FFu);
    EXPECT_EQ(parseColour("0x0000FF", 1), 0x0000FFu);
    EXPECT_EQ(parseColour("#123456", 0), parseColour("0x563412", 1));
    EXPECT_EQ(parseColour("#12345678", 0), 0x12785634u);
    EXPECT_EQ(parseColour("255", 0), 255u);
    EXPECT_EQ(parseColour("", 7), 7u);
    EXPECT_EQ(parseColour(" \t", 7), 7u);
}

// Escaping takes one pass. <= and >= each become a single entity, and an existing entity's & is
// escaped again. Only a CR LF pair becomes <br>, and a tab becomes four no-break-space entities.
// In <<=, the longer match wins at the second <.
TEST(Html, EscapesEachInputCharacterOnce) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<= &", "&le; &amp;"},
        {"a>=b<c>d", "a&ge;b&lt;c&gt;d"},
        {"&lt;", "&amp;lt;"},
        {"1\r\n2\n3\r4", "1<br>2\n3\r4"},
        {"\tx", "&nbsp;&nbsp;&nbsp;&nbsp;x"},
        {"<<=", "&lt;&le;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeHtml(c.in), c.out) << c.in;
}

// Decimal entities with a closing semicolon become UTF-16, and two surrogate entities join into
// one character. Zero or out-of-range numbers give U+FFFD. Entities without a number, without a
// semicolon, or in hex form stay as written. Bytes that do not form valid UTF-8 are read one at a
// time as Windows-1252.
TEST(Html, DecodeEntitiesToUtf16) {
    struct Case {
        const char* in;
        std::u16string out;
    };
    const Case cases[] = {
        {"A&#8364;B", u"A\u20ACB"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"caf\xE9 \x80", u"caf\u00E9 \u20AC"},   // bytes of older texts: Windows-1252
        {"\xC0\xAF", u"\u00C0\u00AF"},           // overlong form is not UTF-8
        {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"}, // neither is an encoded surrogate
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"&#128512;", u"\U0001F600"},
        {"&#55357;&#56832;", u"\U0001F600"}, // written unit by unit
        {"&#;&#12&#x41;", u"&#;&#12&#x41;"},
        {"&#99999999999999;", u"\uFFFD"},
        {"&#0;", u"\uFFFD"},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeEntities(c.in), c.out) << c.in;
}

TEST(Html, ToValidUtf8KeepsUtf8AndConvertsStrayBytes) {
    // Valid UTF-8 passes unchanged. Other bytes are read as Windows-1252, so E9 becomes the
    // two-byte é and 80 the euro sign.
    EXPECT_EQ(toValidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(toValidUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(toValidUtf8("\x80"), "\xE2\x82\xAC");
}
