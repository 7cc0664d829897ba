// Long property lists look keys up through an index that has to follow every change of keys and
// positions. Each sequence below runs on a list and on a naive model (a vector searched from the
// front); after every step both must hold the same entries, and find() must give the model's
// answer for every key seen so far, present or gone, in its own and in upper case.

#include "core/dprops.h"
#include "core/sprops.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace qorva;

namespace {

// Plain linear semantics of the list, written without the list's code.
struct Model {
    std::vector<PropEntry> entries;

    int find(std::string_view key) const {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!key.empty() && equalsNoCase(entries[i].key, key)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void set(std::string_view key, std::string_view value, std::string_view tag, bool replace) {
        const int i = find(key);
        if (i < 0) {
            entries.push_back({UString(key), UString(value), UString(tag)});
        } else if (replace) {
            entries[static_cast<std::size_t>(i)].value = value;
            entries[static_cast<std::size_t>(i)].tag = tag;
        }
    }
    void removeAt(int i) {
        if (i >= 0 && i < static_cast<int>(entries.size())) {
            entries.erase(entries.begin() + i);
        }
    }
    int removePrefixed(std::string_view prefix, int n) {
        int removed = 0;
        for (int i = 0, seen = 0; i < static_cast<int>(entries.size());) {
            if (startsWithNoCase(entries[static_cast<std::size_t>(i)].key, prefix) &&
                (n < 0 || seen++ == n)) {
                entries.erase(entries.begin() + i);
                ++removed;
            } else {
                ++i;
            }
        }
        return removed;
    }
    // Renamed keys win over untouched entries that already carry them; places are kept.
    int renamePrefix(std::string_view from, std::string_view to) {
        if (equalsNoCase(from, to)) {
            return 0;
        }
        std::vector<UString> newKeys(entries.size());
        Model renamed;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (startsWithNoCase(entries[i].key, from)) {
                newKeys[i] = UString(to) + entries[i].key.substr(from.size());
                if (!newKeys[i].empty()) {
                    renamed.set(newKeys[i], {}, {}, true);
                }
            }
        }
        if (renamed.entries.empty()) {
            return 0;
        }
        Model result;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!newKeys[i].empty()) {
                result.set(newKeys[i], entries[i].value, entries[i].tag, true);
            } else if (renamed.find(entries[i].key) < 0) {
                result.set(entries[i].key, entries[i].value, entries[i].tag, true);
            }
        }
        entries = std::move(result.entries);
        return static_cast<int>(renamed.entries.size());
    }
};

enum class Op {
    Fill,         // n keys a + i with values b + i
    Set,          // key a, value b, replace
    Keep,         // key a, value b, no replace
    RemoveAt,     // position n
    RemovePrefix, // every key below a (n < 0) or the n-th
    Rename,       // prefix a to b
    Clear,        //
    Copy,         // the list becomes a copy of itself taken through a second list
    Reload,       // snapshot, clear, copy the snapshot back
    MergeFill,    // copyFrom a list of n keys a + i with values b + i
};

struct Step {
    Op op;
    const char* a = "";
    const char* b = "";
    int n = 0;
};

constexpr int kBig = SProps::kIndexThreshold + 8;

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

const Sequence kSequences[] = {
    {"replace in other case, add, keep",
     {{Op::Fill, "key.", "v", kBig},
      {Op::Set, "KEY.5", "five"},
      {Op::Keep, "Key.6", "ignored"},
      {Op::Set, "new", "n"},
      {Op::Set, "NEW", "N"},
      {Op::Set, "key.39", "last"}}},
    {"remove in the middle, then add and replace behind it",
     {{Op::Fill, "key.", "v", kBig},
      {Op::RemoveAt, "", "", 10},
      {Op::Set, "key.20", "moved"},
      {Op::Set, "KEY.10", "back at the end"},
      {Op::RemoveAt, "", "", 0},
      {Op::RemoveAt, "", "", kBig - 1},
      {Op::Set, "key.0", "again"},
      {Op::Set, "key.11", "x"}}},
    {"remove by prefix",
     {{Op::Fill, "a.", "1", kBig},
      {Op::Fill, "b.", "2", kBig},
      {Op::Fill, "a.x", "3", 5},
      {Op::RemovePrefix, "A.", "", -1},
      {Op::Set, "a.1", "back"},
      {Op::Set, "b.3", "three"},
      {Op::RemovePrefix, "b.", "", 7},
      {Op::Set, "b.8", "eight"},
      {Op::Set, "b.7", "seven"}}},
    {"rename prefixes, with collisions and keys that would be empty",
     {{Op::Fill, "old.", "o", kBig},
      {Op::Fill, "new.", "n", 10},
      {Op::Set, "old.", "bare"},
      {Op::Rename, "OLD.", "new."},
      {Op::Set, "new.3", "three"},
      {Op::Set, "old.3", "gone before"},
      {Op::Rename, "", "top."},
      {Op::Set, "TOP.NEW.4", "four"},
      {Op::Set, "TOP.", "would be empty"},
      {Op::Rename, "top.", ""},
      {Op::Set, "new.5", "five"},
      {Op::Set, "top.new.5", "absent"}}},
    {"clear and grow again across the threshold",
     {{Op::Fill, "k", "v", kBig},
      {Op::Clear},
      {Op::Set, "k1", "small"},
      {Op::Fill, "K", "w", SProps::kIndexThreshold},
      {Op::Set, "k5", "five"},
      {Op::Fill, "extra", "e", 3},
      {Op::Set, "k", "first key again"},
      {Op::Set, "EXTRA2", "two"}}},
    {"copies, snapshots and merges",
     {{Op::Fill, "k.", "v", kBig},
      {Op::Copy},
      {Op::Set, "k.1", "after copy"},
      {Op::Set, "k.new", "n"},
      {Op::RemoveAt, "", "", 3},
      {Op::Reload},
      {Op::Set, "K.4", "after reload"},
      {Op::MergeFill, "K.", "merged", kBig + 5},
      {Op::Set, "k.44", "x"},
      {Op::Copy},
      {Op::RemovePrefix, "k.1", "", -1},
      {Op::Set, "k.12", "twelve"}}},
};

