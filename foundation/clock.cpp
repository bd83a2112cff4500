#include "foundation/clock.h"

#include "platform/clock.h"

namespace ZTools {

double ZClock::GetTickCount() { return static_cast<double>(platform::TickCount()); }

// The system's steady clock is fine enough to serve as both.
double ZClock::GetMilliseconds() { return GetTickCount(); }

bool ZDelay::Elapsed() {
    const double now = ZClock::GetTickCount();
    const bool elapsed = IsStarted() && now > start + delay;
    if (elapsed && retrig) start = now;
    return elapsed;
}

}  // namespace ZTools
