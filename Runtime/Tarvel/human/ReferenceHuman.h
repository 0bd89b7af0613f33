#pragma once

// A reference humanoid for tests, benchmarks and the sample data: a root node and one node per
// chosen body bone in a T-pose (1.6 units tall, +x to the character's right, +z forward), the
// human mapped onto it and set up from that pose.
#include <cstring>
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    struct ReferenceHuman
    {
        Skeleton* skeleton = nullptr;
        SkeletonPose* globalPose = nullptr;
        Human* human = nullptr;
        int32_t boneNode[kHumanBoneCount];
    };

    inline float4 ReferenceBonePosition(int32_t bone)
    {
        static const float kPositions[kHumanBoneCount][3] = {
            { 0, 1, 0 }, { -0.1f, 0.95f, 0 }, { 0.1f, 0.95f, 0 }, { -0.1f, 0.5f, 0.01f }, { 0.1f, 0.5f, 0.01f },
            { -0.1f, 0.08f, 0 }, { 0.1f, 0.08f, 0 }, { 0, 1.1f, 0 }, { 0, 1.3f, 0 }, { 0, 1.5f, 0 }, { 0, 1.6f, 0 },
            { -0.05f, 1.45f, 0 }, { 0.05f, 1.45f, 0 }, { -0.2f, 1.45f, 0 }, { 0.2f, 1.45f, 0 }, { -0.45f, 1.45f, -0.01f },
            { 0.45f, 1.45f, -0.01f }, { -0.7f, 1.45f, 0 }, { 0.7f, 1.45f, 0 }, { -0.1f, 0.02f, 0.12f }, { 0.1f, 0.02f, 0.12f },
            { -0.03f, 1.65f, 0.08f }, { 0.03f, 1.65f, 0.08f }, { 0, 1.58f, 0.05f } };
        return F4(kPositions[bone][0], kPositions[bone][1], kPositions[bone][2], 0);
    }

    // The name id of each reference node: 1000 for the root, 1001 + bone for the bones.
    inline uint32_t ReferenceNodeID(int32_t bone) { return uint32_t(1001 + bone); }

    // boneMask: bit b set maps body bone b (it must hold the required bones). Every node has axes.
    inline ReferenceHuman BuildReferenceHuman(memory::Allocator& allocator, uint32_t boneMask, uint32_t colliderCount = 0)
    {
        ReferenceHuman result;
        uint32_t count = 1;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            result.boneNode[bone] = (boneMask >> bone) & 1 ? int32_t(count) : -1;
            count += (boneMask >> bone) & 1;
        }
        Skeleton* skeleton = CreateSkeleton(count, count, allocator);
        SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
        SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
        skeleton->m_ID[0] = 1000;
        skeleton->m_Node[0].m_AxesId = 0;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            int32_t node = result.boneNode[bone];
            if (node < 0)
                continue;
            int32_t parent = HumanBoneParent(bone);
            while (parent >= 0 && result.boneNode[parent] < 0)
                parent = HumanBoneParent(parent);
            skeleton->m_Node[node].m_ParentId = parent >= 0 ? result.boneNode[parent] : 0;
            skeleton->m_Node[node].m_AxesId = node;
            skeleton->m_ID[node] = ReferenceNodeID(bone);
            global->m_X[node].t = ReferenceBonePosition(bone);
        }
        uint32_t mapped = 0;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            mapped += result.boneNode[bone] >= 0;
        Human* human = CreateHuman(skeleton, local, 0, colliderCount != 0 ? colliderCount : mapped, allocator);
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            human->m_HumanBoneIndex[bone] = result.boneNode[bone];
        human->FoldMissingBoneMasses();
        human->SetupAxes(*global);
        human->SetupColliders(*global);
        result.skeleton = skeleton;
        result.globalPose = global;
        result.human = human;
        return result;
    }

    const uint32_t kAllHumanBones = (1u << kHumanBoneCount) - 1;
}
