// Numbers stay C decimal text on a desktop whose language writes a decimal comma.

#include "app_fixture.h"
#include "chem/buffer.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

using qorva::Buffer;
using NumericLocale = qorva::test::AppFixture;

TEST_F(NumericLocale, StartUpKeepsTheDecimalPointOnACommaDesktop) {
    // A German locale of our own: the machine need not have one installed.
    const std::string folder = root_ + "/locales";
    const std::string make =
        "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    std::filesystem::create_directories(folder);
    // localedef answers 1 for mere warnings; whether the locale is there is what counts.
    std::system(make.c_str());
    if (!std::filesystem::exists(folder + "/de_DE.UTF-8/LC_NUMERIC"))
        GTEST_SKIP() << "localedef cannot build de_DE here";
    ::setenv("LOCPATH", folder.c_str(), 1);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    if (!german)
        GTEST_SKIP() << "de_DE could not be selected";
    // This is what the toolkit does with the desktop's language: the trap is real.
    ASSERT_EQ(std::strtod("8.06", nullptr), 8.0);

    start();
    EXPECT_EQ(std::strtod("8.06", nullptr), 8.06);
    Buffer tris;
    ASSERT_EQ(tris.selectSystem(15), 15);
    EXPECT_EQ(tris.record().get("inp.ph"), "8.06000");
    tris.setInput(Buffer::kPh, 7.5, true);
    EXPECT_EQ(tris.record().get("inp.ph"), "7.500000");
    std::setlocale(LC_NUMERIC, "C");
}
