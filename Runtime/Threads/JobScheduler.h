#pragma once

#include <atomic>
#include <cstdint>
#include "Runtime/Threads/CountingLock.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

// Runs short jobs on a fixed set of worker threads. A caller begins a group with the most jobs it
// will add, submits them and waits for the group; while it waits it runs the group's unclaimed
// jobs itself. Without workers every job runs at once on the submitting thread.
class JobScheduler
{
public:
    typedef int (*JobFunction)(void* userData);
    typedef int JobGroupID;

    enum { kMaxWorkerThreads = 128, kJobArrayGranularity = 256 };

    // processorBase -1 lets every worker run on any processor; else worker i gets base + i.
    JobScheduler(int workerCount, int groupCount, int processorBase = -1);
    ~JobScheduler();

    // A free group ready for maxJobs jobs, or -1 (logged) when every group is taken.
    JobGroupID BeginGroup(int maxJobs);
    // False (logged) for an invalid group or when the group already holds its maximum.
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result);
    // Runs the group's unclaimed jobs here, waits for the rest and frees the group.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    // The job entries reserved for a group (kept between uses).
    size_t GetGroupJobCapacity(JobGroupID group) const;

    // Workers for a device with that many processors: one less, at most 128, none for one or fewer.
    static int GetWorkerCountForProcessors(int processorCount);

    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

private:
    struct JobInfo
    {
        JobFunction function = nullptr;
        void* userData = nullptr;
        int* result = nullptr;
    };

    // The counters that submitters, workers and the waiter change sit on their own cache lines.
    struct alignas(64) JobGroup
    {
        JobGroup() : pending(-1), attachedWorkers(0), nextJob(0), jobCount(0), maxJobs(0), jobs(kMemDynamicArray) {}
        alignas(64) std::atomic<int> pending; // -1 free; 1 begun; +1 per submitted job, -1 per finished job
        int attachedWorkers;           // workers whose current group this is; under the lock
        alignas(64) std::atomic<int> nextJob; // next job to hand out
        alignas(64) std::atomic<int> jobCount; // submitted jobs; its increment publishes a job
        // Read by everyone, written only when the group is begun or waited for.
        alignas(64) int maxJobs;       // jobs the group may take in this use; 0 while free
        dynamic_array<JobInfo> jobs;
        Semaphore done;                // signalled when pending drops to 0
    };

    // Jobs are claimed in runs of consecutive indices: one compare-and-swap takes a run of up to
    // kMaxClaimedJobs while many jobs wait (a share of what is left per thread), one job otherwise.
    enum { kMaxClaimedJobs = 32 };
    struct ClaimedJobs
    {
        int first = 0;
        int count = 0;
    };

    static int WorkLoop(void* scheduler);
    bool FetchNextJob(int& group, ClaimedJobs& jobs);
    bool ClaimJobInGroup(int group, ClaimedJobs& jobs);
    void ExecuteJob(const ClaimedJobs& jobs, int group);
    void AwakeIdleWorkers(int count);
    int FindFreeGroup(int maxJobs, bool acceptAttached);
    bool HasUnclaimedJobs() const;
    int UnclaimedJobCount() const;
    // A group with more jobs than workers, while it is filled: a worker that waits for its next
    // job gets one. A smaller group gives each worker one job at most.
    bool CountsAsFilling(const JobGroup& g) const { return g.maxJobs > m_WorkerCount; }
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Threads;
    std::atomic<bool> m_Quit;
    CountingLock m_Lock;
    Semaphore m_WakeUp;
    alignas(64) std::atomic<int> m_SleepingWorkers;
    // Signals given and not yet taken by a waking worker.
    std::atomic<int> m_WakingWorkers;
    alignas(64) std::atomic<int> m_ActiveGroup;
    // When the last group began and how long after the one before it (nanoseconds).
    alignas(64) std::atomic<int64_t> m_LastGroupBegin;
    std::atomic<int64_t> m_GroupSpacing;
    // Groups with more jobs than workers, begun and neither full nor waited for yet: their
    // submitters are still adding jobs.
    std::atomic<int> m_FillingGroups;
};

// The engine's scheduler: 4 groups and a worker per processor less one (at most 128), or the
// given number of workers (0: every job runs on the thread that waits for it).
void CreateJobScheduler();
void CreateJobScheduler(int workerCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
