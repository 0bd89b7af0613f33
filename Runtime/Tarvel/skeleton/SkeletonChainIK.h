#pragma once

// Limb chains of three nodes (top, middle, end; each the parent of the next) solved inside one
// local pose and its global pose: a stretch of the two bones when the target is near or beyond
// their reach, and the two-bone solver that brings the end node to a target.
#include <cstdint>
#include "Runtime/Tarvel/skeleton/Skeleton.h"

namespace tarvel
{
    // Grows local[b].t and local[c].t by up to 1 + stretch.x once the target is farther than
    // (1 - stretch.x) of the chain length from g[a]. The global pose must be current for a, b, c.
    void SkeletonChainStretch(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const float4& target, const float4& stretch,
                              SkeletonPose& local, const SkeletonPose& global);
    // Turns local[b] and then local[a] so that the end node reaches the target, weighted by
    // weight (linearly for b, as 1 - (1 - w)^4 for a). The global pose is current for a, b and c
    // on entry and is scratch afterwards.
    void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const float4& target, float weight,
                           SkeletonPose& local, SkeletonPose& global);
}
