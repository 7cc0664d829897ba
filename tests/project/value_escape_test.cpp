/*
 * Checks escapeValue and unescapeValue, which turn any text into a one-line form and back. In that
 * form a character can be written as its decimal code between two ampersands, e.g. a carriage
 * return as &13&. The three tests cover the fixed encodings, groups that must stay literal, and a
 * random round trip.
 */
#include "project/value_escape.h"

#include <gtest/gtest.h>
#include <random>

using namespace qorva;

TEST(ValueEscape, LineBreaksAndAmpersandsAsOlderVersionsWriteThem) {
    EXPECT_EQ(escapeValue("two\r\nlines & more"), "two&13&&10&lines &38& more");
    EXPECT_EQ(unescapeValue("two&13&&10&lines &38& more"), "two\r\nlines & more");
    // A literal escape in the text survives.
    EXPECT_EQ(escapeValue("&13&"), "&38&13&38&");
    EXPECT_EQ(unescapeValue("&38&13&38&"), "&13&");
    // Ends the settings reader would trim, and what could pass for a block marker.
    EXPECT_EQ(escapeValue(" \tx y\t "), "&32&&9&x y&9&&32&");
    EXPECT_EQ(escapeValue("a <!--b:block--> <c"), "a &60&!--b:block--> <c");
    EXPECT_EQ(escapeValue("plain ; text = 1 \xC2\xB5g"), "plain ; text = 1 \xC2\xB5g");
}

// Leading zeros, signs, letters, unclosed groups and numbers past a byte stay as written, and so
// do the well-formed groups listed here, such as &65& and &127&.
TEST(ValueEscape, HostileGroupsStayAsWritten) {
    const char* kept[] = {
        "&0&",   "&00&", "&013&", "&1000&", "&99999999999999999999&",
        "&256&", "&65&", "&13",   "&&",     "a&b&c",
        "&-1&",  "&1a&", "&",     "&38",    "&127&",
        "&255&", "&33&", "&59&",
    };
    for (const char* text : kept) {
        SCOPED_TRACE(text);
        EXPECT_EQ(unescapeValue(text), text);
    }
    // A lone ampersand on either side of a group stays literal while the group between them
    // decodes.
    EXPECT_EQ(unescapeValue("&&38&&"), "&&&");
    EXPECT_EQ(unescapeValue("&9&&32&&1&"), "\t \x01");
}

TEST(ValueEscape, AnyTextComesBackFromItsOneLineForm) {
    // A fixed seed makes the 2000 rounds the same on every run.
    std::mt19937 random(7);
    const std::string alphabet("ab &<!-\r\n\t;=#0123456789\x01\x7F\xC3\xA9", 26);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int size = static_cast<int>(random() % 24);
        for (int i = 0; i < size; ++i)
            text += alphabet[random() % alphabet.size()];
        const UString line = escapeValue(text);
        SCOPED_TRACE(line);
        // The form must hold no line break, no "<!--" and no byte at or below a space at either
        // end, so a line reader that trims ends cuts nothing off.
        EXPECT_EQ(line.find_first_of("\r\n"), UString::npos);
        EXPECT_EQ(line.find("<!--"), UString::npos);
        if (!line.empty()) {
            EXPECT_GT(static_cast<unsigned char>(line.front()), 32);
            EXPECT_GT(static_cast<unsigned char>(line.back()), 32);
        }
        // Whatever the random text held, decoding its escaped form must give back the same bytes.
        EXPECT_EQ(unescapeValue(line), text);
    }
}
