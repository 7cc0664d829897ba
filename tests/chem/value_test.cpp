/*
 * Tests a numeric field that holds an optional number together with minimum, maximum, step, ticks
 * and slider bounds, a text label and a printf-style format. Most cases build the field through
 * the field helper, which sets the step before the limits, and then check what the setter, stepBy,
 * setPosition and the range checks return and store. The table cases show the order the setter
 * follows: it snaps to the step first and clamps to the limits after, as the flags allow, and
 * non-finite input leaves the stored number alone. The remaining tests cover formatting with its
 * fallback, position mapping, the zero test on displayed text, and copies.
 */
#include "chem/value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace qorva {
namespace {

Value field(double minimum, double maximum, double step, int flags, double def) {
    Value v;
    v.step(step);
    v.setLimits(minimum, maximum, def, flags);
    return v;
}

// The volume and concentration fields of a buffer.
Value volumeField() {
    return field(1.0, 2000.0, 0.1, kValueLimited, 1000.0);
}
// Forty ticks with slider low 0 put each tick 0.05 apart over 0 to 2.0. Low positions then land
// below the 0.005 minimum and get clamped back up to it.
Value concentrationField() {
    Value v = field(0.005, 2.0, 0.001, kValueLimited, 1.0);
    v.setTicks(40.0);
    v.setSliderLow(0.0);
    return v;
}

// A fresh field has no number, so value(kUnset) reads and returns the marker. formatted falls back
// to the text, with or without the label flag. The defaults here are format %.2f, step 1, 100
// ticks and position 0.5.
TEST(Value, NewValueHasNoNumberAndShowsItsText) {
    Value v;
    v.setText("Tris hydrochloride");
    EXPECT_FALSE(v.hasValue());
    EXPECT_EQ(v.value(kUnset), kUnset);
    EXPECT_EQ(v.formatted(), "Tris hydrochloride");
    EXPECT_EQ(v.formatted(kUnset, true), "Tris hydrochloride");
    EXPECT_EQ(v.format(), "%.2f");
    EXPECT_EQ(v.step(kUnset), 1.0);
    EXPECT_EQ(v.ticks(), 100.0);
    EXPECT_DOUBLE_EQ(v.position(), 0.5);
}

TEST(Value, SetValueSnapsThenKeepsWithinLimits) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double minimum, maximum, step;
        int flags;
        double before, x, after;
    } cases[] = {
        {"snaps to the step", 1, 2000, 0.1, kValueLimited, 1000, 1234.56, 1234.6},
        {"clamps below", 1, 2000, 0.1, kValueLimited, 1000, 0, 1},
        {"clamps above", 1, 2000, 0.1, kValueLimited, 1000, 5000, 2000},
        {"snaps to 0 before clamping", 0.005, 2, 0.001, kValueLimited, 1, 0.0004, 0.005},
        {"halves away from zero", kUnset, kUnset, 1, kValueSnap, 0, 2.5, 3},
        {"negative halves away from zero", kUnset, kUnset, 1, kValueSnap, 0, -2.5, -3},
        {"snap without clamp refuses", 1, 10, 1, kValueSnap, 5, 12, 5},
        {"clamp without snap", 1, 2000, 0.1, kValueClamp, 1000, 1234.56, 1234.56},
        {"no flags ignores the limits", 1, 10, 1, 0, 5, 12.25, 12.25},
        {"unset limits do not bind", kUnset, kUnset, 0.5, kValueLimited, 0, -7.3, -7.5},
        {"quotient beyond 32 bits stays unsnapped", kUnset, kUnset, 1e-9, kValueSnap, 0, 1e6, 1e6},
        {"quotient beyond 32 bits is still clamped", 0, 100, 1e-9, kValueLimited, 50, 1e6, 100},
        {"step 0 leaves the number", kUnset, kUnset, 0, kValueSnap, 0, 1.2345, 1.2345},
        {"NaN changes nothing", 1, 2000, 0.1, kValueLimited, 1000,
         std::numeric_limits<double>::quiet_NaN(), 1000},
        {"infinity changes nothing", 1, 2000, 0.1, kValueLimited, 1000, inf, 1000},
        {"minus infinity changes nothing", kUnset, kUnset, 1, 0, 3, -inf, 3},
        {"the unset marker reads", 1, 2000, 0.1, kValueLimited, 1000, kUnset, 1000},
    };
    for (const auto& c : cases) {
        Value v = field(c.minimum, c.maximum, c.step, c.flags, c.before);
        // ASSERT stops the row if setLimits did not store the default unchanged. Every case's
        // default already lies on its step and within its limits.
        ASSERT_DOUBLE_EQ(v.value(), c.before) << c.what;
        // The tolerance covers step arithmetic in binary: 1234.56 snapped to 0.1 gives only the
        // nearest double to 1234.6.
        EXPECT_NEAR(v.value(c.x), c.after, 1e-9) << c.what;
        EXPECT_NEAR(v.value(), c.after, 1e-9) << c.what;
    }
}

