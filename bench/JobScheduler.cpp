// links: KestoFoundation
// Runs 10,000 tiny jobs through one job group and compares that with running them serially on
// the calling thread. Prints the speed-up (serial time / scheduled time). Usage: bench_JobScheduler
// [workers] (default: one per processor less one).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
    // Runs the same jobs by direct calls and then as a scheduler group, round after round, keeping
    // the best time of each way. Both work on the same array, and every job owns one Work and one
    // result slot, so jobs share no data they write.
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
        // Has the signature the scheduler calls, and the serial loop uses it too. The sum stays
        // below 256 * 101, well within an int, as no value starts above 10062.
        Work* work = static_cast<Work*>(data);
        float sum = 0.0f;
        for (int pass = 0; pass < 4; ++pass)
            for (float& v : work->values)
            {
                // Pulls each value towards 0.5 / 0.001 = 500, so repeated rounds neither overflow
                // nor fade to zero.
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

int main(int argc, char** argv)
{
    int workers = argc > 1 ? atoi(argv[1]) : JobScheduler::GetWorkerCountForProcessors(GetProcessorCount());
    JobScheduler scheduler(workers, 4);

    std::vector<Work> work(kJobCount);
    for (int i = 0; i < kJobCount; ++i)
        for (int k = 0; k < 64; ++k)
            work[i].values[k] = float(i + k);
    // Neither vector is resized after this, which keeps the pointers given to the jobs valid.
    std::vector<int> results(kJobCount);

    double bestSerial = 1e30, bestScheduled = 1e30, bestSubmit = 1e30;
    long long checksum = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kJobCount; ++i)
            results[i] = TinyJob(&work[i]);
        auto t1 = std::chrono::steady_clock::now();
        bestSerial = std::min(bestSerial, Seconds(t0, t1));
        // Using a result of each run keeps the compiler from dropping the work.
        checksum += results[kJobCount - 1];

        auto t2 = std::chrono::steady_clock::now();
        // The group is told its size up front, and the loop submits exactly that many jobs.
        int group = scheduler.BeginGroup(kJobCount);
        for (int i = 0; i < kJobCount; ++i)
            scheduler.SubmitJob(group, TinyJob, &work[i], &results[i]);
        auto submitted = std::chrono::steady_clock::now();
        // Must return before the results are read and before the next round's serial loop writes
        // to the same data.
        scheduler.WaitForGroup(group);
        auto t3 = std::chrono::steady_clock::now();
        bestScheduled = std::min(bestScheduled, Seconds(t2, t3));
        // Submission is also part of the scheduled time; the two minima may come from different
        // rounds.
        bestSubmit = std::min(bestSubmit, Seconds(t2, submitted));
        checksum += results[kJobCount - 1];
    }

    printf("workers: %d, jobs per group: %d (%.0f ns each), best of %d rounds\n", workers, kJobCount,
        bestSerial * 1e9 / kJobCount, kRounds);
    printf("serial:    %.3f ms\n", bestSerial * 1e3);
    printf("scheduled: %.3f ms\n", bestScheduled * 1e3);
    printf("submitting: %.3f ms, %.1f ns a job (goal <= 20 ns)\n", bestSubmit * 1e3, bestSubmit * 1e9 / kJobCount);
    printf("speed-up (serial / scheduled): %.2f (goal >= 4 on 8 processors)\n", bestSerial / bestScheduled);
    printf("(checksum %lld)\n", checksum);
    return 0;
}
