#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformServices.h"
#include <chrono>
#include <cstdint>
#include <new>
#include <sched.h>

namespace
{
    JobScheduler* gJobScheduler = nullptr;

    // How long an idle worker, or a waiter whose last jobs run elsewhere, keeps looking before
    // it sleeps: long enough to stay awake through a batch being submitted or finished, short
    // against a frame.
    const auto kSpinTime = std::chrono::microseconds(50);
    // An idle worker spins that long only while groups begin closer together than that; when
    // they come further apart (a frame's few groups) it looks only this long, which still covers
    // the gaps between the jobs of one batch, and then sleeps.
    const auto kShortSpinTime = std::chrono::microseconds(2);
    // How many sleeping workers a woken worker wakes while jobs wait.
    const int kWakeUpFanOut = 2;

    int64_t NowNanoseconds()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    inline void CpuRelax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    // Calls done() until it is true or the spin time is over; true when it became true.
    template<class Done>
    bool SpinUntil(Done done, std::chrono::microseconds spinTime = kSpinTime)
    {
        auto start = std::chrono::steady_clock::now();
        // The looks back off to one per 64 pauses, so that threads looking at counters another
        // thread is writing (a submitter publishing jobs) do not take their cache line each time.
        int pauses = 1;
        for (;;)
        {
            if (done())
                return true;
            for (int p = 0; p < pauses; ++p)
                CpuRelax();
            if (pauses < 64)
                pauses *= 2;
            if (std::chrono::steady_clock::now() - start > spinTime)
                return false;
        }
    }
}

int JobScheduler::GetWorkerCountForProcessors(int processorCount)
{
    int workers = processorCount - 1;
    if (workers < 0)
        return 0;
    return workers > kMaxWorkerThreads ? int(kMaxWorkerThreads) : workers;
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int processorBase)
    : m_Groups(nullptr)
    , m_GroupCount(groupCount > 0 ? groupCount : 1)
    , m_WorkerCount(workerCount > 0 ? workerCount : 0)
    , m_Threads(nullptr)
    , m_Quit(false)
    , m_SleepingWorkers(0)
    , m_WakingWorkers(0)
    , m_ActiveGroup(0)
    , m_LastGroupBegin(0)
    , m_GroupSpacing(INT64_MAX)
    , m_FillingGroups(0)
{
    m_Groups = static_cast<JobGroup*>(KESTO_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup) * m_GroupCount, alignof(JobGroup)));
    for (int i = 0; i < m_GroupCount; ++i)
        new (m_Groups + i) JobGroup();

    if (m_WorkerCount > 0)
    {
        m_Threads = static_cast<Thread*>(KESTO_MALLOC(kMemThread, sizeof(Thread) * m_WorkerCount));
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            Thread* thread = new (m_Threads + i) Thread();
            thread->SetName("KestoWorker");
            thread->Run(WorkLoop, this, 0, processorBase < 0 ? -1 : processorBase + i);
        }
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            m_WakingWorkers.fetch_add(1, std::memory_order_seq_cst);
            m_WakeUp.Signal();
        }
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads[i].WaitForExit(true);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads[i].~Thread();
        KESTO_FREE(kMemThread, m_Threads);
    }
    for (int i = 0; i < m_GroupCount; ++i)
        m_Groups[i].~JobGroup();
    KESTO_FREE(kMemThread, m_Groups);
}

size_t JobScheduler::GetGroupJobCapacity(JobGroupID group) const
{
    return IsValidGroup(group) ? m_Groups[group].jobs.capacity() : 0;
}