// The default is kept as typed (8.064) while the value is snapped to 8.06. A second setLimits call
// with default 12 clamps the value to the 9.06 maximum and keeps the flags.
TEST(Value, SetLimitsTakesTheDefaultThroughTheSetter) {
    Value v;
    v.step(0.01);
    v.setLimits(7.06, 9.06, 8.064, kValueLimited);
    EXPECT_NEAR(v.value(), 8.06, 1e-12);
    EXPECT_DOUBLE_EQ(v.defaultValue(), 8.064);
    v.setLimits(7.06, 9.06, 12.0, kValueLimited);
    EXPECT_DOUBLE_EQ(v.value(), 9.06);
    EXPECT_EQ(v.flags(), kValueLimited);
}

// stepBy adds whole steps to the current value and clamps the result. 1000 + 3×0.1 = 1000.3, then
// 1000.3 − 5×0.1 = 999.8, and 100000 steps would reach 10999.8, so the result is held at 2000. A
// field without a number returns kUnset.
TEST(Value, StepByMovesWholeStepsWithinLimits) {
    Value v = volumeField();
    EXPECT_NEAR(v.stepBy(3), 1000.3, 1e-9);
    EXPECT_NEAR(v.stepBy(-5), 999.8, 1e-9);
    EXPECT_DOUBLE_EQ(v.stepBy(100000), 2000.0);

    Value unset;
    EXPECT_EQ(unset.stepBy(1), kUnset);
}

// formatted(x) prints any x with the field's format. The label form puts the text and ": " in
// front. 2.25 is an exact binary tie, and printf rounds it to 2.2.
TEST(Value, FormattedUsesTheFormatAndOptionalLabel) {
    Value v = volumeField();
    v.setText("Volume (ml)");
    v.setFormat("%.1f");
    EXPECT_EQ(v.formatted(), "1000.0");
    EXPECT_EQ(v.formatted(kUnset, true), "Volume (ml): 1000.0");
    EXPECT_EQ(v.formatted(2.25), "2.2"); // any number, not only the value
    v.setFormat("%.1f%%");
    EXPECT_EQ(v.formatted(12.5), "12.5%");
    v.setFormat("%+08.3e");
    EXPECT_EQ(v.formatted(1.5), "+1.500e+00");
}

// Each format here has no conversion, the wrong kind, two conversions, a starred width or
// precision, a long double length, an oversized width or precision, or breaks off mid-conversion.
// Every one falls back to %.2f, so 3.14159 prints as 3.14.
TEST(Value, FormatThatCannotPrintOneDoubleFallsBackToTwoDecimals) {
    for (const char* format : {"", "   ", "%s", "%d", "%f %f", "%n", "%*f", "%.*f", "%Lf", "%123f",
                               "%.100f", "no conversion", "%", "%5"}) {
        Value v;
        v.setFormat(format);
        EXPECT_EQ(v.formatted(3.14159), "3.14") << '"' << format << '"';
    }
}

// position is (value − minimum) / (maximum − minimum), so 1000 on 1 to 2000 gives 999/1999. Equal
// limits, or no limits at all, give the middle, 0.5.
TEST(Value, PositionAcrossTheLimits) {
    Value v = volumeField();
    EXPECT_NEAR(v.position(), 999.0 / 1999.0, 1e-12);
    v.value(1.0);
    EXPECT_DOUBLE_EQ(v.position(), 0.0);

    Value empty = field(5, 5, 1, kValueLimited, 5); // no range
    EXPECT_DOUBLE_EQ(empty.position(), 0.5);
    Value noLimits;
    noLimits.value(3.0);
    EXPECT_DOUBLE_EQ(noLimits.position(), 0.5);
}

