/*
 * Runs timers, readable descriptors and queued work on one thread, filtered by mode bits. A pass
 * in RunInMode tries queued work, then sources that report pending data, then the earliest due
 * timer, and waits in poll only if none of these did anything. Other threads get in through the
 * mutex-guarded queue and stop flag, followed by a byte in the wake pipe that ends the poll. The
 * timer and descriptor lists are not locked, so they belong to the loop's thread. Callbacks may
 * change those lists or run the loop again, so entries are looked up by id after a callback.
 */
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/PlatformClock.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Platform
{
RunLoop::RunLoop()
{
    int fds[2];
    // Both ends are non-blocking: draining must stop when the pipe is empty, and a full pipe must
    // not hold up the thread that calls Wake. If this fails, the descriptors keep their initial
    // values.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        m_WakeRead = fds[0];
        m_WakeWrite = fds[1];
    }
}

RunLoop::~RunLoop()
{
    if (m_WakeRead >= 0)
        close(m_WakeRead);
    if (m_WakeWrite >= 0)
        close(m_WakeWrite);
}

RunLoop& RunLoop::Main()
{
    static RunLoop* s_Main = new RunLoop();  // lives for the process; never torn down under a callback
    return *s_Main;
}

// An interval of zero or less, or NaN, is stored as 0 and makes a timer that fires once and is
// then removed. The returned id is what the other timer methods and RemoveSource take.
RunLoopSourceID RunLoop::AddTimer(double fireTime, double interval, unsigned modes, std::function<void()> callback)
{
    Timer timer { m_NextID++, fireTime, interval > 0.0 ? interval : 0.0, modes, false, false, std::move(callback) };
    m_Timers.push_back(std::move(timer));
    return m_Timers.back().id;
}

// The optional hasPending lets a source ask for its callback without waiting for poll to report
// the descriptor. The descriptor is not closed here or on removal; it stays the caller's.
RunLoopSourceID RunLoop::AddReadableSource(int fd, unsigned modes, std::function<void()> callback,
    std::function<bool()> hasPending)
{
    FdSource source { m_NextID++, fd, modes, false, std::move(callback), std::move(hasPending) };
    m_FdSources.push_back(std::move(source));
    return m_FdSources.back().id;
}

// Timers and descriptors draw ids from one counter, so searching both lists cannot hit the wrong
// source. An unknown id does nothing. Erasing shifts entries, so pointers from FindTimer are
// invalid afterwards.
void RunLoop::RemoveSource(RunLoopSourceID id)
{
    m_Timers.erase(std::remove_if(m_Timers.begin(), m_Timers.end(), [id](const Timer& t) { return t.id == id; }), m_Timers.end());
    m_FdSources.erase(std::remove_if(m_FdSources.begin(), m_FdSources.end(), [id](const FdSource& s) { return s.id == id; }), m_FdSources.end());
}

bool RunLoop::HasSource(RunLoopSourceID id) const
{
    if (FindTimer(id) != nullptr)
        return true;
    return std::any_of(m_FdSources.begin(), m_FdSources.end(), [id](const FdSource& s) { return s.id == id; });
}

// The pointer is good only until the timer list changes, so do not keep it across a callback.
RunLoop::Timer* RunLoop::FindTimer(RunLoopSourceID id)
{
    for (Timer& t : m_Timers)
        if (t.id == id)
            return &t;
    return nullptr;
}

const RunLoop::Timer* RunLoop::FindTimer(RunLoopSourceID id) const
{
    for (const Timer& t : m_Timers)
        if (t.id == id)
            return &t;
    return nullptr;
}

