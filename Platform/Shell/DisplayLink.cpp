/*
 * Wraps one repeating run-loop timer and keeps the interval and pause state itself, so both can be
 * set before the link joins a loop.
 */
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformClock.h"

namespace Platform
{
namespace
{
    double IntervalSeconds(int frameInterval)
    {
        // A positive stepped frame time replaces the interval; otherwise a frameInterval of 2
        // gives 2 / 60, about 0.033 seconds.
        const double stepped = GetSteppedFrameSeconds();
        return stepped > 0.0 ? stepped : frameInterval / DisplayLink::kRefreshRate;
    }
}

DisplayLink::DisplayLink(std::function<void()> callback)
    : m_Callback(std::move(callback))
{
}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::SetFrameInterval(int frameInterval)
{
    m_FrameInterval = frameInterval < 1 ? 1 : frameInterval;
    if (m_RunLoop != nullptr)
        m_RunLoop->SetTimerInterval(m_Timer, IntervalSeconds(m_FrameInterval));
}

void DisplayLink::SetPaused(bool paused)
{
    m_Paused = paused;
    if (m_RunLoop != nullptr)
        m_RunLoop->SetTimerPaused(m_Timer, paused);
}

void DisplayLink::AddToRunLoop(RunLoop& runLoop, unsigned modes)
{
    if (m_RunLoop != nullptr)
    {
        if (m_RunLoop == &runLoop)
        {
            m_RunLoop->SetTimerModes(m_Timer, modes);
            return;
        }
        // A link has one timer at most, so the old loop's goes first.
        Invalidate();
    }
    double interval = IntervalSeconds(m_FrameInterval);
    m_RunLoop = &runLoop;
    m_Timer = runLoop.AddTimer(GetClockSeconds() + interval, interval, modes, [this] { Fire(); });
    // Carries over a pause set before this timer existed.
    runLoop.SetTimerPaused(m_Timer, m_Paused);
}

void DisplayLink::Invalidate()
{
    if (m_RunLoop != nullptr)
        m_RunLoop->RemoveSource(m_Timer);
    m_RunLoop = nullptr;
    m_Timer = 0;
}

void DisplayLink::Fire()
{
    // Set before the callback, which can then read the time of its own fire.
    m_Timestamp = GetClockSeconds();
    ++m_FireCount;
    if (m_Callback)
        m_Callback();
}
}
