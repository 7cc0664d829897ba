#include "core/files.h"
#include "core/paths.h"
#include "file_size_limit.h"
#include "scratch_dir.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorva;
using qorva::test::FileSizeLimit;

namespace {

std::string contents(const std::string& path) {
    return readWholeFile(path).value_or("<none>");
}

} // namespace

TEST(ReadWholeFile, NoneForMissingEmptyOrFolder) {
    test::ScratchDir dir;
    EXPECT_FALSE(readWholeFile(dir / "missing"));
    ASSERT_EQ(writeWholeFile(dir / "empty", ""), 0u);
    EXPECT_EQ(pathKind(dir / "empty"), PathKind::File);
    EXPECT_FALSE(readWholeFile(dir / "empty"));
    EXPECT_FALSE(readWholeFile(dir.path()));
    EXPECT_FALSE(readWholeFile(""));

    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_EQ(writeWholeFile(dir / "bin", bytes), 6u);
    EXPECT_EQ(readWholeFile(dir / "bin"), bytes);
}

TEST(WriteWholeFile, ReplacesWholeOrAppendsInPlace) {
    test::ScratchDir dir;
    const auto path = dir / "f";
    EXPECT_EQ(writeWholeFile(path, "long old text"), 13u);
    EXPECT_EQ(writeWholeFile(path, "new"), 3u);
    EXPECT_EQ(contents(path), "new"); // no stale tail of the longer old text
    EXPECT_EQ(writeWholeFile(path, "+more", true), 5u);
    EXPECT_EQ(contents(path), "new+more");
    EXPECT_EQ(writeWholeFile(dir / "g", "x", true), 1u); // append creates
    EXPECT_EQ(listFolder(dir.path(), "*"), (std::vector<UString>{"f", "g"}));
}

TEST(WriteTextFile, Utf8FormStartsWithByteOrderMark) {
    test::ScratchDir dir;
    EXPECT_EQ(writeTextFile(dir / "empty.html", "", "utf-8"), 3u);
    EXPECT_EQ(contents(dir / "empty.html"), "\xEF\xBB\xBF");

    EXPECT_EQ(writeTextFile(dir / "t.html", "caf\xC3\xA9 \xE9", "utf-8"), 11u);
    EXPECT_EQ(contents(dir / "t.html"), "\xEF\xBB\xBF"
                                        "caf\xC3\xA9 \xC3\xA9");

    // Any other encoding, even in other letter case, writes the bytes as they are.
    EXPECT_EQ(writeTextFile(dir / "raw", "caf\xE9", "UTF-8"), 4u);
    EXPECT_EQ(contents(dir / "raw"), "caf\xE9");

    int error = 0;
    EXPECT_EQ(writeTextFile(dir / "no/such/folder/x", "text", "utf-8", &error), 0u);
    EXPECT_EQ(error, ENOENT);
}

TEST(AtomicWrite, FailureHalfWayKeepsTheOldFile) {
    test::ScratchDir dir;
    const auto path = dir / "Buffer.properties";
    ASSERT_TRUE(writeFileAtomically(path, "version=1.1.1.19\r\n"));

    int error = 0;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(writeFileAtomically(path, std::string(100000, 'x'), &error));
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(contents(path), "version=1.1.1.19\r\n");
    EXPECT_EQ(listFolder(dir.path(), "*"), (std::vector<UString>{"Buffer.properties"}));
}

TEST(AtomicWrite, RefusesTargetsThatCannotBeFiles) {
    test::ScratchDir dir;
    ASSERT_TRUE(makeFolders(dir / "folder"));
    ASSERT_TRUE(writeFileAtomically(dir / "folder/keep", "k"));
    ASSERT_TRUE(writeFileAtomically(dir / "plain", "p"));

    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {dir / "folder", EISDIR},
        {dir / "plain/child", ENOTDIR},
        {dir / "missing/child", ENOENT},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_FALSE(writeFileAtomically(c.path, "new", &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(pathKind(dir / "folder"), PathKind::Folder);
    EXPECT_EQ(contents(dir / "folder/keep"), "k");
    EXPECT_EQ(contents(dir / "plain"), "p");
    EXPECT_EQ(listFolder(dir.path(), "*"), (std::vector<UString>{"folder", "plain"}));
    EXPECT_EQ(listFolder(dir / "folder", "*"), (std::vector<UString>{"keep"}));
}

TEST(AtomicWrite, KeepsPermissionsAndSymbolicLinks) {
    test::ScratchDir dir;
    const auto real = dir / "real.txt";
    const auto link = dir / "link.txt";
    ASSERT_TRUE(writeFileAtomically(real, "old"));
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);

    ASSERT_TRUE(writeFileAtomically(link, "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contents(real), "new");
}
