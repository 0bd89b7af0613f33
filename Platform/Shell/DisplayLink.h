#pragma once

#include "Platform/Shell/RunLoop.h"
#include <functional>

namespace Platform
{
    // A timer source that fires once per frameInterval refreshes of a 60 Hz display, on the
    // platform clock, in the run-loop modes it was added for.
    class DisplayLink
    {
    public:
        static constexpr double kRefreshRate = 60.0;

        explicit DisplayLink(std::function<void()> callback);
        ~DisplayLink();
        DisplayLink(const DisplayLink&) = delete;
        DisplayLink& operator=(const DisplayLink&) = delete;

        // Values below 1 count as 1.
        void SetFrameInterval(int frameInterval);
        int GetFrameInterval() const { return m_FrameInterval; }

        void SetPaused(bool paused);
        bool IsPaused() const { return m_Paused; }

        void AddToRunLoop(RunLoop& runLoop, unsigned modes);
        void Invalidate();
        bool IsInRunLoop() const { return m_RunLoop != nullptr; }

        // Platform-clock time of the last fire (0 before the first).
        double GetTimestamp() const { return m_Timestamp; }
        unsigned long long GetFireCount() const { return m_FireCount; }

    private:
        void Fire();

        std::function<void()> m_Callback;
        RunLoop* m_RunLoop = nullptr;
        RunLoopSourceID m_Timer = 0;
        int m_FrameInterval = 1;
        bool m_Paused = false;
        double m_Timestamp = 0.0;
        unsigned long long m_FireCount = 0;
    };
}
