// The script classes Timer, Delay and StopWatch, which measure in milliseconds of the tick clock.
#include <utility>

#include "foundation/clock.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::ZClock;
using ZTools::ZDelay;

constexpr const char* kTimeStamp = "03.03.2011";

// The clock is first read when the object is made, so the first TimeDelta measures from then on.
class Timer {
public:
    double TimeDelta() {
        // The clock is read once, and that reading ends one interval and starts the next, so no
        // time is lost between calls. Readings of 1000, 1250 and 1400 give 250 and then 150,
        // together 400.
        const double before = std::exchange(last_, ZClock::GetTickCount());
        return last_ - before;
    }

private:
    double last_ = ZClock::GetTickCount();
};

// Adds up the time of several runs: accumulated_ holds the finished ones, and start_ counts only
// while running_ is true. Runs from 100 to 150 and from 200 to 230 give 50 + 30 = 80.
class StopWatch {
public:
    // On a running watch, this drops the time since the last start.
    void Start() {
        start_ = ZClock::GetTickCount();
        running_ = true;
    }

    void Stop() {
        // This must come before running_ is cleared, or the current run would not be counted. On a
        // stopped watch it stores the same total again.
        accumulated_ = ElapsedMilliseconds();
        running_ = false;
    }

    double ElapsedMilliseconds() const { return accumulated_ + (running_ ? ZClock::GetTickCount() - start_ : 0); }
    bool IsRunning() const { return running_; }

private:
    double start_ = 0;
    double accumulated_ = 0;
    bool running_ = false;
};

const NativeMember kTimerMembers[] = {
    {"function float GetTickCount ();", ZClock::GetTickCount},
    {"function float GetMilliseconds ();", ZClock::GetMilliseconds},
    {"method Timer ();", Nothing<Timer>},
    {"method float TimeDelta ();", Method<&Timer::TimeDelta>},
};

// Any nonzero retrig counts as true. The shorter Start leaves that choice to ZDelay.
const NativeMember kDelayMembers[] = {
    {"method Delay (); ", Nothing<ZDelay>},
    {"method Start (const float delay);", [](ZDelay& self, double delay) { self.Start(delay); }},
    {"method Start (const float delay, const int retrig);",
     [](ZDelay& self, double delay, uint8_t retrigger) { self.Start(delay, retrigger != 0); }},
    {"method Stop ();", Method<&ZDelay::Stop>},
    {"method int Elapsed ();", Method<&ZDelay::Elapsed>},
    {"method int Started ();", Method<&ZDelay::IsStarted>},
};

// Neither Start nor Stop clears the total, so a script that wants to count from zero needs a new
// StopWatch.
const NativeMember kStopWatchMembers[] = {
    {"method StopWatch ();", Nothing<StopWatch>},
    {"method Start ();", Method<&StopWatch::Start>},
    {"method Stop ();", Method<&StopWatch::Stop>},
    {"method float ElapsedMilliseconds ();", Method<&StopWatch::ElapsedMilliseconds>},
    {"method int Started ();", Method<&StopWatch::IsRunning>},
};

const NativeClass kDelayClass({
    .name = "Delay",
    .time_stamp = kTimeStamp,
    .description = "A timer class that is triggered when a user defined delay time has elapsed.",
    .objects = Owned<ZDelay>(),
    .members = kDelayMembers,
});

const NativeClass kStopWatchClass({
    .name = "StopWatch",
    .time_stamp = kTimeStamp,
    .description = "A timer class suitable for absolute time-measurements.",
    .objects = Owned<StopWatch>(),
    .members = kStopWatchMembers,
});

}  // namespace

// Delay and StopWatch are local to this source file, so they are reached only through the family
// list here, and both must be defined above it.
const NativeClass kTimerClass({
    .name = "Timer",
    .time_stamp = kTimeStamp,
    .description = "A timer class suitable for measuring the time delta between two events.",
    .family = {NativeProc<kDelayClass>, NativeProc<kStopWatchClass>},
    .objects = Owned<Timer>(),
    .members = kTimerMembers,
});

}  // namespace natives
