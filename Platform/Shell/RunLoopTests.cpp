/*
 * Drives RunLoop with timers, posted work, pipes and a DisplayLink, then checks which callbacks
 * ran, in what order, and what RunInMode returned. Most tests use a manual clock, so a timer falls
 * due only when the test moves the time, and a run with a time-out of 0 handles just what is due.
 * Passing true as the last argument makes a run return after one source, which lets a test look at
 * the state between two callbacks. One test uses the real clock and really waits.
 */
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace
{
    // Starts each test at 100.0 on the manual clock, so due times are exact and do not depend on
    // the machine's speed.
    class ManualClockTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetClockKind(ClockKind::kManual);
            SetManualClock(100.0);
        }
        // The clock kind is set by a free function and outlasts the fixture, so it is put back for
        // tests that follow.
        void TearDown() override { SetClockKind(ClockKind::kReal); }
    };
}

TEST_F(ManualClockTest, TimersRunOnlyInTheirModesAndInDueOrder)
{
    RunLoop loop;
    std::vector<std::string> fired;
    double now = GetClockSeconds();
    // Added before the earlier timer, so firing in order of addition would fail the final check.
    loop.AddTimer(now + 0.2, 0.0, kRunLoopDefaultMode, [&] { fired.push_back("default-late"); });
    loop.AddTimer(now + 0.1, 0.0, kRunLoopDefaultMode, [&] { fired.push_back("default-early"); });
    loop.AddTimer(now + 0.1, 0.0, kRunLoopTrackingMode, [&] { fired.push_back("tracking"); });
    loop.AddTimer(now + 0.1, 0.0, kRunLoopCommonModes, [&] { fired.push_back("common"); });

    EXPECT_EQ(RunLoopResult::kTimedOut, loop.RunInMode(kRunLoopDefaultMode, 0.0, false));
    EXPECT_TRUE(fired.empty());

    AdvanceManualClock(0.5);
    // At 100.5 all four timers are due. The two that list the tracking mode share the time 100.1
    // and fire in the order they were added, one per run; the third run finds no source left in
    // that mode.
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopTrackingMode, 0.001, true));
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopTrackingMode, 0.001, true));
    EXPECT_EQ(RunLoopResult::kFinished, loop.RunInMode(kRunLoopTrackingMode, 0.001, true));
    // The common timer removed itself when it fired in tracking mode, so only the two default
    // timers remain. This run does not return after the first, so it fires both and then reports
    // the empty mode.
    EXPECT_EQ(RunLoopResult::kFinished, loop.RunInMode(kRunLoopDefaultMode, 0.0, false)) << "the mode ran out of sources";
    EXPECT_EQ((std::vector<std::string> { "tracking", "common", "default-early", "default-late" }), fired);
}

TEST_F(ManualClockTest, DelayedPerformOfZeroRunsOnTheNextTurnNotInsideTheCurrentCallback)
{
    RunLoop loop;
    std::vector<int> order;
    loop.PerformAfterDelay(0.0, [&] {
        order.push_back(1);
        // Value 2 is pushed after this call, so the order 1, 2 shows that a zero delay does not
        // run the callback inline.
        loop.PerformAfterDelay(0.0, [&] { order.push_back(3); });
        order.push_back(2);
    });
    // Returning after one source matters here: a run that went on could also handle the perform
    // just added.
    loop.RunInMode(kRunLoopDefaultMode, 0.0, true);
    EXPECT_EQ((std::vector<int> { 1, 2 }), order);
    loop.RunInMode(kRunLoopDefaultMode, 0.0, true);
    EXPECT_EQ((std::vector<int> { 1, 2, 3 }), order);
    // A delayed perform runs in the default mode only.
    loop.PerformAfterDelay(0.0, [&] { order.push_back(4); });
    // The pending perform is not a source of the tracking mode, so the result is kFinished and not
    // kTimedOut.
    EXPECT_EQ(RunLoopResult::kFinished, loop.RunInMode(kRunLoopTrackingMode, 0.0, false));
    EXPECT_EQ(3u, order.size());
    loop.RunInMode(kRunLoopDefaultMode, 0.0, false);
    EXPECT_EQ(4u, order.size());
}

