/*
 * Gives scripts access to an animator's body, IK goals, look-at target, feet and bone transforms.
 * Pose values are read from and written to m_AvatarOutput directly, feet settings go to
 * m_AvatarInput, and float4 is converted to and from the script's types on the way. When the data
 * behind a value is missing, getters return a neutral value and setters do nothing. Goal rotations
 * are stored with an offset that scripts do not see, and GoalAxis supplies it in both directions.
 */
#include "Runtime/Animation/Animator.h"

#include <cmath>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/HumanIK.h"
#include "Runtime/Tarvel/skeleton/Skeleton.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    // Vectors get w = 0; quaternions keep all four parts in the same order.
    float4 ToFloat4(const Vector3f& v) { return F4(v.x, v.y, v.z, 0.0f); }
    float4 ToFloat4(const Quaternionf& q) { return F4(q.x, q.y, q.z, q.w); }
    Vector3f ToVector3(const float4& v) { return Vector3f(v.x, v.y, v.z); }
    Quaternionf ToQuaternion(const float4& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

    // The rotation offset of one goal, as a quaternion. GetIKRotation multiplies by it on the
    // right and SetIKRotation by its conjugate, so both must use the same goal index and the same
    // side.
    float4 GoalAxis(int goal)
    {
        float4 axis;
        HumanGoalRotationOffset(axis, goal);
        return axis;
    }

    // Goals are AvatarIKGoal 0 to 3; anything else is the script's error.
    bool ValidateGoalIndex(int goal)
    {
        // Callers run this check before they look at their pointers, so a bad index is reported
        // even when no avatar is bound. It also keeps their direct indexing of m_GoalArray within
        // the goal count.
        if (goal >= 0 && goal < kHumanGoalCount)
            return true;
        ErrorString("Invalid Goal Index");
        return false;
    }

    // The foot's height over its sole; 0 for a foot without a node or axes.
    float FootBottomHeight(const Human& human, bool left)
    {
        int32_t node = human.m_HumanBoneIndex[left ? kLeftFoot : kRightFoot];
        const Skeleton& skeleton = *human.m_Skeleton;
        if (node < 0 || uint32_t(node) >= skeleton.m_Count)
            return 0.0f;
        // The node index has to be proven in range before this read.
        int32_t axes = skeleton.m_Node[size_t(node)].m_AxesId;
        if (axes < 0 || uint32_t(axes) >= skeleton.m_AxesCount)
            return 0.0f;
        return HumanGetFootBottomHeight(human, left ? 1 : 0);
    }

    // X.t + X.q applied to (X.s x position).
    float4 PlaceInWorld(const xform& x, const float4& position) { return x.t + QuatMulVec(x.q, x.s * position); }
}

Quaternionf Animator::GetDeltaRotation() const { return m_DeltaRotation; }
Vector3f Animator::GetPivotPosition() const { return m_PivotPosition; }
float Animator::GetPivotWeight() const { return m_AvatarMemory != nullptr ? m_AvatarMemory->m_PivotWeight : 0.0f; }
Vector3f Animator::GetTargetPosition() const { return m_TargetPosition; }

Quaternionf Animator::GetTargetRotation() const
{
    if (m_AvatarInput == nullptr)
        return m_TargetRotation;
    // Targets 2 to 5 stand for goals 0 to 3, so target 3 takes the offset of goal 1. The offset
    // goes on the right, as in GetIKRotation; any other target returns the stored rotation
    // unchanged.
    int target = m_AvatarInput->m_TargetIndex;
    if (target < 2 || target > 5)
        return m_TargetRotation;
    return ToQuaternion(QuatMul(ToFloat4(m_TargetRotation), Normalize4(GoalAxis(target - 2))));
}

float Animator::GetHumanScale() const
{
    // Without a human avatar the answer is 1, which changes nothing when a caller multiplies by
    // it.
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || !m_AvatarConstant->IsHuman())
        return 1.0f;
    return m_AvatarConstant->m_Human->m_Scale;
}

