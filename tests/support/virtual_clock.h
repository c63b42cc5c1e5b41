// A clock that tests move by hand; sleeping advances it instead of waiting.
#pragma once

#include "platform/clock.h"

#include <cstdint>

class VirtualClock final : public platform::Clock {
public:
    uint32_t NowMs() override {
        uint32_t now = now_;
        now_ += advancePerRead_;
        return now;
    }
    void SleepMs(uint32_t ms) override {
        now_ += ms;
        slept_ += ms;
    }
    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }
    // Each read moves the clock on by this much, so a loop that waits for the clock to move ends.
    void SetAdvancePerRead(uint32_t ms) { advancePerRead_ = ms; }
    uint32_t Slept() const { return slept_; }

private:
    uint32_t now_ = 1000;
    uint32_t advancePerRead_ = 0;
    uint32_t slept_ = 0;
};

// Installs a virtual clock for the lifetime of a test.
class ScopedVirtualClock {
public:
    ScopedVirtualClock() { platform::SetClock(&clock_); }
    ~ScopedVirtualClock() { platform::SetClock(nullptr); }
    VirtualClock& operator*() { return clock_; }
    VirtualClock* operator->() { return &clock_; }

private:
    VirtualClock clock_;
};
