/*
 * Bends a posed human skeleton towards a look-at target and up to four foot and hand goals.
 * HumanSolveIK first limits the target, then turns spine, chest, neck, head and eyes in that
 * order, then moves the limbs to their goal positions and finally sets the goal rotations. Solver
 * carries the shared local and global poses; after a bone turns, the globals below it are out of
 * date until Chain recomputes them. HumanSetGoalRotation and HumanTransferEndTwist rotate an end
 * bone and hand part of its twist to the middle bone of the limb.
 */
#include "Runtime/Tarvel/human/HumanIK.h"

#include <cmath>
#include "Runtime/Tarvel/skeleton/SkeletonChainIK.h"

namespace tarvel
{
    namespace
    {
        // Indexed by goal, so the rows must keep the order of m_GoalArray. Each row names the goal
        // bone, then the top, middle and end of its limb.
        const IKGoalChain kGoalChains[kHumanGoalCount] = {
            { kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot },
            { kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot },
            { kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand },
            { kRightHand, kRightUpperArm, kRightLowerArm, kRightHand },
        };
        const float kDegToRad = 0.0174532924f;

        // A NaN becomes 0, because fmax returns the operand that is a number.
        float Clamp01(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }
        bool Mapped(const Human& human, int32_t bone) { return human.m_HumanBoneIndex[bone] >= 0; }
        int32_t NodeOf(const Human& human, int32_t bone) { return human.m_HumanBoneIndex[bone]; }

        // Returns a reference, so the identity for nodes without axes is static and outlives the
        // call.
        const float4& PostQ(const Skeleton& skeleton, int32_t node)
        {
            static const float4 identity = F4(0, 0, 0, 1);
            int32_t axes = skeleton.m_Node[node].m_AxesId;
            return axes >= 0 ? skeleton.m_AxesArray[axes].m_PostQ : identity;
        }
        // The node's local rotation for zero muscles.
        float4 ZeroRotation(const Skeleton& skeleton, int32_t node)
        {
            int32_t axes = skeleton.m_Node[node].m_AxesId;
            if (axes < 0)
                return QuatIdentity();
            const Axes& a = skeleton.m_AxesArray[axes];
            return Normalize4(QuatMul(a.m_PreQ, QuatConj(a.m_PostQ)));
        }
        // The shortest rotation taking from to to (not normalised).
        float4 Arc(const float4& from, const float4& to)
        {
            // The cross product has length |from||to|sin and w becomes |from||to|(1 + cos), which
            // together is the half-angle quaternion times a factor. X to Y gives (0,0,1,1), 90
            // degrees about Z. Opposite or zero vectors give all zeros, so a caller has to handle
            // that before normalising.
            float4 q = Cross3(from, to);
            q.w = std::sqrt(Dot4(from, from) * Dot4(to, to)) + Dot4(from, to);
            return q;
        }

        // Binds the references of one solve. Writing through G changes the global pose alone; Look
        // also updates the local rotation of the node it turns.
        struct Solver
        {
            const Human& human;
            const Skeleton& skeleton;
            SkeletonPose& local;
            SkeletonPose& global;
            int32_t head;

