/*
 * Exercises a job scheduler through its public calls, with fixed worker counts from zero to four
 * and once as the global instance. A test typically begins a group, submits jobs that record what
 * happened to them, and reads the records after waiting for the group. Tests that ask whether a
 * worker runs a job must look before that wait, because the waiting thread runs unclaimed jobs
 * itself. The loops that look for a worker stop at a deadline rather than spin for good.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Testing/TestTimeScale.h"

namespace
{
    std::vector<std::string> gLogged;
    void CaptureEntry(const char* message, const char*, LogType) { gLogged.push_back(message); }

    // Collects log messages for the length of a scope. The earlier hook is read in the
    // initialiser, before the body installs CaptureEntry, so that the destructor can put it back.
    struct LogCapture
    {
        LogCapture() : previous(GetLogEntryHook())
        {
            gLogged.clear();
            SetLogEntryHook(CaptureEntry, true);
        }
        ~LogCapture() { SetLogEntryHook(previous, true); }
        LogEntryHook previous;
    };

    int Square(void* data)
    {
        int value = *static_cast<int*>(data);
        return value * value;
    }

    // A default std::thread::id equals no running thread, so a job that never ran can't pass for
    // one that ran on the expected thread.
    struct ThreadRecord
    {
        std::thread::id ranOn;
    };
    int RecordThread(void* data)
    {
        static_cast<ThreadRecord*>(data)->ranOn = std::this_thread::get_id();
        return 1;
    }

    // Runs count jobs through one group and checks every result.
    void RunSquares(JobScheduler& scheduler, int count)
    {
        // Both vectors get their full size here because the jobs keep pointers into them, and
        // growing one later could move its elements. No square is negative, so a result still at
        // -1 belongs to a job that stored nothing.
        std::vector<int> inputs(count), results(count, -1);
        int group = scheduler.BeginGroup(count);
        ASSERT_GE(group, 0);
        for (int i = 0; i < count; ++i)
        {
            inputs[i] = i;
            ASSERT_TRUE(scheduler.SubmitJob(group, Square, &inputs[i], &results[i]));
        }
        scheduler.WaitForGroup(group);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(results[i], i * i) << "job " << i;
    }
}

// Checks the limit from both sides: 129 processors less one is exactly 128, while 200 would give
// 199 and is cut to 128.
TEST(JobScheduler, WorkerCountFollowsProcessors)
{
    const int cases[][2] = { { 8, 7 }, { 200, 128 }, { 129, 128 }, { 2, 1 }, { 1, 0 }, { 0, 0 }, { -4, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(JobScheduler::GetWorkerCountForProcessors(c[0]), c[1]) << c[0];
}

TEST(JobScheduler, WithoutWorkersJobsRunAtSubmit)
{
    JobScheduler scheduler(0, 4);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    int group = scheduler.BeginGroup(2);
    ASSERT_GE(group, 0);
    ThreadRecord record;
    int input = 7, result = 0;
    ASSERT_TRUE(scheduler.SubmitJob(group, Square, &input, &result));
    EXPECT_EQ(result, 49); // before any wait
    ASSERT_TRUE(scheduler.SubmitJob(group, RecordThread, &record, nullptr));
    EXPECT_EQ(record.ranOn, std::this_thread::get_id());
    scheduler.WaitForGroup(group);
    RunSquares(scheduler, 100);
}

TEST(JobScheduler, AllResultsArriveAndGroupsAreReused)
{
    for (int workers : { 1, 3 })
    {
        JobScheduler scheduler(workers, 4);
        EXPECT_EQ(scheduler.GetWorkerCount(), workers);
        // Rounds 0, 7, 14 and so on up to 49 run 1000 jobs, the others 20, so groups are reused
        // with changing sizes.
        for (int round = 0; round < 50; ++round)
            RunSquares(scheduler, round % 7 == 0 ? 1000 : 20);
    }
}

TEST(JobScheduler, GroupsFromSeveralThreadsAtOnce)
{
    JobScheduler scheduler(3, 4);
    std::vector<std::thread> submitters;
    // Four threads for four groups: each thread has one group open at a time, so BeginGroup has
    // one to give however the threads interleave.
    for (int t = 0; t < 4; ++t)
        submitters.emplace_back([&scheduler] {
            for (int round = 0; round < 30; ++round)
                RunSquares(scheduler, 200);
        });
    for (std::thread& t : submitters)
        t.join();
}

TEST(JobScheduler, FifthGroupIsRefusedUntilOneIsWaited)
{
    LogCapture log;
    JobScheduler scheduler(1, 4);
    int groups[4];
    for (int& g : groups)
    {
        g = scheduler.BeginGroup(1);
        ASSERT_GE(g, 0);
    }
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0], "JobScheduler: too many job groups");

    // Waiting on a group without jobs returns at once and frees it.
    scheduler.WaitForGroup(groups[2]);
    // The other three groups are still begun, so only the one just freed can come back.
    int again = scheduler.BeginGroup(1);
    EXPECT_EQ(again, groups[2]);
    for (int g : groups)
        scheduler.WaitForGroup(g);
    // A second wait on a freed group changes nothing.
    scheduler.WaitForGroup(groups[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(scheduler.BeginGroup(1), 0);
}

TEST(JobScheduler, JobArraysAreReservedInMultiplesOf256)
{
    JobScheduler scheduler(1, 4);
    int group = scheduler.BeginGroup(1);
    EXPECT_EQ(scheduler.GetGroupJobCapacity(group), 256u);
    scheduler.WaitForGroup(group);
    group = scheduler.BeginGroup(257);
    EXPECT_EQ(scheduler.GetGroupJobCapacity(group), 512u);
    scheduler.WaitForGroup(group);
}

TEST(JobScheduler, SubmitsPastTheMaximumAndBadIdsAreRefused)
{
    LogCapture log;
    for (int workers : { 0, 3 })
    {
        // The messages are checked by index below, and the capture clears them only when it is
        // constructed, so each pass starts afresh.
        gLogged.clear();
        JobScheduler scheduler(workers, 4);
        int group = scheduler.BeginGroup(2);
        int inputs[3] = { 2, 3, 4 }, results[3] = { 0, 0, 0 };
        EXPECT_TRUE(scheduler.SubmitJob(group, Square, &inputs[0], &results[0]));
        EXPECT_TRUE(scheduler.SubmitJob(group, Square, &inputs[1], &results[1]));
        EXPECT_FALSE(scheduler.SubmitJob(group, Square, &inputs[2], &results[2]));
        scheduler.WaitForGroup(group);
        EXPECT_EQ(results[0], 4);
        EXPECT_EQ(results[1], 9);
        // The refused job must never run: its result would be 16.
        EXPECT_EQ(results[2], 0);
        EXPECT_FALSE(scheduler.SubmitJob(group, Square, &inputs[0], &results[0])); // group no longer begun

        EXPECT_FALSE(scheduler.SubmitJob(-1, Square, &inputs[0], nullptr));
        EXPECT_FALSE(scheduler.SubmitJob(4, Square, &inputs[0], nullptr));
        scheduler.WaitForGroup(7);
        ASSERT_EQ(gLogged.size(), 5u) << workers;
        EXPECT_EQ(gLogged[0], "JobScheduler: too many jobs submitted to the job group");
        EXPECT_EQ(gLogged[2], "Invalid job group ID");
        EXPECT_EQ(gLogged[3], "Invalid job group ID");
        EXPECT_EQ(gLogged[4], "Invalid job group ID");
    }
}

namespace
{
    struct Blocker
    {
        std::atomic<bool> started{ false };
        std::atomic<bool> release{ false };
    };
    // Returns only once release is set, so a submitter must set it before waiting for the group; a
    // waiter that ran the job itself would otherwise never get back.
    int BlockUntilReleased(void* data)
    {
        Blocker* blocker = static_cast<Blocker*>(data);
        blocker->started.store(true);
        while (!blocker->release.load())
            std::this_thread::yield();
        return 0;
    }

    // Submits one job that blocks until released and waits up to ten seconds for a worker to
    // start it, then releases it and waits for its group. True when a worker started it.
    bool ABlockingJobStarts(JobScheduler& scheduler)
    {
        Blocker blocker;
        int group = scheduler.BeginGroup(1);
        if (!scheduler.SubmitJob(group, BlockUntilReleased, &blocker, nullptr))
            return false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Testing::ScaledSeconds(10));
        while (!blocker.started.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The flag is read before the release and the wait, since the wait may run the job on this
        // thread and set it without any worker. The wait then keeps the blocker alive until the
        // job is done with it.
        const bool started = blocker.started.load();
        blocker.release.store(true);
        scheduler.WaitForGroup(group);
        return started;
    }
}

TEST(JobScheduler, WaiterRunsItsOwnGroupWhenWorkersAreBusy)
{
    JobScheduler scheduler(1, 4);
    Blocker blocker;
    int busy = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(busy, BlockUntilReleased, &blocker, nullptr));
    // The only worker takes the blocking job (it must not be left for the waiter).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Testing::ScaledSeconds(10));
    while (!blocker.started.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Unless the worker is known to be inside the blocking job, it could take some of the 50 jobs
    // below, and they would not all record this thread.
    ASSERT_TRUE(blocker.started.load());

    std::vector<ThreadRecord> records(50);
    int group = scheduler.BeginGroup(50);
    for (ThreadRecord& r : records)
        ASSERT_TRUE(scheduler.SubmitJob(group, RecordThread, &r, nullptr));
    scheduler.WaitForGroup(group);
    for (const ThreadRecord& r : records)
        EXPECT_EQ(r.ranOn, std::this_thread::get_id());

    blocker.release.store(true);
    scheduler.WaitForGroup(busy);
}

TEST(JobScheduler, WorkersPickUpJobsSubmittedRightAfterStart)
{
    // Jobs submitted while the workers are still starting reach them without a waiter.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        JobScheduler scheduler(1, 4);
        EXPECT_TRUE(ABlockingJobStarts(scheduler)) << attempt;
    }
}

TEST(JobScheduler, IdleWorkersTakeNewJobsWhileLookingAndAfterSleeping)
{
    // An idle worker keeps looking for a short while, then sleeps until a submit wakes it: a job
    // submitted at either time reaches it without a waiter.
    JobScheduler scheduler(1, 4);
    // Without a pause the worker may still be looking; 30 ms gives it time to fall asleep. The
    // second pair repeats both with a worker that has already slept and woken.
    for (int pauseMs : { 0, 30, 0, 30 })
    {
        RunSquares(scheduler, 64);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        EXPECT_TRUE(ABlockingJobStarts(scheduler)) << pauseMs;
    }
}

namespace
{
    struct Meeting
    {
        std::atomic<int> arrived{ 0 };
        int expected = 0;
    };
    // Waits up to ten seconds (times the build's time scale) for every job of the meeting to be
    // running at once.
    int MeetTheOthers(void* data)
    {
        Meeting* meeting = static_cast<Meeting*>(data);
        meeting->arrived.fetch_add(1);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Testing::ScaledSeconds(10));
        while (meeting->arrived.load() < meeting->expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return 0;
    }
}

TEST(JobScheduler, EveryWorkerWakesForABatchSubmittedWhileAllSleep)
{
    // The submitter wakes one sleeping worker and the woken ones wake the rest: a batch of one
    // job per worker, each job held until all of them run, is run by the workers alone.
    const int workers = 4;
    JobScheduler scheduler(workers, 4);
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        RunSquares(scheduler, 64);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Meeting meeting;
        meeting.expected = workers;
        int group = scheduler.BeginGroup(workers);
        for (int i = 0; i < workers; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(group, MeetTheOthers, &meeting, nullptr));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Testing::ScaledSeconds(10));
        // Polls instead of waiting for the group, because the waiter could take a job itself and
        // hide a worker that stayed asleep.
        while (meeting.arrived.load() < workers && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_EQ(meeting.arrived.load(), workers) << attempt;
        scheduler.WaitForGroup(group);
    }
}

// Needs a process in which no global scheduler exists yet, and leaves it that way. The worker
// count depends on the machine, so only its upper limit is checked.
TEST(JobScheduler, GlobalSchedulerLifetime)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 4);
    EXPECT_LE(GetJobScheduler()->GetWorkerCount(), 128);
    RunSquares(*GetJobScheduler(), 500);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}
