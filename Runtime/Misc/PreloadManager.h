#pragma once

#include <vector>
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/WakeableSleep.h"

// Runs asynchronous loading work on one background thread, "KestoPreload", and finishes each
// operation on the main thread within a per-frame budget of the loading priority.
// Lock order: the integration mutex before the queue mutex. The queue mutex is never held while
// an operation runs.
class PreloadManager
{
public:
    enum { kThreadStackSize = 0x80000 };

    PreloadManager();
    ~PreloadManager();

    // Takes one reference and appends the operation to the queue.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame from the player loop.
    void UpdatePreloading();
    // One step of main-thread work; force runs a waiting operation's main-thread step even when
    // it does not allow scene activation.
    void UpdatePreloadingSingleStep(bool force);
    // Main thread: runs steps until nothing is left (or only operations held back by
    // allowSceneActivation remain).
    void WaitForAllOperations();
    bool IsLoadingOrQueued();
    // Holds the integration mutex so that no operation runs; the main thread keeps stepping
    // while it waits for it.
    void LockPreloading();
    void UnlockPreloading();
    int GetThreadPriority() const;
    void SetThreadPriority(int priority);
    // Asks the thread to quit, gives a waiting operation its main-thread step, joins the thread
    // and cancels what is still queued.
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // Integration budget of a loading priority in milliseconds.
    static float GetIntegrationBudgetMs(int priority);

    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

private:
    static int RunThread(void* userData);
    void Run();
    void ProcessFinished();
    bool AnyMustCompleteNextFrame();
    bool OnlyHeldOperationsRemain();

    Thread m_Thread;
    Semaphore m_Semaphore;
    // The loading thread's idle sleep, cut short by a queued operation or the quit request.
    WakeableSleep m_LoadingThreadWake;
    // The main thread's sleeps while it waits for the loading thread, cut short when an operation
    // waits for its main-thread step or is finished.
    WakeableSleep m_MainThreadWake;
    Mutex m_QueueMutex;
    Mutex m_IntegrationMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_WaitingForMainThread;
    std::atomic<bool> m_Running; // an operation is between Perform and being filed as finished
    std::atomic<bool> m_RunEnded{ false }; // the loading thread has left its loop
    void* m_Domain;
    PreloadManagerOperation* m_ReportedHeld; // the held operation a wait last gave up on
};

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void DeletePreloadManager();
void StopPreloadManager();

// Services of other subsystems that the preload manager calls; every hook may be null.
struct PreloadManagerHooks
{
    // Main thread: the scripting domain the loading thread should attach to.
    void* (*getCurrentDomain)();
    // Loading thread: attach to / detach from the scripting runtime.
    void (*attachThread)(void* domain);
    void (*detachThread)();
    // Main thread: upload the textures the loading thread queued.
    void (*uploadQueuedTextures)();
    // The procedural-material system, when it exists.
    bool (*substanceIsIdle)();
    void (*substanceUpdateMainThread)(bool force);
    void (*substanceAdvanceLoadGeneration)();
    void (*substanceWaitForQueuedTextures)();
};
void SetPreloadManagerHooks(const PreloadManagerHooks& hooks);
const PreloadManagerHooks& GetPreloadManagerHooks();
