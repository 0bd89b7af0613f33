/*
 * Runs queued operations one at a time on a single thread. m_Lock guards the deque and the flags,
 * and one condition variable serves both directions: AddOperation and the destructor wake Run, and
 * Run wakes the waiters after each operation.
 */
#include "Platform/Net/OperationQueue.h"

namespace PlatformNet
{
    // m_Thread is declared last, so the members Run uses exist before the thread starts.
    OperationQueue::OperationQueue()
        : m_Thread(&OperationQueue::Run, this)
    {
    }

    OperationQueue::~OperationQueue()
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }

    void OperationQueue::AddOperation(Operation operation)
    {
        if (!operation)
            return;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Operations.push_back(std::move(operation));
        }
        m_Changed.notify_all();
    }

    void OperationQueue::WaitUntilAllOperationsAreFinished()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        // Must not be waited for from within an operation: m_Running stays true until that
        // operation returns.
        m_Changed.wait(guard, [this]() { return m_Operations.empty() && !m_Running; });
    }

    bool OperationQueue::IsQueueThread() const
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_QueueThreadId == std::this_thread::get_id();
    }

    void OperationQueue::Run()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        m_QueueThreadId = std::this_thread::get_id();
        for (;;)
        {
            m_Changed.wait(guard, [this]() { return !m_Operations.empty() || m_Stopping; });
            if (m_Operations.empty())
                return;
            Operation operation = std::move(m_Operations.front());
            m_Operations.pop_front();
            // Set before unlocking, so a waiter does not take the empty deque for finished work.
            m_Running = true;
            // Unlocked during the call, so an operation may add others or call IsQueueThread.
            guard.unlock();
            operation();
            guard.lock();
            m_Running = false;
            m_Changed.notify_all();
        }
    }
}
