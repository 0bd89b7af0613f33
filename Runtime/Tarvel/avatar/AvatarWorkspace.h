#pragma once

// The per-animator avatar scratch and output records: working poses of the avatar skeleton and
// of the human's own skeleton, the node mask words, and the blended human poses, skeleton pose
// and root motion of a frame. Plain pointers: these never belong to the copyable memory.
#include <cstdint>
#include "Runtime/Tarvel/avatar/AvatarConstant.h"

namespace tarvel
{
    struct ControllerWorkspace;

    struct alignas(16) AvatarWorkspace
    {
        SkeletonPose* m_SkeletonPose = nullptr;
        SkeletonPose* m_LoopStartPose = nullptr;
        SkeletonPose* m_LoopStopPose = nullptr;
        NodeMaskWord* m_NodeMask = nullptr;
        // Poses of the human skeleton; null for a generic avatar.
        SkeletonPose* m_HumanPose1 = nullptr;
        SkeletonPose* m_HumanPose2 = nullptr;
        SkeletonPose* m_HumanPose3 = nullptr;
        ControllerWorkspace* m_ControllerWorkspace = nullptr;
        xform m_BodyX;
        // Left translation, left rotation, right translation, right rotation.
        float4 m_FootSpeeds = F4(0.0f);
        bool m_IKOnFeet = false;
    };

    struct alignas(16) AvatarOutput
    {
        HumanPose m_BodyPose;
        HumanPose m_Pose;
        SkeletonPose* m_SkeletonPose = nullptr;
        xform m_MotionX;
        xform m_TargetX;
        float m_GravityWeight = 0;
    };

    // Null when an allocation fails (what was built is released).
    AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
    // The controller workspace is destroyed separately, before.
    void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
    AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator);
    void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
}
