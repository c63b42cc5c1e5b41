// The frame loop, the ten timers and the engine's pseudo-random generator (one sequence for the thread that
// seeds it, generators of their own for other threads).
#include "engine/qel_impl.h"

#include "engine/gfx_area.h"

#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

uint32_t g_qelRandomSeed = 0;

namespace {

constexpr float kMaxStep = 0.2f;
constexpr float kStallStep = 0.01f;

bool ValidTimer(int index) {
    return index >= 0 && index < Qel_Impl::kTimerCount;
}

// The thread that last seeded the generator; none until a seed is set.
std::atomic<std::thread::id> g_randomOwner{};
// The generator of a thread that draws while another owns the shared one (a loading screen's animations
// on their own thread): its draws come at moments of the wall clock and would otherwise change the frame
// loop's sequence, and both threads would step one value at once.
thread_local uint32_t t_threadSeed = 0;
thread_local bool t_threadSeeded = false;

uint32_t& SeedOfThisThread() {
    const std::thread::id owner = g_randomOwner.load(std::memory_order_relaxed);
    const std::thread::id self = std::this_thread::get_id();
    if (owner == std::thread::id() || owner == self)
        return g_qelRandomSeed;
    if (!t_threadSeeded) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        t_threadSeed = static_cast<uint32_t>(std::hash<std::thread::id>()(self) ^ static_cast<size_t>(ticks));
        t_threadSeeded = true;
    }
    return t_threadSeed;
}

} // namespace

bool Qel_Impl::System_Start() {
    if (!window) {
        PostError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!frameFunc) {
        PostError("System_Start: No frame function defined");
        return false;
    }
    active = true;
    // The loop's thread keeps the drawing context current between its calls for as long as it runs.
    platform::RenderDevice* device = gfx ? gfx->device.get() : nullptr;
    if (device)
        device->KeepContextOnThisThread(true);
    if (!quit) {
        while (true) {
            if (!System_PumpMessage())
                break;
            if (RunPass())
                break;
            if (quit)
                break;
        }
    }
    // The device may have been made anew meanwhile: let go of the one there is now.
    device = gfx ? gfx->device.get() : nullptr;
    if (device)
        device->KeepContextOnThisThread(false);
    Input_ClearQueue();
    active = false;
    return true;
}

bool Qel_Impl::RunPass() {
    platform::Clock& clock = platform::CurrentClock();
    if (active)
        Input_UpdateMouseOver();
    if (!active && !dontSuspend) {
        clock.SleepMs(1);
        return false;
    }
    ++loopCounter;
    uint32_t now = 0;
    do {
        now = clock.NowMs();
        elapsed = now - lastFrameTime;
    } while (elapsed < 1);

    if (elapsed < fixedStep) {
        if (fixedStep != 0 && elapsed + 3 < fixedStep)
            clock.SleepMs(1);
        return false;
    }

    float step = static_cast<float>(elapsed) / 1000.0f;
    if (step > kMaxStep)
        step = fixedStep != 0 ? static_cast<float>(fixedStep) / 1000.0f : kStallStep;
    frameStep = step;
    frameTime += step;
    Timer_Advance(step);
    lastFrameTime = now;

    if (now - lastCountTime > 1000u) {
        framesPerSecond = framesCounted;
        framesCounted = 0;
        lastCountTime = now;
        UpdatePowerStatus();
    } else {
        ++framesCounted;
    }

    if (mouseScale != 1.0f) {
        float x = 0.0f, y = 0.0f;
        Input_GetMousePos(&x, &y);
        Input_SetMousePos(x, y);
    }

    if (frameFunc())
        return true;
    if (renderFunc)
        renderFunc();
    Texture_Sweep(loopCounter);

    if (parentWindow)
        return true;
    Input_ClearQueue();
    return false;
}

void Qel_Impl::Timer_Advance(float step) {
    for (qelTimer& timer : timers) {
        if (timer.paused)
            continue;
        float next = timer.time + step;
        timer.delta = next - timer.time;
        timer.time = next;
    }
}

float Qel_Impl::Timer_GetTime(int index) {
    return ValidTimer(index) ? timers[index].time : -1.0f;
}

float Qel_Impl::Timer_GetDelta(int index) {
    return ValidTimer(index) ? timers[index].delta : 0.0f;
}

void Qel_Impl::Timer_Pause(int index) {
    if (!ValidTimer(index))
        return;
    timers[index].paused = true;
    timers[index].delta = 0.0f;
}

void Qel_Impl::Timer_Resume(int index) {
    if (ValidTimer(index))
        timers[index].paused = false;
}

bool Qel_Impl::Timer_IsPaused(int index) {
    return ValidTimer(index) ? timers[index].paused : true;
}

int Qel_Impl::Timer_GetFps() {
    return framesPerSecond;
}

void Qel_Impl::Random_SetSeed(int seed) {
    g_randomOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    g_qelRandomSeed = seed != 0 ? static_cast<uint32_t>(seed) : platform::CurrentClock().NowMs();
}

int Qel_Impl::Random_NextInt(int min, int max) {
    uint32_t& state = SeedOfThisThread();
    state = state * 214013u + 2531011u;
    // An empty range (max below min) has no values to choose from: the step is still taken and min returned.
    if (max < min)
        return min;
    uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    uint32_t mixed = state ^ (state >> 15);
    // A range covering all 2^32 values wraps to 0: every value is then possible.
    uint32_t offset = range == 0 ? mixed : mixed % range;
    return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float Qel_Impl::Random_NextFloat(float min, float max) {
    uint32_t& state = SeedOfThisThread();
    state = state * 214013u + 2531011u;
    const float r = 1.0f / 65535.0f;
    return min + (max - min) * (static_cast<float>(state >> 16) * r);
}
