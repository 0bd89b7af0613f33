/*
 * Carries queued operations from the main thread to a loading thread and back. AddToQueue fills
 * m_Queue; the loading thread in Run takes one operation at a time and performs it. If the
 * operation has a main-thread step, Run parks it in m_WaitingForMainThread and blocks on the
 * semaphore until UpdatePreloadingSingleStep has run that step. Run then files it in m_Finished,
 * from which ProcessFinished calls the completion callback and drops the queue's reference. The
 * main thread has to keep stepping, since a parked operation holds up everything queued behind it.
 */
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <algorithm>
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;
PreloadManagerHooks s_Hooks = {};

enum { kStartPriority = kBelowNormalPriority };
}

void SetPreloadManagerHooks(const PreloadManagerHooks& hooks)
{
    // Replaces the whole table, so a hook left null here switches off one set earlier. No lock
    // guards it and Run reads it on the loading thread, so set it before the first step that finds
    // queued work.
    s_Hooks = hooks;
}

const PreloadManagerHooks& GetPreloadManagerHooks()
{
    return s_Hooks;
}

PreloadManager::PreloadManager() : m_Current(nullptr), m_WaitingForMainThread(nullptr), m_Running(false), m_Domain(nullptr), m_ReportedHeld(nullptr)
{
    m_Thread.SetName("KestoPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
    // WaitForAllOperations gives the persistent manager a pointer to m_MainThreadWake, a member of
    // this object, so the pointer must be withdrawn before the member is destroyed.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->SetIntegrationAllowedWake(nullptr);
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    if (operation == nullptr)
        return;
    // The reference is taken before the operation becomes visible in the queue, because the
    // loading thread may pick it up as soon as the lock is dropped.
    operation->Retain();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(operation);
    }
    m_LoadingThreadWake.Wake();
}

float PreloadManager::GetIntegrationBudgetMs(int priority)
{
    switch (priority)
    {
        case kLowPriority: return 2.0f;
        case kBelowNormalPriority: return 4.0f;
        case kNormalPriority: return 10.0f;
        case kHighPriority: return 50.0f;
        // Values that are no priority, such as 3 or -1, get the same 4 ms as below normal.
        default: return 4.0f;
    }
}

int PreloadManager::GetThreadPriority() const
{
    return m_Thread.GetPriority();
}

void PreloadManager::SetThreadPriority(int priority)
{
    // This also changes the integration budget, which each step derives from the thread's
    // priority. A value set before the thread starts is replaced at the start.
    m_Thread.UpdateCurrentPriority(priority);
}

int PreloadManager::RunThread(void* userData)
{
    static_cast<PreloadManager*>(userData)->Run();
    return 0;
}

void PreloadManager::Run()
{
    void* domain = m_Domain;
    m_Domain = nullptr;
    if (s_Hooks.attachThread)
        s_Hooks.attachThread(domain);

    // Quit is tested between operations, so one that has been taken from the queue is still
    // carried through to m_Finished.
    while (!m_Thread.IsQuitSignaled())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_QueueMutex.Unlock();
            // The engine's waits (this sleep, the locks, the semaphore, the persistent
            // manager's) let a collection the main thread starts run meanwhile. The sleep of
            // 0.1 s ends early when an operation is queued or the thread is asked to quit.
            m_LoadingThreadWake.Sleep(0.1);
            continue;
        }
        // Highest priority first; the earliest queued among equals.
        size_t best = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
            if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
                best = i;
        PreloadManagerOperation* operation = m_Queue[best];
        // m_Current is set under the same lock that removes the operation from the queue, so
        // IsLoadingOrQueued cannot find it in neither place.
        m_Current = operation;
        m_Queue.erase(m_Queue.begin() + best);
        m_QueueMutex.Unlock();

        // While LockPreloading is in force the thread blocks here, with its operation already out
        // of the queue but still named by m_Current.
        m_IntegrationMutex.Lock();
        m_Running.store(true, std::memory_order_release);
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            // The operation is published before the wake, so the woken main thread finds it. The
            // integration mutex is free during the wait; if it were kept, LockPreloading would
            // loop for as long as the operation is held back.
            m_WaitingForMainThread.store(operation, std::memory_order_seq_cst);
            m_IntegrationMutex.Unlock();
            m_MainThreadWake.Wake();
            m_Semaphore.WaitForSignal();
            m_IntegrationMutex.Lock();
        }
        // Filing the operation and clearing m_Current happen under one lock. Once
        // IsLoadingOrQueued answers false, the last operation is therefore already in m_Finished
        // for ProcessFinished to collect.
        m_QueueMutex.Lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_Running.store(false, std::memory_order_release);
        m_IntegrationMutex.Unlock();
        m_MainThreadWake.Wake();
    }

    if (s_Hooks.detachThread)
        s_Hooks.detachThread();
    // Stop waits for the thread's end.
    m_RunEnded.store(true, std::memory_order_release);
    m_MainThreadWake.Wake();
}

