/*
 * Checks the resource table built into the program. It carries one locale file byte for byte,
 * answers lookups by type and name without regard to letter case, and lists the entries of a type
 * in name order.
 */
#include "core/files.h"
#include "core/resources.h"
#include "core/ustring.h"

#include <gtest/gtest.h>

using namespace qorva;

TEST(Resources, BuiltInTableIsTheFileByteForByte) {
    const auto file = readWholeFile(QORVA_SOURCE_DIR "/res/locale/Buffer.EN_US");
    ASSERT_TRUE(file);
    const auto data = findResource("LOCALE", "Buffer.EN_US");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, *file);
    EXPECT_EQ(findResource("locale", "buffer.en_us"), data); // letter case ignored

    EXPECT_FALSE(findResource("LOCALE", "KEYS.txt")); // only the table is carried
    EXPECT_FALSE(findResource("INSTALL", "Buffer.EN_US"));
    EXPECT_FALSE(findResource("", ""));
}

TEST(Resources, ListedByTypeInNameOrder) {
    const auto locale = listResources("Locale");
    ASSERT_EQ(locale.size(), 1u);
    EXPECT_EQ(locale[0].name, "Buffer.EN_US");
    EXPECT_EQ(locale[0].type, "LOCALE");
    EXPECT_EQ(locale[0].data, findResource("LOCALE", "Buffer.EN_US"));
    EXPECT_TRUE(listResources("NO SUCH TYPE").empty());

    const auto install = listResources("INSTALL");
    // Neighbouring names are compared in lower case, so the order checked ignores letter case; an
    // empty or one-entry list passes without any comparison.
    for (std::size_t i = 1; i < install.size(); ++i) {
        const auto lower = [](std::string_view s) {
            std::string out(s);
            for (char& c : out)
                c = asciiLower(c);
            return out;
        };
        EXPECT_LE(lower(install[i - 1].name), lower(install[i].name));
    }
}
