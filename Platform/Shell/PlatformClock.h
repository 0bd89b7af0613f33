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

    // The stepped clock (the player's -steppedclock): the manual clock, which the run loop moves
    // to its next due timer whenever it is idle, and a display link that fires every frameSeconds
    // whatever frame interval is asked. 0 turns the stepping off (the clock stays manual).
    void SetSteppedClock(double frameSeconds);
    // The display link's fixed period on the stepped clock, or 0.
    double GetSteppedFrameSeconds();

    // Monotonic seconds of the system, independent of the platform clock's kind.
    double GetMonotonicSeconds();
}