int JobScheduler::WorkLoop(void* data)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(data);
    int group = -1;
    while (!scheduler.m_Quit.load(std::memory_order_acquire))
    {
        ClaimedJobs jobs;
        if (scheduler.FetchNextJob(group, jobs))
        {
            scheduler.ExecuteJob(jobs, group);
            continue;
        }
        // Out of work: keep looking a little before sleeping, so that a batch being submitted
        // does not have to wake its workers one job at a time. While a group is being filled its
        // submitter is adding jobs, and a worker that slept between two of them would cost the
        // submitter a wake-up for each; the long look ends once that reason is gone.
        const auto groupsClose = [&] {
            return scheduler.m_FillingGroups.load(std::memory_order_relaxed) > 0 ||
                   scheduler.m_GroupSpacing.load(std::memory_order_relaxed) <=
                       std::chrono::duration_cast<std::chrono::nanoseconds>(kSpinTime).count();
        };
        const bool spinLong = groupsClose();
        if (SpinUntil(
                [&] {
                    return scheduler.HasUnclaimedJobs() || scheduler.m_Quit.load(std::memory_order_relaxed) ||
                           (spinLong && !groupsClose());
                },
                spinLong ? kSpinTime : kShortSpinTime))
            continue;
        scheduler.m_SleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
        // A job published just before the count went up would find no one to wake: look again and,
        // when there is work, take back the sleep unless a submitter already signalled for it.
        if (scheduler.HasUnclaimedJobs())
        {
            int sleeping = scheduler.m_SleepingWorkers.load(std::memory_order_seq_cst);
            bool cancelled = false;
            while (sleeping > 0 && !cancelled)
                cancelled = scheduler.m_SleepingWorkers.compare_exchange_weak(sleeping, sleeping - 1, std::memory_order_seq_cst);
            if (cancelled)
                continue;
        }
        scheduler.m_WakeUp.WaitForSignal();
        scheduler.m_WakingWorkers.fetch_sub(1, std::memory_order_seq_cst);
        // A submitter wakes one worker at a time; the woken pass it on while jobs wait, so
        // waking the workers for a batch costs the submitter about one system call.
        if (!scheduler.m_Quit.load(std::memory_order_relaxed))
        {
            // This worker takes one of the waiting jobs itself.
            const int others = scheduler.UnclaimedJobCount() - 1;
            if (others > 0)
                scheduler.AwakeIdleWorkers(others < kWakeUpFanOut ? others : kWakeUpFanOut);
        }
    }
    return 0;
}

int JobScheduler::UnclaimedJobCount() const
{
    int count = 0;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int waiting = m_Groups[i].jobCount.load(std::memory_order_seq_cst) - m_Groups[i].nextJob.load(std::memory_order_seq_cst);
        count += waiting > 0 ? waiting : 0;
    }
    return count;
}

bool JobScheduler::HasUnclaimedJobs() const
{
    for (int i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load(std::memory_order_seq_cst) < m_Groups[i].jobCount.load(std::memory_order_seq_cst))
            return true;
    return false;
}

bool JobScheduler::ClaimJobInGroup(int group, ClaimedJobs& jobs)
{
    JobGroup& g = m_Groups[group];
    // Claiming one job at a time makes every thread fight over the claim counter's cache line
    // once per job; a share of the waiting jobs per claim keeps that to a few times per thread,
    // and the share shrinks to one job as the group runs dry, so the last jobs still spread.
    const int threads = m_WorkerCount + 1;
    int next = g.nextJob.load(std::memory_order_acquire);
    for (;;)
    {
        int count = g.jobCount.load(std::memory_order_acquire);
        if (next >= count)
            return false;
        int take = (count - next) / (2 * threads);
        take = take < 1 ? 1 : (take > kMaxClaimedJobs ? int(kMaxClaimedJobs) : take);
        if (g.nextJob.compare_exchange_weak(next, next + take, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            jobs.first = next;
            jobs.count = take;
            return true;
        }
    }
}

bool JobScheduler::FetchNextJob(int& group, ClaimedJobs& jobs)
{
    // Staying on the active group costs one compare-and-swap and no lock.
    if (group >= 0 && group == m_ActiveGroup.load(std::memory_order_acquire) && ClaimJobInGroup(group, jobs))
        return true;

    m_Lock.Lock();
    if (group >= 0)
        m_Groups[group].attachedWorkers--;
    int start = m_ActiveGroup.load(std::memory_order_acquire);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int candidate = (start + i) % m_GroupCount;
        if (ClaimJobInGroup(candidate, jobs))
        {
            m_Groups[candidate].attachedWorkers++;
            m_ActiveGroup.store(candidate, std::memory_order_release);
            group = candidate;
            m_Lock.Unlock();
            return true;
        }
    }
    group = -1;
    m_Lock.Unlock();
    return false;
}

