#include "Runtime/Threads/CountingLock.h"

void CountingLock::Lock()
{
    if (m_Count.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
        m_Semaphore.WaitForSignal();
}

void CountingLock::Unlock()
{
    // The semaphore keeps the count, so an unlock before the waiter reaches its wait still releases it.
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
