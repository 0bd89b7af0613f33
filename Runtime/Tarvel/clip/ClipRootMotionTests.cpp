#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/clip/ClipRootMotion.h"

using namespace tarvel;

namespace
{
    const float kTolerance = 1e-5f;

    void ExpectNear(const float4& expected, const float4& actual, float tolerance, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
        EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
        EXPECT_NEAR(expected.w, actual.w, tolerance) << what;
    }

    float4 YawQuat(float degrees)
    {
        const float half = degrees * 0.5f * 0.017453292f;
        return F4(0, std::sin(half), 0, std::cos(half));
    }

    // A clip evaluated through its records, set up once per test.
    struct Evaluation
    {
        memory::ChainedAllocator allocator;
        ClipMuscleConstant* constant = nullptr;
        ClipMuscleOutput* output = nullptr;
        ClipMuscleMemory* memory = nullptr;

        Evaluation(const std::vector<int32_t>& slots, const std::vector<float>& samples)
        {
            constant = MakeDenseMuscleClip(allocator, slots, 2, 1.0f, samples);
            output = CreateClipMuscleOutput(*constant, allocator);
            memory = CreateClipMuscleMemory(*constant, 0, nullptr, allocator);
        }
        bool Sound() const { return output != nullptr && memory != nullptr && ValidateClipMuscleConstant(*constant) == nullptr; }
        const ClipMuscleOutput& Human(const ClipMuscleInput& input)
        {
            EvaluateClipMuscle(*constant, input, *output, *memory);
            return *output;
        }
        const ClipMuscleOutput& Generic(const ClipMuscleInput& input)
        {
            EvaluateClipMotion(*constant, input, *output, *memory);
            return *output;
        }
    };

    ClipMuscleInput Input(float previous, float time)
    {
        ClipMuscleInput input;
        input.m_PreviousTime = previous;
        input.m_Time = time;
        return input;
    }

    // A body root walking 2 along z over the clip, its start and stop in the constant.
    Evaluation* Walk()
    {
        Evaluation* e = new Evaluation({ kClipRootSlot + 2 }, { 0, 2 });
        e->constant->m_DeltaPose.m_RootX.t.z = -2;
        return e;
    }
}

TEST(ClipRootMotion, TheOrientationOffsetTurnsAboutYJustUnderHalfATurn)
{
    const float turn = std::tan(1.57079542f);
    const float4 nearlyHalf = F4(0, turn / std::sqrt(1 + turn * turn), 0, 1 / std::sqrt(1 + turn * turn));
    struct Case { float degrees; float4 expected; } cases[] = {
        { 0, F4(0, 0, 0, 1) },
        { 90, F4(0, 0.7071068f, 0, 0.7071068f) },
        { -90, F4(0, -0.7071068f, 0, 0.7071068f) },
        { 180, nearlyHalf },
        { 720, nearlyHalf },
        { -400, F4(0, -nearlyHalf.y, 0, nearlyHalf.w) },
        { std::numeric_limits<float>::quiet_NaN(), F4(0, 0, 0, 1) },
    };
    for (const Case& c : cases)
        ExpectNear(c.expected, ClipOrientationOffset(c.degrees), 1e-6f, "offset");
    EXPECT_GT(ClipOrientationOffset(180).w, 0.0f);
    EXPECT_EQ(0.0f, ClipOrientationOffset(0).y);
}

TEST(ClipRootMotion, TheYawOfARotationKeepsItsTurnAboutY)
{
    // A yaw of 40 degrees after a tilt of 30 degrees about x.
    const float4 tilt = F4(std::sin(0.2617994f), 0, 0, std::cos(0.2617994f));
    ExpectNear(YawQuat(40), QuatYaw(QuatMul(YawQuat(40), tilt)), kTolerance, "yaw of yaw times tilt");
    ExpectNear(YawQuat(-120), QuatYaw(YawQuat(-120)), kTolerance, "a pure yaw");
    // Turned straight down: no yaw to take.
    ExpectNear(F4(0, 0, 0, 1), QuatYaw(F4(1, 0, 0, 0)), 0, "upside down");
    ExpectNear(F4(0, 0, 0, 1), QuatYaw(QuatMul(YawQuat(30), F4(0, 0, 1, 0))), 0, "upside down, turned");
    // The half-tangent form, w kept positive.
    ExpectNear(YawQuat(90), QuatYFromHalfTangent(1), 1e-6f, "tangent 1");
    ExpectNear(YawQuat(-60), QuatYFromHalfTangent(-std::tan(0.5235988f)), 1e-6f, "tangent of -30");
}

