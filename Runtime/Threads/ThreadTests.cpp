/*
 * Tests Thread on real threads: the priority mapping, the cycle of run, quit request and join, odd
 * sleep times, and the error for a thread nobody joined. The entry functions report back through
 * atomics that live on the test's stack, so a test must wait for its thread before they go out of
 * scope.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <climits>
#include <cstdio>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSanitizer.h"
#include "Runtime/Utilities/LogAssert.h"
#include <string>

namespace
{
    struct PriorityCase { int priority, min, max, defaultValue, expected; };

    TEST(ThreadPriority, MapsTheFourStepsOntoThePolicyRange)
    {
        // The first row is 15 + (31 - 15) / 2 = 23. The last is 1 + (2 - 1) / 2 = 1, where the
        // integer division drops the half.
        const PriorityCase cases[] = {
            { kBelowNormalPriority, 15, 47, 31, 23 },
            { kHighPriority, 15, 47, 31, 47 },
            { kNormalPriority, 15, 47, 31, 31 },
            { kLowPriority, 15, 47, 31, 15 },
            { 3, 15, 47, 31, 15 },           // not a priority: low
            { kBelowNormalPriority, 0, 0, 0, 0 }, // SCHED_OTHER
            { kBelowNormalPriority, 1, 99, 2, 1 },
        };
        for (const PriorityCase& c : cases)
            EXPECT_EQ(c.expected, Thread::GetSchedulingPriority(c.priority, c.min, c.max, c.defaultValue))
                << "priority " << c.priority;
    }

    int ReturnSeven(void* data)
    {
        static_cast<std::atomic<int>*>(data)->store(7);
        return 7;
    }

    TEST(Thread, WaitForExitWithoutSignalJoinsAThreadThatEndsByItself)
    {
        std::atomic<int> seen(0);
        Thread thread;
        thread.SetName("KestoTestThread");
        thread.Run(ReturnSeven, &seen);
        // The join comes before the check of seen, so the entry function has surely stored its 7.
        thread.WaitForExit(false);
        EXPECT_EQ(7, seen.load());
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_FALSE(thread.IsQuitSignaled());
    }

    struct LoopData
    {
        // Lets the entry function poll the quit flag of the thread it runs on, which it gets no
        // other way.
        Thread* thread;
        std::atomic<int> iterations{0};
        std::atomic<bool> ranOnOtherThread{false};
    };

    int LoopUntilQuit(void* data)
    {
        LoopData* loop = static_cast<LoopData*>(data);
        loop->ranOnOtherThread = !Thread::CurrentThreadIsMainThread();
        while (!loop->thread->IsQuitSignaled())
        {
            loop->iterations++;
            Thread::Sleep(0.0005);
        }
        return 0;
    }

    TEST(Thread, QuitRequestEndsALoopingThreadAndItMayRunAgain)
    {
        Thread thread;
        LoopData loop;
        loop.thread = &thread;
        // The second round needs the handle to be gone: while one is held, Run logs an error and
        // starts nothing, and IsRunning would be false.
        for (int round = 0; round < 2; ++round)
        {
            thread.Run(LoopUntilQuit, &loop, 256 * 1024);
            // Cannot fail through timing, since the loop ends only on the quit request that
            // WaitForExit sends on the next line.
            EXPECT_TRUE(thread.IsRunning());
            thread.WaitForExit(true);
            EXPECT_FALSE(thread.IsRunning());
        }
        EXPECT_TRUE(loop.ranOnOtherThread.load());
        EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    }

    TEST(Thread, PriorityIsStoredBeforeRunAndAppliedAfter)
    {
        std::atomic<int> seen(0);
        Thread thread;
        // There is no thread yet, so the value is only stored; Run applies it.
        thread.UpdateCurrentPriority(kHighPriority);
        EXPECT_EQ(kHighPriority, thread.GetPriority());
        thread.Run(ReturnSeven, &seen, 0, 2);
        EXPECT_EQ(2, thread.GetProcessor());
        // ReturnSeven may or may not have finished by now. The priority is stored in both cases,
        // so the check below does not depend on it.
        thread.UpdateCurrentPriority(kNormalPriority);
        EXPECT_EQ(kNormalPriority, thread.GetPriority());
        thread.WaitForExit(false);
    }

    TEST(Thread, SleepIgnoresNegativeAndNonsenseValues)
    {
        // Would block for a very long time (or forever) if passed through.
        Thread::Sleep(-1.0);
        Thread::Sleep(-1e300);
        Thread::Sleep(0.0);
        // NaN is neither above nor below 0, so a plain test for negative values would let it
        // through.
        Thread::Sleep(0.0 / 0.0);
        Thread::Sleep(0.0015);
        SUCCEED();
    }

    std::string g_Errors;
    // Joins all error messages into one string, so the exact comparison in the test below also
    // fails when a second error is logged.
    void CaptureErrors(const char* message, const char*, LogType type)
    {
        if (type == kLogTypeError)
            g_Errors += message;
    }

    TEST(Thread, DestroyingAThreadThatWasNotJoinedIsAnError)
    {
        // The thread is leaked on purpose: ThreadSanitizer reports it and sets the exit status.
        const int expectedExit = KESTO_THREAD_SANITIZER ? int(kThreadSanitizerReportExitCode) : 0;
        // The statement runs in a child process, so the hook and the leaked thread do not reach
        // the other tests. Waiting for IsRunning to turn false lets the entry function finish with
        // seen; the handle is still unjoined, which is what the destructor must report. A wrong
        // message ends in exit(1) without the expected text on stderr.
        EXPECT_EXIT(
            {
                SetLogEntryHook(CaptureErrors, false);
                std::atomic<int> seen(0);
                {
                    Thread thread;
                    thread.SetName("KestoForgotten");
                    thread.Run(ReturnSeven, &seen);
                    while (thread.IsRunning())
                        Thread::Sleep(0.001);
                }
                if (g_Errors != "***Thread 'KestoForgotten' was not cleaned up!***")
                    exit(1);
                fprintf(stderr, "reported the leaked thread\n");
                exit(0);
            },
            ::testing::ExitedWithCode(expectedExit),
            KESTO_THREAD_SANITIZER ? "reported the leaked thread(.|\n)*ThreadSanitizer: thread leak" : "reported the leaked thread");
    }

    TEST(Thread, CurrentThreadIdComparesEqualToItself)
    {
        ThreadId self = Thread::GetCurrentThreadID();
        EXPECT_TRUE(Thread::EqualsCurrentThreadID(self));
        // Holds because the tests run on the thread that loaded the program and was recorded then.
        EXPECT_TRUE(Thread::EqualsCurrentThreadID(Thread::GetMainThreadID()));
    }
}
