#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr int kFirstYearOfTm = 1900;
constexpr int kMaxYear = 32767;  // The last that std::chrono knows.

// A field width may ask for any amount of padding.
constexpr size_t kMaxFormatGrowth = 1 << 20;

std::optional<tm> BreakDown(int64_t seconds) {
    tzset();
    const time_t time = seconds;
    tm fields{};
    if (!localtime_r(&time, &fields)) return std::nullopt;
    return fields;
}

bool IsPossible(const CalendarTime& time) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    return within(time.year, 1, kMaxYear) && within(time.month, 1, 12) && within(time.day, 1, 31) &&
           (std::chrono::year(time.year) / time.month / time.day).ok() && within(time.hour, 0, 23) &&
           within(time.minute, 0, 59) && within(time.second, 0, 59);
}

}  // namespace

int64_t TickCount() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() + 1;
}

void SleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

Timestamp Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {now.tv_sec, static_cast<int32_t>(now.tv_nsec)};
}

CalendarTime ToLocalTime(int64_t seconds) {
    const std::optional<tm> fields = BreakDown(seconds);
    if (!fields || fields->tm_year > kMaxYear - kFirstYearOfTm) return {};
    return {.year = fields->tm_year + kFirstYearOfTm,
            .month = fields->tm_mon + 1,
            .day = fields->tm_mday,
            .hour = fields->tm_hour,
            .minute = fields->tm_min,
            .second = fields->tm_sec,
            .day_of_week = fields->tm_wday,
            .day_of_year = fields->tm_yday + 1};
}

std::optional<int64_t> FromLocalTime(const CalendarTime& time) {
    if (!IsPossible(time)) return std::nullopt;
    tm fields{};
    fields.tm_year = time.year - kFirstYearOfTm;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;  // The zone's rules decide.
    return mktime(&fields);
}

std::string FormatLocalTime(int64_t seconds, std::string_view format) {
    const std::optional<tm> fields = BreakDown(seconds);
    if (!fields) return {};
    // With a character in front, an answer of 0 can only mean that the buffer is too small.
    const std::string marked = "*" + std::string(format);
    for (size_t growth = 256; growth <= kMaxFormatGrowth; growth *= 4) {
        std::string text(marked.size() + growth, '\0');
        const size_t length = strftime(text.data(), text.size(), marked.c_str(), &*fields);
        if (length > 0) return text.substr(1, length - 1);
    }
    return {};
}

}  // namespace platform