TEST(ClipRootMotion, TheMotionFrameFollowsTheSwitches)
{
    ClipMuscleConstant c;
    c.m_StartX.t = F4(1, 2, 3, 0);
    c.m_StartX.q = QuatMul(YawQuat(30), F4(0.0871557f, 0, 0, 0.9961947f));
    c.m_OrientationOffsetY = 90;
    c.m_Level = 0.25f;
    c.m_KeepOriginalPositionY = c.m_KeepOriginalPositionXZ = c.m_KeepOriginalOrientation = true;
    ClipMotionFrames frames;
    SetupClipMotionFrames(frames, c, true);
    const xform none;
    // The start body itself sits at the level, turned by the offset alone.
    xform m = ClipMotionFrame(frames, c.m_StartX, none, none);
    ExpectNear(F4(0, 0.25f, 0, 0), m.t, kTolerance, "start frame t");
    ExpectNear(F4(0, 0.7071068f, 0, 0.7071068f), m.q, kTolerance, "start frame q");
    ExpectNear(F4(1, 1, 1, 1), m.s, 0, "start frame s");

    // Without the keep switches the frame is the body's ground point and yaw, plus offset and level.
    c.m_KeepOriginalPositionY = c.m_KeepOriginalPositionXZ = c.m_KeepOriginalOrientation = false;
    c.m_OrientationOffsetY = 0;
    SetupClipMotionFrames(frames, c, true);
    xform body;
    body.t = F4(4, 5, 6, 7);
    body.q = YawQuat(50);
    m = ClipMotionFrame(frames, body, none, none);
    ExpectNear(F4(4, 5.25f, 6, 0), m.t, kTolerance, "free frame t");
    ExpectNear(YawQuat(50), m.q, kTolerance, "free frame q");

    // The loop-blend height switch holds the height of the start even without loop blending.
    c.m_LoopBlendPositionY = true;
    SetupClipMotionFrames(frames, c, true);
    m = ClipMotionFrame(frames, body, none, none);
    EXPECT_NEAR(2.25f, m.t.y, kTolerance);
    EXPECT_NEAR(4.0f, m.t.x, kTolerance);

    // Height from the feet: the lowest of the body and its feet.
    c.m_LoopBlendPositionY = false;
    c.m_HeightFromFeet = true;
    SetupClipMotionFrames(frames, c, true);
    xform left, right;
    left.t = F4(0, -4.9f, 0, 0);
    right.t = F4(0, -5.2f, 0, 0);
    body.q = QuatIdentity();
    m = ClipMotionFrame(frames, body, left, right);
    EXPECT_NEAR(-0.2f + 0.25f, m.t.y, kTolerance);
    // The generic entry has no feet.
    SetupClipMotionFrames(frames, c, false);
    EXPECT_NEAR(5.25f, ClipMotionFrame(frames, body, left, right).t.y, kTolerance);
}