void RunLoop::SetTimerPaused(RunLoopSourceID id, bool paused)
{
    Timer* timer = FindTimer(id);
    if (timer == nullptr || timer->paused == paused)
        return;
    timer->paused = paused;
    // A one-shot timer keeps its old due time, so it fires at once if that passed during the
    // pause.
    if (!paused && timer->interval > 0.0)
    {
        // A resumed repeating timer keeps its phase: next due time is the first one not in the past.
        double now = GetClockSeconds();
        // Due at 10 with interval 2 and now 15: ceil(5 / 2) = 3 periods, so the next time is 16.
        // With now 14 it is exactly 14, which is due immediately.
        if (timer->fireTime < now)
            timer->fireTime += std::ceil((now - timer->fireTime) / timer->interval) * timer->interval;
    }
}

// The due time already set is kept; the new interval counts from the next firing. Setting 0 turns
// a repeating timer into a one-shot.
void RunLoop::SetTimerInterval(RunLoopSourceID id, double interval)
{
    if (Timer* timer = FindTimer(id))
        timer->interval = interval > 0.0 ? interval : 0.0;
}

void RunLoop::SetTimerModes(RunLoopSourceID id, unsigned modes)
{
    if (Timer* timer = FindTimer(id))
        timer->modes = modes;
}

// A one-shot timer in the default mode only. Negative delays count as 0, and the id can be passed
// to RemoveSource to cancel it.
RunLoopSourceID RunLoop::PerformAfterDelay(double delaySeconds, std::function<void()> callback)
{
    return AddTimer(GetClockSeconds() + std::max(0.0, delaySeconds), 0.0, kRunLoopDefaultMode, std::move(callback));
}

void RunLoop::PerformOnMainThread(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(std::move(work));
    }
    // The work must be queued before the wake byte is written. The loop drains the pipe first and
    // looks at the queue afterwards, so it cannot miss the item.
    Wake();
}

void RunLoop::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_StopRequested = true;
    }
    Wake();
}

// Only EINTR is retried. A full pipe also ends the loop, which loses nothing, since the unread
// bytes already make poll return.
void RunLoop::Wake()
{
    if (m_WakeWrite < 0)
        return;
    char byte = 1;
    ssize_t r;
    do
        r = write(m_WakeWrite, &byte, 1);
    while (r < 0 && errno == EINTR);
}

// Reads until the pipe is empty, so many wakes collapse into one pass; leftover bytes would make
// the next poll return at once.
void RunLoop::DrainWakePipe()
{
    if (m_WakeRead < 0)
        return;
    char buffer[64];
    while (read(m_WakeRead, buffer, sizeof(buffer)) > 0) {}
}

size_t RunLoop::GetSourceCount() const
{
    return m_Timers.size() + m_FdSources.size();
}

// Also discards queued work and a stop request that was not yet seen.
void RunLoop::RemoveAllSources()
{
    m_Timers.clear();
    m_FdSources.clear();
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    m_Queue.clear();
    m_StopRequested = false;
}

// Paused and firing sources count too, so a run whose only timer is paused keeps waiting and does
// not report kFinished.
bool RunLoop::ModeHasSources(unsigned mode) const
{
    for (const Timer& t : m_Timers)
        if (t.modes & mode)
            return true;
    for (const FdSource& s : m_FdSources)
        if (s.modes & mode)
            return true;
    return false;
}

// Must skip the same timers as FireDueTimer. A paused timer with a past due time would otherwise
// make the wait zero and the loop spin. Infinity means no timer is waiting.
double RunLoop::NextFireTime(unsigned mode) const
{
    double next = INFINITY;
    for (const Timer& t : m_Timers)
        if ((t.modes & mode) && !t.paused && !t.firing)
            next = std::min(next, t.fireTime);
    return next;
}

