/*
 * Holds the installed managed-call object and a locked queue that carries named callbacks from any
 * thread to a dispatcher, which takes out one entry per call and forwards it.
 */
#include "Runtime/iPhone/GameCenterCallbackQueue.h"

#include <deque>
#include <mutex>

namespace
{
struct QueuedCallback
{
    // The pointer is stored, not the text, so the name must outlive its stay in the queue, as a
    // string literal does.
    const char* method;
    int32_t argument;
};

std::recursive_mutex& QueueLock()
{
    // Built on first use, so other static initializers can already queue.
    static std::recursive_mutex lock;
    return lock;
}

std::deque<QueuedCallback>& Queue()
{
    static std::deque<QueuedCallback> queue;
    return queue;
}

GameCenterManagedCalls* s_Calls = nullptr;
} // namespace

void SetGameCenterManagedCalls(GameCenterManagedCalls* calls) { s_Calls = calls; }
GameCenterManagedCalls* GetGameCenterManagedCalls() { return s_Calls; }

void CallGameCenterPlatform(const char* method, int32_t argument)
{
    if (s_Calls != nullptr && method != nullptr)
        s_Calls->Call(method, argument);
}

void QueueGameCenterCallback(const char* method, int32_t argument)
{
    std::lock_guard<std::recursive_mutex> guard(QueueLock());
    Queue().push_back(QueuedCallback{method, argument});
}

void QueueGameCenterCallbackNoArgument(const char* method) { QueueGameCenterCallback(method, kGameCenterNoArgument); }

void DispatchNextGameCenterCallback()
{
    QueuedCallback next;
    {
        std::lock_guard<std::recursive_mutex> guard(QueueLock());
        // An empty queue makes the call a no-op. An entry queued by the callback itself waits for
        // a later dispatch.
        if (Queue().empty())
            return;
        next = Queue().front();
        Queue().pop_front();
    }
    CallGameCenterPlatform(next.method, next.argument);
}

size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> guard(QueueLock());
    return Queue().size();
}

void ClearGameCenterCallbackQueue()
{
    std::lock_guard<std::recursive_mutex> guard(QueueLock());
    Queue().clear();
}
