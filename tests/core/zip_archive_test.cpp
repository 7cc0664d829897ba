/*
 * Tests unpacking zip archives from a file or from bytes into a target folder. Names that climb
 * out, absolute or Windows-style names, links, special files, and writes through links already in
 * the target are refused, while the rest is unpacked. Limits cap total size and entry count, and
 * damaged entries leave nothing behind. Archives come from makeZip, and tree lists what ends up on
 * disk.
 */
#include "core/files.h"
#include "core/zip_archive.h"
#include "scratch_dir.h"
#include "zip_maker.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace qorva;
using qorva::test::makeZip;
using qorva::test::ScratchDir;
using qorva::test::ZipEntry;

namespace {

namespace fs = std::filesystem;

// Every path below root, relative, links marked with "@" and never followed.
std::set<std::string> tree(const std::string& root) {
    std::set<std::string> paths;
    // By default the iterator does not follow directory links, so a link is listed but not
    // entered.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        paths.insert(it->is_symlink() ? "@" + rel : rel);
    }
    return paths;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        fs::create_directories(target);
        fs::create_directories(outside);
    }

    // Writes the archive to test.zip, where unzipFile reads it, and returns its bytes for
    // unzipBytes.
    std::string zipOf(const std::vector<ZipEntry>& entries) {
        const std::string path = scratch / "test.zip";
        EXPECT_TRUE(makeZip(path, entries));
        return readWholeFile(path).value_or("");
    }

    ScratchDir scratch;
    const std::string target = scratch / "target";
    const std::string outside = scratch / "outside";
};

// Three of the twelve entries are unpacked: index.html, the topic page under its cleaned path, and
// old.html, which replaces the old file. The pages/ folder entry is counted neither way. The other
// eight are refused, among them the pipe, and trap and linked/page.html, which would write through
// links planted in the target.
TEST_F(ZipArchiveTest, HostileEntriesAreRefusedAndTheRestUnpacked) {
    const std::vector<ZipEntry> entries{
        {"index.html", "<p>start</p>"},
        {"../evil", "x"},
        {outside + "/abs", "x"},
        {"a/../../b", "x"},
        {"pages\\..\\..\\win", "x"},
        {"link", "../outside", 0120777},
        {"trap", "through a link"},
        {"linked/page.html", "through a linked folder"},
        {"pipe", "", 0010644},
        {"pages/", "", 040755},
        {"pages/./deep//topic.html", "<p>topic</p>"},
        {"old.html", "new"},
    };
    const std::string bytes = zipOf(entries);

    // Both entry points run against a freshly planted target, so they must give the same result.
    for (const bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "from bytes" : "from file");
        fs::remove_all(target);
        fs::remove_all(outside);
        fs::create_directories(target);
        fs::create_directories(outside);
        ASSERT_TRUE(writeFileAtomically(outside + "/victim.txt", "keep"));
        fs::create_symlink(outside + "/victim.txt", target + "/trap");
        fs::create_symlink(outside, target + "/linked");
        ASSERT_TRUE(writeFileAtomically(target + "/old.html", "old"));

        const UnzipResult result =
            fromBytes ? unzipBytes(bytes, target) : unzipFile(scratch / "test.zip", target);

        EXPECT_TRUE(result.opened);
        // complete stays true: refused entries alone do not mark the unpack as cut short.
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.unpacked, 3);
        EXPECT_EQ(result.refused, 8);
        // outside keeps only its victim file, with its text unchanged, and no b appears anywhere
        // in scratch. So neither climbing names nor planted links wrote outside the target.
        EXPECT_EQ(tree(outside), std::set<std::string>{"victim.txt"});
        EXPECT_EQ(readWholeFile(outside + "/victim.txt"), "keep");
        EXPECT_EQ(tree(scratch.path()).count("b"), 0u);
        // The planted links are still links, and pages/./deep//topic.html landed at
        // pages/deep/topic.html.
        EXPECT_EQ(tree(target),
                  (std::set<std::string>{"index.html", "@linked", "old.html", "pages", "pages/deep",
                                         "pages/deep/topic.html", "@trap"}));
        EXPECT_EQ(readWholeFile(target + "/pages/deep/topic.html"), "<p>topic</p>");
        EXPECT_EQ(readWholeFile(target + "/old.html"), "new");
    }
}

