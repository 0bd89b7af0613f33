/*
 * Queues releases from short-lived threads and drains them on the test's thread, which has to be
 * the main thread. The release functions append to a shared vector, so its contents show which
 * releases ran and in what order. Each test clears that vector first and joins its threads before
 * draining.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Main-thread state, deliberately without a lock: only releases run on the main thread touch it.
std::vector<int> s_Released;
// Once false it stays false, so a single release on a wrong thread is still visible after the
// drain.
bool s_AllOnMainThread = true;

void Record(void* object)
{
    s_AllOnMainThread = s_AllOnMainThread && Thread::CurrentThreadIsMainThread();
    s_Released.push_back(*static_cast<int*>(object));
}

int s_Requeued = 99;
void RecordAndQueueAnother(void* object)
{
    Record(object);
    // A separate thread is needed because on the main thread the release would run at once. The
    // join makes sure the entry is queued before the running drain looks at the queue again.
    std::thread([] { ReleaseOnMainThread(&Record, &s_Requeued); }).join();
}
}

TEST(MainThreadReleaseQueue, OtherThreadsQueueAndTheMainThreadReleasesInOrder)
{
    s_Released.clear();
    s_AllOnMainThread = true;
    static int values[64];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 16; ++i)
            {
                // The value encodes its thread: 35 = 2 * 16 + 3 is the fourth release of thread 2,
                // and 35 / 16 gives the 2 back.
                values[t * 16 + i] = t * 16 + i;
                ReleaseOnMainThread(&Record, &values[t * 16 + i]);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    ReleaseOnMainThread(&Record, nullptr);
    ReleaseOnMainThread(nullptr, &values[0]);
    EXPECT_TRUE(s_Released.empty()) << "nothing runs off the main thread";
    EXPECT_EQ(64, GetQueuedMainThreadReleaseCount());

    ReleaseObjectsQueuedForMainThread();
    EXPECT_EQ(0, GetQueuedMainThreadReleaseCount());
    ASSERT_EQ(64u, s_Released.size());
    EXPECT_TRUE(s_AllOnMainThread);
    // Each thread's releases keep their order.
    for (int t = 0; t < 4; ++t)
    {
        // The threads interleave freely, so only the order within one thread is fixed: its values
        // must rise.
        int last = -1;
        for (int value : s_Released)
            if (value / 16 == t)
            {
                EXPECT_LT(last, value);
                last = value;
            }
    }
}

TEST(MainThreadReleaseQueue, TheMainThreadReleasesAtOnceAndADrainRunsWhatItsReleasesQueue)
{
    s_Released.clear();
    int now = 1;
    ReleaseOnMainThread(&Record, &now);
    EXPECT_EQ(std::vector<int>{ 1 }, s_Released);

    s_Released.clear();
    int first = 2;
    std::thread([&first] { ReleaseOnMainThread(&RecordAndQueueAnother, &first); }).join();
    ReleaseObjectsQueuedForMainThread();
    // The 99 was queued while the 2 was being released, so one drain call must have made a second
    // pass.
    EXPECT_EQ((std::vector<int>{ 2, 99 }), s_Released);
    EXPECT_EQ(0, GetQueuedMainThreadReleaseCount());
}
