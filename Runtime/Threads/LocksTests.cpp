/*
 * Checks the recursive mutex, the semaphore and the counting lock, using real threads wherever
 * ownership or contention matters. Thread functions get a shared struct through a void pointer,
 * and each test waits for its threads to exit before it reads the outcome or lets the struct go
 * out of scope.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Threads/CountingLock.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    struct TryLockProbe
    {
        Mutex* mutex;
        std::atomic<int> result{-1};
    };

    // The attempt has to come from another thread: the mutex is recursive, so its owner's own
    // TryLock would succeed and say nothing. A lock that was taken is given back, which leaves the
    // mutex as it was found.
    int TryLockFromOtherThread(void* data)
    {
        TryLockProbe* probe = static_cast<TryLockProbe*>(data);
        bool taken = probe->mutex->TryLock();
        if (taken)
            probe->mutex->Unlock();
        probe->result = taken ? 1 : 0;
        return 0;
    }

    // Gives 1 if the mutex was free and 0 if this or another thread held it; -1 would mean the
    // probe never stored an answer.
    int ProbeMutex(Mutex& mutex)
    {
        TryLockProbe probe;
        probe.mutex = &mutex;
        Thread thread;
        thread.Run(TryLockFromOtherThread, &probe);
        thread.WaitForExit(false);
        return probe.result.load();
    }

    TEST(Mutex, IsRecursiveAndNeedsAnUnlockPerLock)
    {
        Mutex mutex;
        mutex.Lock();
        mutex.Lock();
        EXPECT_TRUE(mutex.TryLock());
        mutex.Unlock();
        mutex.Unlock();
        // Three locks, counting the TryLock, less two unlocks leave one, so other threads are
        // still shut out until the next Unlock.
        EXPECT_EQ(0, ProbeMutex(mutex));
        mutex.Unlock();
        EXPECT_EQ(1, ProbeMutex(mutex));
        {
            Mutex::AutoLock lock(mutex);
            EXPECT_EQ(0, ProbeMutex(mutex));
        }
        EXPECT_EQ(1, ProbeMutex(mutex));
    }

    TEST(Semaphore, KeepsCountOfSignalsMadeBeforeTheWait)
    {
        Semaphore semaphore;
        EXPECT_FALSE(semaphore.TryWaitForSignal());
        semaphore.Signal();
        semaphore.Signal();
        semaphore.WaitForSignal();
        EXPECT_TRUE(semaphore.TryWaitForSignal());
        EXPECT_FALSE(semaphore.TryWaitForSignal());
    }

    struct CountingLockData
    {
        CountingLock lock;
        Semaphore started;
        std::atomic<int> inside{0};
        std::atomic<int> maxInside{0};
        std::atomic<int> entered{0};
        long counter = 0;
    };

    int LockAndCount(void* p)
    {
        CountingLockData* data = static_cast<CountingLockData*>(p);
        data->started.Signal();
        data->lock.Lock();
        // All of this runs under the lock, so inside should go from 0 to 1 and back for each
        // thread; a maxInside of 2 would show two threads in at once.
        int now = ++data->inside;
        if (now > data->maxInside)
            data->maxInside = now;
        data->entered++;
        data->inside--;
        data->lock.Unlock();
        return 0;
    }

    TEST(CountingLock, HeldLockMakesOthersWaitAndEachUnlockReleasesOne)
    {
        CountingLockData data;
        data.lock.Lock();
        Thread threads[3];
        for (Thread& t : threads)
            t.Run(LockAndCount, &data);
        // The signal comes just before a thread calls Lock, so the short sleep below gives all
        // three time to start waiting there.
        for (int i = 0; i < 3; ++i)
            data.started.WaitForSignal();
        Thread::Sleep(0.01);
        EXPECT_EQ(0, data.entered.load());
        // This one Unlock lets a single thread in; the others follow through the Unlock each
        // thread makes itself.
        data.lock.Unlock();
        for (Thread& t : threads)
            t.WaitForExit(false);
        EXPECT_EQ(3, data.entered.load());
        EXPECT_EQ(1, data.maxInside.load());
    }

    // The counter is a plain long, so overlapping increments could be lost and four threads would
    // end below 4 * 20000 = 80000.
    int HammerCounter(void* p)
    {
        CountingLockData* data = static_cast<CountingLockData*>(p);
        for (int i = 0; i < 20000; ++i)
        {
            data->lock.Lock();
            data->counter++;
            data->lock.Unlock();
        }
        return 0;
    }

    TEST(CountingLock, SerialisesContendedIncrements)
    {
        CountingLockData data;
        Thread threads[4];
        for (Thread& t : threads)
            t.Run(HammerCounter, &data);
        for (Thread& t : threads)
            t.WaitForExit(false);
        EXPECT_EQ(80000, data.counter);
    }
}
