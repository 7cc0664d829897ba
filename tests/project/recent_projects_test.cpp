#include "../core/scratch_dir.h"
#include "core/files.h"
#include "core/key_value_file.h"
#include "project/recent_projects.h"

#include <gtest/gtest.h>

using namespace qorva;

TEST(RecentProjects, MostRecentFirstWithoutRepeats) {
    RecentProjects list;
    EXPECT_TRUE(list.add("/data/a.buff"));
    EXPECT_TRUE(list.add("/data/b.buff"));
    EXPECT_TRUE(list.add("/data/b.buff")); // already first
    EXPECT_TRUE(list.add("C:\\old\\c.buff"));
    EXPECT_TRUE(list.add("/data//b.buff")); // the same file as the one further down
    EXPECT_TRUE(list.add("/data/a.buff"));
    EXPECT_EQ(list.text(), "/data/a.buff|/data/b.buff|C:/old/c.buff");

    for (const char* bad : {"", "  "})
        EXPECT_FALSE(list.add(bad));
    EXPECT_EQ(list.count(), 3);

    for (int i = 0; i < 30; ++i)
        list.add("/p/" + std::to_string(i) + ".buff");
    EXPECT_EQ(list.count(), RecentProjects::kMaxCount);
    EXPECT_EQ(list.paths().front(), "/p/29.buff");
    EXPECT_EQ(list.paths().back(), "/p/10.buff");

    // Taking one out: the same file however its path is written.
    EXPECT_TRUE(list.remove("/p//20.buff"));
    EXPECT_FALSE(list.remove("/p/20.buff"));
    EXPECT_EQ(list.count(), RecentProjects::kMaxCount - 1);
    EXPECT_EQ(list.paths().front(), "/p/29.buff");
}

TEST(RecentProjects, ReadingDropsBlankAndMissingEntries) {
    test::ScratchDir dir;
    const std::string here = dir / "here.buff";
    ASSERT_TRUE(writeFileAtomically(here, "x"));

    RecentProjects list;
    const std::string text = here + "|| |" + dir / "gone.buff" + "|" + dir.path();
    list.read(text);
    EXPECT_EQ(list.paths(), (std::vector<UString>{here, dir / "gone.buff", dir.path()}));
    list.read(text, true);
    EXPECT_EQ(list.paths(), (std::vector<UString>{here}));
    list.read("");
    EXPECT_EQ(list.count(), 0);
}

// The list lives in the properties store, whose lines cut a value at its first "=", end at a line
// break and lose blanks at their ends: every path that can be opened still comes back whole.
TEST(RecentProjects, AnyPathSurvivesThePropertiesStore) {
    const std::vector<UString> paths = {
        "/data/pH=7.4.buff",    "/data/a|b.buff",   "/data/two\nlines.buff", "/data/50%3D.buff",
        "/data/100% sure.buff", "/data/end .buff ", "/data/x=y=z.buff",      "/data/plain.buff",
    };
    RecentProjects list;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        ASSERT_TRUE(list.add(*it));
    ASSERT_EQ(list.paths(), paths);

    test::ScratchDir dir;
    KeyValueFile store;
    store.readFile(dir / "Buffer.properties");
    store.set("history", list.text(), true);
    store.set("version", "1.1.1.20", true);
    KeyValueFile next;
    ASSERT_EQ(next.readFile(dir / "Buffer.properties"), 2);
    RecentProjects again;
    again.read(next.value("history"));
    EXPECT_EQ(again.paths(), paths);
    EXPECT_EQ(next.value("version"), "1.1.1.20");

    // Lists of older versions hold no codes and read as they were.
    again.read("/old/a.buff|/old/100%.buff|/old/%41.buff");
    EXPECT_EQ(again.paths(),
              (std::vector<UString>{"/old/a.buff", "/old/100%.buff", "/old/%41.buff"}));
}

// Another running copy saved its list meanwhile: mine comes first, then what the other copy
// opened; what this copy took out of its list stays out.
TEST(RecentProjects, MergeWithTheListAnotherCopySaved) {
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += (i ? "|/o/" : "/o/") + std::to_string(i) + ".buff";
    const struct {
        const char* what;
        std::string mine, base, theirs, merged;
    } cases[] = {
        {"both opened one", "/m.buff|/a.buff", "/a.buff", "/t.buff|/a.buff",
         "/m.buff|/a.buff|/t.buff"},
        {"taken out here", "/a.buff", "/gone.buff|/a.buff", "/gone.buff|/a.buff|/t.buff",
         "/a.buff|/t.buff"},
        {"coded paths", "/m.buff", "", "/pH%3D7.4.buff|/m.buff", "/m.buff|/pH%3D7.4.buff"},
        {"nothing here yet", "", "", "/t.buff", "/t.buff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecentProjects::merge(c.mine, c.base, c.theirs), c.merged);
    }
    RecentProjects capped;
    capped.read(RecentProjects::merge("/m.buff", "", many));
    EXPECT_EQ(capped.count(), RecentProjects::kMaxCount);
    EXPECT_EQ(capped.paths().front(), "/m.buff");
    EXPECT_EQ(capped.paths().back(), "/o/18.buff");
}
