/*
 * Checks the compiled-in version string. Also checks that the no-case comparisons fold only ASCII
 * letters, comparing full length for equality and only the prefix for startsWith.
 */
#include "core/ustring.h"
#include "core/version.h"

#include <gtest/gtest.h>

TEST(Version, IsTheCompiledInBuild) {
    EXPECT_EQ(qorva::programVersion(), "1.1.1.20");
}

TEST(NoCase, ComparesAsciiLettersOnly) {
    EXPECT_TRUE(qorva::equalsNoCase("Buffer.ID", "buffer.id"));
    EXPECT_FALSE(qorva::equalsNoCase("a", "ab"));
    EXPECT_FALSE(qorva::equalsNoCase("\xC4", "\xE4")); // no case folding outside ASCII
    EXPECT_TRUE(qorva::startsWithNoCase("Buffer.x", "buffer."));
    EXPECT_FALSE(qorva::startsWithNoCase("buf", "buffer."));
}
