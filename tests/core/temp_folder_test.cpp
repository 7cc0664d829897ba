/*
 * Tests the private temporary folders. prepareTempFolder picks a per-user root under the runtime
 * folder, or else under the temp folder, and a Buffer folder inside it. It refuses links,
 * non-folders, folders open to others and folders of another owner. emptyFolder clears a folder
 * without following links. CopyTempFolder gives each running copy its own subfolder with a lock
 * file, and removeLeftovers sweeps away the subfolders of copies that have ended. Each test works
 * inside a fresh ScratchDir, whose run and tmp subfolders serve as the runtime and temp folders.
 */
#include "core/files.h"
#include "core/temp_folder.h"
#include "scratch_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qorva;
using qorva::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link reports its own mode rather than its target's. Keeps the permission and
// special bits (07777) and returns 0 when the path cannot be read.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

// env builds the environment passed to prepareTempFolder, taking this process's effective uid
// unless told otherwise. rootIn gives the per-user root expected under a base folder.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        // Both folders must exist before prepareTempFolder runs. The runtime folder is then
        // limited to its owner (0700), and the first test expects it to be the one chosen.
        fs::create_directories(runtime);
        fs::create_directories(tmp);
        ::chmod(runtime.c_str(), 0700);
    }

    TempEnvironment env(UString runtimeDir, UString tmpDir, uid_t uid = ::geteuid()) const {
        return {std::move(runtimeDir), std::move(tmpDir), uid};
    }
    std::string rootIn(const std::string& base, uid_t uid = ::geteuid()) const {
        // For uid 1000 and base /x this gives /x/QORVA-1000.
        return base + "/QORVA-" + std::to_string(uid);
    }

    ScratchDir scratch;
    // Declared after scratch because members are initialised in declaration order and these are
    // built from it.
    const std::string runtime = scratch / "run";
    const std::string tmp = scratch / "tmp";
};

TEST_F(TempFolderTest, PrivateFolderInRuntimeDirElseTmpDir) {
    // With a usable runtime folder, both the root and its Buffer folder are made there with mode
    // 0700.
    const TempFolder inRuntime = prepareTempFolder(env(runtime, tmp));
    EXPECT_TRUE(inRuntime.ready());
    EXPECT_EQ(inRuntime.root, rootIn(runtime));
    EXPECT_EQ(inRuntime.folder, rootIn(runtime) + "/Buffer");
    EXPECT_EQ(modeOf(inRuntime.root), 0700u);
    EXPECT_EQ(modeOf(inRuntime.folder), 0700u);
    EXPECT_TRUE(prepareTempFolder(env(runtime, tmp)).ready()) << "an existing folder is reused";

    // A runtime dir that is missing (or not ours) is passed over.
    const TempFolder inTmp = prepareTempFolder(env(scratch / "missing", tmp));
    EXPECT_TRUE(inTmp.ready());
    EXPECT_EQ(inTmp.folder, rootIn(tmp) + "/Buffer");
}

// Each case plants one unsafe shape at the root or at Buffer. prepareTempFolder must report the
// matching status and the offending path, must not become ready, and must leave the link target
// untouched.
TEST_F(TempFolderTest, UnsafeFoldersAreRefused) {
    const std::string root = rootIn(tmp);
    const std::string elsewhere = scratch / "elsewhere";
    const struct {
        const char* what;
        std::function<void()> prepare;
        TempFolderStatus status;
        std::string problemPath;
    } cases[] = {
        {"root is a link",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, root);
         },
         TempFolderStatus::Link, root},
        {"root is a file", [&] { writeFileAtomically(root, "x"); }, TempFolderStatus::NotFolder,
         root},
        {"root open to others",
         [&] {
             fs::create_directories(root);
             ::chmod(root.c_str(), 0755);
         },
         TempFolderStatus::NotPrivate, root},
        {"folder is a link",
         [&] {
             fs::create_directories(root);
             ::chmod(root.c_str(), 0700);
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, root + "/Buffer");
         },
         TempFolderStatus::Link, root + "/Buffer"},
        {"folder open to the group",
         [&] {
             fs::create_directories(root + "/Buffer");
             ::chmod(root.c_str(), 0700);
             ::chmod((root + "/Buffer").c_str(), 0770);
         },
         TempFolderStatus::NotPrivate, root + "/Buffer"},
    };
    // Every case starts from an empty tmp with no elsewhere folder, so one case's leftovers cannot
    // decide the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp);
        fs::remove_all(elsewhere);
        fs::create_directories(tmp);
        c.prepare();
        // No runtime folder is given, so the root is always looked for under tmp.
        const TempFolder folder = prepareTempFolder(env({}, tmp));
        EXPECT_EQ(folder.status, c.status);
        EXPECT_EQ(folder.problemPath, c.problemPath);
        EXPECT_FALSE(folder.ready());
        // elsewhere is either never made or still empty, which shows nothing was created through a
        // link.
        EXPECT_TRUE(!fs::exists(elsewhere) || fs::is_empty(elsewhere));
    }
}

