// A recursive lock behind an abstract interface, and its platform form.
#pragma once

#include <mutex>

class CMutex {
public:
    virtual ~CMutex() = default;
    virtual void Init() = 0;
    virtual void Destroy() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Locking does nothing until Init and after Destroy.
class CMutexWin final : public CMutex {
public:
    ~CMutexWin() override;
    void Init() override;
    void Destroy() override;
    void Lock() override;
    void Unlock() override;
    bool IsInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
    std::recursive_mutex mutex_;
};

// A new, not yet initialised mutex (the caller calls Init), or null when memory runs out.
CMutex* CreateMutexWin();