TEST(ClipRootMotion, AWalkMovesTheFrameAndWrapsOverTheLoop)
{
    std::unique_ptr<Evaluation> e(Walk());
    ASSERT_TRUE(e->Sound());
    // Without loop blending the times clamp; equal times give no motion, even mirrored.
    ClipMuscleInput input = Input(0.25f, 0.75f);
    EXPECT_NEAR(1.0f, e->Human(input).m_DeltaX.t.z, kTolerance);
    ExpectNear(F4(0, 0, 0, 1), e->output->m_DeltaX.q, 0, "walk straight");
    // The root travels in its frame: nothing of the walk stays in the pose.
    ExpectNear(F4(0, 0, 0, 0), e->output->m_Pose.m_RootX.t, kTolerance, "root in frame");
    // Both past the end: clamped to the stop, no motion.
    EXPECT_NEAR(0.0f, e->Human(Input(1.5f, 1.75f)).m_DeltaX.t.z, kTolerance);
    input = Input(0.4f, 0.4f);
    input.m_Mirror = true;
    const ClipMuscleOutput& still = e->Human(input);
    EXPECT_EQ(0.0f, still.m_DeltaX.t.x);
    EXPECT_EQ(0.0f, still.m_DeltaX.t.z);
    EXPECT_EQ(1.0f, still.m_DeltaX.q.w);

    e->constant->m_LoopBlend = true;
    struct Case { float previous, time, z; } cases[] = {
        { 0.3f, 0.7f, 0.8f },   // plain
        { 0.9f, 0.1f, 0.4f },   // past the stop and on from the start
        { 1.9f, 2.1f, 0.4f },   // the same, a cycle later
        { 0.2f, 0.75f, -0.9f }, // a step over half a loop counts as back past the start
        { 0.6f, 0.6f, 0.0f },
        { 1.6f, 0.6f, 0.0f },   // the same position a cycle apart
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.z, e->Human(Input(c.previous, c.time)).m_DeltaX.t.z, kTolerance) << c.previous << " to " << c.time;

    // One loop in ten steps adds up to the walk's length, in both entries.
    for (bool human : { true, false })
    {
        if (!human)
        {
            // The motion curves count only with a curve for the first slot.
            e.reset(new Evaluation({ kClipMotionSlot, kClipMotionSlot + 2 }, { 0, 0, 0, 2 }));
            e->constant->m_MotionStopX.t.z = 2;
            e->constant->m_LoopBlend = true;
        }
        float walked = 0;
        for (int step = 1; step <= 10; ++step)
        {
            ClipMuscleInput loop = Input(0.1f * float(step - 1), 0.1f * float(step));
            walked += (human ? e->Human(loop) : e->Generic(loop)).m_DeltaX.t.z;
        }
        EXPECT_NEAR(2.0f, walked, 1e-4f) << human;
    }
}

TEST(ClipRootMotion, DeltaXTurnsOnlyAboutY)
{
    // The root turns half a turn about y and tilts on the way.
    Evaluation e({ kClipRootSlot + 3, kClipRootSlot + 4, kClipRootSlot + 6 }, { 0, 0, 1, 0.3f, 1, 0 });
    ASSERT_TRUE(e.Sound());
    const ClipMuscleOutput& turned = e.Human(Input(0, 1));
    // The frame difference has w 0: the tangent's divisor is the smallest w.
    EXPECT_NEAR(1.0f, turned.m_DeltaX.q.y, 1e-6f);
    EXPECT_NEAR(9.99999997e-07f, turned.m_DeltaX.q.w, 1e-7f);
    EXPECT_EQ(0.0f, turned.m_DeltaX.q.x);
    EXPECT_EQ(0.0f, turned.m_DeltaX.q.z);
    // Half way the body has turned 90 degrees about y, whatever its tilt.
    const ClipMuscleOutput& half = e.Human(Input(0, 0.5f));
    ExpectNear(YawQuat(90), half.m_DeltaX.q, kTolerance, "half way");
    // Mirrored, the turn goes the other way.
    ClipMuscleInput mirrored = Input(0, 0.5f);
    mirrored.m_Mirror = true;
    ExpectNear(YawQuat(-90), e.Human(mirrored).m_DeltaX.q, kTolerance, "mirrored");
}

