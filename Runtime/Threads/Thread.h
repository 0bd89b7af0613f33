#pragma once

#include <atomic>
#include <cstddef>
#include <pthread.h>

typedef pthread_t ThreadId;

namespace MainThreadRecord
{
    extern std::atomic<bool> s_Recorded;
    extern std::atomic<pthread_t> s_MainThreadID;
    // The calling thread's id once asked (0 before), so the main-thread test needs no call.
    extern constinit thread_local pthread_t t_CurrentThreadID;
    pthread_t FetchCurrentThreadID();
}

// Scheduling priorities of engine threads. 3 is not a priority and behaves as low.
enum ThreadPriority : int
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// An engine thread: a name, a priority on a four-step scale, a quit request the entry function
// polls, and per-thread memory set-up around the entry function.
class Thread
{
public:
    typedef int (*EntryFunction)(void* userData);

    Thread();
    ~Thread();

    // Starts the thread. A stack size of 0 takes the system default; processor -1 means any.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Joins the thread, first asking it to quit when signalQuit is set.
    void WaitForExit(bool signalQuit = true);
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }

    // Changes the priority; a priority set before Run is applied when the thread starts.
    void UpdateCurrentPriority(int priority);
    int GetPriority() const { return m_Priority; }
    int GetDefaultPriority() const { return m_DefaultPriority; }
    int GetProcessor() const { return m_Processor; }

    // The name is used in messages and, cut to 15 characters, as the system's thread name.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    // The scheduling value for a priority under a policy's range and the thread's default value.
    static int GetSchedulingPriority(int priority, int policyMin, int policyMax, int defaultPriority);

    // Sleeps with microsecond resolution; negative values sleep not at all.
    static void Sleep(double seconds);

    static ThreadId GetCurrentThreadID() { return pthread_self(); }
    static bool EqualsCurrentThreadID(ThreadId id) { return pthread_equal(id, pthread_self()) != 0; }

    // The main thread is recorded at program load; the engine's start-up records it again.
    static void SetMainThreadID(ThreadId id);
    static void SetCurrentThreadAsMainThread() { SetMainThreadID(pthread_self()); }
    static ThreadId GetMainThreadID();
    // Asked on every allocation, hence inline.
    static bool CurrentThreadIsMainThread()
    {
        using namespace MainThreadRecord;
        // Before anything recorded it only the loading thread runs.
        if (!s_Recorded.load(std::memory_order_acquire))
            return true;
        pthread_t self = t_CurrentThreadID;
        if (self == 0)
            self = FetchCurrentThreadID();
        return pthread_equal(s_MainThreadID.load(std::memory_order_relaxed), self) != 0;
    }

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority(int priority);

    pthread_t m_Thread;
    bool m_HasHandle;
    int m_DefaultPriority;
    int m_Processor;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    const char* m_Name;
    int m_ExitCode;
};