void PreloadManager::UpdatePreloadingSingleStep(bool force)
{
    // The thread starts with the first step that finds work. The quit test keeps the steps made by
    // Stop from starting it again for operations that are still queued.
    if (!m_Thread.IsRunning() && !m_Thread.IsQuitSignaled())
    {
        bool queued;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            queued = !m_Queue.empty();
        }
        if (queued)
        {
            // Fetched here because the hook belongs to the main thread; Run takes the value over
            // and clears the member.
            m_Domain = s_Hooks.getCurrentDomain ? s_Hooks.getCurrentDomain() : nullptr;
            m_Thread.UpdateCurrentPriority(kStartPriority);
            // Reset before the thread runs, so Stop cannot mistake the end of an earlier run for
            // the end of this one.
            m_RunEnded.store(false, std::memory_order_relaxed);
            m_Thread.Run(&PreloadManager::RunThread, this, kThreadStackSize);
        }
    }

    if (s_Hooks.uploadQueuedTextures)
        s_Hooks.uploadQueuedTextures();
    if (s_Hooks.substanceIsIdle && s_Hooks.substanceUpdateMainThread && !s_Hooks.substanceIsIdle())
        s_Hooks.substanceUpdateMainThread(force);

    // The budget is converted to seconds: below normal priority gives 4 ms * 0.001 = 0.004 s.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->IntegrateThreadedObjects(GetIntegrationBudgetMs(m_Thread.GetPriority()) * 0.001f);

    PreloadManagerOperation* waiting = m_WaitingForMainThread.load(std::memory_order_seq_cst);
    if (waiting != nullptr && (waiting->GetAllowSceneActivation() || force))
    {
        // Cleared before the signal: afterwards the loading thread may already store its next
        // operation here, and a late clear would lose that one and leave the thread blocked.
        m_WaitingForMainThread.store(nullptr, std::memory_order_seq_cst);
        waiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Semaphore.Signal();
    }

    ProcessFinished();
}

void PreloadManager::ProcessFinished()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // The list is swapped out so that callbacks run with the queue mutex free; a callback that
        // calls AddToQueue then does not meet a lock held by its own thread.
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        // Gives back the reference from AddToQueue; the operation may be deleted here if nobody
        // else holds one.
        operation->Release();
    }
}

bool PreloadManager::AnyMustCompleteNextFrame()
{
    Mutex::AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_Queue)
        if (operation->MustCompleteNextFrame())
            return true;
    // An operation taken from the queue but not yet filed counts as well.
    return m_Current != nullptr && m_Current->MustCompleteNextFrame();
}

void PreloadManager::UpdatePreloading()
{
    // A single urgent operation makes this frame wait for the whole queue, whatever the other
    // priorities are.
    if (AnyMustCompleteNextFrame())
        WaitForAllOperations();
    else
        UpdatePreloadingSingleStep(false);
}

