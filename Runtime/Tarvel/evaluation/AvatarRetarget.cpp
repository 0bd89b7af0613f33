/*
 * Carries the blended human pose over to the avatar's skeleton in three passes that must run in
 * the order IK, retarget, end. They hand their work on through the workspace: the first builds the
 * human skeleton's local pose in m_HumanPose1 and sets the avatar's own pose aside, the second
 * solves the IK goals on m_HumanPose1, and the last merges both into the output. The feet kept in
 * the avatar memory link one frame to the next, as stabilisation starts from them. Avatars that
 * are not human pass through unchanged.
 */
#include "Runtime/Tarvel/evaluation/AvatarRetarget.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Tarvel/human/HumanIK.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"

namespace tarvel
{
    namespace
    {
        // Bits 12 to 14 for translation and 16 to 19 for rotation; scale is not marked.
        const uint32_t kWrittenPositionRotation = 0xF7000u;

        float Length3(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

        // Takes each axis as twice the arctangent of its component over w. A turn of 1 radian
        // about y in 0.1 s gives 10 radians per second. deltaTime must be above zero.
        float RotationSpeed(const float4& q, float deltaTime)
        {
            float4 a = F4(2.0f * std::atan(q.x / q.w), 2.0f * std::atan(q.y / q.w), 2.0f * std::atan(q.z / q.w), 0.0f);
            return Length3(a) / deltaTime;
        }

        // Holds a planted foot where it was and lets a moving one follow its goal at a bounded speed.
        void StabilizeFoot(int foot, const AvatarInput& input, AvatarMemory& memory, const AvatarWorkspace& workspace, HumanGoal& goal)
        {
            // A reference into the memory, so the step made here is where the next frame starts.
            xform& held = foot == kFootIKLeft ? memory.m_LeftFootX : memory.m_RightFootX;
            const float dt = input.m_DeltaTime;
            float bodyTranslationSpeed = 0, bodyRotationSpeed = 0;
            if (dt > 0)
            {
                // A copy, because the zero scales replaced below would otherwise be changed in the
                // memory too; the inverse cannot divide by a zero scale.
                xform avatarX = memory.m_AvatarX;
                float* s = &avatarX.s.x;
                for (int c = 0; c < 4; ++c)
                    if (s[c] == 0)
                        s[c] = 1e-6f;
                xform body = xformInvMul(avatarX, workspace.m_BodyX);
                bodyTranslationSpeed = Length3(body.t) / dt;
                bodyRotationSpeed = RotationSpeed(body.q, dt);
            }
            // Two floats per foot, translation then rotation speed, the left foot first.
            const float* footSpeeds = &workspace.m_FootSpeeds.x + (foot == kFootIKLeft ? 0 : 2);
            const float step = dt > 0 ? dt : 0.0f;

            float4 d = goal.m_X.t - held.t;
            d.w = 0;
            float distance = Length3(d);
            if (distance > 0)
            {
                // Slow motion counts as planted and fast motion catches up at double speed: 5 over
                // 0.01 s moves 10 x 0.01 = 0.1. The minimum below stops the foot at its goal.
                float a = footSpeeds[0] + bodyTranslationSpeed;
                if (a <= 0.1f)
                    a = 0;
                if (a > 1.0f)
                    a = 2 * a;
                held.t = held.t + d * (std::min(a * step, distance) / distance);
            }

            float4 remaining = QuatMul(QuatConj(held.q), goal.m_X.q);
            // Both signs are the same rotation; a positive w picks the shorter way round.
            if (remaining.w < 0)
                remaining = -remaining;
            float sine = Length3(remaining);
            float theta = 2.0f * std::atan2(sine, remaining.w);
            if (theta > 0 && sine > 0)
            {
                float r = footSpeeds[1] + bodyRotationSpeed;
                if (r <= 0.1745329f)
                    r = 0;
                if (r > 1.7453292f)
                    r = 2 * r;
                float angle = std::min(r * step, theta);
                float h = 0.5f * angle;
                // Dividing by the sine makes the axis unit length, and multiplying by the new
                // half-angle sine gives a turn of exactly angle.
                float k = std::sin(h) / sine;
                float4 turn = F4(remaining.x * k, remaining.y * k, remaining.z * k, std::cos(h));
                held.q = Normalize4(QuatMul(held.q, turn));
            }
            goal.m_X.t = held.t;
            goal.m_X.q = held.q;
        }
    }

    void EvaluateFootIK(int foot, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                        AvatarWorkspace& workspace, AvatarOutput& output)
    {
        const Human& human = *avatar.m_Human.Get();
        HumanGoal& goal = output.m_Pose.m_GoalArray[foot == kFootIKLeft ? 0 : 1];
        goal.m_WeightT = 1.0f;
        goal.m_WeightR = 1.0f;
        // On the first evaluation there is no earlier foot to hold.
        if (input.m_StabilizeFeet && !memory.m_FirstEval)
            StabilizeFoot(foot, input, memory, workspace, goal);
        const float side = foot == kFootIKLeft ? -1.0f : 1.0f;
        float4 offset = QuatMulVec(goal.m_X.q, F4(0, 0, side * human.m_Scale * human.m_FeetSpacing, 0));
        // The offset's height is dropped, so a tilted foot is spread sideways without being
        // lifted.
        goal.m_X.t = goal.m_X.t + F4(offset.x, 0, offset.z, 0);
    }

