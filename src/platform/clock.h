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
    // The time as NowMs gives it, read without moving a clock on that steps at every read: for readers
    // beside the frame loop (the sound library's mixing), which must not change the frames' steps.
    virtual uint32_t PeekMs() { return NowMs(); }
    // True for a clock that moves on by a fixed step per frame instead of following real time (unattended
    // runs): whatever keeps time of its own, such as a sound device, should follow the frames instead.
    virtual bool FollowsFrames() const { return false; }
};

// The monotonic system clock.
Clock& SystemClock();
// The clock the engine reads: the system clock unless a test installed its own.
Clock& CurrentClock();
// Installs a clock (null puts the system clock back). Not owned.
void SetClock(Clock* clock);

} // namespace platform
