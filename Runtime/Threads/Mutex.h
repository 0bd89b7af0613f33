#pragma once

#include <pthread.h>

// A recursive mutex: the thread holding it may lock it again; every Lock needs its Unlock.
class Mutex
{
public:
    Mutex();
    ~Mutex();

    void Lock()
    {
        if (pthread_mutex_trylock(&m_Mutex) != 0)
            LockWaiting();
    }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    // True when the lock was taken (always true for the thread already holding it).
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }
    // In a forked child: makes the mutex usable again whoever held it in the parent.
    void ResetInForkedChild();

    // Holds the mutex for the lifetime of the scope.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

private:
    void Initialize();
    // The lock is held by another thread: waits for it.
    void LockWaiting();

    pthread_mutex_t m_Mutex;
};
