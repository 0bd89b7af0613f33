/*
 * Sleep turns its duration into a deadline and waits until m_Woken is set or the deadline has
 * passed. The mutex guards the flag; the condition variable only tells a sleeper to look at it
 * again.
 */
#include "Runtime/Threads/WakeableSleep.h"

#include "Runtime/Threads/BlockingWait.h"
#include <cerrno>
#include <cmath>
#include <ctime>

WakeableSleep::WakeableSleep() : m_Woken(false)
{
    pthread_mutex_init(&m_Mutex, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Must be the clock Sleep reads for its deadline; changes to the wall clock do not move it.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&m_Condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

WakeableSleep::~WakeableSleep()
{
    pthread_cond_destroy(&m_Condition);
    pthread_mutex_destroy(&m_Mutex);
}

void WakeableSleep::Sleep(double seconds)
{
    // Returns without clearing m_Woken, so a kept wake-up survives an empty sleep.
    if (!(seconds > 0.0))
        return;
    if (seconds > 1e9)
        seconds = 1e9;
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    const double whole = std::floor(seconds);
    until.tv_sec += static_cast<time_t>(whole);
    until.tv_nsec += static_cast<long>((seconds - whole) * 1e9);
    if (until.tv_nsec >= 1000000000L)
    {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    BlockingWaitScope wait;
    pthread_mutex_lock(&m_Mutex);
    // A wait may end without a Wake; the deadline is absolute, so repeating it adds no time.
    while (!m_Woken)
        if (pthread_cond_timedwait(&m_Condition, &m_Mutex, &until) == ETIMEDOUT)
            break;
    m_Woken = false;
    pthread_mutex_unlock(&m_Mutex);
}

void WakeableSleep::Wake()
{
    pthread_mutex_lock(&m_Mutex);
    m_Woken = true;
    pthread_cond_broadcast(&m_Condition);
    pthread_mutex_unlock(&m_Mutex);
}