// The root found under tmp does not belong to the uid asked for, so it is refused as ForeignOwner.
// A temp folder that does not exist is reported as CannotCreate, with that folder itself as
// problemPath.
TEST_F(TempFolderTest, FolderOfAnotherUserIsRefused) {
    // Folders made here belong to this process's user; asking for another user's folder is
    // how a folder planted by someone else looks.
    const uid_t other = ::geteuid() + 1;
    const TempFolder folder = prepareTempFolder(env(runtime, tmp, other));
    EXPECT_EQ(folder.status, TempFolderStatus::ForeignOwner);
    EXPECT_EQ(folder.root, rootIn(tmp, other)) << "the runtime dir is not the other user's";

    const TempFolder nowhere = prepareTempFolder(env({}, scratch / "no-such-tmp"));
    EXPECT_EQ(nowhere.status, TempFolderStatus::CannotCreate);
    EXPECT_EQ(nowhere.problemPath, scratch / "no-such-tmp");
}

// emptyFolder must delete links, dangling ones included, and plain files at every depth, yet never
// touch what a link points to. The files under outside are read back afterwards to prove that.
TEST_F(TempFolderTest, EmptyFolderRemovesLinksWithoutFollowingThem) {
    const std::string folder = scratch / "folder";
    const std::string outside = scratch / "outside";
    fs::create_directories(folder + "/sub/deeper");
    fs::create_directories(outside + "/inner");
    ASSERT_TRUE(writeFileAtomically(outside + "/keep.txt", "keep"));
    ASSERT_TRUE(writeFileAtomically(outside + "/inner/keep.txt", "keep"));
    ASSERT_TRUE(writeFileAtomically(folder + "/page.png", "png"));
    ASSERT_TRUE(writeFileAtomically(folder + "/sub/deeper/page.png", "png"));
    fs::create_directory_symlink(outside, folder + "/to-outside");
    fs::create_directory_symlink(outside, folder + "/sub/to-outside");
    fs::create_symlink(outside + "/keep.txt", folder + "/to-file");
    fs::create_symlink(scratch / "nothing", folder + "/dangling");

    // Both the bare link and the link with a trailing slash, which would resolve through it, are
    // refused.
    EXPECT_FALSE(emptyFolder(folder + "/to-outside")) << "a folder given as a link is refused";
    EXPECT_FALSE(emptyFolder(folder + "/to-outside/"));
    // Only the contents go; the folder itself is kept.
    EXPECT_TRUE(emptyFolder(folder));

    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(readWholeFile(outside + "/keep.txt"), "keep");
    EXPECT_EQ(readWholeFile(outside + "/inner/keep.txt"), "keep");

    EXPECT_TRUE(emptyFolder(folder)) << "an empty folder stays empty";
    // An empty path and a missing folder both fail rather than count as already empty.
    EXPECT_FALSE(emptyFolder(""));
    EXPECT_FALSE(emptyFolder(scratch / "missing"));
}

