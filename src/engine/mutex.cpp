// Recursive mutex over std::recursive_mutex.
#include "engine/mutex.h"

#include <new>

CMutexWin::~CMutexWin() {
    Destroy();
}

void CMutexWin::Init() {
    initialised_ = true;
}

// Only the flag changes; the std::recursive_mutex lives as long as the object, so a later Init
// turns locking back on.
void CMutexWin::Destroy() {
    initialised_ = false;
}

void CMutexWin::Lock() {
    if (initialised_)
        mutex_.lock();
}

void CMutexWin::Unlock() {
    if (initialised_)
        mutex_.unlock();
}

CMutex* CreateMutexWin() {
    return new (std::nothrow) CMutexWin();
}
