/*
 * Tests the time helpers. timeParts splits a tick count into calendar and clock fields, at
 * 10000000 ticks per second as NowIsLocalTime's arithmetic uses. nowFileTime reports the current
 * time shifted into the local zone. formatDate and formatTime fill the letters of a pattern from
 * those fields, stamp gives a fixed date-and-time form, and fileVersion reads a version string
 * from an executable. FixedZone pins the zone for one test and restores the environment
 * afterwards.
 */
#include "core/file_time.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

using namespace qorva;

namespace {

// 2024-02-29 13:05:09.123 (a Thursday) as a FILETIME count.
constexpr std::int64_t kLeapDay = 133536855091234567;

// Sets TZ for the life of the object and calls tzset, so the C time functions see the change at
// once; the destructor puts back the earlier value.
class FixedZone {
public:
    explicit FixedZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~FixedZone() {
        if (saved_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", saved_.c_str(), 1);
        ::tzset();
    }

private:
    std::string saved_;
};

} // namespace

TEST(FileTime, PartsOfAGivenTime) {
    const TimeParts t = timeParts(kLeapDay);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    // Weekdays count from Monday as 1, so a Thursday gives 4, as the first tick's Monday confirms
    // below.
    EXPECT_EQ(t.week, 4);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.min, 5);
    EXPECT_EQ(t.sec, 9);
    // cs holds the three digits after the second, 123 here.
    EXPECT_EQ(t.cs, 123);

    const TimeParts first = timeParts(1); // the first tick of the count: Monday 1601-01-01
    EXPECT_EQ(first.year, 1601);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.week, 1);
}

TEST(FileTime, NowIsLocalTime) {
    const FixedZone zone("QRV-3"); // three hours east of UTC
    const std::int64_t utcTicks =
        (static_cast<std::int64_t>(std::time(nullptr)) + 11644473600) * 10000000;
    // The difference between local ticks and UTC ticks is the zone offset, here three hours of
    // ticks.
    const std::int64_t shift = nowFileTime() - utcTicks;
    const std::int64_t threeHours = 3LL * 3600 * 10000000;
    EXPECT_GE(shift, threeHours - 600000000); // a minute of slack for a slow machine
    EXPECT_LE(shift, threeHours + 600000000);
}

TEST(FileTime, DateAndTimePatterns) {
    const TimeParts t = timeParts(kLeapDay);
    struct Case {
        const char *pattern, *date, *time;
    };
    // formatDate fills only the date letters (y, M, d) and leaves the time letters as written, and
    // formatTime does the reverse. Quoted text is literal, and '' gives one quote.
    const Case cases[] = {
        {"yyyy.MM.dd", "2024.02.29", "yyyy.MM.dd"},
        {"HH:mm:ss", "HH:mm:ss", "13:05:09"},
        {"d/M/yy", "29/2/24", "d/M/yy"},
        {"dddd, d MMMM", "Thursday, 29 February", "dddd, d MMMM"},
        {"ddd MMM", "Thu Feb", "ddd MMM"},
        {"h:mm tt", "h:mm tt", "1:05 PM"},
        {"'at' HH 'o''clock'", "at HH o'clock", "at 13 o'clock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDate(t, c.pattern), c.date);
        EXPECT_EQ(formatTime(t, c.pattern), c.time);
    }
    // stamp() uses the "yyyy.MM.dd HH:mm:ss" shape, checked by its digits, since its value depends
    // on the moment.
    EXPECT_TRUE(std::regex_match(stamp(), std::regex(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d)")))
        << stamp();
}

// A version comes back for this test's own executable, reached through the link or its target.
// Another executable, a missing path or an empty path give "".
TEST(FileTime, VersionOfOwnExecutableOnly) {
    EXPECT_EQ(fileVersion("/proc/self/exe"), "1.1.1.20");
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(fileVersion(self), "1.1.1.20");
    EXPECT_EQ(fileVersion("/bin/sh"), "");
    EXPECT_EQ(fileVersion("/no/such/file"), "");
    EXPECT_EQ(fileVersion(""), "");
}
