/*
 * Keeps times as whole ticks of a timescale, so that media code can store and compare them without
 * adding up floating-point error.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace Platform
{
    // A rational time: value / timescale seconds; flags bit 0 marks it valid.
    struct CMTime
    {
        std::int64_t value = 0;
        std::int32_t timescale = 1;
        std::uint32_t flags = 1;
    };

    const std::uint32_t kCMTimeFlagsValid = 1u;

    inline CMTime CMTimeZero() { return CMTime(); }
    inline CMTime CMTimeInvalid() { CMTime t; t.flags = 0; return t; }
    inline CMTime CMTimeMake(std::int64_t value, std::int32_t timescale)
    {
        CMTime t;
        t.value = value;
        t.timescale = timescale > 0 ? timescale : 1;
        return t;
    }
    // Rounds to the nearest tick of the timescale.
    inline CMTime CMTimeMakeWithSeconds(double seconds, std::int32_t timescale)
    {
        if (timescale <= 0)
            timescale = 1;
        // At timescale 600 one tick is 1/600 s, so 0.1 s becomes 60 ticks.
        return CMTimeMake((std::int64_t)std::llround(seconds * timescale), timescale);
    }
    inline double CMTimeGetSeconds(const CMTime& t)
    {
        // An invalid time reads as 0, so callers cannot tell it from a real zero by the seconds
        // alone.
        return (t.flags & kCMTimeFlagsValid) ? (double)t.value / (double)t.timescale : 0.0;
    }
    // -1, 0 or 1, exact across timescales.
    inline int CMTimeCompare(const CMTime& a, const CMTime& b)
    {
        // Cross-multiplying avoids a division: 1/2 and 300/600 both give 600. It relies on
        // positive timescales and ignores the valid flag.
        const long double l = (long double)a.value * b.timescale;
        const long double r = (long double)b.value * a.timescale;
        return l < r ? -1 : (l > r ? 1 : 0);
    }
}
