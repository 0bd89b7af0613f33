#pragma once

// Node-by-node mixes of skeleton poses, in place in the output pose and without allocation:
// a weighted mix of several poses, and the two layer blends (override and additive) limited to
// the nodes whose mask word carries both blend bits.
#include <cstdint>
#include "Runtime/Tarvel/skeleton/Skeleton.h"

namespace tarvel
{
    // out = the weighted mix of count poses over out's nodes: translations summed, rotations
    // summed sign-aligned with the identity making up weight below 1, scales as a weighted
    // geometric product carrying the sign of the last pose.
    void SkeletonPoseBlend(SkeletonPose& out, const SkeletonPose* const* poses, const float* weights, uint32_t count);
    // Moves the masked nodes of out toward in by weight (all lanes equal).
    void SkeletonPoseBlendOverride(SkeletonPose& out, const SkeletonPose& in, const float4& weight, const NodeMaskWord* mask);
    // Applies in, scaled by weight, on top of the masked nodes of out.
    void SkeletonPoseBlendAdditive(SkeletonPose& out, const SkeletonPose& in, const float4& weight, const NodeMaskWord* mask);
}
