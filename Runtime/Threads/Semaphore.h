#pragma once

#include <semaphore.h>

// A counting semaphore starting at 0. Every failing system call is logged as an error and the
// operation returns as if it had worked. Wake-up order of several waiters is not defined.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();

    // Blocks until the count is above 0, then takes one.
    void WaitForSignal();
    // Takes one without blocking; false when the count was 0.
    bool TryWaitForSignal();
    // Adds one, waking a waiter if there is one.
    void Signal();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

private:
    sem_t m_Semaphore;
    bool m_Valid;
};
