/*
 * Tests DProps, an ordered list of key, value and tag entries whose keys are unique ignoring case.
 * Covers replacement, indexed access, prefix search, renaming and removal, comparison, numeric
 * setters, merging and copying, parent lookup, and use from two threads under the list's locker.
 * The listOf and Pairs helpers build and compare lists as plain key/value pairs.
 */
#include "core/dauto_lock.h"
#include "core/dprops.h"
#include "props_lists.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace qorva;

namespace {

using test::listOf;
using test::Pairs;

// Reads by index; every i is below count(), so keyAt and valueAt return non-null pointers.
Pairs pairsOf(const DProps& list) {
    Pairs out;
    for (int i = 0; i < list.count(); ++i) {
        out.emplace_back(*list.keyAt(i), *list.valueAt(i));
    }
    return out;
}

} // namespace

// Passing false refuses to replace an existing key. Replacing keeps the first spelling of the key
// and resets the tag to empty when none is given. An empty key is refused.
TEST(DProps, KeysAreUniqueIgnoringCaseAndKeepTheirFirstSpelling) {
    DProps list;
    EXPECT_TRUE(list.set("Name", "a", "t1"));
    EXPECT_FALSE(list.set("NAME", "b", "t2", false));
    EXPECT_EQ(pairsOf(list), (Pairs{{"Name", "a"}}));
    EXPECT_EQ(list.getTag("name"), "t1");

    EXPECT_TRUE(list.set("NAME", "b"));
    EXPECT_EQ(pairsOf(list), (Pairs{{"Name", "b"}}));
    EXPECT_EQ(list.getTag("name", "none"), ""); // replacing overwrites the tag too

    EXPECT_FALSE(list.set("", "x"));
    EXPECT_EQ(list.find(""), -1);
    EXPECT_EQ(list.get("missing", "fallback"), "fallback");
    EXPECT_EQ(list.getTag("missing", "fallback"), "fallback");
    EXPECT_EQ(list.count(), 1);
}

