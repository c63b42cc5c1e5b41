// Millisecond clock and sleeping behind one interface, so tests can drive time themselves.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; wraps like a 32-bit counter.
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The monotonic system clock.
Clock& SystemClock();
// The clock the engine reads: the system clock unless a test installed its own.
Clock& CurrentClock();
// Installs a clock (null puts the system clock back). Not owned.
void SetClock(Clock* clock);

} // namespace platform
