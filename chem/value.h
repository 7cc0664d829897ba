#pragma once

// One numeric field of a buffer (an input or a result): a number with a label, limits, a step, a
// display format and the metadata of its slider. The two stock names are Values too; they carry
// their content in the text and never get a number.

#include "core/ustring.h"

#include <string_view>

namespace qorva {

// Stands for "no value" in every numeric field of a Value, and turns the setters value() and
// step() into getters. Stored records hold it as "2147483646.000000", so it must stay exactly
// this number (2^31 - 2) and comparisons with it are exact.
inline constexpr double kUnset = 2147483646.0;

// Flag bits of a Value.
inline constexpr int kValueClamp = 0x01; // values beyond a set limit become the limit
inline constexpr int kValueSnap = 0x10;  // values become multiples of the step
inline constexpr int kValueLimited = kValueClamp | kValueSnap;

constexpr bool isSet(double x) noexcept {
    return x != kUnset;
}

class Value {
public:
    Value() = default;
    Value(const Value&) = default;
    Value(Value&&) = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) = default;
    virtual ~Value() = default;

    // Stores the limits, the default and the flags, then takes the default through value(x), so
    // the field starts on the step grid and within its limits.
    virtual void setLimits(double minimum, double maximum, double def, int flags);

    virtual UString text() const;
    virtual void setText(std::string_view text);
    virtual void setFormat(std::string_view format);

    // Sets the step unless x is kUnset; returns the step.
    virtual double step(double x);

    // -1 below a set minimum, +1 above a set maximum, else 0. A hair of binary rounding beyond a
    // limit does not count (see inRange).
    virtual int compare(double x) const;

    // The setter of the number (the getter for kUnset): snaps to the step when the snap flag is
    // set, then keeps the value within set limits when any flag is set (clamping with the clamp
    // flag, otherwise refusing the number). Returns the resulting value.
    //
    // A NaN or infinite x changes nothing: the field never holds a number it cannot display or
    // compare. A quotient x / step beyond the 32-bit range the snap works in leaves x unsnapped
    // (the limits still apply), as does a step of 0.
    virtual double value(double x);

    // Moves the value n steps when both the value and the step are set.
    virtual double stepBy(int n);

    // The display text: x (or the current value for kUnset) printed with the format, with
    // "label: " in front when withLabel is set. Without any number it is the text itself, which
    // is how the stock names are read. A format that is blank, or not a single floating-point
    // conversion, prints as "%.2f".
    virtual UString formatted(double x = kUnset, bool withLabel = false) const;

    // Where the value sits between the limits (0 to 1); 0.5 when the limits or the value are
    // unset or the range is empty.
    virtual double position() const;

    // Takes the slider fraction p to a value: the ends 0 and 1 map onto the limits, any other p
    // is cut to the tick grid and mapped between the slider low and high (the limits when these
    // are unset). The result goes through value(x). Nothing changes while a limit is unset.
    virtual double setPosition(double p);

    // True when x is a number within the set limits (inclusive). Decimal input lands a hair
    // beside binary limits (8.06 - 1 is not the double nearest to 7.06), so numbers within
    // kLimitSlack of a limit count as on it: typing the limit shown never reads as out of range.
    bool inRange(double x) const;

    // True when the displayed value reads back as zero ("0.00", "-0.000"). A display that is not
    // a number (the label of a field without value) does not show zero.
    bool showsZero() const;

    // Plain getters and the setters of the slider metadata.
    double value() const noexcept { return value_; }
    double step() const noexcept { return step_; }
    double minimum() const noexcept { return minimum_; }
    double maximum() const noexcept { return maximum_; }
    double defaultValue() const noexcept { return default_; }
    const UString& format() const noexcept { return format_; }
    int flags() const noexcept { return flags_; }
    double ticks() const noexcept { return ticks_; }
    void setTicks(double ticks) noexcept { ticks_ = ticks; }
    double sliderLow() const noexcept { return sliderLow_; }
    void setSliderLow(double x) noexcept { sliderLow_ = x; }
    double sliderHigh() const noexcept { return sliderHigh_; }
    void setSliderHigh(double x) noexcept { sliderHigh_ = x; }
    bool hasValue() const noexcept { return isSet(value_); }

    static constexpr double kLimitSlack = 1e-9;

private:
    UString text_;
    double value_ = kUnset;
    double minimum_ = kUnset;
    double maximum_ = kUnset;
    double default_ = 0.0;
    UString format_ = "%.2f";
    int flags_ = 0;
    double step_ = 1.0;
    double ticks_ = 100.0;
    double sliderLow_ = kUnset;
    double sliderHigh_ = kUnset;
};

} // namespace qorva
