// Millisecond clocks that never step back and never read 0, and a time-out measured by them.
#pragma once

namespace ZTools {

class ZClock {
public:
    // Whole milliseconds since some moment in the past.
    static double GetTickCount();
    static double GetMilliseconds();
};

struct ZDelay {
    double start = 0;  // The tick count when it was started; 0 while it is stopped.
    double delay = 0;
    bool retrig = false;

    void Start(double milliseconds, bool retrigger = false) {
        *this = {ZClock::GetTickCount(), milliseconds, retrigger};
    }
    void Stop() { start = 0; }
    bool IsStarted() const { return start > 0; }

    // Whether more than the delay has passed since the start. If so, a retriggering delay starts again.
    bool Elapsed();
};

}  // namespace ZTools
