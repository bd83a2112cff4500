// A point in time, kept as 100 ns ticks since 1601-01-01 UTC and shown in local time.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

#include "foundation/string.h"
#include "platform/clock.h"

namespace ZTools {

class ZDateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    ZDateTime() = default;
    // From local time. An impossible date gives tick 0.
    ZDateTime(int year, int month, int day, int hour, int minute, int second);
    ZDateTime(const ZDateTime&) = default;
    ZDateTime& operator=(const ZDateTime&) = default;
    virtual ~ZDateTime() = default;

    static ZDateTime CurrentTime();
    // These stop at the ends of the range, the years 1601 and 30828; NaN counts as 0.
    static ZDateTime FromTimestamp(platform::Timestamp time);
    static ZDateTime FromUnixTime(double whole_seconds);
    [[nodiscard]] ZDateTime AddSeconds(double seconds) const;

    int64_t GetTicks() const { return ticks_; }
    int64_t ToUnixTime() const;
    // a - b, after dropping the fractions of a second from each.
    static double Difference(const ZDateTime& a, const ZDateTime& b);
    auto operator<=>(const ZDateTime&) const = default;

    platform::CalendarTime GetLocalTime() const;
    int GetYear() const { return GetLocalTime().year; }
    int GetMillisecond() const;
    // 1 for the first of January.
    int GetDayOfYear() const { return GetLocalTime().day_of_year; }
    bool IsLeapYear() const;

    // The local time as strftime writes it, or an error text for a time before 1970.
    void Format(std::string_view format, ZString& out) const;

private:
    explicit ZDateTime(int64_t ticks) : ticks_(ticks) {}

    int64_t ticks_ = 0;
};

}  // namespace ZTools