// removeAt shifts every later entry down by one, so "c" moves from index 2 to 1.
TEST(DProps, OrderIsInsertionOrderAndRemovalClosesTheGap) {
    DProps list = listOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    list.set("b", "20"); // replacing keeps the place
    EXPECT_EQ(pairsOf(list), (Pairs{{"a", "1"}, {"b", "20"}, {"c", "3"}}));
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_EQ(pairsOf(list), (Pairs{{"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(list.find("C"), 1);
}

// Negative indexes and indexes at or past count() are refused. reset() clears the list and returns
// the list itself.
TEST(DProps, IndexedAccessOutOfRangeIsRefused) {
    DProps list = listOf({{"a", "1"}});
    for (const int i : {-1, 1, 100}) {
        EXPECT_EQ(list.keyAt(i), nullptr) << i;
        EXPECT_EQ(list.valueAt(i), nullptr) << i;
        EXPECT_EQ(list.tagAt(i), nullptr) << i;
        EXPECT_FALSE(list.setValueAt(i, "x")) << i;
        EXPECT_FALSE(list.setTagAt(i, "x")) << i;
        EXPECT_FALSE(list.removeAt(i)) << i;
    }
    EXPECT_TRUE(list.setValueAt(0, "v"));
    EXPECT_TRUE(list.setTagAt(0, "t"));
    EXPECT_EQ(*list.valueAt(0), "v");
    EXPECT_EQ(*list.tagAt(0), "t");
    EXPECT_EQ(&list.reset(), &list);
    EXPECT_EQ(list.count(), 0);
}

// Returns the index of the n-th match (counting from 0), or -1. For example, "buffer." with n = 1
// finds "Buffer.x" at index 2. An empty prefix matches every key, so n is then simply an index.
TEST(DProps, FindPrefixedCountsMatchesIgnoringCase) {
    const DProps list = listOf({{"name", ""}, {"buffer.id", ""}, {"Buffer.x", ""}});
    const struct {
        const char* prefix;
        int n;
        int expected;
    } cases[] = {
        {"buffer.", 0, 1},  {"buffer.", 1, 2}, {"buffer.", 2, -1},
        {"BUFFER.X", 0, 2}, {"none.", 0, -1},  {"", 0, 0},
        {"", 2, 2},         {"", 3, -1},       {"buffer.", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.findPrefixed(c.prefix, c.n), c.expected) << c.prefix << " " << c.n;
    }
    EXPECT_EQ(DProps().findPrefixed("", 0), -1);
}

// Returns how many keys were renamed. Renaming replaces only the leading prefix, matched ignoring
// case.
TEST(DProps, RenamePrefix) {
    const struct {
        Pairs before;
        const char* from;
        const char* to;
        int renamed;
        Pairs after;
    } cases[] = {
        {{{"id", "1"}, {"inp.ph", "7"}},
         "",
         "buffer.",
         2,
         {{"buffer.id", "1"}, {"buffer.inp.ph", "7"}}},
        {{{"buffer.id", "1"}, {"name", "n"}, {"Buffer.inp.ph", "7"}},
         "buffer.",
         "",
         2,
         {{"id", "1"}, {"name", "n"}, {"inp.ph", "7"}}},
        {{{"a.x", "1"}}, "a.", "a.a.", 1, {{"a.a.x", "1"}}}, // each key renamed once
        {{{"a.x", "1"}}, "A.", "a.", 0, {{"a.x", "1"}}},     // same prefix: nothing
        {{{"a.", "1"}, {"a.y", "2"}}, "a.", "", 1, {{"a.", "1"}, {"y", "2"}}}, // no empty key
        // A renamed key meeting an existing key replaces it; keys stay unique.
        {{{"x", "old"}, {"a.x", "new"}, {"z", "z"}}, "a.", "", 1, {{"x", "new"}, {"z", "z"}}},
        {{{"a.x", "new"}, {"x", "old"}}, "a.", "", 1, {{"x", "new"}}},
        // Keys that were already below the new prefix move down one level with the rest.
        {{{"x", "1"}, {"b.x", "2"}}, "", "b.", 2, {{"b.x", "1"}, {"b.b.x", "2"}}},
    };
    for (const auto& c : cases) {
        DProps list = listOf(c.before);
        EXPECT_EQ(list.renamePrefix(c.from, c.to), c.renamed) << c.from << " -> " << c.to;
        EXPECT_EQ(pairsOf(list), c.after) << c.from << " -> " << c.to;
    }
}

// An index n removes only the n-th match, so 1 drops "BUFFER.b". An n past the matches removes
// nothing, and -1 removes every match, here the remaining 2.
TEST(DProps, RemovePrefixed) {
    DProps list = listOf({{"buffer.a", ""}, {"name", ""}, {"BUFFER.b", ""}, {"buffer.c", ""}});
    EXPECT_EQ(list.removePrefixed("buffer.", 1), 1);
    EXPECT_EQ(pairsOf(list), (Pairs{{"buffer.a", ""}, {"name", ""}, {"buffer.c", ""}}));
    EXPECT_EQ(list.removePrefixed("buffer.", 5), 0);
    EXPECT_EQ(list.removePrefixed("buffer.", -1), 2);
    EXPECT_EQ(pairsOf(list), (Pairs{{"name", ""}}));
}

// Keys compare ignoring case, values compare exactly, order is ignored, and the result is the same
// in both directions.
TEST(DProps, EqualsComparesPairsInAnyOrder) {
    const struct {
        Pairs a;
        Pairs b;
        bool equal;
    } cases[] = {
        {{{"a", "1"}, {"b", "2"}}, {{"B", "2"}, {"a", "1"}}, true},
        {{{"a", "x"}}, {{"a", "X"}}, false},
        {{{"a", "1"}}, {{"a", "1"}, {"b", "2"}}, false},
        {{{"a", "1"}}, {{"b", "1"}}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listOf(c.a).equals(listOf(c.b)), c.equal);
        EXPECT_EQ(listOf(c.b).equals(listOf(c.a)), c.equal);
    }
    DProps tagged = listOf({{"a", "1"}});
    tagged.setTagAt(0, "comment");
    EXPECT_TRUE(tagged.equals(listOf({{"a", "1"}}))); // tags are not compared
}

// setReal uses three decimals unless given a format. Formatted text is cut to 255 characters. A
// pointer is written so that %p reads it back.
TEST(DProps, NumbersAreStoredAsText) {
    DProps list;
    list.setReal("real", 2.0);
    list.setReal("five", 1.0 / 3.0, "%.5f", "tag");
    list.setInt("int", -42);
    list.setInt64("time", 133485408000000000LL);
    list.setReal("long", 1.0, "%.300f");
    int marker = 0;
    list.setPointer("pointer", &marker);

    EXPECT_EQ(list.get("real"), "2.000");
    EXPECT_EQ(list.get("five"), "0.33333");
    EXPECT_EQ(list.getTag("five"), "tag");
    EXPECT_EQ(list.get("int"), "-42");
    EXPECT_EQ(list.get("time"), "133485408000000000");
    EXPECT_EQ(list.get("long").size(), 255u); // cut, never overrun
    void* back = nullptr;
    ASSERT_EQ(std::sscanf(list.get("pointer").c_str(), "%p", &back), 1);
    EXPECT_EQ(back, &marker);
}

// setJoined stores prefix plus key and refuses an empty result. put returns the list so calls
// chain, and put with replace false keeps p=1.
TEST(DProps, JoinedKeysEntriesAndPut) {
    DProps list;
    EXPECT_TRUE(list.setJoined("buffer.", "inp.ph", "7.4"));
    EXPECT_TRUE(list.setJoined("", "plain", ""));
    EXPECT_FALSE(list.setJoined("", "", "v")); // empty key
    EXPECT_TRUE(list.setEntry({"entry", "v", "t", true}));
    EXPECT_FALSE(list.setEntry({"ENTRY", "w", "", false}));
    EXPECT_TRUE(list.setString("s", UString("text")));
    list.put("p", "1").put("p", "2", {}, false).put("q", "3");
    EXPECT_EQ(pairsOf(list), (Pairs{{"buffer.inp.ph", "7.4"},
                                    {"plain", ""},
                                    {"entry", "v"},
                                    {"s", "text"},
                                    {"p", "1"},
                                    {"q", "3"}}));
}

// Copied keys replace existing ones in place, and new keys are appended in source order. The end
// bound is exclusive, and -1 or a value past count() runs to the end.
TEST(DProps, CopyFromMergesARange) {
    const DProps source = listOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const struct {
        int first;
        int end;
        int result;
        Pairs after;
    } cases[] = {
        {0, -1, 4, {{"b", "2"}, {"x", "x"}, {"a", "1"}, {"c", "3"}}},
        {1, 2, 2, {{"b", "2"}, {"x", "x"}}},
        {1, 99, 3, {{"b", "2"}, {"x", "x"}, {"c", "3"}}},
        {2, 2, 0, {{"b", "old"}, {"x", "x"}}},
        {-1, -1, 2, {{"b", "old"}, {"x", "x"}}}, // an out-of-range start copies nothing
    };
    for (const auto& c : cases) {
        DProps target = listOf({{"b", "old"}, {"x", "x"}});
        EXPECT_EQ(target.copyFrom(source, c.first, c.end), c.result) << c.first << ".." << c.end;
        EXPECT_EQ(pairsOf(target), c.after) << c.first << ".." << c.end;
    }
    DProps target = listOf({{"k", "v"}});
    EXPECT_EQ(target.copyFrom(DProps()), 0);
    // Copying a list into itself leaves its entries unchanged.
    EXPECT_EQ(target.copyFrom(target), 1);
    EXPECT_EQ(pairsOf(target), (Pairs{{"k", "v"}}));
}

// copyPrefixed copies matching keys with their spelling and tags. An empty prefix, or copying from
// itself, copies nothing. copyKeys copies the named keys in the order given and skips missing
// ones; with no names it copies every entry.
TEST(DProps, CopyPrefixedAndCopyKeys) {
    DProps source = listOf({{"name", "n"}, {"buffer.a", "1"}, {"Buffer.b", "2"}, {"z", "z"}});
    source.setTagAt(1, "tag");

    DProps prefixed;
    EXPECT_EQ(prefixed.copyPrefixed(source, "buffer."), 2);
    EXPECT_EQ(pairsOf(prefixed), (Pairs{{"buffer.a", "1"}, {"Buffer.b", "2"}}));
    EXPECT_EQ(prefixed.getTag("buffer.a"), "tag");
    EXPECT_EQ(prefixed.copyPrefixed(source, ""), 0);
    EXPECT_EQ(prefixed.copyPrefixed(prefixed, "buffer."), 0);

    DProps named;
    EXPECT_EQ(named.copyKeys(source, {"Z", "missing", "name"}), 2);
    EXPECT_EQ(pairsOf(named), (Pairs{{"z", "z"}, {"name", "n"}}));

    DProps all = listOf({{"own", "1"}});
    EXPECT_EQ(all.copyKeys(source), 4);
    EXPECT_EQ(all.count(), 5);
    EXPECT_EQ(all.copyKeys(all), 0);
}

// Copy construction and assignment take the entries, name and encoding, but the parent pointer
// comes out null. Self-assignment leaves the list as it was.
TEST(DProps, AssignAndCopyTakeEntriesNameAndEncodingButNotTheParent) {
    DProps parent = listOf({{"inherited", "p"}});
    DProps source = listOf({{"a", "1"}});
    source.name("section");
    source.encoding("utf-8");
    source.setParent(&parent);

    DProps copy(source);
    DProps assigned = listOf({{"gone", "x"}});
    assigned = source;
    for (const DProps* list : {&copy, &assigned}) {
        EXPECT_EQ(pairsOf(*list), (Pairs{{"a", "1"}}));
        EXPECT_EQ(list->name(), "section");
        EXPECT_EQ(list->encoding(), "utf-8");
        EXPECT_EQ(list->parent(), nullptr);
    }
    EXPECT_EQ(&assigned.assign(assigned), &assigned);
    EXPECT_EQ(assigned.count(), 1);
}

// getInherited checks the list itself, then each parent in turn, matching keys ignoring case; get
// looks only at the list itself.
TEST(DProps, GetInheritedWalksTheParentChain) {
    DProps grandparent = listOf({{"a", "grand"}, {"b", "grand"}});
    DProps parent = listOf({{"a", "parent"}});
    DProps child = listOf({{"c", "child"}});
    parent.setParent(&grandparent);
    child.setParent(&parent);
    EXPECT_EQ(child.getInherited("a"), "parent");
    EXPECT_EQ(child.getInherited("B"), "grand");
    EXPECT_EQ(child.getInherited("c"), "child");
    EXPECT_EQ(child.getInherited("none", "default"), "default");
    EXPECT_EQ(child.get("a", "own only"), "own only");

    child.setParent(&child); // refused
    EXPECT_EQ(child.parent(), &parent);
    grandparent.setParent(&child); // a cycle still ends
    EXPECT_EQ(child.getInherited("none", "default"), "default");
}

// Each thread writes its own key, then copies the other list into its own.
TEST(DProps, SharedBetweenThreads) {
    DProps a = listOf({{"a", "0"}});
    DProps b = listOf({{"b", "0"}});
    constexpr int kRounds = 300;
    auto writer = [](DProps& self, DProps& other, const char* prefix) {
        for (int i = 0; i < kRounds; ++i) {
            self.setInt(prefix + std::to_string(i), i);
            self.copyFrom(other); // each copies from the other: must not deadlock
            // Holding the locker keeps the index returned by find valid while the other thread
            // copies entries into this list.
            DAutoLock hold(self.locker());
            const int at = self.find(prefix + std::to_string(i));
            ASSERT_GE(at, 0);
            EXPECT_EQ(*self.valueAt(at), std::to_string(i));
        }
    };
    std::thread first(writer, std::ref(a), std::ref(b), "x");
    std::thread second(writer, std::ref(b), std::ref(a), "y");
    first.join();
    second.join();
    // Each list keeps its initial key plus its own kRounds keys, and may also hold keys copied
    // from the other list.
    EXPECT_GE(a.count(), kRounds + 1);
    EXPECT_GE(b.count(), kRounds + 1);
    EXPECT_EQ(a.get("x299"), "299");
    EXPECT_EQ(b.get("y299"), "299");
}
