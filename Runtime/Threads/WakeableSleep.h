#pragma once

#include <pthread.h>

// A sleep of at most the given time that another thread can end early. A wake-up that comes
// while nobody sleeps is kept for the next sleep, so a waiter that checks its condition and then
// sleeps never misses the change it waits for. Marks the wait as blocking (BlockingWait.h).
class WakeableSleep
{
public:
    WakeableSleep();
    ~WakeableSleep();

    // Returns after the seconds, or at once when woken since the last sleep ended.
    void Sleep(double seconds);
    void Wake();

    WakeableSleep(const WakeableSleep&) = delete;
    WakeableSleep& operator=(const WakeableSleep&) = delete;

private:
    pthread_mutex_t m_Mutex;
    pthread_cond_t m_Condition;
    bool m_Woken;
};
