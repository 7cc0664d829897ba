/*
 * Produces local-time FILETIME counts and formats them. nowFileTime reads the system clock, or the
 * replacement set through setFileTimeClock, and adds the zone offset; timeParts breaks a count
 * down with gmtime_r because it is local already. formatDate and formatTime pass each run of equal
 * pattern letters to formatPattern with a handler for their own letters, and stamp joins both.
 */
#include "core/file_time.h"

#include "core/text.h"
#include "core/version.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qorva {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochGap = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// Length of the run of c starting at pattern[i].
std::size_t runLength(std::string_view pattern, std::size_t i) {
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i])
        ++n;
    return n;
}

// Copies a quoted literal starting at pattern[i] ("''" inside it is one quote); returns the
// index after it.
std::size_t copyQuoted(std::string_view pattern, std::size_t i, UString& out) {
    // The opening quote is skipped; a literal without a closing quote runs to the end of the
    // pattern.
    ++i;
    while (i < pattern.size()) {
        if (pattern[i] == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += pattern[i++];
    }
    return i;
}

void appendNumber(UString& out, int value, std::size_t width) {
    // A run of length 1 gives the bare number and any longer run two-digit zero padding: 7 gives
    // "7" for m and "07" for mm or mmm.
    out += format(width >= 2 ? "%02d" : "%d", value);
}

// Formats pattern with handle(letter, run length, out) deciding what each letter run becomes;
// handle returns false for letters that are copied as they stand.
template <typename Handler>
UString formatPattern(std::string_view pattern, Handler handle) {
    UString out;
    std::size_t i = 0;
    // Example: "yyyy.MM.dd" splits into the runs yyyy, ., MM, ., dd; the dots have no handler case
    // and are copied as they stand.
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            i = copyQuoted(pattern, i, out);
            continue;
        }
        const std::size_t n = runLength(pattern, i);
        if (!handle(c, n, out))
            out.append(n, c);
        i += n;
    }
    return out;
}

} // namespace

namespace {
// Atomic so that setFileTimeClock and nowFileTime may run on different threads; null selects the
// system clock.
std::atomic<FileTimeClock> fileTimeClock{nullptr};
} // namespace

void setFileTimeClock(FileTimeClock clock) {
    fileTimeClock.store(clock);
}

std::int64_t nowFileTime() {
    if (const FileTimeClock clock = fileTimeClock.load())
        return clock();
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const std::time_t secs = ts.tv_sec;
    std::tm local{};
    ::localtime_r(&secs, &local);
    // tm_gmtoff shifts UTC seconds to local ones: one second after the Unix epoch in a zone two
    // hours ahead gives 7201.
    const std::int64_t localSecs = static_cast<std::int64_t>(ts.tv_sec) + local.tm_gmtoff;
    return (localSecs + kEpochGap) * kTicksPerSecond + ts.tv_nsec / 100;
}

TimeParts timeParts(std::int64_t fileTime) {
    if (fileTime == 0)
        fileTime = nowFileTime();
    // The count is local time already, so it is broken down without any zone shift.
    std::int64_t secs = fileTime / kTicksPerSecond;
    std::int64_t rest = fileTime % kTicksPerSecond;
    // Floors the division for counts before 1601: -1 gives secs -1 and rest 9999999 instead of 0
    // and -1.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --secs;
    }
    const auto unixSecs = static_cast<std::time_t>(secs - kEpochGap);
    std::tm tm{};
    ::gmtime_r(&unixSecs, &tm);
    TimeParts t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.week = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.min = tm.tm_min;
    t.sec = tm.tm_sec;
    // 10000 ticks of 100 ns make one millisecond.
    t.cs = static_cast<int>(rest / 10000);
    return t;
}

UString formatDate(const TimeParts& t, std::string_view pattern) {
    return formatPattern(pattern, [&t](char c, std::size_t n, UString& out) {
        switch (c) {
        case 'd':
            if (n >= 4)
                out += kDayNames[t.week % 7];
            else if (n == 3)
                out.append(kDayNames[t.week % 7], 3);
            else
                appendNumber(out, t.day, n);
            return true;
        case 'M':
            // (month + 11) % 12 maps 1..12 to the indexes 0..11, so 1 picks January.
            if (n >= 4)
                out += kMonthNames[(t.month + 11) % 12];
            else if (n == 3)
                out.append(kMonthNames[(t.month + 11) % 12], 3);
            else
                appendNumber(out, t.month, n);
            return true;
        case 'y':
            // y and yy give the last two digits (2024 gives 24); yyy or longer gives the full year
            // with at least four digits.
            if (n <= 2)
                appendNumber(out, t.year % 100, n);
            else
                out += format("%04d", t.year);
            return true;
        default:
            return false;
        }
    });
}

UString formatTime(const TimeParts& t, std::string_view pattern) {
    return formatPattern(pattern, [&t](char c, std::size_t n, UString& out) {
        switch (c) {
        case 'h':
            // 12-hour clock: hours 0 and 12 show as 12, and 13 shows as 1.
            appendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, n);
            return true;
        case 'H':
            appendNumber(out, t.hour, n);
            return true;
        case 'm':
            appendNumber(out, t.min, n);
            return true;
        case 's':
            appendNumber(out, t.sec, n);
            return true;
        case 't':
            // t gives A or P, and tt gives the full AM or PM.
            out.append(t.hour < 12 ? "AM" : "PM", n >= 2 ? 2 : 1);
            return true;
        default:
            return false;
        }
    });
}

UString stamp(std::string_view dateFormat, std::string_view timeFormat) {
    // One reading of the clock feeds both halves, so the date and time belong to the same instant.
    const TimeParts now = timeParts();
    return formatDate(now, dateFormat.empty() ? "yyyy.MM.dd" : dateFormat) + ' ' +
           formatTime(now, timeFormat.empty() ? "HH:mm:ss" : timeFormat);
}

UString fileVersion(std::string_view path) {
    if (path.empty())
        return {};
    std::error_code ec;
    // Canonical forms let a link or relative path to the executable match; a path that does not
    // exist gives empty.
    const auto self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        return {};
    const auto file = std::filesystem::canonical(std::filesystem::path(path), ec);
    if (ec || file != self)
        return {};
    return UString(programVersion());
}

} // namespace qorva