TEST_F(ManualClockTest, RepeatingTimerSkipsMissedPeriodsAndDoesNotReenterFromANestedRun)
{
    RunLoop loop;
    int fires = 0, nestedResults = 0;
    // First due at 101. The clock goes to 103.5, past the periods at 101, 102 and 103, yet one
    // firing is expected.
    RunLoopSourceID id = loop.AddTimer(GetClockSeconds() + 1.0, 1.0, kRunLoopCommonModes, [&] {
        // Later firings leave at once; otherwise each would move the clock again and make the
        // timer due once more.
        if (++fires > 1)
            return;
        // The nested run sees the same timer due again but must not fire it re-entrantly.
        AdvanceManualClock(5.0);
        // The clock is now 108.5 and the timer lists the tracking mode too, so only its running
        // callback holds it back. nestedResults counts nested runs that handled nothing.
        if (loop.RunInMode(kRunLoopTrackingMode, 0.0, true) != RunLoopResult::kHandledSource)
            ++nestedResults;
    });
    AdvanceManualClock(3.5);
    loop.RunInMode(kRunLoopDefaultMode, 0.0, true);
    EXPECT_EQ(1, fires) << "missed periods are not replayed";
    EXPECT_EQ(1, nestedResults);
    loop.RunInMode(kRunLoopDefaultMode, 0.0, false);
    EXPECT_EQ(2, fires) << "due again after the clock moved inside the callback";
    EXPECT_TRUE(loop.HasSource(id));

    loop.SetTimerPaused(id, true);
    AdvanceManualClock(10.0);
    loop.RunInMode(kRunLoopDefaultMode, 0.0, false);
    EXPECT_EQ(2, fires) << "a paused timer does not fire";
    loop.RemoveSource(id);
    EXPECT_FALSE(loop.HasSource(id));
}

TEST_F(ManualClockTest, StopAndQueuedWorkFromAnotherThread)
{
    RunLoop loop;
    // A timer far in the future keeps the default mode from being empty; without it the last run
    // would return kFinished instead of kTimedOut.
    loop.AddTimer(1e9, 0.0, kRunLoopDefaultMode, [] {});
    int ran = 0;
    std::thread poster([&] { loop.PerformOnMainThread([&] { ++ran; }); });
    // Joining first ensures the work is queued before the run, which has a time-out of 0 and would
    // not wait for it.
    poster.join();
    // No source was added for the tracking mode, so this also shows that queued work runs
    // regardless of mode.
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopTrackingMode, 0.0, true));
    EXPECT_EQ(1, ran);
    loop.Stop();
    // The stop was requested with no run going, so it is held for this run and spent by it; the
    // next run times out normally.
    EXPECT_EQ(RunLoopResult::kStopped, loop.RunInMode(kRunLoopDefaultMode, 10.0, false));
    EXPECT_EQ(RunLoopResult::kTimedOut, loop.RunInMode(kRunLoopDefaultMode, 0.0, false));
}

// A stop requested inside a nested run (a tick's input step) ends that run and every run around
// it, at any depth; once the outermost has returned the loop runs again.
TEST_F(ManualClockTest, AStopInsideANestedRunEndsEveryRunAroundIt)
{
    RunLoop loop;
    std::vector<std::string> seen;
    loop.AddTimer(GetClockSeconds(), 0.0, kRunLoopDefaultMode, [&] {
        seen.push_back("outer timer");
        // A fire time of 0.0 is already past at clock 100, so the timer is due as soon as the
        // nested run starts.
        loop.AddTimer(0.0, 0.0, kRunLoopTrackingMode, [&] {
            loop.AddTimer(0.0, 0.0, kRunLoopTrackingMode, [&] { loop.Stop(); });
            // Each level records its result only after the run inside it returns, so the innermost
            // entry comes before the nested one.
            seen.push_back(loop.RunInMode(kRunLoopTrackingMode, 0.001, false) == RunLoopResult::kStopped ? "innermost stopped" : "innermost went on");
        });
        seen.push_back(loop.RunInMode(kRunLoopTrackingMode, 0.001, false) == RunLoopResult::kStopped ? "nested stopped" : "nested went on");
    });
    // Due at 101, so it cannot fire in the first run at 100. It is left over to prove that the
    // loop works again after the stop.
    loop.AddTimer(GetClockSeconds() + 1.0, 0.0, kRunLoopDefaultMode, [&] { seen.push_back("later timer"); });
    EXPECT_EQ(RunLoopResult::kStopped, loop.RunInMode(kRunLoopDefaultMode, 10.0, false));
    EXPECT_EQ((std::vector<std::string> { "outer timer", "innermost stopped", "nested stopped" }), seen);

    AdvanceManualClock(2.0);
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopDefaultMode, 0.0, true)) << "the request is spent";
    EXPECT_EQ("later timer", seen.back());
}