            xform& G(int32_t node) { return global.m_X[node]; }
            // The head's global rotation in the space of its axes, the frame in which the aim
            // direction is defined.
            float4 HeadFrame() { return Normalize4(QuatMul(G(head).q, PostQ(skeleton, head))); }
            // The midpoint of the eyes placed by the head, or the head itself.
            float4 LookOrigin()
            {
                if (!Mapped(human, kLeftEye) || !Mapped(human, kRightEye))
                    return G(head).t;
                const SkeletonPose& rest = *human.m_SkeletonPose;
                // The eye positions come from the stored pose relative to the head, so turning the
                // eyes does not shift the origin.
                float4 mid = (rest.m_X[NodeOf(human, kLeftEye)].t + rest.m_X[NodeOf(human, kRightEye)].t) * 0.5f;
                const xform& h = G(head);
                return h.t + QuatMulVec(h.q, h.s * mid);
            }
            void Look(int32_t node, float weight, const float4& eye, const float4& frame, const float4& axis, const float4& target)
            {
                float4 q;
                HumanLookAtRotation(q, G(node), eye, frame, axis, target, F4(weight));
                G(node).q = Normalize4(QuatMul(q, G(node).q));
                // The local rotation is derived from the parent's global one, which must therefore
                // be current. Nodes below this one keep stale globals until Chain runs.
                SkeletonPoseComputeLocalChainQ(skeleton, global, local, node, node);
            }
            // Recomputes the globals from stop down to node; what lies above stop must already be
            // right.
            void Chain(int32_t node, int32_t stop) { SkeletonPoseComputeGlobalChain(skeleton, local, global, node, stop); }
        };
    }

    const IKGoalChain& IKGoalChainTable(int32_t goal) { return kGoalChains[goal]; }

    void HumanGoalRotationOffset(float4& out, int32_t goal)
    {
        static const float4 kOffsets[kHumanGoalCount] = { F4(0.5f, -0.5f, 0.5f, 0.5f), F4(0.5f, -0.5f, 0.5f, 0.5f),
                                                          F4(0.707107f, 0, 0.707107f, 0), F4(0, 0.707107f, 0, 0.707107f) };
        out = kOffsets[goal];
    }

    // Finds the point on the current aim line as far away as the target, then turns it about the
    // pivot onto the target. The aim runs along minus axis in the given frame. As the pivot is not
    // the eye, one call may only come close.
    void HumanLookAtRotation(float4& out, const xform& pivot, const float4& eye, const float4& frame, const float4& axis,
                             const float4& target, const float4& weight)
    {
        float distance = Length4(target - eye);
        float4 aimed = eye - QuatMulVec(frame, axis * distance);
        float4 q = Arc(aimed - pivot.t, target - pivot.t);
        // Catches the zero quaternion of coinciding or opposite directions, and NaN as well, where
        // normalising would give no usable rotation.
        if (!(Dot4(q, q) > 0))
        {
            out = QuatIdentity();
            return;
        }
        q = Normalize4(q);
        float w = weight.z;
        // Scaling the vector part scales the tangent of the half angle, not the angle: 90 degrees
        // at weight 0.5 gives about 53 degrees. Only the z component of weight is used.
        out = Normalize4(F4(q.x * w, q.y * w, q.z * w, q.w));
    }

