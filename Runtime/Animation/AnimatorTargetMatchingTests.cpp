/*
 * Tests EvaluateTargetMatch directly on hand-filled inputs, without an Animator. Fixture supplies
 * a match halfway through its state, and the tests vary one side of it at a time: the position
 * weights and delta scale, the time window, the source of the target's rotation, and the rotation
 * weight. The expected values are rebuilt from the inputs or checked by composing the corrected
 * delta with the root and the target.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/AnimatorTargetMatching.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/human/HumanIK.h"

using namespace tarvel;

namespace
{
    // Leaves w out, as the compared values are translations.
    void ExpectNear(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    // Quaternions equal up to sign.
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-4f)
    {
        // The dot product of two unit quaternions is 1 or -1 when they stand for the same
        // rotation, hence the absolute value.
        float d = Dot4(Normalize4(a), Normalize4(b));
        EXPECT_NEAR(d < 0 ? -d : d, 1.0f, tolerance);
    }

    float4 AxisAngle(float x, float y, float z, float angle)
    {
        // The axis is normalised first, so callers can pass one such as (1, 0, 1) and still get a
        // unit quaternion.
        float4 axis = Normalize4(F4(x, y, z, 0));
        float s = std::sin(angle * 0.5f);
        return F4(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    }

    // A match in progress with round numbers. The predicted root is (1, 0, 2) + 2 x (0.1, 0, 0.2)
    // = (1.2, 0, 2.4), and taking the target offset off as well leaves an error of (1.75, 1, 1.6).
    // Rotations and scales that are not set here are counted on to be neutral.
    struct Fixture
    {
        TargetMatchGoal goal;
        TargetMatchTiming timing;
        xform avatarX;
        float humanScale = 2.0f;
        AvatarOutput output;

        Fixture()
        {
            goal.position = F4(3, 1, 4, 0);
            goal.rotation = QuatIdentity();
            goal.positionWeight = F4(1, 1, 1, 0);
            goal.rotationWeight = 0;
            goal.startTime = 0.25f;
            timing.deltaTime = 0.4f;
            // 6 is neither root, body nor goal, so the step reads m_TargetX even for a complete
            // match.
            timing.targetIndex = 6;
            timing.endTime = 1.0f;
            timing.stateTime = 0.5f;
            timing.stateDuration = 2.0f;
            avatarX.t = F4(1, 0, 2, 0);
            output.m_MotionX.t = F4(0.1f, 0, 0.2f, 0);
            output.m_TargetX.t = F4(0.05f, 0, 0, 0);
        }
    };
}

TEST(TargetMatchStep, WithIdentityRotationsTheTranslationMovesByTheWeightedError)
{
    // progress = (0.4 / 2) / (1 - 0.5) = 0.4
    struct Case
    {
        float4 positionWeight;
        float4 deltaScale;
        bool complete;
        float weight;
        TargetMatchResult result;
    } cases[] = { { F4(1, 1, 1, 0), F4(1, 1, 1, 1), false, 0.4f, kTargetMatchCorrected },
                  { F4(1, 0, 0.5f, 0), F4(1, 1, 1, 1), false, 0.4f, kTargetMatchCorrected },
                  { F4(1, 1, 1, 0), F4(2, 1, 0.5f, 1), false, 0.4f, kTargetMatchCorrected },
                  { F4(1, 1, 1, 0), F4(1, 1, 1, 1), true, 1.0f, kTargetMatchOver } };
    for (const Case& c : cases)
    {
        // The step writes into its output, so a case needs a fresh fixture to start from the same
        // delta.
        Fixture f;
        f.goal.positionWeight = c.positionWeight;
        f.output.m_MotionX.s = c.deltaScale;
        // Copied before the call, which overwrites m_MotionX.t; the expected value needs the
        // original delta.
        float4 dt = f.output.m_MotionX.t;
        EXPECT_EQ(EvaluateTargetMatch(f.goal, f.timing, f.avatarX, f.humanScale, c.complete, f.output), c.result);
        // dt + w x weight x ds x (P - t - s x h x dt - tt) / h, per axis.
        float4 error = f.goal.position - f.avatarX.t - dt * f.humanScale - f.output.m_TargetX.t;
        float4 expected = dt + error * (1.0f / f.humanScale) * c.positionWeight * c.deltaScale * c.weight;
        // In the first case the translation becomes (0.1, 0, 0.2) + (1.75, 1, 1.6) / 2 x 0.4 =
        // (0.45, 0.2, 0.52).
        ExpectNear(f.output.m_MotionX.t, expected);
        // No rotation weight: the rotation delta stays the identity.
        ExpectSameRotation(f.output.m_MotionX.q, QuatIdentity());
    }
}

TEST(TargetMatchStep, TheWindowDecidesTheWeight)
{
    struct Case
    {
        float stateTime;
        float endTime;
        float deltaTime;
        TargetMatchResult result;
    } cases[] = {
        { 0.2f, 1.0f, 0.4f, kTargetMatchWaiting },  // before the start time
        { 1.0f, 1.0f, 0.4f, kTargetMatchOver },     // nothing remains
        { 1.5f, 1.0f, 0.4f, kTargetMatchOver },     // past the end
        { 0.9f, 1.0f, 0.4f, kTargetMatchOver },     // the frame overshoots the end
        { 0.5f, 1.0f, 0.0f, kTargetMatchCorrected } // a frame that does not advance
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stateTime);
        Fixture f;
        f.timing.stateTime = c.stateTime;
        f.timing.endTime = c.endTime;
        f.timing.deltaTime = c.deltaTime;
        xform before = f.output.m_MotionX;
        EXPECT_EQ(EvaluateTargetMatch(f.goal, f.timing, f.avatarX, f.humanScale, false, f.output), c.result);
        // Waiting returns before the delta is touched, while a zero delta time runs the whole step
        // with weight 0. Both have to leave the motion unchanged, though their results differ.
        if (c.result == kTargetMatchWaiting || c.deltaTime == 0)
        {
            ExpectNear(f.output.m_MotionX.t, before.t);
            ExpectSameRotation(f.output.m_MotionX.q, before.q);
        }
        if (c.result == kTargetMatchOver)
        {
            // The root plus the target's offset lands on the match position.
            float4 landed = f.avatarX.t + f.output.m_MotionX.t * f.humanScale + f.output.m_TargetX.t;
            // On x, the corrected delta is 0.1 + 1.75 / 2 = 0.975, and 1 + 0.975 x 2 + 0.05 gives
            // the goal's 3.
            ExpectNear(landed, f.goal.position);
        }
    }
}

// The rotations use different axes because such products depend on their order, so a swapped
// factor in the step would show up here.
TEST(TargetMatchStep, AFullCorrectionTurnsTheTargetOntoTheMatchRotation)
{
    struct Case
    {
        int32_t target;
        bool complete;
    } cases[] = { { 0, true }, { 1, true }, { 2, true }, { 5, true }, { 1, false }, { 3, false }, { 7, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        Fixture f;
        f.timing.targetIndex = c.target;
        f.timing.stateTime = 1.0f; // nothing remains: weight 1 either way
        f.goal.rotationWeight = 1.0f;
        f.goal.rotation = AxisAngle(0, 1, 0, 1.2f);
        f.avatarX.q = AxisAngle(1, 0, 1, 0.7f);
        f.output.m_MotionX.q = AxisAngle(0, 0, 1, 0.3f);
        f.output.m_TargetX.q = AxisAngle(1, 1, 0, 0.5f);
        f.output.m_Pose.m_RootX.q = AxisAngle(0, 1, 1, 0.9f);
        // The goals get different angles, 0.2 to 0.2 x kHumanGoalCount, so that reading the wrong
        // entry changes the result.
        for (int g = 0; g < kHumanGoalCount; ++g)
            f.output.m_Pose.m_GoalArray[g].m_X.q = AxisAngle(1, 0, 0, 0.2f * float(g + 1));
        EXPECT_EQ(EvaluateTargetMatch(f.goal, f.timing, f.avatarX, f.humanScale, c.complete, f.output), kTargetMatchOver);

        // The target's rotation as the step sees it.
        float4 target = f.output.m_TargetX.q;
        if (c.complete && c.target == 0)
            target = QuatIdentity();
        else if (c.complete && c.target == 1)
            target = f.output.m_Pose.m_RootX.q;
        else if (c.complete && c.target >= 2 && c.target <= 5)
            target = f.output.m_Pose.m_GoalArray[c.target - 2].m_X.q;
        // The axis offset applies to goals without completion too, which the case { 3, false }
        // covers on top of m_TargetX.
        if (c.target >= 2 && c.target <= 5)
        {
            float4 axis;
            HumanGoalRotationOffset(axis, c.target - 2);
            target = QuatMul(target, axis);
        }
        // Root, corrected delta and target rotation composed in this order give the target's world
        // rotation after the frame.
        ExpectSameRotation(QuatMul(QuatMul(f.avatarX.q, f.output.m_MotionX.q), target), f.goal.rotation);
    }
}

TEST(TargetMatchStep, TheRotationWeightBlendsFromTheIdentity)
{
    Fixture f;
    f.goal.rotationWeight = 0.5f;
    f.goal.rotation = AxisAngle(0, 1, 0, 1.0f);
    // Completing sets the time weight to 1, so rotationWeight alone decides the blend. The result
    // is over even though half of the rotation is left, because it depends on the time weight and
    // not on the goal's weights.
    EXPECT_EQ(EvaluateTargetMatch(f.goal, f.timing, f.avatarX, f.humanScale, true, f.output), kTargetMatchOver);
    // Halfway along the normalised blend: a turn of a little more than half the angle.
    float4 q = Normalize4(f.output.m_MotionX.q);
    float angle = 2.0f * std::atan2(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), q.w);
    EXPECT_GT(angle, 0.5f);
    EXPECT_LT(angle, 0.52f);
    // The blend runs between the identity and a turn about y, so the axis must stay y.
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
}
