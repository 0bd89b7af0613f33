/*
 * Checks a peer's numbers before use, returning null for acceptance or the reason for the first
 * failure; CheckPeerPose tests position before rotation.
 */
#include "Runtime/Network/PeerValueBounds.h"

#include <cmath>

const char* CheckPeerVector(const float (&values)[3], float bound, const char* reason)
{
    // Finiteness needs its own test because NaN compares false with the bound. A value equal to
    // the bound passes.
    for (float value : values)
        if (!std::isfinite(value) || std::fabs(value) > bound)
            return reason;
    return nullptr;
}

const char* CheckPeerRotation(const float (&rotation)[4])
{
    float lengthSquared = 0.0f;
    for (float value : rotation)
    {
        if (!std::isfinite(value))
            return "its rotation is not finite";
        lengthSquared += value * value;
    }
    // A length of 1.005 passes; all zeros differ by 1 and fail.
    if (!(std::fabs(std::sqrt(lengthSquared) - 1.0f) <= kPeerRotationTolerance))
        return "its rotation is not of unit length";
    return nullptr;
}

const char* CheckPeerPose(const float (&position)[3], const float (&rotation)[4])
{
    if (const char* reason = CheckPeerVector(position, kMaxPeerCoordinate, "its position is not finite or lies beyond 1e7"))
        return reason;
    return CheckPeerRotation(rotation);
}
