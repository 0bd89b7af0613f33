#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace PlatformNet
{
    // A serial queue of operations run in order on one thread of its own. The destructor runs
    // the operations still queued, then joins the thread.
    class OperationQueue
    {
    public:
        typedef std::function<void()> Operation;

        OperationQueue();
        ~OperationQueue();

        // Returns at once; the operation runs later on the queue's thread.
        void AddOperation(Operation operation);
        // Blocks until every operation added so far has run.
        void WaitUntilAllOperationsAreFinished();
        // Whether the calling thread is the queue's thread.
        bool IsQueueThread() const;

        OperationQueue(const OperationQueue&) = delete;
        OperationQueue& operator=(const OperationQueue&) = delete;

    private:
        void Run();

        mutable std::mutex m_Lock;
        std::condition_variable m_Changed;
        std::deque<Operation> m_Operations;
        bool m_Running = false;
        bool m_Stopping = false;
        // Set by the queue's thread itself: the thread object is still being written by the
        // constructor when the first operation may already ask.
        std::thread::id m_QueueThreadId;
        std::thread m_Thread;
    };
}
