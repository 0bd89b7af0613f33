// Runs 10,000 tiny jobs through one job group and compares that with running them serially on
// the calling thread. Prints the speed-up (serial time / scheduled time). Usage: bench_JobScheduler
// [workers] (default: one per processor less one). Five rounds of twenty groups each: each
// round's best group, and the best and median of the rounds.
// Goal: submitting at most 20 ns a job
// Goal: a speed-up (serial / scheduled) of at least 4 on 8 processors
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <time.h>
#include <vector>
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/PlatformServices.h"
#include "bench/BenchGoal.h"

namespace
{
    const int kJobCount = 10000;
    // Many short rounds, so that a loaded machine leaves some of them undisturbed.
    const int kRounds = 100;

    struct Work
    {
        float values[64];
    };

    // A few hundred nanoseconds of arithmetic.
    int TinyJob(void* data)
    {
        Work* work = static_cast<Work*>(data);
        float sum = 0.0f;
        for (int pass = 0; pass < 4; ++pass)
            for (float& v : work->values)
            {
                v = v * 0.999f + 0.5f;
                sum += std::sqrt(v);
            }
        return (int)sum;
    }

    double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
    {
        return std::chrono::duration<double>(b - a).count();
    }
}

double CpuSeconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int main(int argc, char** argv)
{
    int workers = argc > 1 ? atoi(argv[1]) : JobScheduler::GetWorkerCountForProcessors(GetProcessorCount());
    JobScheduler scheduler(workers, 4);

    std::vector<Work> work(kJobCount);
    for (int i = 0; i < kJobCount; ++i)
        for (int k = 0; k < 64; ++k)
            work[i].values[k] = float(i + k);
    std::vector<int> results(kJobCount);

    double bestSerial = 1e30, bestScheduled = 1e30, bestSubmit = 1e30;
    double roundSerial = 1e30, roundScheduled = 1e30, roundSubmit = 1e30;
    std::vector<double> submits, speedUps;
    long long checksum = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kJobCount; ++i)
            results[i] = TinyJob(&work[i]);
        auto t1 = std::chrono::steady_clock::now();
        bestSerial = std::min(bestSerial, Seconds(t0, t1));
        checksum += results[kJobCount - 1];

        auto t2 = std::chrono::steady_clock::now();
        int group = scheduler.BeginGroup(kJobCount);
        for (int i = 0; i < kJobCount; ++i)
            scheduler.SubmitJob(group, TinyJob, &work[i], &results[i]);
        auto submitted = std::chrono::steady_clock::now();
        scheduler.WaitForGroup(group);
        auto t3 = std::chrono::steady_clock::now();
        bestScheduled = std::min(bestScheduled, Seconds(t2, t3));
        bestSubmit = std::min(bestSubmit, Seconds(t2, submitted));
        roundSerial = std::min(roundSerial, Seconds(t0, t1));
        roundScheduled = std::min(roundScheduled, Seconds(t2, t3));
        roundSubmit = std::min(roundSubmit, Seconds(t2, submitted));
        checksum += results[kJobCount - 1];
        if (round % (kRounds / 5) == kRounds / 5 - 1)
        {
            submits.push_back(roundSubmit * 1e9 / kJobCount);
            speedUps.push_back(roundSerial / roundScheduled);
            roundSerial = roundScheduled = roundSubmit = 1e30;
        }
    }

    printf("workers: %d, jobs per group: %d (%.0f ns each), best of %d rounds\n", workers, kJobCount,
        bestSerial * 1e9 / kJobCount, kRounds);
    printf("serial:    %.3f ms\n", bestSerial * 1e3);
    printf("scheduled: %.3f ms\n", bestScheduled * 1e3);
    printf("submitting: %.3f ms (best)\n", bestSubmit * 1e3);
    PrintBenchGoal("submitting, a job", submits, AtMost(20.0, " ns"), "%.1f");
    PrintBenchGoal("speed-up (serial / scheduled)", speedUps, AtLeast(4.0));

    // Idle cost: a small group every 2 ms, as a frame's few groups come. The workers' CPU time
    // per group (the process's less the calling thread's) beside the jobs' own work.
    const int kSpacedGroups = 200;
    const int spacedJobs = workers > 0 ? workers : 1;
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int round = 0; round < kSpacedGroups; ++round)
    {
        int group = scheduler.BeginGroup(spacedJobs);
        for (int i = 0; i < spacedJobs; ++i)
            scheduler.SubmitJob(group, TinyJob, &work[i], &results[i]);
        scheduler.WaitForGroup(group);
        checksum += results[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double workerSeconds = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart);
    printf("idle workers, a group of %d jobs every 2 ms: %.1f us of worker CPU a group for %.1f us of jobs\n",
        spacedJobs, workerSeconds * 1e6 / kSpacedGroups, bestSerial * 1e6 / kJobCount * spacedJobs);
    printf("(checksum %lld)\n", checksum);
    return 0;
}
