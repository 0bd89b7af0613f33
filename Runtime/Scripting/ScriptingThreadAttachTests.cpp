/*
 * Runs worker threads against the attach table and checks what each of them saw. The workers write
 * into locals of the test, and the test's own thread does the expecting once they have ended or
 * signalled. Two tests cover the counting of attaches and the limit on slots. The last one starts
 * a garbage collection while a detached thread sits in a native wait, with a second thread to end
 * the program if the collection never returns.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Testing/TestTimeScale.h"

using namespace ScriptingTests;

class ScriptingThreadAttach : public ScriptingFixture
{
};

TEST_F(ScriptingThreadAttach, AThreadAttachedTwiceNeedsTwoDetaches)
{
    // Read here and not in the worker: a thread that is not attached gets null from
    // mono_domain_get, which is just what IsScriptingThreadAttached tests.
    MonoDomain* domain = mono_domain_get();
    // Each flag starts as the opposite of what is expected below, so a step that stores nothing
    // fails the test.
    bool attachedAfterFirstDetach = false, attachedAfterSecondDetach = true, before = true;
    ThreadId first = 0, second = 0;
    bool detachedWithoutSlot = true;
    std::thread worker([&] {
        before = IsScriptingThreadAttached();
        first = AttachScriptingThread(domain);
        second = AttachScriptingThread(domain);
        // The slot's count goes 1, 2 with the attaches and 1, 0 with the detaches, so the third
        // detach finds no slot and returns false.
        DetachScriptingThread();
        attachedAfterFirstDetach = IsScriptingThreadAttached();
        DetachScriptingThread();
        attachedAfterSecondDetach = IsScriptingThreadAttached();
        detachedWithoutSlot = DetachScriptingThread();
    });
    worker.join();
    EXPECT_FALSE(before);
    EXPECT_NE(ThreadId(0), first);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(attachedAfterFirstDetach);
    EXPECT_FALSE(attachedAfterSecondDetach);
    EXPECT_FALSE(detachedWithoutSlot);
}

TEST_F(ScriptingThreadAttach, AFifthThreadGetsNoSlotAndAFreedSlotIsReused)
{
    MonoDomain* domain = mono_domain_get();
    std::mutex mutex;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    // Sized before the threads start, so each holder writes its own element and nothing
    // reallocates under them.
    std::vector<ThreadId> ids(kMaxAttachedScriptingThreads, 0);
    std::vector<std::thread> holders;
    for (int i = 0; i < kMaxAttachedScriptingThreads; i++)
    {
        holders.emplace_back([&, i] {
            ids[i] = AttachScriptingThread(domain);
            std::unique_lock<std::mutex> lock(mutex);
            // Counted under the mutex after the id is stored, so once the test sees all four it
            // can read ids without a race.
            attached++;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            lock.unlock();
            DetachScriptingThread();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return attached == kMaxAttachedScriptingThreads; });
    }

    // Starts at 1 because 0 is the expected answer.
    ThreadId fifth = 1;
    bool fifthAttached = true;
    std::thread extra([&] {
        fifth = AttachScriptingThread(domain);
        fifthAttached = IsScriptingThreadAttached();
        if (fifth != 0)
            DetachScriptingThread();
    });
    extra.join();
    EXPECT_EQ(ThreadId(0), fifth);
    EXPECT_FALSE(fifthAttached);
    for (ThreadId id : ids)
        EXPECT_NE(ThreadId(0), id);

    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so a holder that has just found release false cannot miss the
        // notification before it sleeps.
        release = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();

    // The joined holders have detached, so this attach gets a slot only if their detaches gave one
    // back.
    ThreadId later = 0;
    std::thread again([&] {
        later = AttachScriptingThread(domain);
        DetachScriptingThread();
    });
    again.join();
    EXPECT_NE(ThreadId(0), later);
}

// A thread that attached and detached lives on in native code (the audio mixer between its
// script filters): a collection must not wait for it.
TEST_F(ScriptingThreadAttach, ACollectionReturnsWhileADetachedThreadWaitsInNativeCode)
{
    MonoDomain* domain = mono_domain_get();
    std::mutex mutex;
    std::condition_variable changed;
    bool detached = false, release = false;
    std::thread worker([&] {
        AttachScriptingThread(domain);
        DetachScriptingThread();
        std::unique_lock<std::mutex> lock(mutex);
        // The mutex is held from here until the wait gives it up, so when the test sees detached
        // the worker is already waiting.
        detached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return detached; });
    }

    // A hang here would stop the whole program; the watchdog turns it into a failure.
    std::atomic<bool> collected(false);
    std::thread watchdog([&] {
        // 600 rounds of 50 ms make 30 seconds at a time scale of 1 and 60 at 2; after a collection
        // the loop ends within one round.
        for (int i = 0; i < 600 * Testing::TimeScale() && !collected.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!collected.load())
        {
            fprintf(stderr, "a collection waited for a detached thread\n");
            std::abort();
        }
    });
    {
        MonoRuntimeCallScope scope;
        mono_gc_collect(mono_gc_max_generation());
    }
    collected.store(true);
    watchdog.join();
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    worker.join();
}