    void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                          AvatarWorkspace& workspace, const ControllerConstant* controller)
    {
        if (controller == nullptr || !avatar.IsHuman())
            return;
        const Human& human = *avatar.m_Human.Get();
        const xform root = memory.m_AvatarX;
        HumanPose muscles;
        const HumanPose* musclePose = nullptr;
        // Either the layered pose also becomes the body pose, or, with several layers, the body
        // pose places the body while the layered pose supplies the muscles.
        if (input.m_LayersAffectMassCenter)
            HumanPoseCopy(output.m_BodyPose, output.m_Pose, false);
        else if (controller->m_LayerCount >= 2)
        {
            // Copied because m_Pose is also the output of the conversion below.
            HumanPoseCopy(muscles, output.m_Pose, false);
            musclePose = &muscles;
        }
        HumanPoseToSkeletonPose(human, output.m_BodyPose, musclePose, root, output.m_Pose, *workspace.m_HumanPose1, *workspace.m_HumanPose2);
        if (workspace.m_IKOnFeet)
        {
            EvaluateFootIK(kFootIKLeft, avatar, input, memory, workspace, output);
            EvaluateFootIK(kFootIKRight, avatar, input, memory, workspace, output);
        }
        // The end pass starts from this copy.
        SkeletonPoseCopy(*output.m_SkeletonPose, *workspace.m_SkeletonPose);
    }

    void EvaluateAvatarRetarget(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                                AvatarWorkspace& workspace, const ControllerConstant* controller)
    {
        if (controller == nullptr || !avatar.IsHuman())
            return;
        const Human& human = *avatar.m_Human.Get();
        HumanPose& pose = output.m_Pose;
        bool requested = pose.m_LookAtWeight.x > 0 || pose.m_LookAtWeight.y > 0 || pose.m_LookAtWeight.z > 0 || pose.m_LookAtWeight.w > 0;
        for (const HumanGoal& goal : pose.m_GoalArray)
            requested = requested || goal.m_WeightT > 0 || goal.m_WeightR > 0;
        // Must come before the global pose is computed, as every other node hangs from node 0.
        workspace.m_HumanPose1->m_X.Get()[0] = pose.m_RootX;
        if (requested)
        {
            SkeletonPoseComputeGlobal(*human.m_Skeleton, *workspace.m_HumanPose1, *workspace.m_HumanPose2);
            HumanSolveIK(human, pose, *workspace.m_HumanPose1, *workspace.m_HumanPose2, *workspace.m_HumanPose3);
        }
        // Remembered for the next frame's stabilisation. The weights are then cleared, so a goal
        // has to be requested again to act.
        memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
        memory.m_RightFootX = pose.m_GoalArray[1].m_X;
        pose.m_LookAtWeight = F4(0.0f);
        for (HumanGoal& goal : pose.m_GoalArray)
        {
            goal.m_WeightT = 0;
            goal.m_WeightR = 0;
        }
    }

    void EvaluateAvatarEnd(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant*)
    {
        if (!avatar.IsHuman())
            return;
        const Human& human = *avatar.m_Human.Get();
        const Skeleton& skeleton = *avatar.m_Skeleton.Get();
        const Skeleton& humanSkeleton = *human.m_Skeleton.Get();
        const uint32_t count = avatar.m_HumanSkeletonIndexCount;
        const int32_t* R = avatar.m_HumanSkeletonIndexArray.Get();
        // The first two human nodes anchor the rest, so without both of them nothing is written.
        if (count < 2 || R[0] < 0 || R[1] < 0)
            return;
        SkeletonPose& local = *workspace.m_HumanPose2;
        SkeletonPose& out = *output.m_SkeletonPose;
        SkeletonPoseCopy(*workspace.m_HumanPose1, local);
        HumanDistributeTwist(human, local, *workspace.m_HumanPose3);

        SkeletonPoseCopy(*workspace.m_SkeletonPose, out);
        out.m_X.Get()[0] = xformMul(memory.m_AvatarX, out.m_X.Get()[0]);

        SkeletonPoseComputeGlobalChain(skeleton, out, out, R[0], 0);
        SkeletonPoseComputeGlobalChain(humanSkeleton, local, local, 1, 1);
        // Placing the human root at the avatar's global transform for that node makes the local
        // transform of human node 1 come out relative to the avatar's own parent.
        local.m_X.Get()[0] = out.m_X.Get()[R[0]];
        SkeletonPoseComputeLocalChain(skeleton, out, out, R[0], 0);
        SkeletonPoseComputeLocalChain(humanSkeleton, local, local, 1, 1);
        // Now holds the avatar's own local value, so the copy below leaves that node as it was.
        local.m_X.Get()[0] = out.m_X.Get()[R[0]];

        SkeletonPoseCopyToIndices(local, out, count, R);
        SkeletonMarkChain(skeleton, workspace.m_NodeMask, R[1], 0, kWrittenPositionRotation);
        // The chain above has marked the path from R[1] to the root; the remaining nodes are
        // marked singly, skipping unmapped ones.
        for (uint32_t i = 2; i < count; ++i)
            if (R[i] >= 0 && uint32_t(R[i]) < skeleton.m_Count)
                workspace.m_NodeMask[R[i]] |= kWrittenPositionRotation;
    }
}
