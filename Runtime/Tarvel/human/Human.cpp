/*
 * Turns the avatar-independent muscle pose into node rotations of a human skeleton, and measures
 * the body root of a posed skeleton. HumanPoseToSkeletonPose is the main path: it scales and
 * places the root and goals, folds the muscles of unmapped bones into mapped neighbours, writes
 * the muscles as local rotations, then uses the global pose to seat the hips relative to the mass
 * centre. HumanComputeRootX supplies that centre and the body rotation. HumanDistributeTwist is a
 * separate pass over a local pose. Bones reach their nodes through m_HumanBoneIndex, where a
 * negative entry means unmapped.
 */
#include "Runtime/Tarvel/human/Human.h"

#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    // Starts with no finger mapped: HandPoseToSkeletonPose skips -1, whereas a zero would name
    // node 0.
    Hand::Hand()
    {
        for (int32_t& index : m_HandBoneIndex)
            index = -1;
    }

    Human::Human()
    {
        // The default masses are divided by their total, so a new Human's masses add up to 1
        // whatever unit the table uses.
        float sum = 0;
        for (int32_t i = 0; i < kHumanBoneCount; ++i)
            sum += HumanBoneDefaultMass(i);
        for (int32_t i = 0; i < kHumanBoneCount; ++i)
        {
            m_HumanBoneIndex[i] = -1;
            m_HumanBoneMass[i] = HumanBoneDefaultMass(i) / sum;
            m_ColliderIndex[i] = -1;
        }
    }

    // Returns null when an allocation fails. The hands are not set here, and the hand flags stay
    // false until the caller attaches them.
    Human* CreateHuman(Skeleton* skeleton, SkeletonPose* pose, uint32_t handleCount, uint32_t colliderCount, memory::Allocator& allocator)
    {
        Human* human = memory::ConstructObject<Human>(allocator, 16);
        if (human == nullptr)
            return nullptr;
        human->m_Skeleton.Set(skeleton);
        human->m_SkeletonPose.Set(pose);
        human->m_HandlesCount = handleCount;
        human->m_ColliderCount = colliderCount;
        // A count of zero allocates nothing and leaves the array pointer as constructed.
        if (handleCount != 0)
        {
            Handle* handles = memory::ConstructArray<Handle>(allocator, handleCount, 16);
            if (handles == nullptr)
                return nullptr;
            human->m_Handles.Set(handles);
        }
        if (colliderCount != 0)
        {
            Collider* colliders = memory::ConstructArray<Collider>(allocator, colliderCount, 16);
            if (colliders == nullptr)
                return nullptr;
            human->m_ColliderArray.Set(colliders);
        }
        return human;
    }

    Hand* CreateHand(memory::Allocator& allocator) { return memory::ConstructObject<Hand>(allocator, 4); }

    namespace
    {
        // Global position of a mapped bone. The index is not tested, so callers pass a required
        // bone or ask Mapped first; -1 would read before the array.
        float4 P(const Human& human, const SkeletonPose& g, int32_t bone) { return g.m_X[human.m_HumanBoneIndex[bone]].t; }
        float4 Mid(const Human& human, const SkeletonPose& g, int32_t a, int32_t b) { return (P(human, g, a) + P(human, g, b)) * 0.5f; }
        bool Mapped(const Human& human, int32_t bone) { return human.m_HumanBoneIndex[bone] >= 0; }
    }

    // Estimates where the mass of one bone sits, mostly halfway to the next joint. The bone itself
    // must be mapped; the optional neighbours are tested, the required ones are not.
    void HumanBoneMassPosition(float4& out, const Human& h, const SkeletonPose& g, int32_t bone)
    {
        switch (bone)
        {
            case kHips: out = (P(h, g, kLeftUpperLeg) + P(h, g, kRightUpperLeg) + P(h, g, kSpine)) * 0.333333343f; break;
            case kLeftUpperLeg: out = Mid(h, g, kLeftUpperLeg, kLeftLowerLeg); break;
            case kRightUpperLeg: out = Mid(h, g, kRightUpperLeg, kRightLowerLeg); break;
            case kLeftLowerLeg: out = Mid(h, g, kLeftLowerLeg, kLeftFoot); break;
            case kRightLowerLeg: out = Mid(h, g, kRightLowerLeg, kRightFoot); break;
            case kSpine:
                // Without a chest the spine stands for the whole trunk, so its mass moves close to
                // the shoulders. The weights are 0.1 + 0.45 + 0.45 = 1: a spine at height 1.0 and
                // both upper arms at 1.4 give 1.36.
                out = Mapped(h, kChest) ? Mid(h, g, kSpine, kChest)
                                        : P(h, g, kSpine) * 0.1f + (P(h, g, kLeftUpperArm) + P(h, g, kRightUpperArm)) * 0.45f;
                break;
            case kChest:
                // The four-point mean needs the neck and both shoulders; if one is missing, the
                // required upper arms take their place.
                if (Mapped(h, kNeck) && Mapped(h, kLeftShoulder) && Mapped(h, kRightShoulder))
                    out = (P(h, g, kChest) + P(h, g, kNeck) + P(h, g, kLeftShoulder) + P(h, g, kRightShoulder)) * 0.25f;
                else
                    out = (P(h, g, kChest) + P(h, g, kLeftUpperArm) + P(h, g, kRightUpperArm)) * 0.333333343f;
                break;
            case kNeck: out = Mid(h, g, kNeck, kHead); break;
            case kLeftShoulder: out = Mid(h, g, kLeftShoulder, kLeftUpperArm); break;
            case kRightShoulder: out = Mid(h, g, kRightShoulder, kRightUpperArm); break;
            case kLeftUpperArm: out = Mid(h, g, kLeftUpperArm, kLeftLowerArm); break;
            case kRightUpperArm: out = Mid(h, g, kRightUpperArm, kRightLowerArm); break;
            // The two lower arms differ: stored avatars and clips carry roots computed so.
            case kLeftLowerArm: out = Mid(h, g, kLeftUpperArm, kLeftHand); break;
            case kRightLowerArm: out = Mid(h, g, kRightLowerArm, kRightHand); break;
            // Feet, head, hands, toes, eyes and jaw use the joint position itself.
            default: out = P(h, g, bone); break;
        }
    }

    // Builds a basis from the hips and shoulders: up runs from the middle of the upper legs to the
    // middle of the upper arms, right adds the left-to-right spans of both pairs.
    void HumanComputeBodyRotation(float4& out, const Human& h, const SkeletonPose& g)
    {
        float4 upVector = Mid(h, g, kLeftUpperArm, kRightUpperArm) - Mid(h, g, kLeftUpperLeg, kRightUpperLeg);
        float4 rightVector = (P(h, g, kRightUpperLeg) - P(h, g, kLeftUpperLeg)) + (P(h, g, kRightUpperArm) - P(h, g, kLeftUpperArm));
        float4 Z = Cross3(rightVector, upVector);
        // A degenerate pose (no height or no width, or the two parallel) gives the identity.
        if (Dot4(upVector, upVector) == 0 || Dot4(rightVector, rightVector) == 0 || Dot4(Z, Z) == 0)
        {
            out = QuatIdentity();
            return;
        }
        float4 up = Normalize4(upVector);
        float4 right = Normalize4(rightVector);
        // The up axis is kept and X is rebuilt perpendicular to it, so a slanted right vector only
        // chooses the facing. Right (1,0,0) and up (0,1,0) give Z (0,0,1) and X (1,0,0).
        Z = Cross3(right, up);
        float4 X = Cross3(up, Z);
        float4 q = QuatFromBasis(X, up, Z);
        // Expressed against the stored root rotation: a basis equal to m_RootX.q comes out as the
        // identity.
        out = Normalize4(QuatMul(q, QuatConj(h.m_RootX.q)));
    }

    // The translation is the mass-weighted mean of the mapped bones, the rotation comes from
    // HumanComputeBodyRotation and the scale is one. globalPose must already be computed from the
    // locals.
    void HumanComputeRootX(xform& out, const Human& h, const SkeletonPose& g)
    {
        float4 sum = F4(0.0f);
        float massSum = 0;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            if (!Mapped(h, bone))
                continue;
            float4 position;
            HumanBoneMassPosition(position, h, g, bone);
            sum = sum + position * h.m_HumanBoneMass[bone];
            massSum += h.m_HumanBoneMass[bone];
        }
        // Dividing by the mass actually gathered keeps the centre right when optional bones were
        // skipped and the sum is below 1. At least one mapped bone must have mass.
        out.t = F4(sum.x / massSum, sum.y / massSum, sum.z / massSum, sum.w / massSum);
        HumanComputeBodyRotation(out.q, h, g);
        out.s = F4(1, 1, 1, 1);
    }

    // The height is the length stored in the foot's axes. The foot must be mapped and its node
    // must have axes, as neither index is tested.
    float HumanGetFootBottomHeight(const Human& h, int32_t left)
    {
        const Skeleton& skeleton = *h.m_Skeleton;
        int32_t node = h.m_HumanBoneIndex[left != 0 ? kLeftFoot : kRightFoot];
        return skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId].m_Length;
    }

    // Copies the finger DoFs alone; the grab transform and the four hand parameters of the target
    // stay as they are.
    void HandPoseCopyFingers(const HandPose& source, HandPose& target)
    {
        for (int32_t i = 0; i < kHandDoFCount; ++i)
            target.m_DoFArray[i] = source.m_DoFArray[i];
    }

    // Moves the muscles of unmapped optional bones onto the next mapped bone, so the motion is not
    // lost. The source entries are cleared, so folding the same pose twice adds nothing more.
    void HumanPoseFoldMissingMuscles(const Human& h, HumanPose& pose)
    {
        float* m = pose.m_DoFArray;
        if (!Mapped(h, kNeck))
        {
            for (int i = 0; i < 3; ++i)
            {
                m[9 + i] += m[6 + i];
                m[6 + i] = 0;
            }
        }
        if (!Mapped(h, kChest))
        {
            for (int i = 0; i < 3; ++i)
            {
                m[0 + i] += m[3 + i];
                m[3 + i] = 0;
            }
        }
        if (!Mapped(h, kLeftShoulder))
        {
            // A shoulder muscle counts for only part of an arm muscle: a value of 1.0 in entry 34
            // adds 0.15 to entry 36.
            m[36] += 0.15f * m[34];
            m[37] += 0.28125f * m[35];
            m[34] = m[35] = 0;
        }
        if (!Mapped(h, kRightShoulder))
        {
            m[45] += 0.15f * m[43];
            m[46] += 0.28125f * m[44];
            m[43] = m[44] = 0;
        }
    }

    // Gathers up to three muscles for the bone and writes the node's local rotation from them. An
    // axis without a muscle counts as 0, and an unmapped bone leaves the pose untouched.
    void HumanBoneMusclesToSkeleton(const Human& h, const HumanPose& pose, SkeletonPose& local, int32_t bone)
    {
        int32_t node = h.m_HumanBoneIndex[bone];
        if (node < 0)
            return;
        float v[3];
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            int32_t muscle = MuscleFromBone(bone, axis);
            v[axis] = muscle != -1 ? pose.m_DoFArray[muscle] : 0.0f;
        }
        SkeletonNodeFromMuscle(*h.m_Skeleton, local, F4(v[0], v[1], v[2], 0), node);
    }

    // Each finger has four DoFs: first stretch, spread, second stretch, third stretch. Finger 2,
    // phalanx 1 reads node entry 7 and DoF 10; only phalanx 0 takes the spread, here DoF 9.
    void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& local)
    {
        for (int32_t finger = 0; finger < 5; ++finger)
        {
            for (int32_t phalanx = 0; phalanx < 3; ++phalanx)
            {
                int32_t node = hand.m_HandBoneIndex[finger * 3 + phalanx];
                if (node < 0)
                    continue;
                float spread = phalanx == 0 ? pose.m_DoFArray[finger * 4 + 1] : 0.0f;
                float stretch = pose.m_DoFArray[finger * 4 + (phalanx == 0 ? 0 : phalanx + 1)];
                SkeletonNodeFromMuscle(skeleton, local, F4(0, spread, stretch, 0), node);
            }
        }
    }

    void HumanPoseMusclesToSkeleton(const Human& h, const HumanPose& pose, SkeletonPose& local)
    {
        // Bone 0, the hips, is left out: its transform is set from the body root, and a second
        // muscle pass must not disturb it.
        for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
            HumanBoneMusclesToSkeleton(h, pose, local, bone);
        if (h.m_HasLeftHand)
            HandPoseToSkeletonPose(*h.m_LeftHand, *h.m_Skeleton, pose.m_LeftHandPose, local);
        if (h.m_HasRightHand)
            HandPoseToSkeletonPose(*h.m_RightHand, *h.m_Skeleton, pose.m_RightHandPose, local);
    }

    // Poses the skeleton from a; when b is given, b supplies the goals and the final muscles,
    // while a still decides the root and the hips. out must not be the object b points to, as it
    // is overwritten from a before b is read. Look-at values, goal weights and grab data in out
    // are not written.
    void HumanPoseToSkeletonPose(const Human& h, const HumanPose& a, const HumanPose* b, const xform& root,
                                 HumanPose& out, SkeletonPose& local, SkeletonPose& global)
    {
        const Skeleton& skeleton = *h.m_Skeleton;
        out.m_RootX = a.m_RootX;
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
            out.m_GoalArray[g].m_X = a.m_GoalArray[g].m_X;
        for (int32_t i = 0; i < kHumanMuscleCount; ++i)
            out.m_DoFArray[i] = a.m_DoFArray[i];
        HandPoseCopyFingers(a.m_LeftHandPose, out.m_LeftHandPose);
        HandPoseCopyFingers(a.m_RightHandPose, out.m_RightHandPose);

        // Scaling comes before placing, so the scale acts on the pose's own translation and not on
        // the root's.
        out.m_RootX.t = out.m_RootX.t * h.m_Scale;
        out.m_RootX = xformMul(root, out.m_RootX);

        const HumanPose& goals = b != nullptr ? *b : a;
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
        {
            xform goal = goals.m_GoalArray[g].m_X;
            goal.t = goal.t * h.m_Scale;
            xform& placed = out.m_GoalArray[g].m_X;
            placed = xformMul(root, goal);
            if (g < 2)
            {
                // Foot goals are shifted along their own X axis by the foot height. With a height
                // of 0.1, no rotation and unit scale, the goal moves by (-0.1, 0, 0).
                float height = HumanGetFootBottomHeight(h, g == 0 ? 1 : 0);
                placed.t = placed.t + QuatMulVec(placed.q, F4(-height * placed.s.x, 0, 0, 0));
            }
        }

        // Nodes without muscles, and all translations and scales, start from the stored skeleton
        // pose.
        SkeletonPoseCopy(*h.m_SkeletonPose, local);
        HumanPoseFoldMissingMuscles(h, out);
        HumanPoseMusclesToSkeleton(h, out, local);

        SkeletonPoseComputeGlobal(skeleton, local, global);
        xform bodyRoot;
        HumanComputeRootX(bodyRoot, h, global);
        int32_t hips = h.m_HumanBoneIndex[kHips];
        float4 inverse = QuatConj(bodyRoot.q);
        // Re-expresses the hips in the body root's frame, so that node 0 can stand for the body
        // root. Hips at height 1.0 under a centre at 1.1 get a local height of -0.1. This relies
        // on the hips being a direct child of node 0.
        local.m_X[hips].t = QuatMulVec(inverse, global.m_X[hips].t - bodyRoot.t);
        local.m_X[hips].q = Normalize4(QuatMul(inverse, global.m_X[hips].q));
        local.m_X[hips].s = global.m_X[hips].s;

        if (b != nullptr)
        {
            // out holds a's folded muscles by now, so b's raw muscles replace them and are folded
            // afresh.
            for (int32_t i = 0; i < kHumanMuscleCount; ++i)
                out.m_DoFArray[i] = b->m_DoFArray[i];
            HandPoseCopyFingers(b->m_LeftHandPose, out.m_LeftHandPose);
            HandPoseCopyFingers(b->m_RightHandPose, out.m_RightHandPose);
            HumanPoseFoldMissingMuscles(h, out);
            HumanPoseMusclesToSkeleton(h, out, local);
        }
        // Written last, because the global pose above had to be computed with the original node 0.
        // global is not refreshed afterwards and no longer matches local.
        local.m_X[0] = out.m_RootX;
    }

    // Keeps a share of the twist in the parent bone and leaves the child bone's orientation
    // unchanged. Does nothing if either bone is unmapped.
    void HumanReduceTwist(const Human& h, SkeletonPose& local, SkeletonPose& global, int32_t parentBone, int32_t childBone, const float4& share)
    {
        const Skeleton& skeleton = *h.m_Skeleton;
        int32_t a = h.m_HumanBoneIndex[parentBone];
        int32_t b = h.m_HumanBoneIndex[childBone];
        if (a < 0 || b < 0)
            return;
        int32_t p = skeleton.m_Node[a].m_ParentId;
        // With an identity parent the chain is measured in the frame above the parent bone, so no
        // valid global pose is needed. The entry in global is overwritten.
        if (p >= 0)
            global.m_X[p].q = QuatIdentity();
        SkeletonPoseComputeGlobalChainQ(skeleton, local, global, b, a);
        float4 childRotation = global.m_X[b].q;

        float4 before = local.m_X[a].q;
        float4 m;
        SkeletonNodeToMuscle(m, skeleton, local, a);
        // X is the twist component: a twist of 0.8 with a share of 0.5 leaves 0.4.
        m.x *= share.x;
        SkeletonNodeFromMuscle(skeleton, local, m, a);
        SkeletonNodeTransferTwist(skeleton, before, local.m_X[a].q, a);

        SkeletonPoseComputeGlobalChainQ(skeleton, local, global, b, a);
        // Restoring the child's earlier rotation and deriving its local one puts the removed twist
        // into the child.
        global.m_X[b].q = childRotation;
        SkeletonPoseComputeLocalChainQ(skeleton, global, local, b, b);
    }

    void HumanDistributeTwist(const Human& h, SkeletonPose& local, SkeletonPose& global)
    {
        float4 foreArm = F4(h.m_ForeArmTwist), arm = F4(h.m_ArmTwist), leg = F4(h.m_LegTwist), upperLeg = F4(h.m_UpperLegTwist);
        // The outer pair of a limb goes first. Reducing the upper bone changes the local rotation
        // of the lower one, whose own share would otherwise be taken from that added twist too.
        HumanReduceTwist(h, local, global, kLeftLowerArm, kLeftHand, foreArm);
        HumanReduceTwist(h, local, global, kLeftUpperArm, kLeftLowerArm, arm);
        HumanReduceTwist(h, local, global, kRightLowerArm, kRightHand, foreArm);
        HumanReduceTwist(h, local, global, kRightUpperArm, kRightLowerArm, arm);
        HumanReduceTwist(h, local, global, kLeftLowerLeg, kLeftFoot, leg);
        HumanReduceTwist(h, local, global, kLeftUpperLeg, kLeftLowerLeg, upperLeg);
        HumanReduceTwist(h, local, global, kRightLowerLeg, kRightFoot, leg);
        HumanReduceTwist(h, local, global, kRightUpperLeg, kRightLowerLeg, upperLeg);
    }
}
