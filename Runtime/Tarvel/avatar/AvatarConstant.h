#pragma once

// The root of an avatar's blob: the character's skeleton and default pose, and for a humanoid
// the human with the map from its skeleton's nodes to the avatar's.
#include <cstdint>
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/skeleton/Skeleton.h"

namespace tarvel
{
    struct alignas(16) AvatarConstant
    {
        OffsetPtr<Skeleton> m_Skeleton;
        OffsetPtr<SkeletonPose> m_SkeletonPose;
        OffsetPtr<Human> m_Human;
        uint32_t m_HumanSkeletonIndexCount = 0;
        OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
        int32_t m_RootMotionBoneIndex = -1;
        xform m_RootMotionBoneX;

        bool HasSkeleton() const { return !m_Skeleton.IsNull() && m_Skeleton->m_Count != 0; }
        bool IsHuman() const { return !m_Human.IsNull() && !m_Human->m_Skeleton.IsNull() && m_Human->m_Skeleton->m_Count != 0; }

        static const char* GetTypeString() { return "AvatarConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferOffsetPtr(m_Skeleton, "m_Skeleton", transfer);
            TransferOffsetPtr(m_SkeletonPose, "m_SkeletonPose", transfer);
            TransferOffsetPtr(m_Human, "m_Human", transfer);
            TransferArray(m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray", "m_HumanSkeletonIndexCount", transfer);
            transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
            transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        }
    };
    static_assert(sizeof(AvatarConstant) == 96 && alignof(AvatarConstant) == 16 && offsetof(AvatarConstant, m_RootMotionBoneX) == 48,
                  "avatar constant layout");

    // The constant over the given records; with a human, an index array of the human skeleton's
    // node count (left for the caller to fill). Null when the allocator fails.
    AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* pose, Human* human, memory::Allocator& allocator);

    // The check a loaded constant passes before it is offered: parents before children, every
    // stored index in range, pose counts equal to node counts, the human's required bones
    // mapped. Null when sound, else what is wrong.
    const char* InitializeAvatarConstant(const AvatarConstant& constant, memory::Allocator& allocator);
    const char* ValidateSkeleton(const Skeleton& skeleton);
}
