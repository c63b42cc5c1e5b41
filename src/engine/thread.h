// A joinable worker thread behind an abstract interface, and its platform form.
#pragma once

#include <cstdint>
#include <thread>

// The thread routine: one pointer argument, a 32-bit exit code.
using ThreadRoutine = uint32_t (*)(void* argument);

class Thread {
public:
    virtual ~Thread() = default;
    virtual bool Start(ThreadRoutine routine, void* argument) = 0;
    virtual void Terminate() = 0;
    virtual void Wait() = 0;
};

// A thread is never killed: Terminate and destruction wait for the routine to return. Routines that run
// long are told to end through their own flag before Wait, as the loading screen is.
class ThreadWin32 final : public Thread {
public:
    ~ThreadWin32() override;
    bool Start(ThreadRoutine routine, void* argument) override;
    void Terminate() override;
    void Wait() override;
    bool IsRunning() const { return running_; }
    // The routine's exit code once it has ended.
    uint32_t ExitCode() const { return exitCode_; }

private:
    bool running_ = false;
    std::thread thread_;
    uint32_t exitCode_ = 0;
};

// A new thread object, or null when memory runs out.
Thread* CreateThreadWin32();
