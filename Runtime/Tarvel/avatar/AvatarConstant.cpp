/*
 * Builds the root record of an avatar and checks a loaded one before its indices are used.
 * InitializeAvatarConstant checks the avatar's skeleton first, then its pose and root motion bone,
 * and goes on to the human only when that has a skeleton with nodes. The order matters, since
 * later checks use counts and arrays that earlier ones have established. Each check stops at the
 * first problem and returns a string literal, which the caller must not free.
 */
#include "Runtime/Tarvel/avatar/AvatarConstant.h"

#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* pose, Human* human, memory::Allocator& allocator)
    {
        AvatarConstant* constant = memory::ConstructObject<AvatarConstant>(allocator, 16);
        if (constant == nullptr)
            return nullptr;
        constant->m_Skeleton.Set(skeleton);
        constant->m_SkeletonPose.Set(pose);
        if (human != nullptr)
        {
            constant->m_Human.Set(human);
            // A human without a skeleton gives 0, and then no index array is allocated; one with
            // 25 nodes gets 25 entries.
            uint32_t count = human->m_Skeleton.IsNull() ? 0 : human->m_Skeleton->m_Count;
            constant->m_HumanSkeletonIndexCount = count;
            if (count != 0)
            {
                int32_t* indices = memory::ConstructArray<int32_t>(allocator, count);
                if (indices == nullptr)
                    return nullptr;
                constant->m_HumanSkeletonIndexArray.Set(indices);
            }
        }
        return constant;
    }

    const char* ValidateSkeleton(const Skeleton& skeleton)
    {
        // An empty skeleton may lack both arrays. With a count above 0 both must exist, because
        // the loop below reads m_Node.
        if (skeleton.m_Count != 0 && (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull()))
            return "a skeleton has nodes without arrays";
        if (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull())
            return "a skeleton has axes without an array";
        for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        {
            const Node& node = skeleton.m_Node[i];
            // Node 0 must be the root, with parent -1, and every later node must name an earlier
            // one: node 3 accepts parents 0, 1 and 2 but not 3 or -1. So there is exactly one root
            // and no cycle, and one forward pass meets each parent before its children.
            if (node.m_ParentId < -1 || node.m_ParentId >= int32_t(i) || (i != 0 && node.m_ParentId == -1) || (i == 0 && node.m_ParentId != -1))
                return "a skeleton node does not come after its parent";
            // An axes index of -1 means the node has none. The sign is tested before the cast, so
            // only non-negative values are compared with the unsigned count.
            if (node.m_AxesId < -1 || (node.m_AxesId >= 0 && uint32_t(node.m_AxesId) >= skeleton.m_AxesCount))
                return "a skeleton node's axes lie outside the axes array";
        }
        return nullptr;
    }

    namespace
    {
        // Accepts -1 as "not mapped" besides the real indices: with a count of 10, -1 to 9 pass
        // while -2 and 10 fail. With a count of 0 only -1 passes.
        bool NodeInRange(int32_t index, uint32_t count) { return index == -1 || (index >= 0 && uint32_t(index) < count); }

        const char* ValidateHuman(const Human& human, const Skeleton& avatarSkeleton, const AvatarConstant& constant)
        {
            // The caller must have made sure that the human's skeleton is not null, and that the
            // avatar's skeleton has passed its own check.
            const Skeleton& skeleton = *human.m_Skeleton;
            if (const char* problem = ValidateSkeleton(skeleton))
                return problem;
            if (human.m_SkeletonPose.IsNull() || human.m_SkeletonPose->m_Count != skeleton.m_Count)
                return "the human's pose does not have one transform per node";
            // Must come before the loop below, which reads one entry for each human node.
            if (constant.m_HumanSkeletonIndexCount != skeleton.m_Count || constant.m_HumanSkeletonIndexArray.IsNull())
                return "the human skeleton index array does not have one entry per node";
            for (uint32_t i = 0; i < skeleton.m_Count; ++i)
                if (!NodeInRange(constant.m_HumanSkeletonIndexArray[i], avatarSkeleton.m_Count))
                    return "a human skeleton index lies outside the avatar's skeleton";
            for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            {
                int32_t node = human.m_HumanBoneIndex[bone];
                if (!NodeInRange(node, skeleton.m_Count))
                    return "a human bone index lies outside the human skeleton";
                // The range check lets -1 through for optional bones; this turns it into an error
                // for required ones.
                if (HumanBoneRequired(uint32_t(bone)) && node == -1)
                    return "a required human bone is not mapped";
                if (!NodeInRange(human.m_ColliderIndex[bone], human.m_ColliderCount))
                    return "a human collider index lies outside the collider array";
            }
            if ((human.m_HandlesCount != 0 && human.m_Handles.IsNull()) || (human.m_ColliderCount != 0 && human.m_ColliderArray.IsNull()))
                return "the human has counted arrays without elements";
            // The feet carry their bottom height in their axes.
            for (int32_t foot : { int32_t(kLeftFoot), int32_t(kRightFoot) })
                if (skeleton.m_Node[human.m_HumanBoneIndex[foot]].m_AxesId == -1)
                    return "a foot of the human has no axes";
            const OffsetPtr<Hand>* hands[2] = { &human.m_LeftHand, &human.m_RightHand };
            const bool used[2] = { human.m_HasLeftHand, human.m_HasRightHand };
            for (int side = 0; side < 2; ++side)
            {
                if (hands[side]->IsNull())
                {
                    // A missing hand is an error only if its flag says it is used. A hand that is
                    // present is checked whatever the flag says.
                    if (used[side])
                        return "a hand of the human is used but missing";
                    continue;
                }
                for (int32_t node : (*hands[side])->m_HandBoneIndex)
                    if (!NodeInRange(node, skeleton.m_Count))
                        return "a hand bone index lies outside the human skeleton";
            }
            return nullptr;
        }
    }

    const char* InitializeAvatarConstant(const AvatarConstant& constant, memory::Allocator&)
    {
        if (constant.m_Skeleton.IsNull())
            return "the avatar has no skeleton";
        const Skeleton& skeleton = *constant.m_Skeleton;
        if (const char* problem = ValidateSkeleton(skeleton))
            return problem;
        // The pose record is needed even for a skeleton without nodes; its count must then be 0.
        if (constant.m_SkeletonPose.IsNull() || constant.m_SkeletonPose->m_Count != skeleton.m_Count)
            return "the avatar's pose does not have one transform per node";
        if (!NodeInRange(constant.m_RootMotionBoneIndex, skeleton.m_Count))
            return "the root motion bone lies outside the skeleton";
        if (!constant.m_Human.IsNull() && !constant.m_Human->m_Skeleton.IsNull() && constant.m_Human->m_Skeleton->m_Count != 0)
            return ValidateHuman(*constant.m_Human, skeleton, constant);
        return nullptr;
    }
}
