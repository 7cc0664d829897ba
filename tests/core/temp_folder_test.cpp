#include "core/files.h"
#include "core/temp_folder.h"
#include "scratch_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorva;
using qorva::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        fs::create_directories(runtime);
        fs::create_directories(tmp);
        ::chmod(runtime.c_str(), 0700);
    }

    TempEnvironment env(UString runtimeDir, UString tmpDir, uid_t uid = ::geteuid()) const {
        return {std::move(runtimeDir), std::move(tmpDir), uid};
    }
    std::string rootIn(const std::string& base, uid_t uid = ::geteuid()) const {
        return base + "/QORVA-" + std::to_string(uid);
    }

    ScratchDir scratch;
    const std::string runtime = scratch / "run";
    const std::string tmp = scratch / "tmp";
};

TEST_F(TempFolderTest, PrivateFolderInRuntimeDirElseTmpDir) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp);
        fs::remove_all(elsewhere);
        fs::create_directories(tmp);
        c.prepare();
        const TempFolder folder = prepareTempFolder(env({}, tmp));
        EXPECT_EQ(folder.status, c.status);
        EXPECT_EQ(folder.problemPath, c.problemPath);
        EXPECT_FALSE(folder.ready());
        EXPECT_TRUE(!fs::exists(elsewhere) || fs::is_empty(elsewhere));
    }
}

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

    EXPECT_FALSE(emptyFolder(folder + "/to-outside")) << "a folder given as a link is refused";
    EXPECT_FALSE(emptyFolder(folder + "/to-outside/"));
    EXPECT_TRUE(emptyFolder(folder));

    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(readWholeFile(outside + "/keep.txt"), "keep");
    EXPECT_EQ(readWholeFile(outside + "/inner/keep.txt"), "keep");

    EXPECT_TRUE(emptyFolder(folder)) << "an empty folder stays empty";
    EXPECT_FALSE(emptyFolder(""));
    EXPECT_FALSE(emptyFolder(scratch / "missing"));
}

} // namespace