// setPosition multiplies p by the tick count, cuts the result down to a whole tick, and maps it
// from slider low up to the maximum. It then snaps and clamps. For p = 0.9999: 39.996 ticks → 39 →
// 39 × 0.05 = 1.95. For p = 0.013: 0.52 ticks → tick 0 → 0, which is clamped to 0.005.
TEST(Value, SetPositionCutsToTicksAndMapsOntoTheSlider) {
    const struct {
        double p, expected;
    } cases[] = {
        {0.5, 1.0},                  // 20 of 40 ticks between slider low 0 and 2.0
        {0.013, 0.005},              // tick 0 gives slider low 0, clamped to the minimum
        {0.0, 0.005},                // the ends map onto the limits, not the slider
        {1.0, 2.0},     {0.26, 0.5}, // 10.4 ticks cut to 10
        {0.975, 1.95},               // 39 ticks
        {0.9999, 1.95},
    };
    for (const auto& c : cases) {
        Value v = concentrationField();
        EXPECT_NEAR(v.setPosition(c.p), c.expected, 1e-12) << c.p;
    }

    // Slider high and no ticks: p maps linearly between slider low and high.
    Value pH = field(7.06, 9.06, 0.01, kValueLimited, 8.06);
    pH.setTicks(0.0);
    pH.setSliderLow(7.05);
    pH.setSliderHigh(9.05);
    EXPECT_NEAR(pH.setPosition(0.5), 8.05, 1e-12);
    EXPECT_NEAR(pH.setPosition(0.999), 9.05, 1e-12);
    EXPECT_NEAR(pH.setPosition(0.001), 7.06, 1e-12); // 7.052 snaps to 7.05, clamped

    // Without limits nothing moves; a NaN position changes nothing.
    Value free;
    free.value(4.0);
    EXPECT_EQ(free.setPosition(0.25), 4.0);
    // A NaN position returns and keeps the current 1.0.
    Value v = concentrationField();
    EXPECT_EQ(v.setPosition(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

// Both checks include the limits. compare returns −1 below, 1 above and 0 within. kUnset compares
// as above yet is never in range, and NaN is neither in range nor on either side.
TEST(Value, InRangeAndCompareAreInclusiveWithinASlack) {
    Value v = volumeField();
    const struct {
        double x;
        bool inRange;
        int compare;
    } cases[] = {
        {1.0, true, 0},
        {2000.0, true, 0},
        {0.999, false, -1},
        {2000.01, false, 1},
        {1000.0, true, 0},
        {kUnset, false, 1},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(v.inRange(c.x), c.inRange) << c.x;
        EXPECT_EQ(v.compare(c.x), c.compare) << c.x;
    }

    // Limits computed in binary (8.06 - 1, 7.31 + 1) sit a hair beside the decimals a user
    // types for them; the typed limit is in range.
    const double typed[] = {7.06, 9.06};
    Value pH = field(8.06 - 1.0, 8.06 + 1.0, 0.01, kValueLimited, 8.06);
    for (const double x : typed) {
        EXPECT_TRUE(pH.inRange(x)) << x;
        EXPECT_EQ(pH.compare(x), 0) << x;
    }
    // The slack lets 8.31 in despite binary error, but it is narrower than the 0.01 step, so 8.32
    // stays out.
    Value mops = field(7.31 - 1.0, 7.31 + 1.0, 0.01, kValueLimited, 7.31);
    EXPECT_TRUE(mops.inRange(8.31));
    EXPECT_FALSE(mops.inRange(8.32));

    // With no limits every finite number is in range, and the unset marker still is not.
    Value unlimited;
    EXPECT_TRUE(unlimited.inRange(-1e300));
    EXPECT_FALSE(unlimited.inRange(kUnset));
}

TEST(Value, ShowsZeroReadsTheDisplayedText) {
    const struct {
        double x;
        const char* format;
        bool zero;
    } cases[] = {
        {0.0, "%.2f", true},       {0.004, "%.2f", true},  {-0.004, "%.2f", true},
        {0.005001, "%.2f", false}, {0.004, "%.3f", false}, {1e-8, "%g", true},
        {2e-7, "%g", false},
    };
    // For the fixed formats the printed digits decide. 0.004 and -0.004 print as 0.00 and -0.00
    // and count as zero. 0.005001 prints as 0.01, and with %.3f 0.004 shows its digit.
    for (const auto& c : cases) {
        Value v;
        v.setFormat(c.format);
        v.value(c.x);
        EXPECT_EQ(v.showsZero(), c.zero) << c.x << ' ' << c.format;
    }

    // Without a number the display is the text: a label is not zero, nor is an empty text.
    Value name;
    name.setText("Volume (ml)");
    EXPECT_FALSE(name.showsZero());
    name.setText("");
    EXPECT_FALSE(name.showsZero());
}

TEST(Value, CopiesCarryEveryField) {
    Value v = concentrationField();
    v.setText("Concentration (mol/l)");
    v.setFormat("%.3f");
    v.setSliderHigh(1.5);
    // The original's value is changed after copying; the copy keeps 1.0 and every other field
    // checked below.
    Value copy = v;
    v.value(0.5);
    EXPECT_DOUBLE_EQ(copy.value(), 1.0);
    EXPECT_EQ(copy.formatted(kUnset, true), "Concentration (mol/l): 1.000");
    EXPECT_DOUBLE_EQ(copy.minimum(), 0.005);
    EXPECT_DOUBLE_EQ(copy.maximum(), 2.0);
    EXPECT_DOUBLE_EQ(copy.step(), 0.001);
    EXPECT_DOUBLE_EQ(copy.ticks(), 40.0);
    EXPECT_DOUBLE_EQ(copy.sliderLow(), 0.0);
    EXPECT_DOUBLE_EQ(copy.sliderHigh(), 1.5);
}

} // namespace
} // namespace qorva