TEST(ClipRootMotion, LoopBlendingMakesTheEndMeetTheStart)
{
    // The root rises from 1 to 1.2 and the left foot slides 0.3 forward; the constant holds the
    // start and the deltas from the stop back to the start.
    Evaluation e({ kClipRootSlot + 1, kClipGoalSlot + 2 }, { 1.0f, 0.0f, 1.2f, 0.3f });
    ASSERT_TRUE(e.Sound());
    ClipMuscleConstant& c = *e.constant;
    c.m_StartX.t = F4(0, 1.0f, 0, 0);
    c.m_DeltaPose.m_RootX.t = F4(0, -0.2f, 0, 0);
    c.m_DeltaPose.m_GoalArray[0].m_X.t = F4(0, 0, -0.3f, 0);
    c.m_LoopBlend = true;
    c.m_LoopBlendPositionY = true;
    ClipMuscleInput input = Input(0, 0);
    const HumanPose start = e.Human(input).m_Pose;
    // Played backwards from 0, the position is the stop.
    input.m_Reverse = true;
    const ClipMuscleOutput& end = e.Human(input);
    EXPECT_FLOAT_EQ(1.0f, end.m_NormalizedTime);
    ExpectNear(start.m_RootX.t, end.m_Pose.m_RootX.t, kTolerance, "root");
    ExpectNear(start.m_GoalArray[0].m_X.t, end.m_Pose.m_GoalArray[0].m_X.t, kTolerance, "left foot");
    EXPECT_NEAR(1.0f, start.m_RootX.t.y, kTolerance);
    // The previous feet are blended the same way.
    input = Input(0, 0);
    input.m_Reverse = true;
    ExpectNear(start.m_GoalArray[0].m_X.t, e.Human(input).m_PrevLeftFootX.t, kTolerance, "previous left foot");
    // Half way: half of each delta.
    const ClipMuscleOutput& half = e.Human(Input(0, 0.5f));
    EXPECT_NEAR(1.1f - 0.1f, half.m_Pose.m_RootX.t.y, kTolerance);
    EXPECT_NEAR(1.0f, half.m_Pose.m_GoalArray[0].m_X.t.y, kTolerance);
    EXPECT_NEAR(0.15f - 0.15f, half.m_Pose.m_GoalArray[0].m_X.t.z, kTolerance);

    // Without loop blending the rise stays in the pose.
    c.m_LoopBlend = false;
    EXPECT_NEAR(1.2f, e.Human(Input(0, 1)).m_Pose.m_RootX.t.y, kTolerance);
}

TEST(ClipRootMotion, TheTargetIsSeenFromTheCurrentFrame)
{
    std::unique_ptr<Evaluation> e(Walk());
    ASSERT_TRUE(e->Sound());
    struct Case { bool loop; float time, targetTime, z; } cases[] = {
        { false, 0.25f, 0.75f, 1.0f },
        { false, 0.25f, 0.999f, 1.498f },
        { true, 0.25f, 1.5f, 2.5f },    // one cycle on
        { true, 0.25f, 3.5f, 6.5f },    // three
        { true, 1.25f, 0.75f, 1.0f },   // a target cycles behind counts none
    };
    for (const Case& c : cases)
    {
        e->constant->m_LoopBlend = c.loop;
        ClipMuscleInput input = Input(0, c.time);
        input.m_TargetTime = c.targetTime;
        for (int32_t index : { 0, 1 })
        {
            input.m_TargetIndex = index;
            EXPECT_NEAR(c.z, e->Human(input).m_TargetX.t.z, 1e-4f) << c.targetTime << " index " << index;
        }
    }
    // A target time of exactly 1 takes the stop body from the constant, not from the curves.
    e->constant->m_LoopBlend = false;
    e->constant->m_DeltaPose.m_RootX.t.z = -5;
    ClipMuscleInput input = Input(0, 0.25f);
    input.m_TargetTime = 1.0f;
    EXPECT_NEAR(4.5f, e->Human(input).m_TargetX.t.z, kTolerance);
    input.m_TargetTime = 0.999f;
    EXPECT_NEAR(1.498f, e->Human(input).m_TargetX.t.z, 1e-4f);

    // A target far in the cycles (each now 5 long) ends quickly and stays finite.
    e->constant->m_LoopBlend = true;
    input.m_TargetTime = 1.0e9f;
    const xform far = e->Human(input).m_TargetX;
    EXPECT_TRUE(std::isfinite(far.t.z));
    EXPECT_NEAR(5.0e9f, far.t.z, 5.0e9f * 1e-3f);
}