// A human avatar has its body position ready in m_RootX, and m_AvatarX is not applied to it.
// Otherwise the position comes from the root motion bone or, without a usable one, from an average
// over the masked nodes, and is then placed by m_AvatarX. Although the method is const, the paths
// that use the skeleton overwrite the global pose in the workspace, so do not rely on its contents
// across this call.
Vector3f Animator::GetBodyPosition() const
{
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || m_AvatarOutput == nullptr)
        return Vector3f(0, 0, 0);
    if (m_AvatarConstant->IsHuman())
        return ToVector3(m_AvatarOutput->m_Pose.m_RootX.t);
    if (m_AvatarWorkspace == nullptr || m_AvatarOutput->m_SkeletonPose == nullptr || m_AvatarWorkspace->m_SkeletonPose == nullptr ||
        !m_AvatarConstant->HasSkeleton())
        return Vector3f(0, 0, 0);
    const Skeleton& skeleton = *m_AvatarConstant->m_Skeleton;
    const SkeletonPose& local = *m_AvatarOutput->m_SkeletonPose;
    SkeletonPose& global = *m_AvatarWorkspace->m_SkeletonPose;
    const xform& avatarX = m_AvatarMemory->m_AvatarX;
    int32_t rootBone = m_AvatarConstant->m_RootMotionBoneIndex;
    // Here -1 means no root motion bone. Any other negative index turns into a huge unsigned
    // number, fails the range check and falls through to the average as well.
    if (rootBone != -1 && uint32_t(rootBone) < skeleton.m_Count)
    {
        SkeletonPoseComputeGlobalChain(skeleton, local, global, rootBone, 0);
        return ToVector3(PlaceInWorld(avatarX, global.m_X[size_t(rootBone)].t));
    }
    SkeletonPoseComputeGlobal(skeleton, local, global);
    // Without a node mask the centre stays zero, and PlaceInWorld then returns just m_AvatarX.t.
    float4 center = F4(0.0f);
    if (m_AvatarWorkspace->m_NodeMask != nullptr)
        SkeletonPoseAveragePosition(center, skeleton, global, m_AvatarWorkspace->m_NodeMask, 8);
    // No node written in the last evaluation leaves no centre: the body is at the root.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        center = F4(0.0f);
    return ToVector3(PlaceInWorld(avatarX, center));
}

Quaternionf Animator::GetBodyRotation() const
{
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || m_AvatarOutput == nullptr)
        return Quaternionf::identity();
    if (m_AvatarConstant->IsHuman())
        return ToQuaternion(Normalize4(m_AvatarOutput->m_Pose.m_RootX.q));
    int32_t rootBone = m_AvatarConstant->m_RootMotionBoneIndex;
    // There is no average to fall back on as there is for the position, so an avatar without a
    // usable root motion bone reports identity.
    if (rootBone == -1 || m_AvatarWorkspace == nullptr || m_AvatarOutput->m_SkeletonPose == nullptr ||
        m_AvatarWorkspace->m_SkeletonPose == nullptr || !m_AvatarConstant->HasSkeleton() ||
        uint32_t(rootBone) >= m_AvatarConstant->m_Skeleton->m_Count)
        return Quaternionf::identity();
    const Skeleton& skeleton = *m_AvatarConstant->m_Skeleton;
    SkeletonPose& global = *m_AvatarWorkspace->m_SkeletonPose;
    SkeletonPoseComputeGlobalChain(skeleton, *m_AvatarOutput->m_SkeletonPose, global, rootBone, 0);
    const float4& boneRotation = global.m_X[size_t(rootBone)].q;
    // The conjugate takes m_RootMotionBoneX.q out of the bone's rotation: when the two are equal
    // they cancel and the rotation of m_AvatarX is left. Quaternion products do not commute, so
    // the order of the factors must stay.
    float4 q = QuatMul(QuatMul(m_AvatarMemory->m_AvatarX.q, boneRotation), QuatConj(m_AvatarConstant->m_RootMotionBoneX.q));
    return ToQuaternion(Normalize4(q));
}

// Writes m_RootX for any avatar, but GetBodyPosition reads that field back only for a human one.
void Animator::SetBodyPosition(const Vector3f& position)
{
    if (m_AvatarMemory != nullptr && m_AvatarOutput != nullptr)
        m_AvatarOutput->m_Pose.m_RootX.t = ToFloat4(position);
}

void Animator::SetBodyRotation(const Quaternionf& rotation)
{
    // Stored as given; GetBodyRotation normalizes when it reads.
    if (m_AvatarMemory != nullptr && m_AvatarOutput != nullptr)
        m_AvatarOutput->m_Pose.m_RootX.q = ToFloat4(rotation);
}

// An invalid goal and a missing pose both give the origin, so the result alone does not tell them
// apart from a goal that lies there.
Vector3f Animator::GetIKPosition(int goal) const
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return Vector3f(0, 0, 0);
    return ToVector3(m_AvatarOutput->m_Pose.m_GoalArray[goal].m_X.t);
}

void Animator::SetIKPosition(int goal, const Vector3f& position)
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return;
    m_AvatarOutput->m_Pose.m_GoalArray[goal].m_X.t = ToFloat4(position);
}

Quaternionf Animator::GetIKRotation(int goal) const
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return Quaternionf::identity();
    return ToQuaternion(Normalize4(QuatMul(m_AvatarOutput->m_Pose.m_GoalArray[goal].m_X.q, GoalAxis(goal))));
}

void Animator::SetIKRotation(int goal, const Quaternionf& rotation)
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return;
    // Undoes what GetIKRotation adds. For a script rotation r and a unit offset a, r times the
    // conjugate of a is stored, and reading multiplies by a again, which gives r. Without the
    // conjugate, each get followed by a set would turn the goal by a once more.
    m_AvatarOutput->m_Pose.m_GoalArray[goal].m_X.q = Normalize4(QuatMul(ToFloat4(rotation), QuatConj(GoalAxis(goal))));
}