UString upper(std::string_view text) {
    UString out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

void apply(const Step& s, DProps& list, Model& model) {
    switch (s.op) {
    case Op::Fill:
    case Op::MergeFill: {
        DProps source;
        for (int i = 0; i < s.n; ++i) {
            const UString key = s.a + std::to_string(i);
            const UString value = s.b + std::to_string(i);
            (s.op == Op::Fill ? list : source).set(key, value, "t");
            model.set(key, value, "t", true);
        }
        if (s.op == Op::MergeFill) {
            list.copyFrom(source);
        }
        break;
    }
    case Op::Set:
    case Op::Keep: {
        const bool replace = s.op == Op::Set;
        EXPECT_EQ(list.set(s.a, s.b, {}, replace), replace || model.find(s.a) < 0);
        model.set(s.a, s.b, {}, replace);
        break;
    }
    case Op::RemoveAt:
        list.removeAt(s.n);
        model.removeAt(s.n);
        break;
    case Op::RemovePrefix:
        EXPECT_EQ(list.removePrefixed(s.a, s.n), model.removePrefixed(s.a, s.n));
        break;
    case Op::Rename:
        EXPECT_EQ(list.renamePrefix(s.a, s.b), model.renamePrefix(s.a, s.b));
        break;
    case Op::Clear:
        list.clear();
        model.entries.clear();
        break;
    case Op::Copy: {
        const DProps copy(list);
        EXPECT_EQ(copy.find(upper(*list.keyAt(0))), 0); // the copy builds an index of its own
        list = copy;
        break;
    }
    case Op::Reload: {
        const SProps held = list.snapshot();
        list.clear();
        list.copyFrom(held);
        break;
    }
    }
}

} // namespace

TEST(SPropsIndex, LongListsFindWhatALinearSearchFinds) {
    for (const Sequence& sequence : kSequences) {
        DProps list;
        Model model;
        std::set<UString> seen{"absent", ""};
        for (std::size_t step = 0; step < sequence.steps.size(); ++step) {
            SCOPED_TRACE(std::string(sequence.name) + ", step " + std::to_string(step));
            apply(sequence.steps[step], list, model);

            ASSERT_EQ(list.count(), static_cast<int>(model.entries.size()));
            for (int i = 0; i < list.count(); ++i) {
                const PropEntry& e = model.entries[static_cast<std::size_t>(i)];
                ASSERT_EQ(*list.keyAt(i), e.key) << i;
                ASSERT_EQ(*list.valueAt(i), e.value) << i;
                ASSERT_EQ(*list.tagAt(i), e.tag) << i;
                seen.insert(e.key);
            }
            for (const UString& key : seen) {
                EXPECT_EQ(list.find(key), model.find(key)) << key;
                EXPECT_EQ(list.find(upper(key)), model.find(key)) << key;
            }
        }
        EXPECT_GT(list.count(), SProps::kIndexThreshold) << sequence.name; // the index was used
    }
}

// A list replaced by a copy or a move must find the new keys, and a moved-from list that is
// filled again must not find anything through an index left over from before.
TEST(SPropsIndex, ListsReplacedByCopyOrMoveFindOnlyTheirOwnKeys) {
    auto filled = [](SProps& list, const char* prefix) {
        for (int i = 0; i < kBig; ++i) {
            list.set(prefix + std::to_string(i), prefix);
        }
        ASSERT_EQ(list.find(upper(prefix) + "7"), 7); // builds the index
    };
    SProps list;
    filled(list, "key");
    SProps copied;
    filled(copied, "other");
    copied = list;
    EXPECT_EQ(copied.find("other7"), -1);
    EXPECT_EQ(copied.get("KEY7"), "key");

    SProps moved(std::move(list));
    SProps assigned;
    filled(assigned, "other");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.find("other7"), -1);
    EXPECT_EQ(assigned.get("KEY7"), "key");
    for (SProps* reused : {&list, &moved}) {
        ASSERT_EQ(reused->count(), 0);
        filled(*reused, "other");
        EXPECT_EQ(reused->find("key7"), -1);
        EXPECT_TRUE(reused->set("key7", "new"));
        EXPECT_EQ(reused->find("key7"), kBig);
    }
}