void JobScheduler::ExecuteJob(const ClaimedJobs& jobs, int group)
{
    JobGroup& g = m_Groups[group];
    for (int i = jobs.first; i < jobs.first + jobs.count; ++i)
    {
        const JobInfo& job = g.jobs[i];
        int result = job.function(job.userData);
        if (job.result != nullptr)
        {
            std::atomic_thread_fence(std::memory_order_release);
            *job.result = result;
        }
    }
    // One decrement for the whole run: its results are all written before it.
    if (g.pending.fetch_sub(jobs.count, std::memory_order_acq_rel) - jobs.count == 0)
        g.done.Signal();
}

void JobScheduler::AwakeIdleWorkers(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_SleepingWorkers.load(std::memory_order_seq_cst) <= 0)
            return;
        if (m_SleepingWorkers.fetch_sub(1, std::memory_order_seq_cst) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
            return;
        }
        m_WakingWorkers.fetch_add(1, std::memory_order_seq_cst);
        m_WakeUp.Signal();
    }
}

bool JobScheduler::SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result)
{
    if (!IsValidGroup(group))
    {
        ErrorString("Invalid job group ID");
        return false;
    }
    JobGroup& g = m_Groups[group];
    int index = g.jobCount.load(std::memory_order_relaxed);
    // A free group has room for no job (its maximum is 0), so this one test also refuses groups
    // that were not begun, without reading the pending count the workers keep changing.
    if (index >= g.maxJobs)
    {
        ErrorString("JobScheduler: too many jobs submitted to the job group");
        return false;
    }

    if (m_WorkerCount == 0)
    {
        g.jobCount.store(index + 1, std::memory_order_relaxed);
        if (index + 1 == g.maxJobs && CountsAsFilling(g))
            m_FillingGroups.fetch_sub(1, std::memory_order_relaxed);
        int value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    // The group's pending count already holds a unit for every job it may take (see FindFreeGroup),
    // so submitting touches no counter the workers decrement.
    JobInfo& job = g.jobs[index];
    job.function = function;
    job.userData = userData;
    job.result = result;
    // The group's one submitter publishes the job by raising the count with a release store,
    // which on common processors is a plain store instead of a locked add. The sleeping count may
    // then be read before the store is seen: a worker that goes to sleep in that moment misses
    // this job, but the next submission wakes it and the waiter runs whatever is left, so every
    // job still runs.
    g.jobCount.store(index + 1, std::memory_order_release);
    if (index + 1 == g.maxJobs && CountsAsFilling(g))
        m_FillingGroups.fetch_sub(1, std::memory_order_relaxed);
    // Workers stay awake through a batch, so after its first jobs this finds none sleeping and
    // submitting wakes no one. While a wake-up is on its way nothing more is signalled here:
    // the woken worker wakes the next ones (WorkLoop).
    if (m_SleepingWorkers.load(std::memory_order_relaxed) > 0 && m_WakingWorkers.load(std::memory_order_relaxed) <= 0)
        AwakeIdleWorkers(1);
    return true;
}

int JobScheduler::FindFreeGroup(int maxJobs, bool acceptAttached)
{
    m_Lock.Lock();
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& g = m_Groups[i];
        if (g.pending.load(std::memory_order_acquire) != -1 || (!acceptAttached && g.attachedWorkers != 0))
            continue;
        g.pending.store(1, std::memory_order_release);
        // Attached workers let go on their next fetch.
        while (g.attachedWorkers != 0)
        {
            m_Lock.Unlock();
            sched_yield();
            m_Lock.Lock();
        }
        g.nextJob.store(0, std::memory_order_relaxed);
        g.jobCount.store(0, std::memory_order_relaxed);
        size_t reserve = ((size_t)maxJobs + kJobArrayGranularity - 1) / kJobArrayGranularity * kJobArrayGranularity;
        if (reserve < (size_t)kJobArrayGranularity)
            reserve = kJobArrayGranularity;
        g.jobs.reserve(reserve);
        g.jobs.resize_initialized((size_t)maxJobs);
        g.maxJobs = (int)g.jobs.size(); // fewer when the memory was not there
        // One unit for the waiter and one for each job the group may take; the waiter gives back
        // the units of the jobs that were never submitted.
        g.pending.store(1 + g.maxJobs, std::memory_order_release);
        m_Lock.Unlock();
        return i;
    }
    m_Lock.Unlock();
    return -1;
}

