/*
 * Checks calendar arithmetic, limits and formatting of ZDateTime, then the tick clocks and ZDelay.
 * The calendar tests share a fixture that fixes the time zone, since their expected local times
 * and hour counts depend on it. The clock and delay tests need no zone and run without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/clock.h"
#include "foundation/date_time.h"
#include "tests/support/environment.h"

namespace ZTools {
namespace {

class DateTime : public testing::Test {
protected:
    static ZString Text(const ZDateTime& time, std::string_view format = "%F %T") {
        // Starting from other text shows that a format which fails clears its output.
        ZString text = "stale";
        time.Format(format, text);
        return text;
    }

    test::ScopedVariable zone_{"TZ", test::kCentralEuropeanZone};
};

TEST_F(DateTime, ArithmeticCrossesDaylightSaving) {
    EXPECT_EQ(ZDateTime(1970, 1, 1, 1, 0, 0).ToUnixTime(), 0);
    const ZDateTime winter(2024, 3, 30, 12, 0, 0);
    // Seconds are real elapsed time: the clocks went forward that night, so 24 hours after noon it
    // is 13:00, and from noon to noon takes only 23 hours. In October the same span takes 25.
    EXPECT_EQ(Text(winter.AddSeconds(86400)), "2024-03-31 13:00:00");
    EXPECT_EQ(ZDateTime::Difference(ZDateTime(2024, 3, 31, 12, 0, 0), winter), 23 * 3600);
    EXPECT_EQ(ZDateTime::Difference(ZDateTime(2024, 10, 26, 12, 0, 0), ZDateTime(2024, 10, 27, 12, 0, 0)), -25 * 3600);
    // The gap is 1.9 seconds, so cutting off the fraction would give 1.
    EXPECT_EQ(ZDateTime::Difference(winter.AddSeconds(2.1), winter.AddSeconds(0.2)), 2);
    EXPECT_EQ(winter.AddSeconds(-0.00000005), winter);
    EXPECT_EQ(winter.AddSeconds(-0.25).GetMillisecond(), 750);
}

TEST_F(DateTime, KnowsTheCalendar) {
    EXPECT_EQ(ZDateTime(2024, 3, 1, 0, 0, 0).GetDayOfYear(), 61);
    EXPECT_EQ(ZDateTime(1900, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
    EXPECT_TRUE(ZDateTime(2000, 1, 1, 0, 0, 0).IsLeapYear());
    EXPECT_FALSE(ZDateTime(1900, 1, 1, 0, 0, 0).IsLeapYear());
    // Impossible dates give zero ticks and are not carried into the next month or day. Month 257
    // would pass as January if it were cut to 8 bits.
    for (const ZDateTime& impossible :
         {ZDateTime(2023, 2, 29, 0, 0, 0), ZDateTime(2024, 257, 1, 0, 0, 0), ZDateTime(2024, 1, 1, 24, 0, 0),
          ZDateTime(2024, 1, 1, 0, 0, -1), ZDateTime(1600, 1, 1, 0, 0, 0), ZDateTime(INT_MAX, 1, 1, 0, 0, 0)}) {
        EXPECT_EQ(impossible.GetTicks(), 0);
    }
}

TEST_F(DateTime, StopsAtTheEndsOfItsRange) {
    const ZDateTime now = ZDateTime::CurrentTime();
    // NaN changes nothing, whereas huge or infinite distances stop at the first or last year of
    // the range.
    EXPECT_EQ(now.AddSeconds(NAN), now);
    EXPECT_EQ(now.AddSeconds(-1e300).GetYear(), 1601);
    EXPECT_EQ(now.AddSeconds(INFINITY).GetYear(), 30828);
    EXPECT_EQ(ZDateTime::FromUnixTime(1e300).GetYear(), 30828);
    EXPECT_EQ(ZDateTime::FromUnixTime(NAN).ToUnixTime(), 0);
}

TEST_F(DateTime, FormatsAnyLengthFrom1970On) {
    const ZDateTime epoch = ZDateTime::FromUnixTime(0);
    EXPECT_EQ(Text(epoch.AddSeconds(-1)), "(error: time < 1970.01.01T00:00:00)");
    EXPECT_EQ(Text(epoch, ""), "");
    EXPECT_EQ(Text(epoch, "%5000Y"), ZString('0', 4996) + "1970");
    // A width of two billion yields an empty text, while 5000 is honoured with 4996 zeros before
    // the year.
    EXPECT_EQ(Text(epoch, "%2000000000Y"), "");
}

TEST(Clock, NeverReadsZeroOrStepsBack) {
    for (double (*clock)() : {ZClock::GetTickCount, ZClock::GetMilliseconds}) {
        const double first = clock();
        EXPECT_GT(first, 0);
        EXPECT_EQ(first, std::floor(first));
        // Two calls may fall into the same unit, so equal readings are allowed.
        EXPECT_GE(clock(), first);
    }
}

TEST(Delay, ElapsesOnlyWhileStartedAndRetriggers) {
    constexpr double kHour = 3'600'000;
    ZDelay delay;
    EXPECT_FALSE(delay.Elapsed());
    delay.Start(kHour);
    EXPECT_TRUE(delay.IsStarted());
    EXPECT_FALSE(delay.Elapsed());

    constexpr double kLongAgo = 0.25;
    // Start and duration add up to 0.75, less than 1, the smallest positive whole reading of a
    // clock, so this delay has run out even on a machine that has just started.
    delay = {kLongAgo, 0.5, false};
    EXPECT_TRUE(delay.Elapsed());
    EXPECT_EQ(delay.start, kLongAgo);
    delay.retrig = true;
    EXPECT_TRUE(delay.Elapsed());
    // With retrig set, an elapsed delay starts anew; without it, the start stayed where it was.
    EXPECT_GT(delay.start, kLongAgo);
}

}  // namespace
}  // namespace ZTools
