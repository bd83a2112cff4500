// Clocks, sleeping, and the calendar of the user's time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Milliseconds since some moment in the past. Never 0, and never less than before.
int64_t TickCount();

// Blocks the thread; handles no messages.
void SleepMilliseconds(int milliseconds);

// Since 1970-01-01 00:00:00 UTC.
struct Timestamp {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
};

Timestamp Now();

struct CalendarTime {
    int year = 0;
    int month = 0;  // 1 to 12.
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day_of_week = 0;  // 0 is Sunday.
    int day_of_year = 0;  // From 1.
};

// All zero for a time beyond the calendar.
CalendarTime ToLocalTime(int64_t seconds);

// Reads the fields from year to second. Nothing for a date or a time of day that no calendar or clock shows.
std::optional<int64_t> FromLocalTime(const CalendarTime& time);

// What strftime writes for the local time. Empty when that would be more than a megabyte beyond the format's own size.
std::string FormatLocalTime(int64_t seconds, std::string_view format);

}  // namespace platform
