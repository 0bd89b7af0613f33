#pragma once

// Avatar constants for tests, fuzz seeds and the sample data: a generic chain of nodes, and a
// humanoid over the reference human whose avatar skeleton is the human's own.
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/human/ReferenceHuman.h"

namespace tarvel
{
    // nodeCount nodes in a chain one unit apart along y, ids 1..nodeCount; root motion on node 0.
    inline AvatarConstant* MakeGenericAvatarConstant(memory::Allocator& allocator, uint32_t nodeCount)
    {
        Skeleton* skeleton = CreateSkeleton(nodeCount, 0, allocator);
        SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
        for (uint32_t i = 0; i < nodeCount; ++i)
        {
            skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
            skeleton->m_ID[i] = i + 1;
            pose->m_X[i].t = F4(0, i == 0 ? 0.0f : 1.0f, 0, 0);
        }
        AvatarConstant* constant = CreateAvatarConstant(skeleton, pose, nullptr, allocator);
        constant->m_RootMotionBoneIndex = 0;
        return constant;
    }

    inline AvatarConstant* MakeHumanAvatarConstant(memory::Allocator& allocator, uint32_t boneMask)
    {
        ReferenceHuman reference = BuildReferenceHuman(allocator, boneMask);
        reference.human->m_LeftHand.Set(CreateHand(allocator));
        reference.human->m_RightHand.Set(CreateHand(allocator));
        SkeletonPose* pose = CreateSkeletonPose(*reference.skeleton, allocator);
        SkeletonPoseCopy(*reference.human->m_SkeletonPose, *pose);
        AvatarConstant* constant = CreateAvatarConstant(reference.skeleton, pose, reference.human, allocator);
        BuildHumanSkeletonIndexArray(constant->m_HumanSkeletonIndexArray.Get(), *reference.skeleton, *reference.skeleton);
        return constant;
    }

    // The required bones only: the fifteen of the mask.
    const uint32_t kRequiredHumanBones = kHumanRequiredBoneMask;
}
