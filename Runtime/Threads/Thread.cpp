/*
 * Runs an entry function on a pthread and follows it with two flags: m_Running until the entry
 * function has returned, m_HasHandle until the pthread has been joined. Run sets both,
 * RunThreadWrapper clears the first on the new thread, and WaitForExit joins and clears the
 * second, after which Run may be used again. The id of the main thread is kept apart from this in
 * process-wide atomics.
 */
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/BlockingWait.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sched.h>

namespace MainThreadRecord
{
    // Constant-initialized, so the value stored by the early load-time constructor is not
    // overwritten by a later static initializer.
    std::atomic<bool> s_Recorded(false);
    std::atomic<pthread_t> s_MainThreadID(0);
    constinit thread_local pthread_t t_CurrentThreadID = 0;

    pthread_t FetchCurrentThreadID()
    {
        t_CurrentThreadID = pthread_self();
        return t_CurrentThreadID;
    }
}

namespace
{

    // Runs before ordinary static constructors so that they already see the main thread.
    __attribute__((constructor(101))) void RecordMainThreadAtLoad()
    {
        Thread::SetCurrentThreadAsMainThread();
    }

    void LogThreadError(const char* text, int line)
    {
        LogMessage(text, 0, __FILE__, line, kLogModeError, 0, 0);
    }
}

void Thread::SetMainThreadID(ThreadId id)
{
    MainThreadRecord::s_MainThreadID.store(id, std::memory_order_relaxed);
    // Stored after the id with release order: a thread that sees the flag through the acquire load
    // in CurrentThreadIsMainThread also sees the id.
    MainThreadRecord::s_Recorded.store(true, std::memory_order_release);
}

ThreadId Thread::GetMainThreadID()
{
    return MainThreadRecord::s_MainThreadID.load(std::memory_order_relaxed);
}

Thread::Thread()
    : m_HasHandle(false)
    , m_DefaultPriority(0)
    , m_Processor(-1)
    , m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_QuitRequested(false)
    , m_Priority(kNormalPriority)
    , m_Name(nullptr)
    , m_ExitCode(0)
{
}

Thread::~Thread()
{
    // A thread whose entry function has returned still counts until it is joined. This only
    // reports; the owner must call WaitForExit first, as the wrapper works on this object.
    if (IsRunning() || m_HasHandle)
    {
        char text[256];
        snprintf(text, sizeof(text), "***Thread '%s' was not cleaned up!***", m_Name ? m_Name : "");
        LogThreadError(text, __LINE__);
    }
}

void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    if (thread->m_Name != nullptr)
    {
        // Linux takes at most 15 characters plus the terminator and rejects longer names. strncpy
        // writes no terminator when it cuts, so the last byte is set by hand.
        char systemName[16];
        strncpy(systemName, thread->m_Name, sizeof(systemName) - 1);
        systemName[sizeof(systemName) - 1] = '\0';
        pthread_setname_np(pthread_self(), systemName);
    }

    ThreadInitializeMemory();
    int result = thread->m_EntryPoint(thread->m_UserData);
    thread->m_ExitCode = result;
    // Cleared after the exit code is written; from here on the wrapper uses only its local result,
    // not the Thread object.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    ThreadCleanupMemory();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    // Tests the handle, not IsRunning: a finished but unjoined thread still needs m_Thread for its
    // join, and pthread_create would overwrite it.
    if (m_HasHandle)
    {
        char text[256];
        snprintf(text, sizeof(text), "Thread '%s' is already started; join it before running it again", m_Name ? m_Name : "");
        LogThreadError(text, __LINE__);
        return;
    }

    m_QuitRequested.store(false, std::memory_order_relaxed);
    m_UserData = userData;
    m_EntryPoint = entry;
    // Must come before pthread_create. Set afterwards, it could overwrite the false of an entry
    // function that had already returned, and the thread would seem to run forever.
    m_Running.store(true, std::memory_order_release);
    m_DefaultPriority = 0;

    pthread_attr_t attr;
    pthread_attr_t* attrPointer = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attr);
        if (pthread_attr_setstacksize(&attr, stackSize) != 0)
            LogThreadError("pthread_attr_setstacksize(&attr, stackSize)", __LINE__);
        attrPointer = &attr;
    }

    int error = pthread_create(&m_Thread, attrPointer, RunThreadWrapper, this);
    if (attrPointer)
        pthread_attr_destroy(attrPointer);
    if (error != 0)
    {
        char text[128];
        snprintf(text, sizeof(text), "Error creating thread: %d", error);
        LogThreadError(text, __LINE__);
        m_Running.store(false, std::memory_order_release);
        return;
    }
    m_HasHandle = true;

    int policy;
    sched_param param;
    // The value the system gave the new thread becomes what kNormalPriority maps to; it stays 0 if
    // the query fails.
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;

    m_Processor = processor;

    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
}

