/*
 * Gives small inline float helpers for angle conversion, tolerant comparison, finiteness tests and
 * clamping.
 */
#pragma once

#include <cmath>

// Engine-wide tolerance for vector lengths.
const float kEpsilon = 1e-5f;
const float kPI = 3.14159265358979323846f;
const float kTwoPI = 6.28318530717958647692f;

inline float Abs(float v) { return std::fabs(v); }
inline float Sqr(float v) { return v * v; }
inline float Deg2Rad(float deg) { return deg / 360.0f * 2.0f * kPI; }
inline float Rad2Deg(float rad) { return rad / 2.0f / kPI * 360.0f; }
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsNAN(float v) { return v != v; }

// Equal infinities count as different, since their difference is not a number.
inline bool CompareApproximately(float a, float b, float tolerance = kEpsilon)
{
    return std::fabs(a - b) < tolerance;
}

// Not-a-number fails both comparisons and comes back unchanged.
inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
