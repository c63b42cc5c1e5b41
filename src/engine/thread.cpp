// Worker threads over std::thread.
#include "engine/thread.h"

#include <new>
#include <system_error>

// Runs a routine on a std::thread and keeps its result; every way of ending goes through the join
// in Terminate.
ThreadWin32::~ThreadWin32() {
    Terminate();
}

bool ThreadWin32::Start(ThreadRoutine routine, void* argument) {
    if (running_ || !routine)
        return false;
    try {
        // Assigning over a joinable std::thread would call std::terminate, so running_ stays true
        // until a join.
        thread_ = std::thread([this, routine, argument] { exitCode_ = routine(argument); });
    } catch (const std::system_error&) {
        return false;
    }
    running_ = true;
    return true;
}

void ThreadWin32::Terminate() {
    if (!running_)
        return;
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

void ThreadWin32::Wait() {
    Terminate();
}

Thread* CreateThreadWin32() {
    return new (std::nothrow) ThreadWin32();
}
