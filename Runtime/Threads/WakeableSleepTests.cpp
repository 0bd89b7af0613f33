#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/WakeableSleep.h"

namespace
{
    struct Waker
    {
        WakeableSleep* sleep;
        std::atomic<bool> sleeping { false };
    };

    int WakeWhenAsleep(void* data)
    {
        Waker& waker = *static_cast<Waker*>(data);
        while (!waker.sleeping.load())
            Thread::Sleep(0.001);
        Thread::Sleep(0.01);
        waker.sleep->Wake();
        return 0;
    }

    // A broken wake-up leaves a sleep of an hour: the test then hangs instead of passing.
    TEST(WakeableSleep, AWakeUpEndsTheSleepAndOneThatCameFirstIsKept)
    {
        WakeableSleep sleep;
        sleep.Wake();
        sleep.Wake();
        sleep.Sleep(3600.0); // the kept wake-up: returns at once
        sleep.Sleep(0.001);  // both wake-ups count as one, so this one runs out

        Waker waker;
        waker.sleep = &sleep;
        Thread thread;
        thread.Run(&WakeWhenAsleep, &waker);
        waker.sleeping.store(true);
        sleep.Sleep(3600.0);
        thread.WaitForExit(false);

        sleep.Sleep(0.0);
        sleep.Sleep(-1.0);
    }
}
