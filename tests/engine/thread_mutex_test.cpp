// Worker threads and the recursive mutex.
#include "engine/mutex.h"
#include "engine/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

struct Work {
    std::atomic<bool> keepRunning{true};
    std::atomic<int> passes{0};
    CMutex* mutex = nullptr;
    int counter = 0;
};

uint32_t Spin(void* argument) {
    auto* work = static_cast<Work*>(argument);
    while (work->keepRunning)
        ++work->passes;
    return 7;
}

uint32_t Count(void* argument) {
    auto* work = static_cast<Work*>(argument);
    for (int i = 0; i < 10000; ++i) {
        work->mutex->Lock();
        ++work->counter;
        work->mutex->Unlock();
    }
    return 0;
}

} // namespace

TEST(Threads, StartTwiceIsRefusedAndWaitJoins) {
    std::unique_ptr<Thread> thread(CreateThreadWin32());
    ASSERT_NE(thread, nullptr);
    Work work;
    ASSERT_TRUE(thread->Start(&Spin, &work));
    EXPECT_FALSE(thread->Start(&Spin, &work)); // the first one keeps running
    EXPECT_TRUE(static_cast<ThreadWin32*>(thread.get())->IsRunning());
    work.keepRunning = false;
    thread->Wait();
    EXPECT_FALSE(static_cast<ThreadWin32*>(thread.get())->IsRunning());
    EXPECT_EQ(static_cast<ThreadWin32*>(thread.get())->ExitCode(), 7u);
    // A finished thread object can be started again.
    work.keepRunning = true;
    ASSERT_TRUE(thread->Start(&Spin, &work));
    work.keepRunning = false;
    thread->Terminate(); // asks nothing of the routine: waits for it to return
    EXPECT_FALSE(static_cast<ThreadWin32*>(thread.get())->IsRunning());
}

uint32_t CountToAMillion(void* argument) {
    auto* work = static_cast<Work*>(argument);
    for (int i = 0; i < 1000000; ++i)
        ++work->passes;
    return 0;
}

TEST(Threads, DestructionWaitsForTheRoutine) {
    Work work;
    {
        std::unique_ptr<Thread> thread(CreateThreadWin32());
        ASSERT_TRUE(thread->Start(&CountToAMillion, &work));
    }
    EXPECT_EQ(work.passes.load(), 1000000);
}

TEST(Mutexes, RecursiveLockingAndExclusion) {
    std::unique_ptr<CMutex> mutex(CreateMutexWin());
    ASSERT_NE(mutex, nullptr);
    mutex->Init();
    mutex->Init(); // second call does nothing
    mutex->Lock();
    mutex->Lock(); // the holder may lock again
    mutex->Unlock();
    mutex->Unlock();

    Work work;
    work.mutex = mutex.get();
    ThreadWin32 a, b;
    ASSERT_TRUE(a.Start(&Count, &work));
    ASSERT_TRUE(b.Start(&Count, &work));
    a.Wait();
    b.Wait();
    EXPECT_EQ(work.counter, 20000);
}

TEST(Mutexes, UninitialisedOrDestroyedMutexDoesNothing) {
    CMutexWin mutex;
    EXPECT_FALSE(mutex.IsInitialised());
    mutex.Lock(); // no exclusion, no effect
    mutex.Unlock();
    mutex.Init();
    EXPECT_TRUE(mutex.IsInitialised());
    mutex.Destroy();
    EXPECT_FALSE(mutex.IsInitialised());
    mutex.Unlock(); // would be undefined on a real lock: ignored after Destroy
}
