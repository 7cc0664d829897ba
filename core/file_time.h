#pragma once

// Times as FILETIME counts (100-nanosecond units since 1601-01-01) of LOCAL time, the form the
// project files store ("time.created", "time.last"), and the version of the program's files.

#include "core/ustring.h"

#include <cstdint>
#include <string_view>

namespace qorva {

// The current local time as a FILETIME count.
std::int64_t nowFileTime();

// Replaces the clock nowFileTime reads (tests save a project "at 15:07"); null restores the
// system clock.
using FileTimeClock = std::int64_t (*)();
void setFileTimeClock(FileTimeClock clock);

struct TimeParts {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int week = 0;  // day of the week, 0 = Sunday
    int hour = 0;
    int min = 0;
    int sec = 0;
    int cs = 0; // the milliseconds, despite the name kept by the stored key "cs"
};

// The calendar parts of a local FILETIME count; 0 means now.
TimeParts timeParts(std::int64_t fileTime = 0);

// The current local time as the date pattern ("yyyy.MM.dd" when empty), a blank and the time
// pattern ("HH:mm:ss" when empty). Date patterns know d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy,
// yyyy; time patterns h, hh, H, HH, m, mm, s, ss, t, tt; text between single quotes is copied.
UString stamp(std::string_view dateFormat = {}, std::string_view timeFormat = {});

// The same formatting for a given time.
UString formatDate(const TimeParts& t, std::string_view pattern);
UString formatTime(const TimeParts& t, std::string_view pattern);

// The version of the file at path as "major.minor.release.build": the compiled-in version for
// this program's own executable, empty for any other file (no other file carries one here).
UString fileVersion(std::string_view path);

} // namespace qorva