    // global must match local on entry, since the look-at steps read it before recomputing
    // anything. On return local is the result, and parts of global may be out of date.
    void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
    {
        const Skeleton& skeleton = *human.m_Skeleton;
        Solver s = { human, skeleton, local, global, NodeOf(human, kHead) };
        const int32_t head = s.head;
        const int32_t spine = NodeOf(human, kSpine);
        const float4 up = F4(0, 1, 0, 0);
        const float4& weights = pose.m_LookAtWeight;
        const float clampWeight = Clamp01(weights.x), bodyWeight = Clamp01(weights.y), headWeight = Clamp01(weights.z),
                    eyesWeight = Clamp01(weights.w);

        // The target, held inside a cone about the current aim line.
        float4 target = pose.m_LookAtPosition;
        if (clampWeight > 0)
        {
            float4 origin = s.LookOrigin();
            // The current aim line with the target's length; the head looks along minus Y of its
            // frame.
            float4 a = -QuatMulVec(s.HeadFrame(), F4(0, Length4(target - origin), 0, 0));
            float4 b = target - origin;
            float4 q = Normalize4(Arc(a, b));
            if (q.w < 0)
                q = -q;
            // The limit as the cosine of half the cone angle, to compare with q.w. Weight 1 leaves
            // a cone of 0 degrees; weight 0.5 allows 90 degrees, so c is about 0.707.
            float c = std::cos((1.0f - clampWeight) * 180.0f * kDegToRad * 0.5f);
            if (q.w < c)
            {
                // Beyond the limit the target is drawn back towards the aim line instead of
                // stopping at the edge. At the limit k is 0 and nothing jumps; directly behind, k
                // is 1 and the target lies straight ahead. With c = 0.707, a target 120 degrees
                // off has q.w = 0.5 and k = 0.29, and ends at about 75 degrees.
                float k = (c - q.w) / c;
                float4 v = F4(q.x * (1.0f - k), q.y * (1.0f - k), q.z * (1.0f - k), 0);
                float vw = c + k * (1.0f - c);
                target = origin + a * (2.0f * vw * vw - 1.0f) + Cross3(v, a) * (2.0f * vw) + v * (2.0f * Dot4(v, a));
            }
        }

        if (bodyWeight > 0)
        {
            bool chest = Mapped(human, kChest);
            // With a chest the spine takes half the weight and the chest then turns with the full
            // weight from the new position; without one the spine does it all.
            s.Look(spine, chest ? bodyWeight * 0.5f : bodyWeight, s.G(head).t, s.HeadFrame(), up, target);
            if (chest)
            {
                // The spine's turn moved the chest and head, whose globals must be renewed before
                // the next aim is measured.
                s.Chain(head, spine);
                s.Look(NodeOf(human, kChest), bodyWeight, s.G(head).t, s.HeadFrame(), up, target);
            }
        }

        if (headWeight > 0)
        {
            // Brings in the turns of spine and chest, and is needed even if only the spine was
            // changed.
            s.Chain(head, spine);
            if (Mapped(human, kNeck))
                s.Look(NodeOf(human, kNeck), headWeight * 0.5f, s.LookOrigin(), s.HeadFrame(), up, target);
            // The head's global value is not recomputed after the neck: the first pass starts from it.
            for (int pass = 0; pass < 3; ++pass)
            {
                // Turning the head moves the origin between the eyes, so the aim is corrected in
                // three passes. The weight is squared: 0.5 applies 0.25 per pass.
                s.Look(head, headWeight * headWeight, s.LookOrigin(), s.HeadFrame(), up, target);
                s.Chain(head, head);
            }
        }

        if (eyesWeight > 0)
        {
            for (int32_t bone : { int32_t(kLeftEye), int32_t(kRightEye) })
            {
                if (!Mapped(human, bone))
                    continue;
                int32_t eye = NodeOf(human, bone);
                // Picks up the head's final rotation before the eye is aimed.
                s.Chain(eye, spine);
                float4 frame = Normalize4(QuatMul(s.G(eye).q, PostQ(skeleton, eye)));
                // The eye looks along plus X of its frame: HumanLookAtRotation aims along minus
                // axis, hence the -1.
                s.Look(eye, eyesWeight, s.G(eye).t, frame, F4(-1, 0, 0, 0), target);
            }
        }

        const int32_t hips = NodeOf(human, kHips);
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
        {
            const HumanGoal& goal = pose.m_GoalArray[g];
            // Written as a negation so that NaN is skipped along with zero and negative weights.
            if (!(goal.m_WeightT > 0))
                continue;
            float w = Clamp01(goal.m_WeightT);
            const IKGoalChain& chain = kGoalChains[g];
            int32_t top = NodeOf(human, chain.m_Top), middle = NodeOf(human, chain.m_Middle), end = NodeOf(human, chain.m_End);
            // The limb hangs from bones the look-at may have turned, so its globals are renewed
            // from the hips down.
            s.Chain(end, hips);
            // The stretch gets a reach already blended by the weight, while the two-bone step gets
            // the full goal and the weight. At weight 0.25 the reach lies a quarter of the way to
            // the goal.
            float4 reach = s.G(end).t + (goal.m_X.t - s.G(end).t) * w;
            float stretch = w * (g < 2 ? human.m_LegStretch : human.m_ArmStretch);
            SkeletonChainStretch(skeleton, top, middle, end, reach, F4(stretch), local, global);
            // The two-bone step must see the limb as the stretch left it.
            s.Chain(end, top);
            SkeletonTwoBoneIK(skeleton, top, middle, end, goal.m_X.t, w, local, global);
        }

        // Rotations follow in their own loop, after the positions, because moving a limb also
        // turns its end bone.
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
        {
            const HumanGoal& goal = pose.m_GoalArray[g];
            if (!(goal.m_WeightR > 0))
                continue;
            float w = Clamp01(goal.m_WeightR);
            int32_t end = NodeOf(human, kGoalChains[g].m_End);
            const float4& post = PostQ(skeleton, end);
            s.Chain(end, hips);
            float4 current = Normalize4(QuatMul(s.G(end).q, post));
            // q and -q are the same rotation; flipping the goal's sign makes the blend take the
            // shorter way.
            float sign = Dot4(current, goal.m_X.q) < 0 ? -1.0f : 1.0f;
            float4 blended = Normalize4(current + (goal.m_X.q * sign - current) * w);
            // The blend was made in the space of the end bone's axes, so the post rotation is
            // taken off again to get the node's global rotation.
            HumanSetGoalRotation(human, Normalize4(QuatMul(blended, QuatConj(post))), g, local, global, scratch);
        }
    }

