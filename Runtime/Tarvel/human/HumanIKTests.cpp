/*
 * Builds a small humanoid in its rest pose, runs the IK on it with one chosen goal or look weight,
 * and compares the solved skeleton with the rest pose or with a target worked out by hand. Rig
 * holds the poses, and a test fills rig.pose, calls Solve, then reads either local or the global
 * pose that Result rebuilds from it. Since Solve writes into local and global in place, the cases
 * that solve each build their own Rig, and expectations that depend on the starting pose are
 * computed before the solve. Rotations are compared without regard to quaternion sign.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/human/HumanIK.h"
#include "Runtime/Tarvel/human/ReferenceHuman.h"

using namespace tarvel;

namespace
{
    void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
        EXPECT_NEAR(a.w, b.w, tolerance);
    }
    // A quaternion and its negation are the same rotation, so b is flipped into a's half of the
    // sphere before the components are compared. Without the flip, a correct result with the
    // opposite sign would fail.
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f) { ExpectNear4(a, Dot4(a, b) < 0 ? -b : b, tolerance); }
    void ExpectSameX(const xform& a, const xform& b)
    {
        ExpectNear4(a.t, b.t);
        ExpectSameRotation(a.q, b.q);
        ExpectNear4(a.s, b.s);
    }
    // The axis need not have unit length, because the result is normalized, but its length then
    // changes the angle: the tangent of the half angle is multiplied by it. The axis (0.2, 1, 0.3)
    // has length 1.063, so a requested 0.8 radians becomes about 0.845. That is fine for an
    // arbitrary goal rotation; expected values must use unit axes.
    float4 AxisAngle(float x, float y, float z, float angle)
    {
        float s = std::sin(angle * 0.5f);
        return Normalize4(F4(x * s, y * s, z * s, std::cos(angle * 0.5f)));
    }
    float AngleBetween(const float4& a, const float4& b)
    {
        float c = Dot4(Normalize4(a), Normalize4(b));
        // Rounding can push the cosine of two nearly parallel vectors just past 1, where acos
        // gives NaN, and EXPECT_LT fails on NaN. The clamp keeps the argument within -1 to 1.
        return std::acos(std::fmin(std::fmax(c, -1.0f), 1.0f));
    }
    const float kDeg = 0.0174532924f;

    // The reference humanoid in its rest pose, with the poses the solver works on.
    struct Rig
    {
        // The humanoid and the five poses below are allocated from here, so the pointers in this
        // struct must not be used after the Rig is gone.
        memory::ChainedAllocator allocator;
        ReferenceHuman reference;
        const Human* human;
        const Skeleton* skeleton;
        SkeletonPose* local;
        SkeletonPose* global;
        // Serves both as the solver's working pose and as the storage behind Result, so a
        // reference from Result holds new contents after the next Solve or Result.
        SkeletonPose* scratch;
        SkeletonPose* rest;
        SkeletonPose* restGlobal;
        HumanPose pose;

        explicit Rig(uint32_t bones = kAllHumanBones)
        {
            // The order matters: local is filled first, rest is a copy of it, and global is
            // computed from it as the solver requires on entry. The two rest poses are kept apart
            // because Solve overwrites local and global.
            reference = BuildReferenceHuman(allocator, bones);
            human = reference.human;
            skeleton = reference.skeleton;
            local = CreateSkeletonPose(*skeleton, allocator);
            global = CreateSkeletonPose(*skeleton, allocator);
            scratch = CreateSkeletonPose(*skeleton, allocator);
            rest = CreateSkeletonPose(*skeleton, allocator);
            restGlobal = CreateSkeletonPose(*skeleton, allocator);
            SkeletonPoseCopy(*human->m_SkeletonPose, *local);
            SkeletonPoseCopy(*local, *rest);
            SkeletonPoseComputeGlobal(*skeleton, *local, *global);
            SkeletonPoseCopy(*global, *restGlobal);
        }
        int32_t Node(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }
        void Solve() { HumanSolveIK(*human, pose, *local, *global, *scratch); }
        // The global pose of the solved local pose.
        SkeletonPose& Result()
        {
            // Rebuilds from local instead of returning the solver's own global pose, so the tests
            // check what the local pose really produces.
            SkeletonPoseComputeGlobal(*skeleton, *local, *scratch);
            return *scratch;
        }
        float4 RestPosition(int32_t bone) { return ReferenceBonePosition(bone); }
        float4 HeadAim(const SkeletonPose& g)
        {
            int32_t head = Node(kHead);
            const Axes& axes = skeleton->m_AxesArray[skeleton->m_Node[head].m_AxesId];
            // The head looks along the -y axis of its axes frame, which is the bone's global
            // rotation followed by m_PostQ. The argument must therefore be a global pose.
            return -QuatMulVec(Normalize4(QuatMul(g.m_X[head].q, axes.m_PostQ)), F4(0, 1, 0, 0));
        }
    };
    // Clearing the two eye bits builds a head without eyes, which moves the start of the head look
    // from the midpoint of the eyes to the head joint.
    const uint32_t kNoEyes = kAllHumanBones & ~((1u << kLeftEye) | (1u << kRightEye));
}

TEST(HumanIK, TablesHoldTheGoalChainsAndRotationOffsets)
{
    struct Case { int32_t goal; int32_t bone, top, middle, end; float4 offset; } cases[] = {
        { 0, kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot, F4(0.5f, -0.5f, 0.5f, 0.5f) },
        { 1, kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot, F4(0.5f, -0.5f, 0.5f, 0.5f) },
        { 2, kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand, F4(0.70710701f, 0, 0.70710701f, 0) },
        { 3, kRightHand, kRightUpperArm, kRightLowerArm, kRightHand, F4(0, 0.70710701f, 0, 0.70710701f) },
    };
    for (const Case& c : cases)
    {
        const IKGoalChain& chain = IKGoalChainTable(c.goal);
        EXPECT_EQ(chain.m_GoalBone, c.bone);
        EXPECT_EQ(chain.m_Top, c.top);
        EXPECT_EQ(chain.m_Middle, c.middle);
        EXPECT_EQ(chain.m_End, c.end);
        float4 offset;
        HumanGoalRotationOffset(offset, c.goal);
        // Exact comparison, since these are stored constants and not computed values.
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
        EXPECT_EQ(offset.z, c.offset.z);
        EXPECT_EQ(offset.w, c.offset.w);
    }
    float4 offset;
    HumanGoalRotationOffset(offset, 2);
    // The stored 0.70710701 is slightly larger than the float root of one half, about 0.70710677.
    // Replacing the constant with a computed root would change goal rotations by a few units in
    // the last place, and this line catches that.
    EXPECT_NE(offset.x, std::sqrt(0.5f));
}

TEST(HumanIK, NoWeightLeavesThePoseAlone)
{
    Rig rig;
    // The look-at and the goals get real targets, so a weight wrongly taken as active would
    // visibly move a bone.
    rig.pose.m_LookAtPosition = F4(1, 2, 3, 0);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        rig.pose.m_GoalArray[g].m_X.t = F4(0.3f, 0.2f, 0.5f, 0);
        rig.pose.m_GoalArray[g].m_X.q = AxisAngle(1, 0, 0, 1.0f);
        // Negative weights must count as no weight, not as a pull away from the goal: goal 0 tries
        // one for the position and goal 1 for the rotation.
        rig.pose.m_GoalArray[g].m_WeightT = g == 0 ? -1.0f : 0.0f;
        rig.pose.m_GoalArray[g].m_WeightR = g == 1 ? -0.5f : 0.0f;
    }
    rig.Solve();
    for (uint32_t i = 0; i < rig.skeleton->m_Count; ++i)
    {
        // Exact equality, because with no active weight the pose should not even pick up rounding
        // from being rewritten.
        EXPECT_EQ(rig.local->m_X[i].q.x, rig.rest->m_X[i].q.x);
        EXPECT_EQ(rig.local->m_X[i].q.w, rig.rest->m_X[i].q.w);
        EXPECT_EQ(rig.local->m_X[i].t.x, rig.rest->m_X[i].t.x);
    }
}

TEST(HumanIK, PositionGoalsPullTheirLimbOntoTheGoal)
{
    // Offsets are measured from the top joint of each limb, the fixed end of the chain, and point
    // in varied directions so that the middle joint has to bend differently in each case.
    struct Case { int32_t goal; int32_t top; float4 offset; } cases[] = {
        { 0, kLeftUpperLeg, F4(0.05f, -0.6f, 0.35f, 0) },
        { 1, kRightUpperLeg, F4(-0.1f, -0.5f, -0.3f, 0) },
        { 2, kLeftUpperArm, F4(-0.3f, -0.2f, 0.15f, 0) },
        { 3, kRightUpperArm, F4(0.1f, 0.25f, 0.3f, 0) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.goal);
        // A weight of 2 must land on the same point as 1, so weights above 1 may not overshoot the
        // goal.
        for (float weight : { 1.0f, 2.0f })
        {
            Rig rig;
            const IKGoalChain& chain = IKGoalChainTable(c.goal);
            float4 goal = rig.RestPosition(c.top) + c.offset;
            rig.pose.m_GoalArray[c.goal].m_X.t = goal;
            rig.pose.m_GoalArray[c.goal].m_WeightT = weight;
            rig.Solve();
            SkeletonPose& result = rig.Result();
            ExpectNear4(result.m_X[rig.Node(chain.m_End)].t, goal);
            // The top joint stays where it was; the other limbs keep their pose.
            ExpectNear4(result.m_X[rig.Node(chain.m_Top)].t, rig.RestPosition(c.top));
            for (int32_t other = 0; other < kHumanGoalCount; ++other)
            {
                if (other == c.goal)
                    continue;
                const IKGoalChain& o = IKGoalChainTable(other);
                for (int32_t bone : { o.m_Top, o.m_Middle, o.m_End })
                    ExpectSameX(rig.local->m_X[rig.Node(bone)], rig.rest->m_X[rig.Node(bone)]);
            }
        }
    }
}

TEST(HumanIK, AGoalAtTheLimbsFullLengthIsReachedByStretching)
{
    Rig rig;
    int32_t top = rig.Node(kLeftUpperArm), middle = rig.Node(kLeftLowerArm), end = rig.Node(kLeftHand);
    // Upper arm plus forearm, measured between the rest joints. A goal at exactly this distance
    // would need a straight arm if the bones kept their length.
    float length = Length4(rig.global->m_X[middle].t - rig.global->m_X[top].t) + Length4(rig.global->m_X[end].t - rig.global->m_X[middle].t);
    float4 goal = rig.global->m_X[top].t + Normalize4(F4(-0.5f, -1.0f, 0.3f, 0)) * length;
    rig.pose.m_GoalArray[2].m_X.t = goal;
    rig.pose.m_GoalArray[2].m_WeightT = 1.0f;
    rig.Solve();
    // The arm stretch 0.05 at the full reach: 1 + 0.05 (0.05 / 0.1)^2.
    ExpectNear4(rig.local->m_X[middle].t, rig.rest->m_X[middle].t * 1.0125f);
    // The local translation of the forearm is the upper arm's length and that of the hand is the
    // forearm's, so both bones grow by 1.25%. The arm is then longer than the distance to the
    // goal, which leaves the elbow slightly bent with the hand on the goal.
    ExpectNear4(rig.local->m_X[end].t, rig.rest->m_X[end].t * 1.0125f);
    ExpectNear4(rig.Result().m_X[end].t, goal, 1e-4f);
}

TEST(HumanIK, HalfAPositionGoalMovesTheHandPartWay)
{
    Rig rig;
    int32_t hand = rig.Node(kRightHand);
    float4 start = rig.global->m_X[hand].t;
    float4 goal = rig.RestPosition(kRightUpperArm) + F4(0.1f, -0.3f, 0.25f, 0);
    rig.pose.m_GoalArray[3].m_X.t = goal;
    rig.pose.m_GoalArray[3].m_WeightT = 0.5f;
    rig.Solve();
    float4 reached = rig.Result().m_X[hand].t;
    // Only bounds are checked: at weight 0.5 the hand must close more than half of the gap, yet
    // still stop measurably short of the goal.
    EXPECT_LT(Length4(reached - goal), Length4(start - goal) * 0.5f);
    EXPECT_GT(Length4(reached - goal), 1e-3f);
}

TEST(HumanIK, RotationGoalsOrientTheEndBoneAndTwistTheMiddleBone)
{
    struct Case { int32_t goal; float4 rotation; } cases[] = {
        { 2, AxisAngle(0.2f, 1.0f, 0.3f, 0.8f) },
        { 3, AxisAngle(1.0f, -0.4f, 0.1f, -1.1f) },
        { 0, AxisAngle(0.3f, 0.5f, -1.0f, 0.6f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.goal);
        Rig rig;
        const IKGoalChain& chain = IKGoalChainTable(c.goal);
        int32_t middle = rig.Node(chain.m_Middle), end = rig.Node(chain.m_End);
        const Axes& endAxes = rig.skeleton->m_AxesArray[rig.skeleton->m_Node[end].m_AxesId];
        const Axes& middleAxes = rig.skeleton->m_AxesArray[rig.skeleton->m_Node[middle].m_AxesId];
        rig.pose.m_GoalArray[c.goal].m_X.q = c.rotation;
        rig.pose.m_GoalArray[c.goal].m_WeightR = 1.0f;
        rig.Solve();
        SkeletonPose& result = rig.Result();
        // A goal rotation describes the end bone's axes frame, that is the bone rotation times
        // m_PostQ. Multiplying by the conjugate of m_PostQ gives the rotation expected of the bone
        // itself, and it must hold even after twist has moved into the middle bone.
        ExpectSameRotation(result.m_X[end].q, Normalize4(QuatMul(c.rotation, QuatConj(endAxes.m_PostQ))));
        // The middle bone turned only about its own axis, so the elbow or knee stays put.
        float4 change = QuatMul(QuatMul(QuatConj(middleAxes.m_PostQ), QuatMul(QuatConj(rig.rest->m_X[middle].q), rig.local->m_X[middle].q)),
                                middleAxes.m_PostQ);
        // The change from rest is re-expressed in the middle bone's axes frame, where x is the
        // twist axis. Zero y and z mean a pure twist.
        EXPECT_NEAR(change.y, 0.0f, 1e-5f);
        EXPECT_NEAR(change.z, 0.0f, 1e-5f);
        // Guards against an empty pass: without a twist transfer, the y and z checks above would
        // hold as well.
        EXPECT_GT(std::fabs(change.x), 1e-3f);
        ExpectNear4(result.m_X[end].t, rig.restGlobal->m_X[end].t);
    }
}

TEST(HumanIK, LookAtRotationTurnsTheLookLineTowardTheTarget)
{
    xform pivot;
    pivot.t = F4(1, 2, 3, 0);
    const float4 frame = QuatIdentity();
    const float4 axis = F4(0, 1, 0, 0);
    struct Case { float4 target; float weight; float4 expected; } cases[] = {
        // The look line is -y from the pivot: a target on +x is a quarter turn about +z.
        { F4(3, 2, 3, 0), 1.0f, AxisAngle(0, 0, 1, 90 * kDeg) },
        { F4(3, 2, 3, 0), 0.5f, Normalize4(F4(0, 0, 0.5f * std::sin(45 * kDeg), std::cos(45 * kDeg))) },
        { F4(1, 0, 3, 0), 1.0f, QuatIdentity() },
        { F4(1, 2, 1, 0), 1.0f, AxisAngle(1, 0, 0, 90 * kDeg) },
        // On the pivot there is nothing to look at.
        { F4(1, 2, 3, 0), 1.0f, QuatIdentity() },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        float4 q;
        // The eye is placed on the pivot, so the look line starts there and the expected turns can
        // be read off directly. At weight 0.5 the vector part of the quarter turn is halved before
        // normalizing, which gives 2 atan(0.5), about 53 degrees, not 45.
        HumanLookAtRotation(q, pivot, pivot.t, frame, axis, c.target, F4(0, 0, c.weight, 0));
        ExpectSameRotation(q, c.expected);
    }
}

TEST(HumanIK, HeadLookAimsTheHeadAtTheTargetWithinTheClampCone)
{
    // Without eyes the look starts at the head itself, so a full weight aims exactly.
    struct Case { float clamp; float turn; } cases[] = { { 0.0f, 90.0f }, { 1.0f, 45.0f }, { 0.5f, 90.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clamp);
        Rig rig(kNoEyes);
        int32_t head = rig.Node(kHead);
        float4 origin = rig.global->m_X[head].t;
        float4 aim = rig.HeadAim(*rig.global);
        // The cross product with an arbitrary vector gives a direction at right angles to the aim,
        // so the target starts exactly 90 degrees off.
        float4 side = Normalize4(Cross3(aim, F4(0.3f, 0.2f, 1.0f, 0)));
        rig.pose.m_LookAtPosition = origin + side * 0.8f;
        // The weights are x for the clamp, y for the body, z for the head and w for the eyes.
        rig.pose.m_LookAtWeight = F4(c.clamp, 0, 1, 0);
        rig.Solve();
        SkeletonPose& result = rig.Result();
        // Clamp weight 1 makes a zero cone: a target 90 degrees off moves to atan(sin 90) = 45.
        float4 target = origin + Normalize4(aim * std::cos(c.turn * kDeg) + side * std::sin(c.turn * kDeg)) *
                                     (0.8f / std::cos((90.0f - c.turn) * kDeg));
        // The direction is taken from the solved head position, because turning the neck also
        // moves the head. With a turn of 45 the expected target is aim * 0.8 + side * 0.8; with 90
        // it is the original point, side * 0.8.
        EXPECT_LT(AngleBetween(rig.HeadAim(result), target - result.m_X[head].t), 1e-3f);
        // The neck took part.
        EXPECT_LT(std::fabs(Dot4(result.m_X[rig.Node(kNeck)].q, rig.restGlobal->m_X[rig.Node(kNeck)].q)), 0.9999f);
    }
}

TEST(HumanIK, BodyAndHeadLooksShareTheirWeightsAlongTheSpine)
{
    // The share is the part of the weight that the tested bone should receive, for example 0.6 *
    // 0.5 = 0.3 for a spine followed by a chest.
    struct Case { uint32_t bones; float4 weights; int32_t bone; float share; bool fromOrigin; } cases[] = {
        // Body weight 1: the spine turns with half of it when a chest follows, with all of it alone.
        { kNoEyes, F4(0, 1, 0, 0), kSpine, 0.5f, false },
        { kNoEyes & ~(1u << kChest), F4(0, 1, 0, 0), kSpine, 1.0f, false },
        { kAllHumanBones, F4(0, 0.6f, 0, 0), kSpine, 0.3f, false },
        // Head weight 0.5: the neck turns with 0.25, from the eyes' midpoint.
        { kAllHumanBones, F4(0, 0, 0.5f, 0), kNeck, 0.25f, true },
        { kNoEyes, F4(0, 0, 0.5f, 0), kNeck, 0.25f, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.share);
        Rig rig(c.bones);
        int32_t head = rig.Node(kHead), node = rig.Node(c.bone);
        const SkeletonPose& g = *rig.global;
        float4 target = g.m_X[head].t + F4(0.6f, 0.3f, 0.9f, 0);
        rig.pose.m_LookAtPosition = target;
        rig.pose.m_LookAtWeight = c.weights;
        // Body looks start at the head joint. Only a head look on a humanoid with eyes replaces
        // this with the midpoint below.
        float4 eye = g.m_X[head].t;
        if (c.fromOrigin && c.bones == kAllHumanBones)
        {
            const SkeletonPose& r = *rig.human->m_SkeletonPose;
            float4 mid = (r.m_X[rig.Node(kLeftEye)].t + r.m_X[rig.Node(kRightEye)].t) * 0.5f;
            // The midpoint is in the head's local space, so the head's scale, rotation and
            // translation are applied in that order to make it global.
            eye = g.m_X[head].t + QuatMulVec(g.m_X[head].q, g.m_X[head].s * mid);
        }
        const Axes& axes = rig.skeleton->m_AxesArray[rig.skeleton->m_Node[head].m_AxesId];
        float4 frame = Normalize4(QuatMul(g.m_X[head].q, axes.m_PostQ));
        float4 turn;
        // Must run before Solve, because g refers to rig.global, which the solver modifies. The
        // rest pivot is valid since no bone above the tested one is turned in these cases.
        HumanLookAtRotation(turn, g.m_X[node], eye, frame, F4(0, 1, 0, 0), target, F4(c.share));
        float4 expected = Normalize4(QuatMul(turn, g.m_X[node].q));
        rig.Solve();
        ExpectSameRotation(rig.Result().m_X[node].q, expected);
    }
}

TEST(HumanIK, EyesLookAlongTheirFrameAtTheTarget)
{
    Rig rig;
    rig.pose.m_LookAtPosition = F4(0.4f, 1.9f, 1.5f, 0);
    rig.pose.m_LookAtWeight = F4(0, 0, 0, 1);
    rig.Solve();
    SkeletonPose& result = rig.Result();
    for (int32_t bone : { int32_t(kLeftEye), int32_t(kRightEye) })
    {
        int32_t eye = rig.Node(bone);
        const Axes& axes = rig.skeleton->m_AxesArray[rig.skeleton->m_Node[eye].m_AxesId];
        // Eyes look along +x of their axes frame, unlike the head, which uses -y.
        float4 along = QuatMulVec(Normalize4(QuatMul(result.m_X[eye].q, axes.m_PostQ)), F4(1, 0, 0, 0));
        EXPECT_LT(AngleBetween(along, rig.pose.m_LookAtPosition - result.m_X[eye].t), 1e-3f);
        // An eye may only rotate in place; its position must stay at rest.
        ExpectNear4(result.m_X[eye].t, rig.restGlobal->m_X[eye].t);
    }
    // The head did not move.
    ExpectSameRotation(rig.local->m_X[rig.Node(kHead)].q, rig.rest->m_X[rig.Node(kHead)].q);
}
