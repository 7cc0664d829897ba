#include "core/file_lock.h"
#include "core/files.h"
#include "core/key_value_file.h"
#include "core/paths.h"
#include "scratch_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace qorva;

namespace {

std::string contents(const std::string& path) {
    return readWholeFile(path).value_or("<none>");
}

} // namespace

TEST(KeyValueFile, MissingFileLeavesTableAndRemembersPath) {
    test::ScratchDir dir;
    KeyValueFile f;
    f.set("kept", "1");
    EXPECT_EQ(f.readFile(dir / "Buffer.properties"), 0);
    EXPECT_EQ(f.value("kept"), "1");
    EXPECT_EQ(f.path(), dir / "Buffer.properties");
    EXPECT_EQ(f.writeFile(), KeyValueFile::kWritten);
    EXPECT_EQ(contents(dir / "Buffer.properties"), "kept=1\r\n");
}

TEST(KeyValueFile, ReadSetWriteKeepsCommentsAndOrder) {
    test::ScratchDir dir;
    const auto path = dir / "Buffer.properties";
    ASSERT_TRUE(writeFileAtomically(path, "# settings\r\nversion=1.1.1.19\nhistory=a|b\n"));

    KeyValueFile f;
    EXPECT_EQ(f.readFile(path), 3);
    EXPECT_FALSE(f.modified());

    f.set("version", "1.1.1.19");
    f.set("absent", "");
    EXPECT_FALSE(f.modified()); // same value, or empty for an absent name: no change
    EXPECT_EQ(f.writeFile(), KeyValueFile::kNothingToWrite);
    EXPECT_EQ(contents(path), "# settings\r\nversion=1.1.1.19\nhistory=a|b\n");

    f.set("VERSION", "1.1.1.20");
    f.set("printer", "PDF");
    EXPECT_TRUE(f.modified());
    EXPECT_EQ(f.writeFile(), KeyValueFile::kWritten);
    EXPECT_FALSE(f.modified());
    EXPECT_EQ(contents(path), "# settings\r\nversion=1.1.1.20\r\nhistory=a|b\r\nprinter=PDF\r\n");

    // Rereading replaces what was in memory.
    ASSERT_TRUE(writeFileAtomically(path, "x=1"));
    EXPECT_EQ(f.readFile(path), 1);
    EXPECT_EQ(f.value("printer", "none"), "none");
    EXPECT_EQ(f.writeFile(true), KeyValueFile::kWritten);
    EXPECT_EQ(contents(path), "x=1\r\n");
}

TEST(KeyValueFile, SaveNowWritesAtOnce) {
    test::ScratchDir dir;
    KeyValueFile f;
    f.readFile(dir / "p");
    f.set("report.layout", "Recipe", true);
    EXPECT_FALSE(f.modified());
    EXPECT_EQ(contents(dir / "p"), "report.layout=Recipe\r\n");
}

TEST(KeyValueFile, FailedWriteKeepsOldFileAndReports) {
    test::ScratchDir dir;
    KeyValueFile f;
    EXPECT_EQ(f.writeFile(true), KeyValueFile::kWriteFailed); // no path yet
    EXPECT_EQ(f.lastError(), "");

    ASSERT_TRUE(writeFileAtomically(dir / "plain", "old"));
    const auto path = dir / "plain/Buffer.properties"; // its folder is a file
    f.readFile(path);
    f.set("a", "1");
    EXPECT_EQ(f.writeFile(), KeyValueFile::kWriteFailed);
    EXPECT_EQ(f.lastError(), "Cannot save settings to file " + path);
    EXPECT_TRUE(f.modified());
    EXPECT_EQ(contents(dir / "plain"), "old");

    // A folder where the file should be is not replaced either.
    ASSERT_TRUE(makeFolders(dir / "folder"));
    ASSERT_TRUE(writeFileAtomically(dir / "folder/inside", "in"));
    KeyValueFile g;
    g.readFile(dir / "folder");
    g.set("a", "1");
    EXPECT_EQ(g.writeFile(), KeyValueFile::kWriteFailed);
    EXPECT_EQ(contents(dir / "folder/inside"), "in");
}

// Two running copies of the program save the same store: each one's changes survive the other's
// save, whoever saves last.
TEST(KeyValueFile, SharedFileKeepsWhatAnotherCopySaved) {
    test::ScratchDir dir;
    const auto path = dir / "Buffer.properties";
    ASSERT_TRUE(writeFileAtomically(path, "# settings\r\nversion=19\r\nprinter=A\r\nlist=a\r\n"));
    // Keeps the lists as "mine/base/theirs" so the test sees what the merge was given.
    const KeyValueFile::Merges merges = {
        {"list", [](std::string_view mine, std::string_view base, std::string_view theirs) {
             return UString(mine) + "/" + UString(base) + "/" + UString(theirs);
         }}};
    KeyValueFile first;
    KeyValueFile second;
    for (KeyValueFile* copy : {&first, &second}) {
        copy->readFile(path);
        copy->shareFile(merges);
    }

    second.set("PRINTER", "B");
    second.set("report.layout", "2");
    second.set("list", "b", true);
    EXPECT_EQ(contents(path),
              "# settings\r\nversion=19\r\nprinter=B\r\nlist=b/a/a\r\nreport.layout=2\r\n");

    first.set("version", "20");
    first.set("list", "c");
    EXPECT_EQ(first.writeFile(true), KeyValueFile::kWritten);
    EXPECT_EQ(contents(path),
              "# settings\r\nversion=20\r\nprinter=B\r\nlist=c/a/b/a/a\r\nreport.layout=2\r\n");
    EXPECT_EQ(first.value("printer"), "B") << "the other copy's value is taken over";
    EXPECT_EQ(first.value("list"), "c") << "a merged key keeps this copy's own value";

    // A save of keys this copy did not change keeps the file's values; its own change wins.
    second.set("version", "21");
    EXPECT_EQ(second.writeFile(), KeyValueFile::kWritten);
    EXPECT_EQ(contents(path),
              "# settings\r\nversion=21\r\nprinter=B\r\nlist=c/a/b/a/a\r\nreport.layout=2\r\n");
    EXPECT_EQ(pathKind(path + ".lock"), PathKind::File);
}

// Two copies exiting together: the second save waits for the first one's read and write.
TEST(KeyValueFile, SharedSaveWaitsForTheLock) {
    test::ScratchDir dir;
    const auto path = dir / "Buffer.properties";
    KeyValueFile f;
    f.readFile(path);
    f.shareFile();
    f.set("printer", "PDF");
    FileLock other;
    ASSERT_TRUE(other.acquire(path + ".lock", true));
    std::thread saving([&f] { EXPECT_EQ(f.writeFile(), KeyValueFile::kWritten); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(contents(path), "<none>") << "saved while another copy held the lock";
    ASSERT_TRUE(writeFileAtomically(path, "report.layout=2\r\n"));
    other.release();
    saving.join();
    EXPECT_EQ(contents(path), "printer=PDF\r\nreport.layout=2\r\n");
}