    // rotation is the goal bone's global rotation. The parent's global rotation must be current,
    // and the bone must have a parent. global itself is not updated.
    void HumanSetGoalRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& local, SkeletonPose& global,
                              SkeletonPose& scratch)
    {
        const Skeleton& skeleton = *human.m_Skeleton;
        const IKGoalChain& chain = kGoalChains[goal];
        int32_t node = NodeOf(human, chain.m_GoalBone);
        int32_t parent = skeleton.m_Node[node].m_ParentId;
        local.m_X[node].q = Normalize4(QuatMul(QuatConj(global.m_X[parent].q), rotation));
        HumanTransferEndTwist(human, local, scratch, chain.m_Middle, chain.m_End);
    }

    // Moves the twist of the end bone into the middle bone by comparing the end bone now with its
    // place at zero muscles. scratch is overwritten, so its contents on entry do not matter.
    void HumanTransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t middleBone, int32_t endBone)
    {
        const Skeleton& skeleton = *human.m_Skeleton;
        int32_t m = NodeOf(human, middleBone);
        int32_t n = NodeOf(human, endBone);
        int32_t p = skeleton.m_Node[m].m_ParentId;
        xform* l = local.m_X.Get();

        // The end bone's rotation in the frame of the middle bone's parent, now and at zero muscles.
        if (p >= 0)
            scratch.m_X[p].q = QuatIdentity();
        SkeletonPoseComputeGlobalChainQ(skeleton, local, scratch, n, m);
        float4 before = l[m].q;
        float4 current = scratch.m_X[n].q;
        float4 zeroM = ZeroRotation(skeleton, m);
        // Both locals are overwritten just to measure the zero pose; the steps below give each its
        // final value, so they must not be cut short.
        l[m].q = zeroM;
        l[n].q = ZeroRotation(skeleton, n);
        SkeletonPoseComputeGlobalChainQ(skeleton, local, scratch, n, m);
        float4 zero = scratch.m_X[n].q;

        // The middle rotation that carries the end bone from zero to now; keep only its twist.
        l[m].q = Normalize4(QuatMul(QuatMul(current, QuatConj(zero)), zeroM));
        SkeletonNodeTransferTwist(skeleton, before, l[m].q, m);

        // The end bone keeps its orientation.
        SkeletonPoseComputeGlobalChainQ(skeleton, local, scratch, n, m);
        // Putting the saved rotation back and deriving the local one lets the end bone absorb
        // whatever the middle bone now adds.
        scratch.m_X[n].q = current;
        SkeletonPoseComputeLocalChainQ(skeleton, scratch, local, n, n);
    }
}