TEST(ClipRootMotion, TargetsOfGoalsAndTheMirror)
{
    // The left foot stands at x 0.1, the right at -0.3, the left hand at 0.5.
    Evaluation e({ kClipGoalSlot, kClipGoalSlot + 7, kClipGoalSlot + 14 }, { 0.1f, -0.3f, 0.5f, 0.1f, -0.3f, 0.5f });
    ASSERT_TRUE(e.Sound());
    struct Case { int32_t index; bool mirror; float x; float4 q; } cases[] = {
        { 2, false, 0.1f, F4(0, 0, 0, 1) },
        { 3, false, -0.3f, F4(0, 0, 0, 1) },
        { 2, true, 0.3f, F4(0, 1, 0, 0) },   // the right foot's curves, mirrored by the foot rule
        { 4, false, 0.5f, F4(0, 0, 0, 1) },
        { 5, true, -0.5f, F4(0, 0, 1, 0) },  // the left hand's curves, mirrored by the hand rule
        { 9, false, -0.0f, F4(0, 0, 0, 1) }, // past the last target: the right hand's
    };
    for (const Case& c : cases)
    {
        ClipMuscleInput input = Input(0.2f, 0.4f);
        input.m_TargetIndex = c.index;
        input.m_TargetTime = 0.6f;
        input.m_Mirror = c.mirror;
        const ClipMuscleOutput& out = e.Human(input);
        EXPECT_NEAR(c.x, out.m_TargetX.t.x, kTolerance) << c.index << " " << c.mirror;
        ExpectNear(c.q, out.m_TargetX.q, kTolerance, "target rotation");
        // The previous feet change places when mirrored.
        EXPECT_NEAR(c.mirror ? 0.3f : 0.1f, out.m_PrevLeftFootX.t.x, kTolerance);
        EXPECT_NEAR(c.mirror ? -0.1f : -0.3f, out.m_PrevRightFootX.t.x, kTolerance);
        ExpectNear(c.mirror ? F4(0, 1, 0, 0) : F4(0, 0, 0, 1), out.m_PrevLeftFootX.q, kTolerance, "previous foot");
        // The pose's goals, mirrored likewise.
        EXPECT_NEAR(c.mirror ? 0.3f : 0.1f, out.m_Pose.m_GoalArray[0].m_X.t.x, kTolerance);
    }
}

TEST(ClipRootMotion, TheGenericEntryGivesTheMotionFrames)
{
    // The motion transform walks 4 along z and turns 90 degrees.
    const float s = std::sin(0.7853982f), k = std::cos(0.7853982f);
    Evaluation e({ kClipMotionSlot, kClipMotionSlot + 1, kClipMotionSlot + 2, kClipMotionSlot + 4, kClipMotionSlot + 6 },
                 { 0, 0.5f, 0, 0, 1, 0, 0.5f, 4, s, k });
    ASSERT_TRUE(e.Sound());
    ClipMuscleConstant& c = *e.constant;
    c.m_MotionStartX.t = F4(0, 0.5f, 0, 3);
    c.m_MotionStartX.s = F4(2, 2, 2, 2);
    c.m_MotionStopX.t = F4(0, 0.5f, 4, 0);
    c.m_MotionStopX.q = F4(0, s, 0, k);
    c.m_Level = 0.125f;
    const ClipMuscleOutput& out = e.Generic(Input(0, 1));
    // Height kept relative to the start.
    ExpectNear(F4(0, 0.125f, 4, 0), out.m_MotionX.t, kTolerance, "motionX t");
    ExpectNear(F4(0, s, 0, k), out.m_MotionX.q, kTolerance, "motionX q");
    ExpectNear(F4(0, 0.125f, 0, 3), out.m_MotionStartX.t, kTolerance, "start frame keeps its lane w");
    ExpectNear(F4(2, 2, 2, 2), out.m_MotionStartX.s, 0, "start frame keeps its scale");
    ExpectNear(F4(0, 0.125f, 4, 0), out.m_MotionStopX.t, kTolerance, "stop frame");
    ExpectNear(F4(0, 0, 4, 0), out.m_DeltaX.t, kTolerance, "deltaX t");
    ExpectNear(F4(0, s, 0, k), out.m_DeltaX.q, kTolerance, "deltaX q");
    // Half way, the delta is seen from the previous frame's turn.
    const ClipMuscleOutput& later = e.Generic(Input(0.5f, 1));
    ExpectNear(YawQuat(45), later.m_DeltaX.q, kTolerance, "half the turn");
    EXPECT_NEAR(0.0f, later.m_DeltaX.t.y, kTolerance);

    // Without motion curves: identity motion, the start and stop frames left alone.
    Evaluation none({ kClipRootSlot }, { 0, 1 });
    none.output->m_MotionStartX.t.x = 7;
    none.output->m_DeltaX.t.x = 7;
    const ClipMuscleOutput& still = none.Generic(Input(0, 1));
    EXPECT_EQ(7.0f, still.m_MotionStartX.t.x);
    EXPECT_EQ(0.0f, still.m_DeltaX.t.x);
    EXPECT_EQ(1.0f, still.m_MotionX.q.w);
}
