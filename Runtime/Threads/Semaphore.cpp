/*
 * Wraps an unnamed POSIX semaphore whose count starts at zero. The constructor records in m_Valid
 * whether sem_init worked, and the other methods test that flag before they touch the semaphore.
 */
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/BlockingWait.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cerrno>
#include <cstdio>

static void ReportSemaphoreError(const char* verb, int error, int line)
{
    char text[128];
    snprintf(text, sizeof(text), "Failed to %s a semaphore (errno:%d)\n", verb, error);
    LogMessage(text, 0, __FILE__, line, kLogModeError, 0, 0);
}

Semaphore::Semaphore()
{
    m_Valid = sem_init(&m_Semaphore, 0, 0) == 0;
    if (!m_Valid)
        ReportSemaphoreError("open", errno, __LINE__);
}

Semaphore::~Semaphore()
{
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreError("close", errno, __LINE__);
}

void Semaphore::WaitForSignal()
{
    if (!m_Valid)
        return;
    // A count that is already there is taken here, so the blocking scope below covers only waits
    // that may really block.
    if (sem_trywait(&m_Semaphore) == 0)
        return;
    BlockingWaitScope wait;
    int result;
    // A signal handler can interrupt the wait with EINTR before a count was taken, hence the
    // repeat.
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreError("wait on", errno, __LINE__);
}

bool Semaphore::TryWaitForSignal()
{
    if (!m_Valid)
        return false;
    int result;
    do
        result = sem_trywait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    // EAGAIN only says that the count was 0, which is an ordinary answer and not logged.
    if (errno != EAGAIN)
        ReportSemaphoreError("wait on", errno, __LINE__);
    return false;
}

void Semaphore::Signal()
{
    if (m_Valid && sem_post(&m_Semaphore) != 0)
        ReportSemaphoreError("post to", errno, __LINE__);
}
