/*
 * Runs the command-line add command against a project file in a per-test scratch folder, then
 * checks its output, its refusals and what the file keeps. The cli helper passes the words to
 * runCli with string streams and returns the exit code and both streams. The group helper cuts one
 * buffer's lines out of a show run, so a test can compare them with what add printed. Tests that
 * change the file either read it back through show, or compare its bytes, its kind or a rendered
 * report against what they expect.
 */
#include "../core/scratch_dir.h"
#include "cli/cli_commands.h"
#include "core/files.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qorva {
namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// The views point into the caller's strings, which live until the end of the full expression
// containing the call. runCli is finished by then.
CliRun cli(std::initializer_list<std::string_view> words) {
    const std::vector<std::string_view> args(words);
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

// The "buffer.N." group of a show run.
std::string group(const std::string& show, int number) {
    // The trailing dot keeps buffer.1. from matching the lines of buffer.10 and later.
    const std::string prefix = "buffer." + std::to_string(number) + ".";
    std::string lines;
    std::istringstream in(show);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix))
            lines += line + "\n";
    }
    return lines;
}

class CliAdd : public testing::Test {
protected:
    test::ScratchDir dir;
    // The name holds an equals sign and a space. show prints it as project.name=pH=7.4 screen, the
    // file name without .buff, so readers must split each line at the first "=".
    const std::string file = dir / "pH=7.4 screen.buff";
};

