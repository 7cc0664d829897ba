/*
 * Tests the whole-file helpers. readWholeFile returns no value unless a regular, non-empty file
 * could be read. writeWholeFile replaces or appends, and writeTextFile optionally writes a UTF-8
 * form. writeFileAtomically writes a new file and renames it over the old one. The atomic tests
 * use FileSizeLimit to make a write fail half-way, then check that the old file and its
 * permissions survive and that no extra file is left in the folder. They also check that targets
 * which are not regular files are refused with kNotRegularFile.
 */
#include "core/files.h"
#include "core/paths.h"
#include "file_size_limit.h"
#include "scratch_dir.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using namespace qorva;
using qorva::test::FileSizeLimit;

namespace {

std::string contents(const std::string& path) {
    return readWholeFile(path).value_or("<none>");
}

} // namespace

// An empty file counts as none, like a missing file, a folder, a fifo, an endless device or an
// empty path. The fifo gives none without blocking on a writer.
TEST(ReadWholeFile, NoneForMissingEmptyFolderOrPipe) {
    test::ScratchDir dir;
    EXPECT_FALSE(readWholeFile(dir / "missing"));
    ASSERT_EQ(writeWholeFile(dir / "empty", ""), 0u);
    EXPECT_EQ(pathKind(dir / "empty"), PathKind::File);
    EXPECT_FALSE(readWholeFile(dir / "empty"));
    EXPECT_FALSE(readWholeFile(dir.path()));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(dir / "fifo")); // without waiting for a writer
    EXPECT_FALSE(readWholeFile("/dev/zero"));
    EXPECT_FALSE(readWholeFile(""));

    // The explicit length 6 keeps the embedded NUL and the bytes after it.
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_EQ(writeWholeFile(dir / "bin", bytes), 6u);
    EXPECT_EQ(readWholeFile(dir / "bin"), bytes);
}

// Returns the number of bytes written. Without append it truncates, and with append it adds at the
// end or creates the file.
TEST(WriteWholeFile, ReplacesWholeOrAppendsInPlace) {
    test::ScratchDir dir;
    const auto path = dir / "f";
    EXPECT_EQ(writeWholeFile(path, "long old text"), 13u);
    EXPECT_EQ(writeWholeFile(path, "new"), 3u);
    EXPECT_EQ(contents(path), "new"); // no stale tail of the longer old text
    EXPECT_EQ(writeWholeFile(path, "+more", true), 5u);
    EXPECT_EQ(contents(path), "new+more");
    EXPECT_EQ(writeWholeFile(dir / "g", "x", true), 1u); // append creates
    // Only f and g are in the folder, so no helper file was left behind.
    EXPECT_EQ(listFolder(dir.path(), "*"), (std::vector<UString>{"f", "g"}));
}

// With "utf-8" the byte-order mark is written first and counted. Valid multi-byte sequences are
// kept, and a lone high byte becomes two bytes: 3 + 3 + 2 + 1 + 2 = 11.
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
    // A failed write returns 0 and stores the system error number in error.
    EXPECT_EQ(writeTextFile(dir / "no/such/folder/x", "text", "utf-8", &error), 0u);
    EXPECT_EQ(error, ENOENT);
}

// The 4096-byte limit makes the 100000-byte write fail part of the way through with EFBIG. The
// limit is lifted at the end of the block, before the checks.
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
    // The folder holds only the original file, so the partly written new file was removed.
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
    // Each target fails with the system error its path produces, and the checks after the loop
    // show nothing on disk changed.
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

// By default a write through a symbolic link replaces the file the link leads to. The link stays a
// link, and the 0640 mode is kept.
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

// Writing replaces a file by renaming a new one over it: done to a device or a pipe (or to a link
// leading to one) that would destroy it and still not deliver the bytes.
TEST(AtomicWrite, NeverReplacesWhatIsNotARegularFile) {
    test::ScratchDir dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (dir / "to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir / "to-null").c_str()), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Names the pipe's write end through /proc, which is added as a target only when /proc/self/fd
    // exists.
    const std::string ownPipe = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    // A copy of the null device, where the system lets us make one.
    const bool haveDevice = ::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;

    std::vector<std::string> targets = {fifo, dir / "to-fifo", dir / "to-null", "/dev/null"};
    if (pathKind("/proc/self/fd") == PathKind::Folder)
        targets.push_back(ownPipe);
    if (haveDevice)
        targets.push_back(dir / "null");
    for (const std::string& target : targets) {
        // Each target is tried with both link modes. Replace on a link is skipped here, because
        // then the link itself is replaced, as the next test shows.
        for (const Links links : {Links::Follow, Links::Replace}) {
            SCOPED_TRACE(target);
            int error = 0;
            struct stat st {};
            const bool isLink = ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
            if (links == Links::Replace && isLink)
                continue; // a link is replaced then; see below
            EXPECT_FALSE(writeFileAtomically(target, "bytes", &error, links));
            EXPECT_EQ(error, kNotRegularFile);
            EXPECT_EQ(describeWriteError(error), "it is not a regular file");
        }
    }
    // Afterwards every special file, and the link to one, still has its original kind.
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat((dir / "to-null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    if (haveDevice) {
        ASSERT_EQ(::lstat((dir / "null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// With Links::Replace the link itself becomes a regular file holding the new bytes, whether it led
// to a regular file or to a fifo, and the file it led to keeps "precious".
TEST(AtomicWrite, ReplacingALinkNeverWritesWhereItLeads) {
    test::ScratchDir dir;
    ASSERT_TRUE(writeFileAtomically(dir / "victim", "precious"));
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "page1.png").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "fifo").c_str(), (dir / "page2.png").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    for (const char* page : {"page1.png", "page2.png"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(writeFileAtomically(dir / page, "page", nullptr, Links::Replace));
        struct stat st {};
        ASSERT_EQ(::lstat((dir / page).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(contents(dir / page), "page");
    }
    EXPECT_EQ(contents(dir / "victim"), "precious");
}
