/*
 * Implements the numeric field. value(x) is the single path by which a number enters: it snaps the
 * number to the step and keeps it within the limits according to the flags. setLimits, stepBy and
 * setPosition all pass their results through it. formatted() prints the held number through a
 * checked printf format, and showsZero() reads that text back. kUnset in any field means "not set"
 * and is always compared exactly.
 */
#include "chem/value.h"

#include "core/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qorva {

namespace {

// Used whenever the stored format is blank or fails the single-conversion check.
constexpr const char* kFallbackFormat = "%.2f";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Formats are program text, but printing a double through anything but exactly one
// floating-point conversion would be undefined, so a format is checked before use: literal text,
// "%%", and one conversion of flags, a width and a precision of at most two digits each, an
// optional "l", and one of f F e E g G a A.
bool isSingleDoubleFormat(std::string_view format) {
    // "%%" is skipped as literal text and does not count, so "%.1f %%" passes with one conversion
    // while "%f %f" or plain text fails.
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() &&
               std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
            ++i;
        }
        int digits = 0;
        // A third digit is still read and counted so the check below can reject it: "%123f" ends
        // with digits 3 and fails, while "%12.99f" passes.
        while (i < format.size() && isDigit(format[i]) && digits <= 2) {
            ++i;
            ++digits;
        }
        if (digits > 2) {
            return false;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            digits = 0;
            while (i < format.size() && isDigit(format[i]) && digits <= 2) {
                ++i;
                ++digits;
            }
            if (digits > 2) {
                return false;
            }
        }
        if (i < format.size() && format[i] == 'l') {
            ++i;
        }
        if (i >= format.size() ||
            std::string_view("fFeEgGaA").find(format[i]) == std::string_view::npos) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

UString printDouble(const char* format, double x) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Measures the printed length first, then prints into a string of exactly that size; a zero or
    // negative length gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, x);
    if (length <= 0) {
        return {};
    }
    UString text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, x);
#pragma GCC diagnostic pop
    return text;
}

// The nearest multiple of step, halves away from zero. The multiple is counted in a 32-bit
// integer; a count beyond its range (or a step of 0) leaves x as it is.
double snapped(double x, double step) {
    // Example: x 7.37 with step 0.05 gives q = round(147.4) = 147, so 7.35. A NaN or infinite q,
    // as from a step of 0, fails both comparisons and returns x unchanged.
    const double q = std::round(x / step);
    if (!(q >= -2147483648.0 && q <= 2147483647.0)) {
        return x;
    }
    return step * static_cast<double>(static_cast<std::int32_t>(q));
}

} // namespace

void Value::setLimits(double minimum, double maximum, double def, int flags) {
    minimum_ = minimum;
    maximum_ = maximum;
    default_ = def;
    flags_ = flags;
    // The default goes through the setter, so with snap or clamp set the stored value can differ
    // from def.
    value(def);
}

UString Value::text() const {
    return text_;
}

void Value::setText(std::string_view text) {
    text_ = UString(text);
}

void Value::setFormat(std::string_view format) {
    format_ = UString(format);
}

double Value::step(double x) {
    if (isSet(x)) {
        step_ = x;
    }
    return step_;
}

int Value::compare(double x) const {
    if (isSet(minimum_) && x < minimum_ - kLimitSlack) {
        return -1;
    }
    if (isSet(maximum_) && x > maximum_ + kLimitSlack) {
        return 1;
    }
    return 0;
}

double Value::value(double x) {
    if (!isSet(x) || !std::isfinite(x)) {
        return value_;
    }
    if (flags_ & kValueSnap) {
        x = snapped(x, step_);
    }
    // Any flag enables the limit test. Without kValueClamp an out-of-range x is refused and value_
    // keeps its old number, so a snap-only field ignores such input; with flags 0 every finite
    // number is stored.
    if (flags_ != 0 && isSet(minimum_) && x < minimum_) {
        if (flags_ & kValueClamp) {
            value_ = minimum_;
        }
    } else if (flags_ != 0 && isSet(maximum_) && x > maximum_) {
        if (flags_ & kValueClamp) {
            value_ = maximum_;
        }
    } else {
        value_ = x;
    }
    return value_;
}

double Value::stepBy(int n) {
    if (isSet(value_) && isSet(step_)) {
        // Goes through value(), so the result is snapped and limited too; a step past a limit
        // without clamping leaves the value where it was.
        value(value_ + n * step_);
    }
    return value_;
}

UString Value::formatted(double x, bool withLabel) const {
    if (!isSet(x)) {
        x = value_;
    }
    if (!isSet(x)) {
        return text_;
    }
    const bool usable = !trim(format_).empty() && isSingleDoubleFormat(format_);
    UString number = printDouble(usable ? format_.c_str() : kFallbackFormat, x);
    if (!withLabel) {
        return number;
    }
    return text_ + ": " + number;
}

double Value::position() const {
    if (isSet(minimum_) && isSet(maximum_) && isSet(value_) && maximum_ > minimum_) {
        // Example: limits 0 and 10 with value 2.5 give 0.25.
        return (value_ - minimum_) / (maximum_ - minimum_);
    }
    return 0.5;
}

double Value::setPosition(double p) {
    if (!isSet(minimum_) || !isSet(maximum_)) {
        return value_;
    }
    if (p == 0.0 || p == 1.0) {
        return value(minimum_ + p * (maximum_ - minimum_));
    }
    if (isSet(ticks_) && ticks_ != 0.0) {
        // The nudge keeps products that land a hair below a tick on it: 0.29 * 100 is
        // 28.999999999999996, which truncates to 28 alone but to 29 with the nudge.
        p = std::trunc(p * ticks_ + 0.0000001) / ticks_;
    }
    const double low = isSet(sliderLow_) ? sliderLow_ : minimum_;
    const double high = isSet(sliderHigh_) ? sliderHigh_ : maximum_;
    return value(low + p * (high - low));
}

bool Value::inRange(double x) const {
    return isSet(x) && std::isfinite(x) && compare(x) == 0;
}

bool Value::showsZero() const {
    const UString shown = formatted();
    if (trim(shown).empty()) {
        return false;
    }
    const char* begin = shown.c_str();
    char* end = nullptr;
    // strtod reads the leading number of the display; when there is no number, end stays at begin.
    const double x = std::strtod(begin, &end);
    return end != begin && x > -0.0000001 && x < 0.0000001;
}

} // namespace qorva