bool RunLoop::FireDueTimer(unsigned mode)
{
    // The earliest due timer fires first; callbacks may add or remove sources, so it is found by id.
    double now = GetClockSeconds();
    // 0 stands for no due timer, so no source may have that id.
    RunLoopSourceID dueID = 0;
    double dueTime = INFINITY;
    for (const Timer& t : m_Timers)
        if ((t.modes & mode) && !t.paused && !t.firing && t.fireTime <= now && t.fireTime < dueTime)
        {
            dueID = t.id;
            dueTime = t.fireTime;
        }
    if (dueID == 0)
        return false;

    Timer* timer = FindTimer(dueID);
    std::function<void()> callback;
    // Due at 10 with interval 2 and now 15: floor(5 / 2) + 1 = 3 periods, so the next time is 16.
    // The result lies after now even when a period ends exactly at now. The time is advanced
    // before the callback, and the firing flag keeps a nested run from starting the same timer
    // again.
    if (timer->interval > 0.0)
    {
        // Missed periods are skipped, not replayed.
        timer->fireTime += std::max(1.0, std::floor((now - timer->fireTime) / timer->interval) + 1.0) * timer->interval;
        timer->firing = true;
        // Copied, because the callback may remove its own timer and would destroy the stored
        // function while it runs.
        callback = timer->callback;
    }
    else
    {
        // Removed before the call, so HasSource is already false inside the callback.
        callback = std::move(timer->callback);
        RemoveSource(dueID);
    }
    callback();
    // Looked up again, as the callback may have removed the timer or made the list reallocate.
    if (Timer* after = FindTimer(dueID))
        after->firing = false;
    return true;
}

bool RunLoop::RunQueuedWork()
{
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        if (m_Queue.empty())
            return false;
        // The queue is emptied under the lock but run without it, so an item can queue more work
        // without a deadlock. Such new items wait for the next pass.
        work.swap(m_Queue);
    }
    for (auto& item : work)
        item();
    return !work.empty();
}

bool RunLoop::WaitForSources(unsigned mode, double untilTime)
{
    // Returns true when a file source was handled. The manual clock never waits, so without file
    // sources there is nothing to ask the system (queued work is checked by the caller).
    bool anyFdSource = false;
    for (const FdSource& s : m_FdSources)
        anyFdSource = anyFdSource || ((s.modes & mode) && !s.firing);
    if (!anyFdSource && GetClockKind() == ClockKind::kManual)
        return false;

    std::vector<pollfd> fds;
    std::vector<RunLoopSourceID> ids;
    // The wake pipe takes slot 0 when it exists, so descriptor i belongs to ids[i - first] below.
    if (m_WakeRead >= 0)
        fds.push_back(pollfd { m_WakeRead, POLLIN, 0 });
    for (const FdSource& s : m_FdSources)
        if ((s.modes & mode) && !s.firing)
        {
            fds.push_back(pollfd { s.fd, POLLIN, 0 });
            ids.push_back(s.id);
        }

    // With the manual clock the timeout stays 0, so poll only looks and does not wait.
    int timeoutMs = 0;
    if (GetClockKind() == ClockKind::kReal)
    {
        double wait = std::min(untilTime, NextFireTime(mode)) - GetClockSeconds();
        // Rounded up, as 0.4 ms would otherwise become 0 and the loop would spin until the time is
        // reached. The cap of 1000 ms is applied before the cast, so a far deadline or an infinite
        // wait still fits an int; the caller just loops again.
        timeoutMs = wait <= 0.0 ? 0 : (int)std::min(1000.0, std::ceil(wait * 1000.0));
    }
    int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready <= 0)
        return false;

    size_t first = m_WakeRead >= 0 ? 1 : 0;
    if (first == 1 && (fds[0].revents & POLLIN))
        DrainWakePipe();
    for (size_t i = first; i < fds.size(); ++i)
    {
        // A hang-up or error also runs the callback, so that it can find out about it.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        RunLoopSourceID id = ids[i - first];
        if (std::none_of(m_FdSources.begin(), m_FdSources.end(), [id](const FdSource& s) { return s.id == id; }))
            continue;
        // One source per call. poll reports the others again on the next pass, and the callback
        // may have changed the list by then.
        FireFdSource(id);
        return true;
    }
    return false;
}

