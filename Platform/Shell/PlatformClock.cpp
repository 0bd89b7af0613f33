/*
 * Serves one time value from either the system's monotonic clock or a hand-moved counter, chosen
 * by s_Kind. The state is atomic, so threads may read the time while another moves it.
 */
#include "Platform/Shell/PlatformClock.h"
#include <atomic>
#include <time.h>

namespace Platform
{
namespace
{
    std::atomic<ClockKind> s_Kind { ClockKind::kReal };
    std::atomic<double> s_ManualSeconds { 0.0 };
    std::atomic<double> s_RealBase { -1.0 };
    std::atomic<double> s_SteppedFrameSeconds { 0.0 };
}

void SetSteppedClock(double frameSeconds)
{
    s_SteppedFrameSeconds = frameSeconds > 0.0 ? frameSeconds : 0.0;
    if (frameSeconds > 0.0)
        s_Kind = ClockKind::kManual;
}

double GetSteppedFrameSeconds()
{
    return s_SteppedFrameSeconds;
}

double GetMonotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void SetClockKind(ClockKind kind)
{
    s_Kind = kind;
}

ClockKind GetClockKind()
{
    return s_Kind;
}

double GetClockSeconds()
{
    if (s_Kind == ClockKind::kManual)
        return s_ManualSeconds;
    double base = s_RealBase;
    if (base < 0.0)
    {
        double now = GetMonotonicSeconds();
        double expected = -1.0;
        // Real time counts from the first real reading. If two threads race here, one exchange
        // wins and both reload its base.
        s_RealBase.compare_exchange_strong(expected, now);
        base = s_RealBase;
    }
    return GetMonotonicSeconds() - base;
}

void AdvanceManualClock(double seconds)
{
    // Written as a negation so that NaN is rejected too.
    if (!(seconds > 0.0))
        return;
    double current = s_ManualSeconds;
    while (!s_ManualSeconds.compare_exchange_weak(current, current + seconds)) {}
}

void SetManualClock(double seconds)
{
    double current = s_ManualSeconds;
    // A failed exchange reloads current, so the loop stops once another thread has moved past the
    // target.
    while (seconds > current && !s_ManualSeconds.compare_exchange_weak(current, seconds)) {}
}
}
