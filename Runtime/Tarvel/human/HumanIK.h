#pragma once

// Inverse kinematics of the humanoid on the local and global pose of its skeleton: the look-at
// turns the spine, chest, neck, head and eyes toward a point; the four goals (left foot, right
// foot, left hand, right hand) pull their limbs with a stretch allowance and the two-bone
// solver, then orient the hands and feet, moving the implied twist into the forearm or leg.
#include <cstdint>
#include "Runtime/Tarvel/human/Human.h"

namespace tarvel
{
    // The limb of each goal, as body bones.
    struct IKGoalChain
    {
        int32_t m_GoalBone;
        int32_t m_Top;
        int32_t m_Middle;
        int32_t m_End;
    };
    const IKGoalChain& IKGoalChainTable(int32_t goal);

    // The rotation between a goal's stored rotation and the one scripts see.
    void HumanGoalRotationOffset(float4& out, int32_t goal);

    // Look-at, then the position goals, then the rotation goals of pose (its goals and look-at
    // target in the space of the skeleton pose). global must be the global form of local on entry;
    // global and scratch are working poses and global no longer matches local once a rotation
    // goal is applied.
    void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
    // The rotation about pivot.t, weighted by weight.z, that turns the look line from eye along
    // frame-rotated -axis toward target. A degenerate look (target on the pivot) gives the identity.
    void HumanLookAtRotation(float4& out, const xform& pivot, const float4& eye, const float4& frame, const float4& axis,
                             const float4& target, const float4& weight);
    // Gives the goal bone the global rotation, then moves the twist into the middle bone.
    void HumanSetGoalRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& local, SkeletonPose& global,
                              SkeletonPose& scratch);
    // Moves the twist implied by the end bone's rotation into the middle bone, keeping the end
    // bone's orientation.
    void HumanTransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t middleBone, int32_t endBone);
}
