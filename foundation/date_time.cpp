/*
 * Converts between 1601-based ticks, Unix seconds and local calendar fields. Times from the clock,
 * from Unix seconds and from calendar fields go through FromTimestamp, which limits them and
 * shifts the epoch. Calendar fields and formatted text go the other way, through ToUnixTime and
 * the platform's local time. Ticks are kept from going negative, and the arithmetic here relies on
 * that.
 */
#include "foundation/date_time.h"

#include <algorithm>

#include "foundation/numbers.h"

namespace ZTools {
namespace {

constexpr int kFirstYear = 1601;
constexpr int kLastWholeYear = 30827;
constexpr int64_t kSecondsBefore1970 = 11'644'473'600;
// One whole second is held back so that the fraction FromTimestamp adds cannot overflow the tick
// count.
constexpr int64_t kLastUnixTime = INT64_MAX / ZDateTime::kTicksPerSecond - 1 - kSecondsBefore1970;
constexpr int kNanosecondsPerTick = 100;
constexpr int kTicksPerMillisecond = 10'000;

}  // namespace

ZDateTime::ZDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < kFirstYear || year > kLastWholeYear) return;
    if (const auto seconds = platform::FromLocalTime({year, month, day, hour, minute, second})) {
        *this = FromTimestamp({*seconds});
    }
}

ZDateTime ZDateTime::CurrentTime() { return FromTimestamp(platform::Now()); }

ZDateTime ZDateTime::FromTimestamp(platform::Timestamp time) {
    // Clamping comes before the shift, so the sum cannot overflow. Unix time 0 becomes second
    // 11'644'473'600.
    const int64_t seconds = std::clamp(time.seconds, -kSecondsBefore1970, kLastUnixTime) + kSecondsBefore1970;
    return ZDateTime(seconds * kTicksPerSecond + time.nanoseconds / kNanosecondsPerTick);
}

ZDateTime ZDateTime::FromUnixTime(double whole_seconds) {
    return FromTimestamp({TruncateToInt<int64_t>(whole_seconds)});
}

ZDateTime ZDateTime::AddSeconds(double seconds) const {
    const int64_t ticks = TruncateToInt<int64_t>(seconds * kTicksPerSecond);
    // As ticks_ is not negative, neither bound overflows, and the sum stays within 0..INT64_MAX.
    return ZDateTime(ticks_ + std::clamp(ticks, -ticks_, INT64_MAX - ticks_));
}

int64_t ZDateTime::ToUnixTime() const { return ticks_ / kTicksPerSecond - kSecondsBefore1970; }

double ZDateTime::Difference(const ZDateTime& a, const ZDateTime& b) {
    return static_cast<double>(a.ToUnixTime() - b.ToUnixTime());
}

platform::CalendarTime ZDateTime::GetLocalTime() const { return platform::ToLocalTime(ToUnixTime()); }

int ZDateTime::GetMillisecond() const { return static_cast<int>(ticks_ % kTicksPerSecond / kTicksPerMillisecond); }

bool ZDateTime::IsLeapYear() const {
    const int year = GetYear();
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

void ZDateTime::Format(std::string_view format, ZString& out) const {
    const int64_t seconds = ToUnixTime();
    // Tick 0, which an impossible date leaves behind, also lands in the error branch.
    out = seconds < 0 ? "(error: time < 1970.01.01T00:00:00)" : platform::FormatLocalTime(seconds, format);
}

}  // namespace ZTools