float Animator::GetIKPositionWeight(int goal) const
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return 0.0f;
    return m_AvatarOutput->m_Pose.m_GoalArray[goal].m_WeightT;
}

void Animator::SetIKPositionWeight(int goal, float weight)
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return;
    // No clamping takes place here, so a value outside 0 to 1 is stored as it is. The rotation
    // weight is a separate field and keeps its value.
    m_AvatarOutput->m_Pose.m_GoalArray[goal].m_WeightT = weight;
}

float Animator::GetIKRotationWeight(int goal) const
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return 0.0f;
    return m_AvatarOutput->m_Pose.m_GoalArray[goal].m_WeightR;
}

void Animator::SetIKRotationWeight(int goal, float weight)
{
    if (!ValidateGoalIndex(goal) || m_AvatarMemory == nullptr || m_AvatarOutput == nullptr)
        return;
    m_AvatarOutput->m_Pose.m_GoalArray[goal].m_WeightR = weight;
}

void Animator::SetLookAtPosition(const Vector3f& position)
{
    if (m_AvatarMemory != nullptr && m_AvatarOutput != nullptr)
        m_AvatarOutput->m_Pose.m_LookAtPosition = ToFloat4(position);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    // The clamp weight comes first and is not scaled. With weight 0.5, body 0.4, head 1, eyes 0
    // and clamp 0.6 the result is (0.6, 0.2, 0.5, 0); a weight of 0 clears the last three only.
    if (m_AvatarMemory != nullptr && m_AvatarOutput != nullptr)
        m_AvatarOutput->m_Pose.m_LookAtWeight = F4(clampWeight, weight * bodyWeight, weight * headWeight, weight * eyesWeight);
}

bool Animator::GetStabilizeFeet() const { return m_AvatarMemory != nullptr && m_AvatarInput != nullptr && m_AvatarInput->m_StabilizeFeet; }

void Animator::SetStabilizeFeet(bool value)
{
    // A value set before the input exists is dropped, not kept for later.
    if (m_AvatarMemory != nullptr && m_AvatarInput != nullptr)
        m_AvatarInput->m_StabilizeFeet = value;
}

float Animator::GetFeetPivotActive() const
{
    return m_AvatarMemory != nullptr && m_AvatarInput != nullptr ? m_AvatarInput->m_FeetPivotWeight : 0.0f;
}

void Animator::SetFeetPivotActive(float value)
{
    if (m_AvatarMemory != nullptr && m_AvatarInput != nullptr)
        m_AvatarInput->m_FeetPivotWeight = value;
}

float Animator::GetLeftFeetBottomHeight() const
{
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || !m_AvatarConstant->IsHuman())
        return 0.0f;
    return FootBottomHeight(*m_AvatarConstant->m_Human, true);
}

float Animator::GetRightFeetBottomHeight() const
{
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || !m_AvatarConstant->IsHuman())
        return 0.0f;
    return FootBottomHeight(*m_AvatarConstant->m_Human, false);
}

// Goes from the human bone to a node of the human skeleton, from there by id to a node of the
// avatar's skeleton, and then to the transform bound to that node. Each step can fail and gives
// null. The constant comes from the avatar itself, so m_AvatarMemory is not needed here.
Transform* Animator::GetBoneTransform(int humanBone)
{
    Avatar* avatar = GetAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    if (constant == nullptr || humanBone < 0 || humanBone >= HumanTrait::kBoneCount || !constant->IsHuman() || !constant->HasSkeleton())
        return nullptr;
    int32_t humanNode = avatar->GetHumanBoneNodeIndex(humanBone);
    const Skeleton& humanSkeleton = *constant->m_Human->m_Skeleton;
    if (humanNode < 0 || uint32_t(humanNode) >= humanSkeleton.m_Count)
        return nullptr;
    // A node's index in the human skeleton is no index into the avatar's skeleton, so the node is
    // looked up again by its id.
    int32_t node = FindSkeletonNodeByID(*constant->m_Skeleton, humanSkeleton.m_ID[size_t(humanNode)]);
    if (node == -1)
        return nullptr;
    // Entry k of both arrays belongs to the same binding, and stopping at the shorter one keeps
    // both reads in range. A node that exists but is not bound ends in null.
    for (size_t k = 0; k < m_BoundNodeIndices.size() && k < m_BoundTransforms.size(); ++k)
        if (m_BoundNodeIndices[k] == node)
            return m_BoundTransforms[k];
    return nullptr;
}

// Compares with the bound transforms themselves; being a parent or child of one does not count.
bool Animator::IsControlled(Transform* transform)
{
    // A null argument matches a bound transform that no longer exists.
    for (const PPtr<Transform>& bound : m_BoundTransforms)
        if (static_cast<Transform*>(bound) == transform)
            return true;
    return false;
}
