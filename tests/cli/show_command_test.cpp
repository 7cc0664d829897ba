/*
 * Runs the show subcommand through runCli with string streams and checks the listing it prints for
 * an example project, along with the exit codes for load failures and bad arguments. The printed
 * text is split on blank lines into groups, and every line must have the form key=value. The first
 * group describes the project. Each later group describes one buffer, and all its keys start with
 * that buffer's number.
 */
#include "cli/cli_commands.h"
#include "cli/show_command.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace qorva {
namespace {

// Example projects are found two directories above the test data directory.
const std::string kExamples = std::string(QORVA_TEST_DATA_DIR) + "/../../examples/";

struct ShowRun {
    int code;
    std::string out;
    std::string err;
};

// Prepends "show" so that each test passes only the subcommand's own arguments. Out and err are
// captured separately, so a test can check that a failure writes nothing to out.
ShowRun show(std::vector<std::string_view> args) {
    args.insert(args.begin(), "show");
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliShow, PrintsEveryBufferAsKeyValueGroups) {
    const std::string path = kExamples + "protein_purification.buff";
    const ShowRun run = show({path});
    ASSERT_EQ(run.code, kCliOk) << run.err;
    EXPECT_EQ(run.err, "");

    // Groups separated by one blank line: the project, then one per buffer.
    std::vector<std::vector<std::string>> groups(1);
    // Groups start with one empty entry so the first lines fall into the project group, and each
    // blank line opens a new group. The expected 5 groups are the project plus 4 buffers, which
    // matches project.buffers=4 below.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            groups.emplace_back();
            continue;
        }
        ASSERT_NE(line.find('='), std::string::npos) << line;
        groups.back().push_back(line);
    }
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0][0], "project.file=" + path);
    EXPECT_EQ(groups[0][1], "project.name=His-tag protein purification");
    // Index 2 is the description, which is checked on the next line.
    EXPECT_EQ(groups[0][3], "project.buffers=4");
    // A multi-line description stays on its line.
    EXPECT_NE(groups[0][2].find("culture.\\r\\nAll buffers"), std::string::npos);

    const std::vector<std::string> lysis = {
        "buffer.1.name=Lysis buffer", "buffer.1.active=1",
        "buffer.1.system.id=15",      "buffer.1.system=Tris, free base / Tris hydrochloride",
        "buffer.1.inp.pka=8.06",      "buffer.1.inp.vol=500.0",
        "buffer.1.inp.ph=8.00",       "buffer.1.inp.conc=0.050",
        "buffer.1.inp.temp=4.0",
    };
    // This is asserted first so that begin() + 9 on the next line stays inside the group.
    ASSERT_GE(groups[1].size(), lysis.size());
    EXPECT_EQ(std::vector<std::string>(groups[1].begin(), groups[1].begin() + 9), lysis);
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const std::string prefix = "buffer." + std::to_string(i) + ".";
        // Every buffer group has exactly 22 lines. rfind(prefix, 0) == 0 is a starts-with test, so
        // no line may belong to another buffer.
        EXPECT_EQ(groups[i].size(), 22u);
        for (const std::string& line : groups[i])
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    }
    EXPECT_EQ(groups[4][0], "buffer.4.name=Storage buffer");
}

TEST(CliShow, FilesThatDoNotLoadFailClearly) {
    const ShowRun missing = show({kExamples + "no-such-file.buff"});
    EXPECT_EQ(missing.code, kCliFailure);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("cannot load the project file"), std::string::npos);
    // A folder path fails with the same code as a missing file.
    EXPECT_EQ(show({kExamples}).code, kCliFailure); // a folder

    // Giving no file, two files or an unknown option is a usage error. In contrast, --help
    // succeeds and prints the usage to out.
    EXPECT_EQ(show({}).code, kCliUsageError);
    EXPECT_EQ(show({"a.buff", "b.buff"}).code, kCliUsageError);
    EXPECT_EQ(show({"--bogus", "a.buff"}).code, kCliUsageError);
    const ShowRun help = show({"--help"});
    EXPECT_EQ(help.code, kCliOk);
    EXPECT_NE(help.out.find("qorva-cli show FILE.buff"), std::string::npos);
}

} // namespace
} // namespace qorva