bool PreloadManager::OnlyHeldOperationsRemain()
{
    // The loading thread blocks on an operation that waits for scene activation; nothing behind
    // it can run until a script allows it.
    PreloadManagerOperation* waiting = m_WaitingForMainThread.load(std::memory_order_seq_cst);
    return waiting != nullptr && !waiting->GetAllowSceneActivation();
}

void PreloadManager::WaitForAllOperations()
{
    // A loading operation that hands its objects over ends the sleep below.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->SetIntegrationAllowedWake(&m_MainThreadWake);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(false);
        if (OnlyHeldOperationsRemain())
        {
            // Nothing can finish until a script allows the scene activation: do not hang the frame.
            PreloadManagerOperation* held = m_WaitingForMainThread.load(std::memory_order_seq_cst);
            // Comparing with the last reported operation keeps the warning from repeating each
            // frame for the same one.
            if (held != m_ReportedHeld)
                WarningString("WaitForAllOperations: a loading operation waits for allowSceneActivation; not waiting for it.");
            m_ReportedHeld = held;
            return;
        }
        PersistentManager* persistentManager = GetPersistentManagerPtr();
        // Sleeps up to 20 ms only when no loaded objects are ready; otherwise the next step
        // integrates more of them at once.
        if (persistentManager == nullptr || !persistentManager->HasThreadedObjectsToIntegrate())
            m_MainThreadWake.Sleep(0.02);
    }
    // The last operation may have been filed after the final step.
    ProcessFinished();
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_Running.load(std::memory_order_acquire))
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    // Between the lock and UnlockPreloading, do not call WaitForAllOperations or Stop with work
    // pending: the loading thread could not pass the integration mutex and their loops would not
    // end.
    while (!m_IntegrationMutex.TryLock())
    {
        UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.004);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_IntegrationMutex.Unlock();
}

void PreloadManager::Stop()
{
    // Quit is signaled before the wake, so the thread sees the request when its idle sleep ends.
    m_Thread.SignalQuit();
    m_LoadingThreadWake.Wake();
    while (m_Thread.IsRunning() && !m_RunEnded.load(std::memory_order_acquire))
    {
        // Forced, because an operation held back by scene activation would otherwise keep the
        // thread on its semaphore and this loop running.
        UpdatePreloadingSingleStep(true);
        m_MainThreadWake.Sleep(0.01);
    }
    m_Thread.WaitForExit(false);
    // Collects an operation that was filed after the last step.
    ProcessFinished();

    std::vector<PreloadManagerOperation*> queued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        queued.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : queued)
    {
        // These operations were never performed, so their completion callbacks are cancelled
        // before the queue's reference is dropped.
        operation->CancelCompletionCallback();
        operation->Release();
    }
    m_Domain = nullptr;
}

PreloadManager& GetPreloadManager()
{
    // Created on first use without a lock, so the first call must not race with another thread.
    // GetPreloadManagerPtr returns null instead of creating one.
    if (s_PreloadManager == nullptr)
        s_PreloadManager = KESTO_NEW(PreloadManager, kMemManager)();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void DeletePreloadManager()
{
    if (s_PreloadManager == nullptr)
        return;
    s_PreloadManager->Stop();
    KESTO_DELETE(s_PreloadManager, kMemManager);
}

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

namespace
{
    void ListPreloadManagerHooksAtDefault(dynamic_array<const char*>& out)
    {
        // Each hook is compared with an all-null table; a hook added to PreloadManagerHooks needs
        // its own line below to be listed.
        const PreloadManagerHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getCurrentDomain);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, attachThread);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, detachThread);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, uploadQueuedTextures);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, substanceIsIdle);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, substanceUpdateMainThread);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, substanceAdvanceLoadGeneration);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, substanceWaitForQueuedTextures);
    }
    KESTO_REGISTER_HOOK_TABLE(PreloadManagerHooks, ListPreloadManagerHooksAtDefault);
}
