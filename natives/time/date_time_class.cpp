// The script class DateTime. Its calendar fields are in local time, and no member changes its object.
#include "foundation/date_time.h"
#include "natives/library.h"

namespace natives {
namespace {

using platform::CalendarTime;
using ZTools::ZDateTime;
using ZTools::ZString;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

// Whatever is no DateTime comes before every time.
int Compare(ZILState* state, const ZILHandle* first, const ZILHandle* second) {
    // The -1 stands for a value that is no DateTime, so two such values compare as equal.
    const auto ticks_of = [state](const ZILHandle* value) {
        const ZDateTime* time = ObjectOf<ZDateTime>(state, value);
        return time ? time->GetTicks() : -1;
    };
    const int64_t a = ticks_of(first);
    const int64_t b = ticks_of(second);
    // Yields -1, 0 or 1. Ticks are 64 bits wide, so returning their difference as an int could
    // lose the sign. For -1 against 500 this is 0 - 1 = -1.
    return (a > b) - (a < b);
}

// The unit size is fixed at compile time, which lets one body serve days, hours and minutes. Units
// may be fractions or negative: 1.5 hours become 5,400 seconds, and -0.5 days become -43,200. A
// day counts as 86,400 seconds here, whatever the local calendar does.
template <int kSecondsPerUnit>
ZDateTime Add(const ZDateTime& self, double units) {
    return self.AddSeconds(units * kSecondsPerUnit);
}

// The field to read is a template argument, so each accessor in the table is its own function.
// Each call converts to local time again, since nothing is kept between calls.
template <int CalendarTime::*kField>
int Local(const ZDateTime& self) {
    return self.GetLocalTime().*kField;
}

// Turns the output parameter of ZDateTime::Format into a result, for both the Format member and
// the string convertor.
ZString Format(const ZDateTime& self, std::string_view format) {
    ZString text;
    self.Format(format, text);
    return text;
}

// The constructors assign to the object, while the Add members answer a new DateTime. The
// constructor from a float and ToFloat both count in Unix time, so one takes what the other gives.
// The convertor's text has neither a fraction of a second nor a time zone, so it says less than
// the object holds.
const NativeMember kMembers[] = {
    {"function DateTime CurrentTime ();", ZDateTime::CurrentTime},
    {"function int Compare (const var value1, const var value2);", Compare},
    {"function float Difference (const DateTime d1, const DateTime d2);", ZDateTime::Difference},
    {"method DateTime (const int year, const int month, const int day, const int hour, const int minute, "
     "const int second);",
     [](ZDateTime& self, int year, int month, int day, int hour, int minute, int second) {
         self = ZDateTime(year, month, day, hour, minute, second);
     }},
    {"method DateTime (const DateTime src);", CopyOf<ZDateTime>},
    {"method DateTime (const float seconds);",
     [](ZDateTime& self, double seconds) { self = ZDateTime::FromUnixTime(seconds); }},
    {"method string convertor ();", [](const ZDateTime& self) { return Format(self, "%Y-%m-%dT%H:%M:%S"); }},
    {"method DateTime AddDays (const float d);", Add<kSecondsPerDay>},
    {"method DateTime AddHours (const float h);", Add<kSecondsPerHour>},
    {"method DateTime AddMinutes (const float m);", Add<kSecondsPerMinute>},
    {"method DateTime AddSeconds (const float s);", Method<&ZDateTime::AddSeconds>},
    {"method float ToFloat ();", [](const ZDateTime& self) { return static_cast<double>(self.ToUnixTime()); }},
    {"method string Format (const string format);", Format},
    {"accessor int Year ();", Local<&CalendarTime::year>},
    {"accessor int Month ();", Local<&CalendarTime::month>},
    {"accessor int Day ();", Local<&CalendarTime::day>},
    {"accessor int DayOfWeek ();", Local<&CalendarTime::day_of_week>},
    {"accessor int Hour ();", Local<&CalendarTime::hour>},
    {"accessor int Minute ();", Local<&CalendarTime::minute>},
    {"accessor int Second ();", Local<&CalendarTime::second>},
    {"accessor int Millisecond ();", Method<&ZDateTime::GetMillisecond>},
    {"accessor int DayOfYear ();", Method<&ZDateTime::GetDayOfYear>},
    {"accessor int IsLeapYear ();", Method<&ZDateTime::IsLeapYear>},
};

}  // namespace

const NativeClass kDateTimeClass({
    .name = "DateTime",
    .time_stamp = "11/01/12 13:25:31",
    .description = "Provides functions to manipulate, compare and output dates and times.",
    .objects = Owned<ZDateTime>(),
    .members = kMembers,
});

}  // namespace natives
