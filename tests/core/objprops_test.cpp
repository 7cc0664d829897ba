/*
 * Tests OBJProps, a property list whose values are pointer handles released by a rule named in the
 * entry's tag as "${release:name}". Concepts and static_asserts check at compile time that it
 * lacks DProps's text-setting and copying calls, cannot be copied and does not convert to DProps*.
 * releaseObjects and destruction apply each rule, then empty the value and tag and keep the key.
 * Unknown rules and untagged entries are left alone, a handle stored twice is released once,
 * registered rules extend the built-in ones, and removeAt hands the handle back to the caller.
 */
#include "core/objprops.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

using namespace qorva;

// Handles are only ever written by the program: an OBJProps cannot be filled from text or from
// another list, nor copied, nor used as a plain DProps.
template <typename T>
concept WritesValuesFromText = requires(T& list, const DProps& other) {
    // The requires-expression only tests whether these calls compile for T; nothing here runs.
    list.set("key", "0x1234", "${release:free}");
    list.setValueAt(0, "0x1234");
    list.setTagAt(0, "${release:free}");
};
template <typename T>
concept CopiesFromLists = requires(T& list, const DProps& other) {
    list.copyFrom(other);
    list.copyKeys(other);
    list.copyPrefixed(other, "p.");
    list.assign(other);
};
static_assert(WritesValuesFromText<DProps> && CopiesFromLists<DProps>);
static_assert(!WritesValuesFromText<OBJProps> && !CopiesFromLists<OBJProps>);
static_assert(!std::is_copy_constructible_v<OBJProps>);
static_assert(!std::is_copy_assignable_v<OBJProps>);
static_assert(!std::is_convertible_v<OBJProps*, DProps*>);

namespace {

// Adds one to the caller's counter when destroyed, so tests can count releases.
struct Tracked : UBaseObject {
    explicit Tracked(int& deaths)
        : deaths_(deaths) {}
    ~Tracked() override { ++deaths_; }
    int& deaths_;
};

// A class whose UBaseObject part does not sit at the start of the object.
struct Other {
    virtual ~Other() = default;
    long padding = 0;
};
// The release must reach MixedIn even though its UBaseObject part sits after Other.
struct MixedIn : Other, Tracked {
    using Tracked::Tracked;
};

} // namespace

TEST(OBJProps, ReleasesByTheRuleInTheTag) {
    int deaths = 0;
    OBJProps list;
    ASSERT_TRUE(list.setPointer("block", std::malloc(16), "${release:free}"));
    ASSERT_TRUE(list.setObject("object", std::make_unique<Tracked>(deaths)));
    ASSERT_TRUE(list.setObject("mixed", std::make_unique<MixedIn>(deaths)));
    int local = 0;
    list.setPointer("unknown", &local, "${release:nobody.knows}");
    list.setPointer("untagged", &local, "plain comment");
    list.setPointer("null", nullptr, "${release:free}");

    // Three handles are released: block, object and mixed. The null pointer, the unknown rule and
    // the untagged entry are not counted.
    EXPECT_EQ(list.releaseObjects(), 3);
    EXPECT_EQ(deaths, 2);
    for (const char* key : {"block", "object", "mixed"}) {
        ASSERT_GE(list.find(key), 0) << key;
        EXPECT_EQ(list.get(key, "absent"), "") << key;
        EXPECT_EQ(list.getTag(key, "absent"), "") << key;
    }
    EXPECT_NE(list.get("unknown"), "");
    EXPECT_EQ(list.getTag("unknown"), "${release:nobody.knows}");
    EXPECT_NE(list.get("untagged"), "");
    EXPECT_EQ(list.releaseObjects(), 0); // nothing is released twice
}

TEST(OBJProps, DestructionReleasesAndSharedHandlesAreReleasedOnce) {
    int deaths = 0;
    {
        OBJProps list;
        auto object = std::make_unique<Tracked>(deaths);
        // The same object is stored under two keys with two rules, yet deaths ends at 1.
        void* handle = static_cast<UBaseObject*>(object.get());
        list.setObject("first", std::move(object));
        list.setPointer("second", handle, "${release:delete.UBaseObject}");
    }
    EXPECT_EQ(deaths, 1);
}

TEST(OBJProps, RegisteredRules) {
    int released = 0;
    // Registration fails for a built-in name, an empty name or an empty function.
    EXPECT_TRUE(registerReleaseRule("test.count", [&](void* p) {
        EXPECT_NE(p, nullptr);
        ++released;
    }));
    EXPECT_FALSE(registerReleaseRule("free", [](void*) {}));
    EXPECT_FALSE(registerReleaseRule("delete.UBaseObject", [](void*) {}));
    EXPECT_FALSE(registerReleaseRule("", [](void*) {}));
    EXPECT_FALSE(registerReleaseRule("test.empty", {}));
    {
        OBJProps list;
        int a = 0;
        list.setPointer("a", &a, "${release:test.count}");
        list.setPointer("b", &a, "${release:Test.Count}"); // rules compare exactly
        void* block = std::malloc(8);
        list.setPointer("c", block, "${release:free}"); // still the built-in free
    }
    // Only "a" ran the counting rule; "b" names it in other letter case and so matches no rule.
    EXPECT_EQ(released, 1);
    // Rebinds the rule to a no-op, so no later release calls the lambda whose captured counter
    // ends with this test.
    registerReleaseRule("test.count", [](void*) {});
}

TEST(OBJProps, RemovedEntriesAreTheCallersToRelease) {
    int deaths = 0;
    auto object = std::make_unique<Tracked>(deaths);
    Tracked* raw = object.get();
    {
        OBJProps list;
        list.setObject("taken", std::move(object));
        // removeAt takes the entry out without releasing its object, so the caller must delete it,
        // as below.
        EXPECT_TRUE(list.removeAt(list.find("taken")));
    }
    EXPECT_EQ(deaths, 0);
    delete raw;
    EXPECT_EQ(deaths, 1);
}
