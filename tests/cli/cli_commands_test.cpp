/*
 * Checks runCli for the recipe, systems and help commands. It covers the exact key=value lines of
 * a recipe, the tab-separated table of buffer systems, help going to standard output, exit code 2
 * with message and usage for bad arguments, and recipes run on numbers beyond the limits. runWith
 * wraps runCli with string streams, and keyValues turns each output line into a map entry.
 */
#include "cli/cli_commands.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qorva {
namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun runWith(std::initializer_list<std::string_view> words) {
    const std::vector<std::string_view> args(words);
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

// Each line is split at its first "=", so a value containing "=" stays whole. A repeated key keeps
// its last value. A line without "=" fails the test, and it is then stored whole as both key and
// value, because npos + 1 wraps to 0.
std::map<std::string, std::string> keyValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        EXPECT_NE(eq, std::string::npos) << line;
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// The whole output is compared in order. The map size must equal the line count, which rules out a
// repeated key. pka.temp is 8.088, which differs from inp.pka 8.06 by exactly one slope of 0.028.
TEST(CliRecipe, TrisPrintsTheCorrectedStockVolumes) {
    const CliRun run = runWith({"recipe", "--system", "15", "--volume", "1000", "--ph", "8.06",
                                "--conc", "1", "--temp", "24"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto kv = keyValues(run.out);
    const std::vector<std::string> expectedOrder = {
        "id=15",
        "name=Tris, free base / Tris hydrochloride",
        "desc=Tris, free base / Tris hydrochloride with pKa 8.06",
        "inp.pka=8.06000", // as selection wrote it; the other inputs as given
        "inp.vol=1000.000000",
        "inp.ph=8.060000",
        "inp.conc=1.000000",
        "inp.temp=24.000000",
        "inp.slope=-0.02800",
        "out.strength=0.608143",
        "out.sln1.name=Tris, free base",
        "out.sln1.conc=3.000000",
        "out.sln1.vol=130.618914",
        "out.sln2.name=Tris hydrochloride",
        "out.sln2.conc=3.000000",
        "out.sln2.vol=202.714419",
        "out.water=1000.000000",
        "pka.temp=8.088000",
        "pka.eff=8.250879",
        "passes=3",
        "feasible=1",
        "valid=1",
    };
    std::string expected;
    for (const auto& line : expectedOrder) {
        expected += line + "\n";
    }
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(kv.size(), expectedOrder.size());
}

TEST(CliRecipe, OptionalStocksAndEqualsSyntax) {
    // Options also accept the --name=value form. With the acid stock at the wanted 0.5, the acid
    // alone takes the full 100 volume.
    const CliRun run = runWith({"recipe", "--system=8", "--volume=100", "--ph=6.99", "--conc=0.5",
                                "--temp=25", "--stock1", "0.5", "--stock2", "0.5"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto kv = keyValues(run.out);
    EXPECT_EQ(kv.at("out.sln1.conc"), "0.500000");
    EXPECT_EQ(kv.at("out.sln1.vol"), "100.000000"); // all the free acid ...
    EXPECT_EQ(kv.at("feasible"), "0");              // ... leaves no room for the hydroxide
    EXPECT_EQ(kv.at("out.sln2.name"), "Sodium hydroxide");
}

// Expects 21 rows, one per system index 0 to 20. Each row holds the index, the pair name, pKa to
// three decimals, slope to four, a whole number and the two stock names.
TEST(CliSystems, ListsEveryRowTabSeparated) {
    const CliRun run = runWith({"systems"});
    ASSERT_EQ(run.code, 0);
    std::istringstream lines(run.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], "0\tMaleic acid / sodium hydrogen maleate\t2.000\t0.0000\t0\t"
                       "Maleic acid\tSodium hydrogen maleate");
    EXPECT_EQ(rows[5], "5\tAcetic acid / sodium acetate\t4.760\t-0.0002\t0\tAcetic acid\t"
                       "Sodium acetate");
    // Three decimals and four for the slope: the literature values show whole.
    EXPECT_EQ(rows[9], "9\tADA, disodium salt / ADA, hydrogen sodium salt\t6.844\t-0.0072\t-1\t"
                       "ADA, disodium salt\tADA, hydrogen sodium salt");
    EXPECT_EQ(rows[14], "14\tHEPES, free acid / HEPES, sodium salt\t7.565\t-0.0140\t0\t"
                        "HEPES, free acid\tHEPES, sodium salt");
    EXPECT_EQ(rows[15], "15\tTris, free base / Tris hydrochloride\t8.060\t-0.0280\t1\t"
                        "Tris, free base\tTris hydrochloride");
}

TEST(Cli, HelpGoesToStandardOutput) {
    // Help asked for alone or after a command exits 0, with the usage on standard output and
    // nothing on standard error.
    for (const auto& words :
         {std::vector<std::string_view>{"--help"}, std::vector<std::string_view>{"-h"},
          std::vector<std::string_view>{"recipe", "--help"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCli(words, out, err), 0);
        EXPECT_NE(out.str().find("usage: qorva-cli"), std::string::npos);
        EXPECT_EQ(err.str(), "");
    }
}

// Every bad argument exits 2, leaves standard output empty, and puts the message and the full
// usage, including the recipe line, on standard error. An empty message matches anywhere, so the
// first case checks only the usage.
TEST(Cli, BadArgumentsExitTwoWithMessageAndUsage) {
    const struct {
        std::vector<std::string_view> args;
        const char* message;
    } cases[] = {
        {{}, ""}, // no command: usage only
        {{"brew"}, "unknown command 'brew'"},
        {{"systems", "extra"}, "unexpected argument 'extra'"},
        {{"recipe", "--system", "15"}, "missing option --volume"},
        {{"recipe", "--system", "21", "--volume", "1000", "--ph", "8", "--conc", "1", "--temp",
          "24"},
         "from 0 to 20, got 21"},
        {{"recipe", "--system", "-1", "--volume", "1000", "--ph", "8", "--conc", "1", "--temp",
          "24"},
         "from 0 to 20, got -1"},
        {{"recipe", "--system", "1.5", "--volume", "1000", "--ph", "2", "--conc", "1", "--temp",
          "24"},
         "--system needs a whole number, got '1.5'"},
        {{"recipe", "--system", "15", "--volume", "lots", "--ph", "8", "--conc", "1", "--temp",
          "24"},
         "--volume needs a number, got 'lots'"},
        {{"recipe", "--system", "15", "--volume", "1000", "--ph", "nan", "--conc", "1", "--temp",
          "24"},
         "--ph needs a number, got 'nan'"},
        {{"recipe", "--system", "15", "--volume", "1000", "--ph", "8", "--conc", "1", "--temp"},
         "--temp needs a value"},
        {{"recipe", "--system", "15", "--volume", "1000", "--ph", "8", "--conc", "1", "--temp",
          "24", "--colour", "red"},
         "unknown option '--colour'"},
        {{"recipe", "--system", "15", "--system", "14", "--volume", "1000", "--ph", "8", "--conc",
          "1", "--temp", "24"},
         "--system is given twice"},
        {{"recipe", "--system", "15", "--volume", "1000", "--ph", "8", "--conc", "1", "--temp",
          "24", "--stock1", "strong"},
         "--stock1 needs a number, got 'strong'"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCli(c.args, out, err), 2) << c.message;
        EXPECT_EQ(out.str(), "") << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: qorva-cli"), std::string::npos) << c.message;
        EXPECT_NE(err.str().find("qorva-cli recipe --system N"), std::string::npos) << c.message;
    }
}

// Out-of-limit numbers still give a recipe with exit code 0, but valid=0. The inp keys keep the
// typed pH, concentration and temperature. out.water follows the snapped and clamped volume:
// 1234.56 becomes 1234.6 and stays valid, and 0 becomes 1.0. A stock below the concentration is
// raised to 1.0.
TEST(CliRecipe, NumbersBeyondTheLimitsAreClampedAndMarkedInvalid) {
    const auto recipeFor = [](std::string_view volume, std::string_view pH, std::string_view conc,
                              std::string_view temp, std::string_view stock2) {
        const CliRun run = runWith({"recipe", "--system", "15", "--volume", volume, "--ph", pH,
                                    "--conc", conc, "--temp", temp, "--stock2", stock2});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return keyValues(run.out);
    };
    const struct {
        const char* what;
        std::string_view volume, pH, conc, temp, stock2;
        const char* valid;
        const char* key;
        const char* recorded;
    } cases[] = {
        // Limits typed as shown are within them, though 8.06 - 1 is not the double of 7.06.
        {"at the limits", "2000", "7.06", "0.005", "60", "5", "1", "inp.ph", "7.060000"},
        {"snapped, not clamped", "1234.56", "8.06", "1", "24", "3", "1", "out.water",
         "1234.600000"},
        {"pH above", "1000", "9.5", "1", "24", "3", "0", "inp.ph", "9.500000"},
        {"volume below", "0", "8.06", "1", "24", "3", "0", "out.water", "1.000000"},
        {"concentration below", "1000", "8.06", "0.0004", "24", "3", "0", "inp.conc", "0.000400"},
        {"temperature above", "1000", "8.06", "1", "75", "3", "0", "inp.temp", "75.000000"},
        {"stock below the concentration", "1000", "8.06", "1", "24", "0.5", "0", "out.sln2.conc",
         "1.000000"},
    };
    for (const auto& c : cases) {
        const auto kv = recipeFor(c.volume, c.pH, c.conc, c.temp, c.stock2);
        EXPECT_EQ(kv.at("valid"), c.valid) << c.what;
        EXPECT_EQ(kv.at(c.key), c.recorded) << c.what;
    }

    // The recipe is the one of the clamped pH.
    const auto clamped = recipeFor("1000", "9.5", "1", "24", "3");
    const auto atLimit = recipeFor("1000", "9.06", "1", "24", "3");
    EXPECT_EQ(atLimit.at("valid"), "1");
    EXPECT_EQ(clamped.at("out.sln1.vol"), atLimit.at("out.sln1.vol"));
    EXPECT_EQ(clamped.at("out.sln2.vol"), atLimit.at("out.sln2.vol"));
}

} // namespace
} // namespace qorva
