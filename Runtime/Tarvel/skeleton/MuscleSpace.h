#pragma once

// Muscle space: a node's rotation in its joint frame, decomposed by the joint's axes type into
// up to three angles and normalised by its limits (-1 and +1 at the limits), and back.
#include <cstdint>
#include "Runtime/Tarvel/skeleton/Skeleton.h"

namespace tarvel
{
    // How the human and hand tables describe a bone's joint frame (88 bytes, read-only).
    struct BoneAxesDescription
    {
        float4 m_PreQ;
        float4 m_AxisHint;
        float4 m_Min;
        float4 m_Max;
        float4 m_Sgn;
        uint32_t m_Type;
        int32_t m_AxisCode;
    };

    // The rotation of pose[node] (a local pose) in muscle space; lane w is 0.
    void SkeletonNodeToMuscle(float4& out, const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);
    // pose[node].q from muscle values; t and s untouched.
    void SkeletonNodeFromMuscle(const Skeleton& skeleton, SkeletonPose& pose, const float4& muscle, int32_t node);
    // b := a with the twist of b relative to a about the node's joint axis.
    void SkeletonNodeTransferTwist(const Skeleton& skeleton, const float4& a, float4& b, int32_t node);
    // Fills the node's axes from a description and the default global pose; side false mirrors.
    void SkeletonSetupAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const BoneAxesDescription& description,
                           int32_t node, int32_t child, bool side, float lengthFactor);

    // The pieces, for callers that hold an axes record and a rotation.
    float4 AxesToMuscle(const Axes& axes, const float4& q);
    float4 AxesFromMuscle(const Axes& axes, const float4& muscle);
}
