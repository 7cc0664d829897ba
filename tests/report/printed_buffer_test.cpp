// What a report prints for a buffer: the figures the recipe was computed with and whether the
// recipe may be printed as valid.

#include "report/printed_buffer.h"
#include "report_project_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace qorva;

namespace {

constexpr int kTris = 15;
constexpr int kAces = 8; // the second stock is sodium hydroxide

double figure(const PrintedBuffer& printed, const char* key) {
    return std::atof(printed.figures.get(key).c_str());
}

TEST(PrintedBuffer, TypedNumbersOutOfRangeAreReplacedByTheOnesUsedAndMakeItInvalid) {
    const struct {
        const char* name;
        test::BufferSpec spec;
        bool valid;
        const char* key;
        double printed;
    } cases[] = {
        {"in range", {"a", kTris, 500, 8.0, 0.05, 4, "", ""}, true, "buffer.inp.ph", 8.0},
        {"pH above", {"b", kTris, 1000, 9.5, 1.0, 24, "", ""}, false, "buffer.inp.ph", 9.06},
        {"volume above", {"c", kTris, 5000, 8.06, 1.0, 24, "", ""}, false, "buffer.inp.vol", 2000},
        {"volume 1e300", {"d", kTris, 1e300, 8.06, 1.0, 24, "", ""}, false, "buffer.inp.vol", 2000},
        {"concentration below",
         {"e", kTris, 1000, 8.06, 0.0004, 24, "", ""},
         false,
         "buffer.inp.conc",
         0.005},
        {"temperature below",
         {"f", kTris, 1000, 8.06, 1.0, -3, "", ""},
         false,
         "buffer.inp.temp",
         0},
        {"limits are inclusive",
         {"g", kTris, 2000, 9.06, 2.0, 60, "", ""},
         true,
         "buffer.inp.vol",
         2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DProps entry = test::entryProps(c.spec);
        const PrintedBuffer printed = PrintedBuffer::of(entry);
        EXPECT_EQ(printed.valid, c.valid);
        EXPECT_NEAR(figure(printed, c.key), c.printed, 1e-9);
        // The entry's own keys come along; the results follow the figures printed.
        EXPECT_EQ(printed.figures.get("name"), c.spec.name);
        EXPECT_EQ(printed.figures.get("buffer.out.sln1.name"), "Tris, free base");
        EXPECT_NEAR(figure(printed, "buffer.out.water"), figure(printed, "buffer.inp.vol"), 1e-9);
    }
}

TEST(PrintedBuffer, ARecipeThatCannotBeMadeIsInvalid) {
    // All of the free acid at stock strength fills the volume; the hydroxide has no room.
    DProps aces = test::entryProps({"aces", kAces, 100, 6.99, 0.5, 25, "", ""});
    aces.set("buffer.out.sln1.conc", "0.5");
    aces.set("buffer.out.sln2.conc", "0.5");
    const PrintedBuffer printed = PrintedBuffer::of(aces);
    EXPECT_FALSE(printed.valid);
    EXPECT_NEAR(figure(printed, "buffer.out.sln1.vol"), 100.0, 1e-6);

    // A record whose system is unknown has nothing calculated and keeps its keys as they are.
    DProps unknown = test::entryProps({"x", kTris, 1000, 8.06, 1.0, 24, "", ""});
    unknown.set("buffer.id", "25");
    const PrintedBuffer none = PrintedBuffer::of(unknown);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.figures.get("buffer.inp.ph"), unknown.get("buffer.inp.ph"));
}

} // namespace
