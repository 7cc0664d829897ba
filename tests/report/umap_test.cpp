/*
 * Tests the map types: UMap, kept in key order and filled from several threads at once; TPTRMap,
 * which owns and destroys its values; and TGDIMap, which keeps named pens and fonts. Tracked
 * raises a shared counter when built and lowers it when destroyed, so a test can see exactly when
 * a map released a value.
 */
#include "report/tgdi_map.h"
#include "report/umap.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace qorva;

namespace {

// Counts the live instances, so that a test sees which values a map released.
struct Tracked {
    explicit Tracked(int* live)
        : live(live) {
        ++*live;
    }
    ~Tracked() { --*live; }
    // Copies are forbidden, so each instance is counted exactly once.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    int* live;
};

} // namespace

TEST(UMap, OwningMapReleasesErasedReplacedAndRemainingValues) {
    int live = 0;
    {
        TPTRMap<Tracked> map;
        EXPECT_TRUE(map.insert("Base", std::make_unique<Tracked>(&live)));
        EXPECT_TRUE(map.insert("Label", std::make_unique<Tracked>(&live)));
        EXPECT_TRUE(map.insert("Extra", std::make_unique<Tracked>(&live)));
        EXPECT_EQ(live, 3);
        // The refused value is destroyed at once, which keeps the count at 3.
        EXPECT_FALSE(map.insert("base", std::make_unique<Tracked>(&live))); // names ignore case
        EXPECT_EQ(live, 3);
        EXPECT_TRUE(map.erase("EXTRA"));
        EXPECT_FALSE(map.erase("Extra"));
        EXPECT_EQ(live, 2);
        EXPECT_EQ(map.count(), 2u);
    }
    // Destroying the map released its two remaining values.
    EXPECT_EQ(live, 0);
}

TEST(UMap, ReferringMapLeavesValuesAlone) {
    int live = 0;
    Tracked a(&live);
    Tracked b(&live);
    {
        // This map holds plain pointers; clearing it or destroying it must leave a and b alive, as
        // the final count of 2 shows.
        UMap<long, Tracked*> map;
        map.insert(20, &b);
        map.insert(10, &a);
        EXPECT_EQ(map.valueAt(0), &a); // key order
        EXPECT_EQ(map.valueAt(1), &b);
        // Past the last index, valueAt gives nullptr.
        EXPECT_EQ(map.valueAt(2), nullptr);
        EXPECT_EQ(map.keyAt(1), 20);
        EXPECT_TRUE(map.contains(10));
        EXPECT_EQ(map.value(30), nullptr);
        map.clear();
        EXPECT_EQ(map.count(), 0u);
    }
    EXPECT_EQ(live, 2);
}

TEST(UMap, ConcurrentInsertsAllLand) {
    UMap<int, int> map;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&map, t] {
            for (int i = 0; i < 500; ++i) {
                // The four threads write 500 distinct keys each, 2000 in all. Key 3499 comes from
                // thread 3 at i = 499; 3500 was never written.
                map.insert(t * 1000 + i, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(map.count(), 2000u);
    EXPECT_EQ(map.value(3499), 499);
    // For an int map, value returns an empty optional for a missing key, where the pointer map
    // above returned nullptr.
    EXPECT_FALSE(map.value(3500).has_value());
}

TEST(TGDIMap, NamedObjectsByKindWithFirstFontFallback) {
    TGDIMap map;
    // With no font in the map there is nothing to fall back on.
    EXPECT_EQ(map.fontOrFirst("normal"), nullptr);
    QFont h1("DejaVu Sans");
    h1.setPixelSize(17);
    map.setPen("line", QPen(Qt::black, 2));
    map.setFont("h1", h1);
    const QFont* normal = map.setFont("normal", QFont("DejaVu Serif"));
    EXPECT_EQ(map.font("NORMAL"), normal);
    EXPECT_EQ(map.font("line"), nullptr); // a pen is no font
    ASSERT_NE(map.pen("line"), nullptr);
    EXPECT_EQ(map.pen("line")->width(), 2);
    // The fallback is the first font in name order: "h1" sorts before "normal", and the pen "line"
    // is skipped.
    EXPECT_EQ(map.fontOrFirst("missing")->pixelSize(), 17); // "h1" comes first by name
    QFont bigger("DejaVu Sans");
    bigger.setPixelSize(30);
    // Setting an existing name replaces its font, so the count stays at 3.
    map.setFont("h1", bigger);
    EXPECT_EQ(map.font("h1")->pixelSize(), 30);
    EXPECT_EQ(map.count(), 3u);
}