TEST(RunLoopRealClock, WaitsForTimersAndReadableSources)
{
    SetClockKind(ClockKind::kReal);
    RunLoop loop;
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    int readable = 0;
    loop.AddReadableSource(fds[0], kRunLoopDefaultMode, [&] {
        char c;
        // The callback must take the byte out: while it stays in the pipe the descriptor remains
        // readable and the source is due again.
        ASSERT_EQ(1, read(fds[0], &c, 1));
        ++readable;
    });
    bool timerFired = false;
    loop.AddTimer(GetClockSeconds() + 0.02, 0.0, kRunLoopDefaultMode, [&] { timerFired = true; });
    double start = GetMonotonicSeconds();
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopDefaultMode, 2.0, true));
    EXPECT_TRUE(timerFired);
    // The limit is below the 0.02 delay because start is read slightly after the fire time was
    // computed.
    EXPECT_GE(GetMonotonicSeconds() - start, 0.015);

    // The write comes about 10 ms later, so the run below normally has to wait for the descriptor
    // to become readable.
    std::thread writer([&] { usleep(10000); ASSERT_EQ(1, write(fds[1], "x", 1)); });
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopDefaultMode, 2.0, true));
    writer.join();
    EXPECT_EQ(1, readable);
    // The pipe source is still registered, so the idle run times out and does not report an empty
    // mode.
    EXPECT_EQ(RunLoopResult::kTimedOut, loop.RunInMode(kRunLoopDefaultMode, 0.01, false));
    close(fds[0]);
    close(fds[1]);
}

TEST_F(ManualClockTest, DisplayLinkFiresOncePerFrameIntervalAndKeepsPhaseWhenResumed)
{
    RunLoop loop;
    DisplayLink link([] {});
    // An interval below 1 is raised to 1.
    link.SetFrameInterval(0);
    EXPECT_EQ(1, link.GetFrameInterval());
    link.SetFrameInterval(2);
    link.AddToRunLoop(loop, kRunLoopCommonModes);

    for (int i = 0; i < 60; ++i)
    {
        AdvanceManualClock(1.0 / 60.0);
        loop.RunInMode(kRunLoopDefaultMode, 0.0, false);
    }
    // Sixty steps of 1/60 second at one firing per two frames give 30; the tolerance of 1 covers
    // rounding at a period's edge.
    EXPECT_NEAR(30.0, (double)link.GetFireCount(), 1.0);

    link.SetPaused(true);
    unsigned long long before = link.GetFireCount();
    AdvanceManualClock(1.0);
    loop.RunInMode(kRunLoopTrackingMode, 0.0, false);
    EXPECT_EQ(before, link.GetFireCount());
    link.SetPaused(false);
    loop.RunInMode(kRunLoopTrackingMode, 0.0, false);
    EXPECT_EQ(before, link.GetFireCount()) << "a resumed link waits for its next period, it does not replay";
    // One full period of two frames crosses exactly one due time whatever the phase; the extra
    // 1e-9 absorbs rounding.
    AdvanceManualClock(2.0 / 60.0 + 1e-9);
    loop.RunInMode(kRunLoopTrackingMode, 0.0, false);
    EXPECT_EQ(before + 1, link.GetFireCount());

    link.Invalidate();
    EXPECT_EQ(0u, loop.GetSourceCount());
}

TEST_F(ManualClockTest, AReadableSourceWithInputQueuedAheadFiresWithoutItsDescriptorInItsModesOnly)
{
    RunLoop loop;
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    int queued = 2, fired = 0;
    // Nothing is written to the pipe, so only hasPending can make this source fire. Each callback
    // takes one item, so queued goes 2, 1, 0 and the loop below ends after two firings.
    loop.AddReadableSource(fds[0], kRunLoopTrackingMode, [&] { ++fired; --queued; }, [&] { return queued > 0; });
    while (loop.RunInMode(kRunLoopTrackingMode, 0.001, true) == RunLoopResult::kHandledSource) {}
    EXPECT_EQ(2, fired);
    queued = 1;
    EXPECT_EQ(RunLoopResult::kFinished, loop.RunInMode(kRunLoopDefaultMode, 0.0, true));
    EXPECT_EQ(2, fired);
    EXPECT_EQ(RunLoopResult::kHandledSource, loop.RunInMode(kRunLoopTrackingMode, 0.0, true));
    EXPECT_EQ(3, fired);
    close(fds[0]);
    close(fds[1]);
}
