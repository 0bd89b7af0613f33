#pragma once

// The one clock of the platform layer: the display link, delayed performs and every timer read it.
// It is either real (monotonic seconds since the clock was made real) or manual (advanced by a
// harness). Tests run on the manual clock; the player runs on the real one.
namespace Platform
{
    enum class ClockKind { kReal, kManual };

    void SetClockKind(ClockKind kind);
    ClockKind GetClockKind();

    // Seconds on the platform clock.
    double GetClockSeconds();

    // Manual clock only: moves time forward (negative steps are ignored) or to a given time
    // (never backwards).
    void AdvanceManualClock(double seconds);
    void SetManualClock(double seconds);

    // Monotonic seconds of the system, independent of the platform clock's kind.
    double GetMonotonicSeconds();
}
