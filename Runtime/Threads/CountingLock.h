#pragma once

#include <atomic>
#include "Runtime/Threads/Semaphore.h"

// A lock for short critical sections: an uncontended Lock/Unlock is one atomic operation each;
// contended lockers wait on a semaphore. Not recursive.
class CountingLock
{
public:
    CountingLock() : m_Count(0) {}

    void Lock();
    void Unlock();

private:
    std::atomic<int> m_Count;
    Semaphore m_Semaphore;
};