// A name is refused if it is empty or absolute, holds a backslash or control byte, or has .. as a
// whole step. ./, doubled slashes, a trailing slash and dots within a step all pass.
TEST(ZipEntryName, OnlyRelativeForwardPathsWithoutParentSteps) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"index.html", true}, {"a/b/c.css", true}, {"./a", true},     {"a//b", true},
        {"dir/", true},       {"..a/b..", true},   {"", false},       {"/etc/passwd", false},
        {"..", false},        {"a/..", false},     {"a/../b", false}, {"a\\b", false},
        {"C:\\x", false},     {"a\nb", false},     {"a\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeEntryName(c.name), c.safe) << c.name;
}

TEST_F(ZipArchiveTest, UnpackedSizeIsBounded) {
    // Two MiB of zeros deflate to well under 64 KiB, so the archive's size says nothing about what
    // it unpacks to.
    const std::string zeros(2 * 1024 * 1024, '\0');
    const std::string bytes =
        zipOf({{"small.html", std::string(600, 'a')}, {"bomb.bin", zeros}, {"after.html", "late"}});
    ASSERT_LT(bytes.size(), 64u * 1024u); // compresses like a bomb

    UnzipLimits limits;
    limits.maxTotalBytes = 1024 * 1024;
    // Under a 1 MiB limit, small.html (600 bytes) fits. bomb.bin would pass the limit and is
    // refused with nothing left on disk, and after.html is refused as well, leaving complete
    // false.
    const UnzipResult result = unzipBytes(bytes, target, limits);

    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.unpacked, 1);
    EXPECT_EQ(result.refused, 2);
    EXPECT_EQ(tree(target), std::set<std::string>{"small.html"});

    // The size limit now equals the first two entries, 2 MiB plus 600 bytes, and only two entries
    // are allowed, so after.html is left out.
    limits.maxEntries = 2;
    limits.maxTotalBytes = zeros.size() + 600;
    fs::remove_all(target);
    fs::create_directories(target);
    const UnzipResult counted = unzipBytes(bytes, target, limits);
    EXPECT_FALSE(counted.complete);
    EXPECT_EQ(counted.unpacked, 2);
    EXPECT_EQ(tree(target), (std::set<std::string>{"bomb.bin", "small.html"}));
}

TEST_F(ZipArchiveTest, DamagedArchivesLeaveNothingHalfWritten) {
    const std::string good = zipOf({{"page.html", std::string(4000, 'p')}, {"ok.css", "b{}"}});

    // Flip a byte inside the compressed data of the first entry (after its 30-byte header
    // and 9-byte name).
    std::string corrupt = good;
    corrupt[30 + 9 + 3] = static_cast<char>(corrupt[30 + 9 + 3] ^ 0x55);
    // The damaged entry is refused with no partial file left, and the next entry still unpacks.
    const UnzipResult damaged = unzipBytes(corrupt, target);
    EXPECT_TRUE(damaged.opened);
    EXPECT_EQ(damaged.unpacked, 1);
    EXPECT_EQ(damaged.refused, 1);
    EXPECT_EQ(tree(target), std::set<std::string>{"ok.css"});

    // Anything not readable as an archive, or a target folder that does not exist, gives opened
    // false. Halving the archive loses its end, where the list of entries is kept.
    EXPECT_FALSE(unzipBytes("not a zip archive at all", target).opened);
    EXPECT_FALSE(unzipBytes(good.substr(0, good.size() / 2), target).opened);
    EXPECT_FALSE(unzipBytes({}, target).opened);
    EXPECT_FALSE(unzipFile(scratch / "missing.zip", target).opened);
    EXPECT_FALSE(unzipBytes(good, scratch / "no-such-folder").opened);
}

} // namespace
