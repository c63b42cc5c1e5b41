// Monotonic system clock and the switchable current clock.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// Serves time through one atomic pointer, falling back to a steady clock while that pointer is
// null.
class MonotonicClock final : public Clock {
public:
    uint32_t NowMs() override {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Keeps the low 32 bits: after 4294967295 ms, about 49.7 days, the next value is 0.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

std::atomic<Clock*> g_current{nullptr};

} // namespace

Clock& SystemClock() {
    static MonotonicClock clock;
    return clock;
}

Clock& CurrentClock() {
    Clock* clock = g_current.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

void SetClock(Clock* clock) {
    // Pairs with the acquire load in CurrentClock, so a thread that gets this pointer also sees
    // the clock's earlier setup.
    g_current.store(clock, std::memory_order_release);
}

} // namespace platform