void RunLoop::FireFdSource(RunLoopSourceID id)
{
    auto it = std::find_if(m_FdSources.begin(), m_FdSources.end(), [id](const FdSource& s) { return s.id == id; });
    if (it == m_FdSources.end())
        return;
    // Keeps a nested run inside the callback from polling or firing this source again.
    it->firing = true;
    std::function<void()> callback = it->callback;
    callback();
    it = std::find_if(m_FdSources.begin(), m_FdSources.end(), [id](const FdSource& s) { return s.id == id; });
    if (it != m_FdSources.end())
        it->firing = false;
}

bool RunLoop::FirePendingSource(unsigned mode)
{
    // The loop must end right after firing, because the callback may have changed the list being
    // walked.
    for (const FdSource& s : m_FdSources)
        if ((s.modes & mode) && !s.firing && s.hasPending && s.hasPending())
        {
            FireFdSource(s.id);
            return true;
        }
    return false;
}

// Runs until a stop, the timeout, no sources left in this mode, or, if asked, the first handled
// item. The deadline is tested only after a pass that did nothing, so a timeout of 0 still handles
// what is ready.
RunLoopResult RunLoop::RunInMode(unsigned mode, double timeoutSeconds, bool returnAfterSourceHandled)
{
    double deadline = GetClockSeconds() + std::max(0.0, timeoutSeconds);
    // Counts nested runs and takes the count back on whichever return is used.
    struct Depth
    {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_RunDepth);
    for (;;)
    {
        {
            // A nested run leaves the request for the runs around it: a stop that landed in a
            // nested run must still end the outermost one.
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            if (m_StopRequested)
            {
                if (m_RunDepth == 1)
                    m_StopRequested = false;
                return RunLoopResult::kStopped;
            }
        }

        bool handled = RunQueuedWork();
        if (!handled)
            handled = FirePendingSource(mode);
        if (!handled)
            handled = FireDueTimer(mode);
        if (!handled)
        {
            // Work or a stop may have arrived from another thread since the checks above. In that
            // case the wait is skipped and the run does not count as finished.
            bool queued;
            {
                std::lock_guard<std::mutex> lock(m_QueueMutex);
                queued = !m_Queue.empty() || m_StopRequested;
            }
            if (!queued && !ModeHasSources(mode))
                return RunLoopResult::kFinished;
            if (!queued)
                handled = WaitForSources(mode, deadline);
        }
        if (handled && returnAfterSourceHandled)
            return RunLoopResult::kHandledSource;
        if (!handled && GetClockSeconds() >= deadline)
            return RunLoopResult::kTimedOut;
        if (!handled && GetClockKind() == ClockKind::kManual)
        {
            // The manual clock does not move while we wait: hand control back to the harness,
            // or, stepped, move it on to the next due timer.
            bool idle;
            {
                std::lock_guard<std::mutex> lock(m_QueueMutex);
                idle = m_Queue.empty() && !m_StopRequested;
            }
            if (!idle)
                continue;
            // With the clock at 5, a deadline of 6 and a timer due at 5.5, the clock moves to 5.5
            // and the next pass fires that timer. A timer due after the deadline leaves the clock
            // where it is.
            const double next = NextFireTime(mode);
            if (GetSteppedFrameSeconds() <= 0.0 || !std::isfinite(next) || next > deadline)
                return RunLoopResult::kTimedOut;
            SetManualClock(next);
        }
    }
}

void RunLoop::Run()
{
    for (;;)
    {
        // The timeout of 1.0e10 seconds is over 300 years, so with the real clock this ends by a
        // stop or by running out of sources.
        RunLoopResult result = RunInMode(kRunLoopDefaultMode, 1.0e10, false);
        if (result == RunLoopResult::kStopped || result == RunLoopResult::kFinished)
            return;
        if (GetClockKind() == ClockKind::kManual)
            return;  // the harness drives the manual clock
    }
}
}
