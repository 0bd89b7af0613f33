#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace Platform
{
    // Run-loop modes are bits; a source lists the modes it runs in.
    enum RunLoopModeBits : unsigned
    {
        kRunLoopDefaultMode = 1u,
        kRunLoopTrackingMode = 2u,
        kRunLoopCommonModes = kRunLoopDefaultMode | kRunLoopTrackingMode,
    };

    // Why RunInMode returned (the values of the platform's run-loop results).
    enum class RunLoopResult
    {
        kFinished = 1,       // the mode has no sources
        kStopped = 2,        // Stop was called
        kTimedOut = 3,       // the time-out passed
        kHandledSource = 4,  // a source was handled and the caller asked to return after one
    };

    typedef std::uint64_t RunLoopSourceID;

    // The main run loop: timer sources on the platform clock, file-descriptor sources, and a work
    // queue that any thread may post to (the main dispatch queue). Timers and file sources run only
    // in the modes they were added for; queued work runs in every mode. Not re-entrant per source:
    // a timer whose callback is running does not fire again from a nested run.
    class RunLoop
    {
    public:
        RunLoop();
        ~RunLoop();
        RunLoop(const RunLoop&) = delete;
        RunLoop& operator=(const RunLoop&) = delete;

        static RunLoop& Main();

        // A timer first due at fireTime (platform clock). interval > 0 repeats; 0 fires once and
        // removes itself.
        RunLoopSourceID AddTimer(double fireTime, double interval, unsigned modes, std::function<void()> callback);
        void RemoveSource(RunLoopSourceID id);
        bool HasSource(RunLoopSourceID id) const;
        // A paused timer keeps its place in the run loop but does not fire.
        void SetTimerPaused(RunLoopSourceID id, bool paused);
        void SetTimerInterval(RunLoopSourceID id, double interval);
        void SetTimerModes(RunLoopSourceID id, unsigned modes);

        // Calls back on the run loop's thread when fd becomes readable, or when hasPending answers
        // true: a connection whose library reads ahead keeps input in its own queue, which the fd
        // no longer shows.
        RunLoopSourceID AddReadableSource(int fd, unsigned modes, std::function<void()> callback,
            std::function<bool()> hasPending = nullptr);

        // Runs the callback after the delay, from the default mode (a delayed perform). A delay of 0
        // runs it on the next turn of the loop.
        RunLoopSourceID PerformAfterDelay(double delaySeconds, std::function<void()> callback);

        // Thread-safe: queues work for the loop's thread and wakes it.
        void PerformOnMainThread(std::function<void()> work);

        // Runs the loop in one mode. Waits (real clock) at most timeoutSeconds; on the manual clock
        // it never sleeps: it handles what is due now and then times out.
        RunLoopResult RunInMode(unsigned mode, double timeoutSeconds, bool returnAfterSourceHandled);

        // Runs the default mode until Stop.
        void Run();
        // Thread-safe: makes the running RunInMode return kStopped, and every run it is nested in:
        // the request holds until the outermost run has returned (or, with no run going, makes
        // the next one return at once).
        void Stop();
        void Wake();

        size_t GetSourceCount() const;
        // Removes every source and queued work item (a fresh loop for tests).
        void RemoveAllSources();

    private:
        struct Timer
        {
            RunLoopSourceID id;
            double fireTime;
            double interval;
            unsigned modes;
            bool paused;
            bool firing;
            std::function<void()> callback;
        };
        struct FdSource
        {
            RunLoopSourceID id;
            int fd;
            unsigned modes;
            bool firing;
            std::function<void()> callback;
            std::function<bool()> hasPending;
        };

        bool FireDueTimer(unsigned mode);
        bool RunQueuedWork();
        bool FirePendingSource(unsigned mode);
        void FireFdSource(RunLoopSourceID id);
        bool WaitForSources(unsigned mode, double untilTime);
        bool ModeHasSources(unsigned mode) const;
        double NextFireTime(unsigned mode) const;
        Timer* FindTimer(RunLoopSourceID id);
        const Timer* FindTimer(RunLoopSourceID id) const;
        void DrainWakePipe();

        std::vector<Timer> m_Timers;
        std::vector<FdSource> m_FdSources;
        RunLoopSourceID m_NextID = 1;

        std::mutex m_QueueMutex;
        std::deque<std::function<void()>> m_Queue;
        bool m_StopRequested = false;
        int m_RunDepth = 0;  // RunInMode calls under way on the loop's thread

        int m_WakeRead = -1;
        int m_WakeWrite = -1;
    };
}
