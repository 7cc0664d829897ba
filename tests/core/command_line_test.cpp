/*
 * Checks three functions. parseCommandLine turns program arguments into a DProps holding named
 * options and a "file" entry. commandLineLogLine renders those entries as one log line.
 * shouldOpenFile decides from the extension whether a path gets opened.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Flattens the list through a snapshot into key=value strings, keeping stored order, so whole
// results compare in one expectation.
std::vector<std::string> entries(const DProps& params) {
    std::vector<std::string> out;
    const SProps snapshot = params.snapshot();
    for (const PropEntry& e : snapshot.entries())
        out.push_back(e.key + "=" + e.value);
    return out;
}

TEST(CommandLine, OptionsAndTheProjectFile) {
    // argv[0] is the program path and is not stored. The quotes around the option value are
    // stripped, and the log line puts quotes around every value again.
    const char* argv[] = {"/usr/bin/qorva-buffer", "-x:\"a b\"", "/home/lab/My Projects/p.buff"};
    const DProps params = parseCommandLine(3, argv);

    EXPECT_EQ(entries(params),
              (std::vector<std::string>{"x=a b", "file=/home/lab/My Projects/p.buff"}));
    EXPECT_EQ(commandLineLogLine(params),
              "Command-line params: x=\"a b\" file=\"/home/lab/My Projects/p.buff\"");
    EXPECT_TRUE(shouldOpenFile(params.get("file")));
}

// An option starts with - or --, and its value follows the first colon, so later colons stay in
// the value. A quoted value ends at its closing quote or at the end of the argument. An option
// with an empty name is dropped. A later file or a repeated option, matched ignoring case,
// replaces the earlier value but keeps its first place and spelling.
TEST(CommandLine, OptionForms) {
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> entries;
    } cases[] = {
        {{"--level:2"}, {"level=2"}},
        {{"-flag"}, {"flag="}},
        {{"-flag:"}, {"flag="}},
        {{"-x:a:b"}, {"x=a:b"}},
        {{"-x:\"quoted\" tail"}, {"x=quoted"}},
        {{"-x:\"open"}, {"x=open"}},
        {{"-x:pre\"post"}, {"x=pre"}},
        {{"-", "--:value", "-:"}, {}},
        {{"one.buff", "-x:1", "two.buff", "-X:2"}, {"file=two.buff", "x=2"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const DProps params = parseCommandLine(c.args);
        EXPECT_EQ(entries(params), c.entries) << (c.args.empty() ? "" : c.args.front());
        // The log line is empty exactly when no entries were parsed.
        EXPECT_EQ(commandLineLogLine(params).empty(), c.entries.empty());
    }
}

// Only a name ending in ".buff", matched case-sensitively, opens; ".buff" alone counts. A ".buff"
// on a directory part of the path does not count.
TEST(CommandLine, OnlyTheLowerCaseBuffExtensionOpens) {
    const struct {
        const char* path;
        bool opens;
    } cases[] = {
        {"p.buff", true},  {"/a.b/p.buff", true}, {".buff", true},       {"p.BUFF", false},
        {"p.Buff", false}, {"p.buffer", false},   {"p.buff.bak", false}, {"/dir.buff/p", false},
        {"buff", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldOpenFile(c.path), c.opens) << c.path;
}

} // namespace