void Thread::WaitForExit(bool signalQuit)
{
    // Quitting is only a request: the join below lasts until the entry function returns by itself.
    if (IsRunning() && signalQuit)
        SignalQuit();

    if (m_HasHandle)
    {
        int error = pthread_join(m_Thread, nullptr);
        if (error != 0)
        {
            char text[64];
            snprintf(text, sizeof(text), "Error joining threads: %d", error);
            LogThreadError(text, __LINE__);
        }
        m_HasHandle = false;
    }

    // After a successful join the wrapper has already cleared the flag, so this can only be true
    // when the join failed or there was no handle.
    if (IsRunning())
        LogThreadError("Thread shouldn't be running anymore", __LINE__);
    m_Running.store(false, std::memory_order_release);
}

int Thread::GetSchedulingPriority(int priority, int policyMin, int policyMax, int defaultPriority)
{
    switch (priority)
    {
        case kHighPriority: return policyMax;
        case kNormalPriority: return defaultPriority;
        // Halfway between minimum and default, rounded towards the minimum: with 1 to 99 and a
        // default of 50 it is 1 + 49 / 2 = 25.
        case kBelowNormalPriority: return policyMin + (defaultPriority - policyMin) / 2;
        default: return policyMin;
    }
}

void Thread::ApplyPriority(int priority)
{
    int policy;
    sched_param param;
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
    {
        LogThreadError("pthread_getschedparam(m_Thread, &policy, &param)", __LINE__);
        return;
    }
    int target = GetSchedulingPriority(priority, sched_get_priority_min(policy), sched_get_priority_max(policy), m_DefaultPriority);
    // No system call when nothing would change, as under Linux's SCHED_OTHER, where minimum and
    // maximum are both 0.
    if (target != param.sched_priority)
    {
        param.sched_priority = target;
        if (pthread_setschedparam(m_Thread, policy, &param) != 0)
            LogThreadError("pthread_setschedparam(m_Thread, policy, &param)", __LINE__);
    }
}

void Thread::UpdateCurrentPriority(int priority)
{
    if (IsRunning() && m_HasHandle && priority != m_Priority)
        ApplyPriority(priority);
    m_Priority = priority;
}

void Thread::Sleep(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, returns here too.
    if (!(seconds > 0.0))
        return;
    // Keeps the conversion to time_t in range, for infinity as well.
    if (seconds > 1e9)
        seconds = 1e9;
    BlockingWaitScope wait;
    double whole = std::floor(seconds);
    timespec request;
    request.tv_sec = static_cast<time_t>(whole);
    // Cut to whole microseconds: 2.5 gives 2 seconds and 500000 microseconds, so tv_nsec is
    // 500000000.
    request.tv_nsec = static_cast<long>(static_cast<int>((seconds - whole) * 1000000.0)) * 1000L;
    timespec remaining;
    // After a signal the sleep goes on with the time left instead of starting over.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}
