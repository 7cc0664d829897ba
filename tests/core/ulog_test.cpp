/*
 * Tests ULog, which writes lines to one file. open may empty a large file, and each log call
 * writes one line that starts with a date and time stamp. Enabled and level decide what gets
 * written, clean starts a new file, and lines written from several threads stay whole. linesOf
 * reads the file back as CR LF lines.
 */
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ulog.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace qorva;

namespace {

// Matches a date with dots, a space, a time with colons, then one more space.
const std::regex kStamp(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2} )");

std::vector<UString> linesOf(const std::string& path) {
    // Lines end in CR LF, so splitting leaves one empty piece after the last line, which is
    // dropped. A missing file gives no lines.
    auto lines = split(readWholeFile(path).value_or(""), "\r\n");
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

// open empties a file of 262144 bytes or more, or any file when asked to truncate, and otherwise
// appends. kept is the size left in front of the new line, whose length log returns.
TEST(ULog, OpenEmptiesOnlyLargeLogs) {
    test::ScratchDir dir;
    const struct {
        std::size_t size;
        bool truncate;
        std::size_t kept;
    } cases[] = {
        {300000, false, 0},
        {262144, false, 0},
        {262143, false, 262143},
        {100, true, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "Buffer.log";
        ASSERT_EQ(writeWholeFile(path, std::string(c.size, 'x')), c.size);
        ULog log;
        ASSERT_TRUE(log.open(path, c.truncate));
        const std::size_t written = log.log("ERR >> ", "words");
        EXPECT_GT(written, 0u);
        EXPECT_EQ(readWholeFile(path)->size(), c.kept + written) << c.size;
    }

    ULog log;
    EXPECT_TRUE(log.open(dir / "new.log"));
    EXPECT_EQ(pathKind(dir / "new.log"), PathKind::File);
    // open fails when the folder is missing and leaves the log closed; log then returns 0.
    EXPECT_FALSE(log.open(dir / "no/such/folder/x.log"));
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(log.log("p", "a", "b"), 0u);
}

TEST(ULog, EachLogCallIsOneStampedLine) {
    test::ScratchDir dir;
    const std::string path = dir / "Buffer.log";
    ULog log;
    ASSERT_TRUE(log.open(path));
    EXPECT_EQ(log.defaultPrefix(), ""); // open empties the constructor's three blanks
    // An empty prefix writes none, and the pieces are joined with no separator.
    log.log("", "Report saved to file ", "/tmp/r.html");
    log.log("ERR >> ", "Cannot save file");
    // nullopt takes the default prefix, which open left empty, so this line is a stamp alone.
    log.log(std::nullopt);
    // writeRaw pieces share one line and one stamp until a call passes true to end the line.
    log.writeRaw("raw ");
    log.writeRaw("pieces", true);

    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 4u);
    const char* rests[] = {"Report saved to file /tmp/r.html", "ERR >> Cannot save file", "",
                           "raw pieces"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(lines[i], m, kStamp, std::regex_constants::match_continuous))
            << lines[i];
        EXPECT_EQ(m.suffix().str(), rests[i]);
    }
}

// Before open the level is 1, the default prefix is three blanks, and every write returns 0.
TEST(ULog, LevelEnabledAndDefaultPrefix) {
    test::ScratchDir dir;
    const std::string path = dir / "Buffer.log";
    ULog log;
    EXPECT_EQ(log.level(), 1);
    EXPECT_EQ(log.defaultPrefix(), "   ");
    EXPECT_EQ(log.log(std::nullopt, "nothing open"), 0u);
    EXPECT_EQ(log.writeRaw("nothing open", true), 0u);

    ASSERT_TRUE(log.open(path));
    log.setDefaultPrefix("WRN >> ");
    // Disabling stops log but not writeRaw; level 0 stops both.
    log.setEnabled(false);
    EXPECT_EQ(log.log(std::nullopt, "disabled"), 0u);
    EXPECT_GT(log.writeRaw("raw ignores enabled", true), 0u);
    log.setEnabled(true);
    log.setLevel(0);
    EXPECT_EQ(log.log(std::nullopt, "level 0"), 0u);
    EXPECT_EQ(log.writeRaw("level 0", true), 0u);
    log.setLevel(1);
    log.log(std::nullopt, "default", " prefix");

    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::regex_replace(lines[0], kStamp, ""), "raw ignores enabled");
    EXPECT_EQ(std::regex_replace(lines[1], kStamp, ""), "WRN >> default prefix");
}

// clean deletes the file and switches to level 2. The file appears again on the next write, so
// nothing of the old line remains.
TEST(ULog, CleanStartsAnEmptyLogAtLevelTwo) {
    test::ScratchDir dir;
    const std::string path = dir / "Buffer.log";
    ULog log;
    ASSERT_TRUE(log.open(path));
    log.log("", "old line");
    ASSERT_TRUE(log.clean());
    EXPECT_EQ(log.level(), 2);
    EXPECT_EQ(log.path(), path);
    EXPECT_FALSE(readWholeFile(path)); // deleted and created anew, empty
    log.log("", "new line");
    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::regex_replace(lines[0], kStamp, ""), "new line");
}

// Three writers add 500 lines each, two of them passing their text to log as two halves. Every
// line must be one unbroken run of a or b, so each call writes its whole line at once.
TEST(ULog, ConcurrentWritersNeverMixWithinAWrite) {
    test::ScratchDir dir;
    const std::string path = dir / "Buffer.log";
    ULog log;
    ASSERT_TRUE(log.open(path));
    constexpr int kLines = 500;
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    auto writer = [&log](const std::string& text, bool whole) {
        for (int i = 0; i < kLines; ++i) {
            if (whole)
                log.writeRaw(text, true);
            else
                log.log("", text.substr(0, 100), text.substr(100));
        }
    };
    std::thread t1(writer, a, true);
    std::thread t2(writer, b, false);
    writer(a, false);
    t1.join();
    t2.join();

    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u * kLines);
    for (const UString& line : lines) {
        // Only the leading stamp is removed, so a second stamp inside a mixed line would fail the
        // check.
        const UString rest =
            std::regex_replace(line, kStamp, "", std::regex_constants::format_first_only);
        EXPECT_TRUE(rest == a || rest == b) << line;
    }
}