TEST_F(CliAdd, CreatesTheProjectAddsAndPrintsWhatShowPrints) {
    // This first add creates the file. The name is trimmed of its surrounding spaces, and pH
    // prints with two decimals.
    const CliRun first = cli({"add", file, "--name", "  Lysis  ", "--system", "15", "--volume",
                              "500", "--ph", "8", "--conc", "0.05", "--temp", "4", "--comment",
                              "50 mM Tris; 300 mM NaCl; 10 mM imidazole"});
    ASSERT_EQ(first.code, kCliOk) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_NE(first.out.find("buffer.1.name=Lysis\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("buffer.1.inp.ph=8.00\n"), std::string::npos);
    EXPECT_NE(first.out.find("buffer.1.feasible=1\n"), std::string::npos);

    // Beyond the limits: clamped and recalculated as in the window; the switch and the stock.
    const CliRun second = cli({"add", file, "--name", "Wash", "--system", "14", "--volume", "5000",
                               "--ph", "9.5", "--conc", "0.02", "--temp", "20", "--stock1", "1",
                               "--notes", "two\nlines", "--inactive"});
    ASSERT_EQ(second.code, kCliOk) << second.err;
    EXPECT_NE(second.out.find("buffer.2.active=0\n"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("buffer.2.inp.vol=2000.0\n"), std::string::npos);
    EXPECT_NE(second.out.find("buffer.2.out.sln1.conc=1.000\n"), std::string::npos);
    EXPECT_NE(second.out.find("buffer.2.notes=two\\nlines\n"), std::string::npos);

    const CliRun show = cli({"show", file});
    ASSERT_EQ(show.code, kCliOk) << show.err;
    EXPECT_NE(show.out.find("project.name=pH=7.4 screen\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("project.buffers=2\n"), std::string::npos);
    // Each add printed exactly the lines show later gives for its buffer, in the same order and
    // form.
    EXPECT_EQ(group(show.out, 1), first.out);
    EXPECT_EQ(group(show.out, 2), second.out);
}

// Every refusal must exit with kCliFailure, print nothing on standard output, and put its reason
// on standard error after the command prefix. After all of them, the project and the garbage file
// keep their bytes, and the pipe is still a pipe rather than a regular file written in its place.
TEST_F(CliAdd, RefusalsLeaveTheFileUntouched) {
    ASSERT_EQ(cli({"add", file, "--name", "A", "--system", "15", "--volume", "100", "--ph", "8",
                   "--conc", "0.05", "--temp", "20"})
                  .code,
              kCliOk);
    // value_or turns a missing file into an empty string. The comparisons below match only if the
    // file still exists with the same bytes.
    const std::string before = readWholeFile(file).value_or("");
    const std::string garbage = dir / "garbage.buff";
    ASSERT_TRUE(writeFileAtomically(garbage, "not a project"));
    const std::string fifo = dir / "pipe.buff";
    // A pipe named like a project must be refused as a project that does not load, and left in
    // place.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.path();

    const struct {
        const char* what;
        std::string path;
        std::string name;
        const char* system;
        std::string message;
    } cases[] = {
        {"taken name", file, "A", "15", "Such buffer already exists, please use different name"},
        {"blank name", file, "   ", "15", "Buffer name cannot be empty, please specify"},
        {"marker in name", file, "x<!--y", "15", "a buffer name cannot hold"},
        {"unknown system", file, "B", "21", "option --system must be a system index from 0 to 20"},
        {"file that does not load", garbage, "B", "15", "cannot load the project file"},
        {"a folder", folder, "B", "15", "cannot load the project file"},
        {"a pipe", fifo, "B", "15", "cannot load the project file"},
        {"no such folder", dir / "missing/x.buff", "B", "15", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gives valid figures, so only the path, the name or the system can cause the
        // refusal.
        const CliRun run = cli({"add", c.path, "--name", c.name, "--system", c.system, "--volume",
                                "100", "--ph", "8", "--conc", "0.05", "--temp", "20"});
        EXPECT_EQ(run.code, kCliFailure);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("qorva-cli add: ")) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(readWholeFile(file), before);
    EXPECT_EQ(readWholeFile(garbage), "not a project");
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A malformed number is a usage error, as for recipe.
    EXPECT_EQ(cli({"add", file, "--name", "B", "--system", "15", "--volume", "lots", "--ph", "8",
                   "--conc", "0.05", "--temp", "20"})
                  .code,
              kCliUsageError);
    EXPECT_EQ(readWholeFile(file), before);
}

// A hand-made file with the faults older versions lost data on: a buffer without a name, an
// empty block before the last buffer, a comment with semicolons, one damaged byte. Adding a
// buffer loads and saves it: everything is still there.
TEST_F(CliAdd, NothingOfAnOddFileIsLostByAdding) {
    // The first block carries the project name, with CRLF line ends, UTF-8 text and a stray 0xFF
    // byte. Next come a buffer block with an empty name, an empty block E, and the last buffer
    // with a semicolon-separated comment. After add, show counts three buffers, so the empty block
    // does not count as one. The unnamed buffer is shown as Buffer, and the stray byte comes back
    // as the two-byte UTF-8 sequence of U+00FF.
    const std::string text =
        ProjectFile::wrapBlock("\r\n[solution]\r\nname=Odd \xC2\xB5M caf\xC3\xA9 \xFF\r\n",
                               "#solution") +
        "<!--block:-->\r\n[properties]\r\nbuffer.id=15\r\n<!--:block-->\r\n" +
        "<!--block:E--><!--E:block-->\r\n" +
        ProjectFile::wrapBlock("\r\n[properties]\r\nbuffer.id=14\r\nname=Last\r\n"
                               "comment=50 mM Tris; 300 mM NaCl; 10 mM imidazole\r\n",
                               "Last");
    ASSERT_TRUE(writeFileAtomically(file, text));
    const CliRun add = cli({"add", file, "--name", "New", "--system", "0", "--volume", "100",
                            "--ph", "2", "--conc", "0.05", "--temp", "20"});
    ASSERT_EQ(add.code, kCliOk) << add.err;
    EXPECT_NE(add.out.find("buffer.3.name=New\n"), std::string::npos) << add.out;

    const CliRun show = cli({"show", file});
    ASSERT_EQ(show.code, kCliOk) << show.err;
    for (const char* line :
         {"project.name=Odd \xC2\xB5M caf\xC3\xA9 \xC3\xBF\n", "project.buffers=3\n",
          "buffer.1.name=Buffer\n", "buffer.2.name=Last\n",
          "buffer.2.comment=50 mM Tris; 300 mM NaCl; 10 mM imidazole\n", "buffer.3.name=New\n"}) {
        EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
    }
}

TEST_F(CliAdd, ReportsOfAddedBuffersPrintTheFiguresUsedAndRefuseInvalidRecipes) {
    // Typed beyond the limits: the file keeps the typed numbers, short even for 1e300.
    ASSERT_EQ(cli({"add", file, "--name", "Over", "--system", "15", "--volume", "1e300", "--ph",
                   "9.5", "--conc", "1", "--temp", "24"})
                  .code,
              kCliOk);
    ASSERT_EQ(cli({"add", file, "--name", "Fine", "--system", "15", "--volume", "1000", "--ph",
                   "8.06", "--conc", "1", "--temp", "24"})
                  .code,
              kCliOk);
    const std::string saved = readWholeFile(file).value_or("");
    EXPECT_NE(saved.find("1e+300"), std::string::npos);
    EXPECT_EQ(saved.find("0000000000000000"), std::string::npos);

    const std::string html = dir / "report.html";
    const CliRun render = cli({"render", file, "--layout", "Base", "--html", html});
    ASSERT_EQ(render.code, kCliOk) << render.err;
    const std::string page = readWholeFile(html).value_or("");
    // The first buffer: the volume and pH the recipe used, and no recipe to follow.
    const std::size_t over = page.find("<h3>Over ");
    const std::size_t fine = page.find("<h3>Fine ");
    ASSERT_NE(over, std::string::npos);
    ASSERT_NE(fine, std::string::npos);
    // The page is cut between the two headings, so each check reads only one buffer's section.
    const std::string first = page.substr(over, fine - over);
    const std::string second = page.substr(fine);
    // Over's section shows the clamped 2000.0 and 9.06 that the recipe used, never the typed 9.50.
    // It reports Incorrect Data and gives no pH advice, while Fine gets the advice and no error.
    EXPECT_NE(first.find(">2000.0</td>"), std::string::npos);
    EXPECT_NE(first.find(">9.06</td>"), std::string::npos);
    EXPECT_EQ(first.find(">9.50</td>"), std::string::npos);
    EXPECT_NE(first.find(">Incorrect Data</td>"), std::string::npos);
    EXPECT_EQ(first.find("Check pH"), std::string::npos);
    EXPECT_EQ(second.find("Incorrect Data"), std::string::npos);
    EXPECT_NE(second.find("Check pH and correct it if necessary."), std::string::npos);
}

} // namespace
} // namespace qorva
