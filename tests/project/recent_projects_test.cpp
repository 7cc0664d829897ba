#include "../core/scratch_dir.h"
#include "core/files.h"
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

    // A path the text form could not keep is refused.
    for (const char* bad : {"", "  ", "/x|y.buff", "/x\ny.buff"})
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
