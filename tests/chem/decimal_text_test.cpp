/*
 * Tests trimmedDecimalText. It rounds a value to the given number of decimals, then drops trailing
 * fractional zeros and a point left with no digits after it.
 */
#include "chem/decimal_text.h"

#include <gtest/gtest.h>

namespace qorva {
namespace {

TEST(TrimmedDecimalText, DropsTrailingZerosAndPointOnly) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {4.76, 2, "4.76"},
        {4.2, 2, "4.2"},
        {2.0, 2, "2"},
        {10.0, 2, "10"},
        {100.0, 3, "100"},
        {0.0, 2, "0"},
        {0.0001, 2, "0"},
        {0.5, 3, "0.5"},
        {10.51, 2, "10.51"},
        {4.999, 2, "5"},
        {-0.0002, 4, "-0.0002"},
        {1000000.0, 3, "1000000"},
        // Without decimals there is no fraction to trim: the integer's zeros stay.
        {10.0, 0, "10"},
        {0.0, 0, "0"},
        {2500.0, 0, "2500"},
    };
    // Trimming happens after rounding. For example, 4.999 at 2 decimals becomes "5.00" and then
    // "5", and 0.0001 becomes "0.00" and then "0".
    for (const auto& c : cases) {
        EXPECT_EQ(trimmedDecimalText(c.value, c.decimals), c.text)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(TrimmedDecimalText, OutOfRangeDecimalCountsAreClamped) {
    // A negative count behaves like zero decimals, and an oversized count still yields the
    // shortest exact text.
    EXPECT_EQ(trimmedDecimalText(10.0, -3), "10");
    EXPECT_EQ(trimmedDecimalText(0.125, 1000), "0.125");
}

} // namespace
} // namespace qorva