// A process id that no process has: a child that has ended and been reaped.
pid_t endedPid() {
    // The child leaves at once through _exit, so it runs no exit handlers and flushes no copied
    // output buffers.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Reaping the child frees its id; an unreaped child would keep holding the id as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Two CopyTempFolder objects in one process act as two running copies. Each gets its own 0700
// subfolder of the shared Buffer folder, named with this process id and a dash.
TEST_F(TempFolderTest, RunningCopiesKeepEachOthersFolders) {
    const TempFolder temp = prepareTempFolder(env(runtime, tmp));
    ASSERT_TRUE(temp.ready());
    CopyTempFolder first;
    CopyTempFolder second;
    ASSERT_TRUE(first.create(temp.folder));
    ASSERT_TRUE(second.create(temp.folder));
    EXPECT_NE(first.path(), second.path());
    for (const CopyTempFolder* copy : {&first, &second}) {
        EXPECT_EQ(fs::path(copy->path()).parent_path(), fs::path(temp.folder));
        EXPECT_EQ(
            fs::path(copy->path()).filename().string().rfind(std::to_string(::getpid()) + "-"), 0u);
        EXPECT_EQ(modeOf(copy->path()), 0700u);
        ASSERT_TRUE(writeFileAtomically(copy->path() + "/r1.bmp", "page"));
    }

    // Another copy starting up sees two running copies.
    EXPECT_EQ(removeLeftovers(temp.folder), 0);
    EXPECT_TRUE(fs::exists(first.path() + "/r1.bmp"));
    EXPECT_TRUE(fs::exists(second.path() + "/r1.bmp"));

    // Saved first, because remove() empties path().
    const std::string firstPath = first.path();
    // clear() deletes the pages but keeps the lock file. The copy therefore still counts as
    // running, and the next sweep removes nothing.
    EXPECT_TRUE(first.clear());
    EXPECT_FALSE(fs::exists(firstPath + "/r1.bmp"));
    EXPECT_TRUE(first.ready()) << "its lock file stays";
    EXPECT_EQ(removeLeftovers(temp.folder), 0);
    first.remove();
    EXPECT_FALSE(fs::exists(firstPath));
    EXPECT_EQ(first.path(), "");
    EXPECT_TRUE(fs::exists(second.path() + "/r1.bmp")) << "the other copy's pages stay";
}

// The sweep returns how many entries it removed from the shared folder. Only the running copy's
// folder and the one still being set up survive.
TEST_F(TempFolderTest, LeftoversOfEndedCopiesAreRemovedAtStart) {
    const TempFolder temp = prepareTempFolder(env(runtime, tmp));
    ASSERT_TRUE(temp.ready());
    const std::string shared = temp.folder;
    const std::string self = std::to_string(::getpid());
    const std::string outside = scratch / "outside";
    fs::create_directories(outside);
    ASSERT_TRUE(writeFileAtomically(outside + "/keep.txt", "keep"));
    CopyTempFolder running;
    ASSERT_TRUE(running.create(shared));
    ASSERT_TRUE(writeFileAtomically(running.path() + "/r1.bmp", "page"));

    // Each case makes a subfolder holding a page. When lockFile is set, it also gets an owner.lock
    // written here as an ordinary file. kept tells whether the page must survive the sweep.
    const struct {
        const char* what;
        std::string name;
        bool lockFile;
        bool kept;
    } cases[] = {
        // The lock file tells, whatever process now has the id in the name.
        {"ended copy whose id was taken again", self + "-Ab12Cd", true, false},
        {"ended copy", std::to_string(endedPid()) + "-Ef34Gh", true, false},
        {"copy that died before it locked", std::to_string(endedPid()) + "-Ij56Kl", false, false},
        {"copy setting itself up", self + "-Mn78Op", false, true},
        {"pages of an older version", "report-Qr90St", false, false},
    };
    for (const auto& c : cases) {
        fs::create_directories(shared + "/" + c.name + "/pages");
        ASSERT_TRUE(writeFileAtomically(shared + "/" + c.name + "/pages/r2.bmp", "page"));
        if (c.lockFile) {
            ASSERT_TRUE(writeFileAtomically(shared + "/" + c.name + "/owner.lock", ""));
        }
    }
    // A loose file, and a link named like a copy folder, are leftovers too.
    ASSERT_TRUE(writeFileAtomically(shared + "/r3.bmp", "loose page of an older version"));
    fs::create_directory_symlink(outside, shared + "/99999999-Uv12Wx");

    // The count is 6: the four case folders not kept, plus r3.bmp, plus the link.
    EXPECT_EQ(removeLeftovers(shared), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fs::exists(shared + "/" + c.name + "/pages/r2.bmp"), c.kept);
    }
    EXPECT_FALSE(fs::exists(shared + "/r3.bmp"));
    EXPECT_FALSE(fs::is_symlink(shared + "/99999999-Uv12Wx"));
    EXPECT_EQ(readWholeFile(outside + "/keep.txt"), "keep") << "a link is not followed";
    EXPECT_EQ(readWholeFile(running.path() + "/r1.bmp"), "page");
}

} // namespace