JobScheduler::JobGroupID JobScheduler::BeginGroup(int maxJobs)
{
    if (maxJobs < 0)
        maxJobs = 0;
    // The time since the previous group began decides how long idle workers spin.
    const int64_t now = NowNanoseconds();
    const int64_t previous = m_LastGroupBegin.exchange(now, std::memory_order_relaxed);
    m_GroupSpacing.store(previous != 0 ? now - previous : INT64_MAX, std::memory_order_relaxed);
    int group = FindFreeGroup(maxJobs, false);
    if (group < 0)
        group = FindFreeGroup(maxJobs, true);
    if (group < 0)
        ErrorString("JobScheduler: too many job groups");
    else if (CountsAsFilling(m_Groups[group]))
        m_FillingGroups.fetch_add(1, std::memory_order_relaxed);
    return group;
}

void JobScheduler::WaitForGroup(JobGroupID group)
{
    if (!IsValidGroup(group))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& g = m_Groups[group];
    if (g.pending.load(std::memory_order_acquire) < 0)
        return; // not begun, or already waited
    int unsubmitted = g.maxJobs - g.jobCount.load(std::memory_order_acquire);
    if (unsubmitted > 0 && CountsAsFilling(g))
        m_FillingGroups.fetch_sub(1, std::memory_order_relaxed);
    if (m_WorkerCount == 0)
        unsubmitted = g.maxJobs; // jobs ran at submit and never held a unit
    if (g.pending.fetch_sub(1 + unsubmitted, std::memory_order_acq_rel) - (1 + unsubmitted) != 0)
    {
        m_ActiveGroup.store(group, std::memory_order_release);
        ClaimedJobs jobs;
        while (ClaimJobInGroup(group, jobs))
            ExecuteJob(jobs, group);
        // The last jobs are running on workers: they usually end within the spin, and then the
        // wait below returns without sleeping.
        SpinUntil([&] { return g.pending.load(std::memory_order_acquire) == 0; });
        g.done.WaitForSignal();
    }
    g.maxJobs = 0;
    g.pending.fetch_sub(1, std::memory_order_acq_rel);
}

void CreateJobScheduler()
{
    CreateJobScheduler(JobScheduler::GetWorkerCountForProcessors(GetProcessorCount()));
}

void CreateJobScheduler(int workers)
{
    if (gJobScheduler != nullptr)
        return;
    void* memory = KESTO_MALLOC_ALIGNED(kMemThread, sizeof(JobScheduler), alignof(JobScheduler));
    if (memory != nullptr)
        gJobScheduler = new (memory) JobScheduler(workers, 4, -1);
}

void DestroyJobScheduler()
{
    if (gJobScheduler == nullptr)
        return;
    gJobScheduler->~JobScheduler();
    KESTO_FREE(kMemThread, gJobScheduler);
    gJobScheduler = nullptr;
}

JobScheduler* GetJobScheduler() { return gJobScheduler; }
