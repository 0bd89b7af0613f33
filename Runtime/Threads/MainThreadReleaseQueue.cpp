/*
 * Runs a release at once on the main thread and otherwise stores function and object in a
 * mutex-guarded queue, which a drain empties batch by batch until it finds nothing left.
 */
#include "Runtime/Threads/MainThreadReleaseQueue.h"

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
struct QueuedRelease
{
    MainThreadReleaseFunction* release;
    void* object;
};

// A leaf of the lock order: nothing else is locked while it is held.
Mutex& QueueMutex()
{
    // Allocated once and never deleted, so it outlives static destruction and late callers can
    // still lock it.
    static Mutex* mutex = new Mutex();
    return *mutex;
}

dynamic_array<QueuedRelease>& Queue()
{
    static dynamic_array<QueuedRelease>* queue = new dynamic_array<QueuedRelease>();
    return *queue;
}
} // namespace

void ReleaseOnMainThread(MainThreadReleaseFunction* release, void* object)
{
    if (release == nullptr || object == nullptr)
        return;
    if (Thread::CurrentThreadIsMainThread())
    {
        release(object);
        return;
    }
    Mutex::AutoLock lock(QueueMutex());
    Queue().push_back(QueuedRelease{ release, object });
}

void ReleaseObjectsQueuedForMainThread()
{
    for (;;)
    {
        dynamic_array<QueuedRelease> released;
        {
            Mutex::AutoLock lock(QueueMutex());
            if (Queue().empty())
                return;
            // Taking the whole batch leaves the queue empty and lets the releases run after the
            // lock is dropped. A release can therefore cause new entries to be queued without
            // deadlock, and the next pass picks them up.
            released.swap(Queue());
        }
        for (const QueuedRelease& entry : released)
            entry.release(entry.object);
    }
}

int GetQueuedMainThreadReleaseCount()
{
    Mutex::AutoLock lock(QueueMutex());
    return int(Queue().size());
}
