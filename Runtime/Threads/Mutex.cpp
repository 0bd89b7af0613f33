#include "Runtime/Threads/Mutex.h"

#include "Runtime/Threads/BlockingWait.h"
#include "Runtime/Threads/ThreadSanitizer.h"

Mutex::Mutex()
{
    Initialize();
}

void Mutex::ResetInForkedChild()
{
    // The child has a new thread id, so it could not unlock a lock its parent thread took.
#if KESTO_THREAD_SANITIZER
    // The sanitizer still counts the lock as this thread's: the unlock (which itself fails, the
    // owner being the parent's thread) releases it in the sanitizer's books before the fresh start.
    pthread_mutex_unlock(&m_Mutex);
#endif
    Initialize();
}

void Mutex::Initialize()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_Mutex);
}

void Mutex::LockWaiting()
{
    BlockingWaitScope wait;
    pthread_mutex_lock(&m_Mutex);
}
