/*
 * Checks the path helpers, first on plain text and then on a real scratch folder. Joining and
 * splitting turn backslashes into forward slashes. The file operations are creating nested
 * folders, asking what kind of thing a path names, deleting files and listing a folder against a
 * wildcard pattern. The split cases show that the extension starts at the last dot of the name,
 * and that a name beginning with a dot has no extension.
 */
#include "core/files.h"
#include "core/paths.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

using namespace qorva;

TEST(Paths, JoinUsesOneNativeSeparator) {
    struct Case {
        const char *folder, *name, *out;
    };
    // Each case shows one joining rule: a trailing separator on the folder is not doubled,
    // backslashes in either part come out as '/', and an empty part leaves the other unchanged.
    const Case cases[] = {
        {"a/", "b", "a/b"},
        {"a", "b", "a/b"},
        {"C:\\data\\", "x.buff", "C:/data/x.buff"},
        {"a", "x\\y.txt", "a/x/y.txt"},
        {"", "n", "n"},
        {"f", "", "f"},
        {"/", "etc", "/etc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.out) << c.folder << " + " << c.name;
}

TEST(Paths, SplitIntoFolderNameExtension) {
    struct Case {
        const char *path, *folder, *name, *extension;
    };
    // A path that ends in a separator gives an empty name, while a file at the root keeps "/" as
    // its folder rather than an empty one.
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c", ".txt"},
        {"/c.txt", "/", "c", ".txt"},
        {"c.SOL.SCL", "", "c.SOL", ".SCL"},
        {"/home/.profile", "/home", ".profile", ""},
        {"dir\\sub\\x.buff", "dir/sub", "x", ".buff"},
        {"/a/b/", "/a/b", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts p = splitPath(c.path);
        EXPECT_EQ(p.folder, c.folder);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.extension, c.extension);
    }
}

TEST(Paths, FoldersKindsAndDeletion) {
    test::ScratchDir dir;
    const UString deep = joinPath(dir.path(), "x/y/z");
    EXPECT_EQ(pathKind(deep), PathKind::None);
    EXPECT_TRUE(makeFolders(deep));
    EXPECT_TRUE(makeFolders(deep)); // already there is fine
    EXPECT_EQ(pathKind(deep), PathKind::Folder);

    const UString file = joinPath(deep, "f.txt");
    ASSERT_TRUE(writeFileAtomically(file, "1"));
    EXPECT_EQ(pathKind(file), PathKind::File);
    EXPECT_FALSE(makeFolders(joinPath(file, "sub"))); // a file is in the way

    // deleteFile refuses a folder even when it exists, and refuses a file that is already gone.
    EXPECT_FALSE(deleteFile(deep)); // folders are not files
    EXPECT_TRUE(deleteFile(file));
    EXPECT_EQ(pathKind(file), PathKind::None);
    EXPECT_FALSE(deleteFile(file));
    EXPECT_EQ(pathKind(""), PathKind::None);
}

TEST(Paths, ListFolderMatchesPatternIgnoringCase) {
    test::ScratchDir dir;
    for (const char* name : {"b.SOL.SCL", "a.scl", "readme", "c.txt"})
        ASSERT_TRUE(writeFileAtomically(dir / name, "x"));
    ASSERT_TRUE(makeFolders(dir / "sub.scl"));

    // Folders are listed along with files, results come in name order, "*.*" still matches
    // "readme" although it has no dot, and "*.scl" matches ".SCL" regardless of letter case.
    EXPECT_EQ(listFolder(dir.path(), "*.*"),
              (std::vector<UString>{"a.scl", "b.SOL.SCL", "c.txt", "readme", "sub.scl"}));
    EXPECT_EQ(listFolder(dir.path(), "*.scl"),
              (std::vector<UString>{"a.scl", "b.SOL.SCL", "sub.scl"}));
    EXPECT_EQ(listFolder(dir.path(), "*.sol.*"), (std::vector<UString>{"b.SOL.SCL"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(listFolder(dir / "missing", "*.*").empty());
}
