/*
 * Checks the wrapping of times by a table, and speed, fades, stopping and mixing on a single state
 * driven by hand. Updates get a null Animation and global times counted from 0, so the expected
 * values follow directly from the times passed in. No test here adds clip events, so these updates
 * exercise time and weight alone.
 */
#include <cmath>
#include <limits>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"

using namespace AnimationTests;

namespace
{
    class AnimationStates : public AnimationFixture
    {
    protected:
        // A state of a [0, 1] clip, enabled, at global time 0.
        AnimationState& Playing(int wrapMode)
        {
            // The same m_State is set up anew at each call, so a reference from an earlier call
            // sees the reset too.
            m_State.Init(EngineString("Clip"), &MovingClip("Clip", "", 0, 0, 1, 1), 0, wrapMode, false);
            m_State.SetEnabled(true);
            // SetEnabled has just taken the current global time; going back to 0 makes an update
            // to 0.6 advance by 0.6.
            m_State.SetLastGlobalTime(0);
            return m_State;
        }
        AnimationState m_State;
    };
}

TEST(AnimationStateWrap, TimesMapIntoTheRangeByWrapMode)
{
    struct Case
    {
        float t, start, stop;
        int mode;
        float wrapped;
    };
    // The loop over [1, 2] shows the start being taken off first: 3.5 is 2.5 past it, two whole
    // lengths go, and 0.5 is added back to 1. Mode 3 has no case and returns its time unchanged,
    // like the default mode.
    const Case cases[] = {
        { 0.5f, 0, 1, kScriptingWrapOnce, 0.5f },
        { 1.5f, 0, 1, kScriptingWrapOnce, 1.0f },
        { -0.5f, 0, 1, kScriptingWrapClampForever, 0.0f },
        { 2.25f, 0, 1, kScriptingWrapLoop, 0.25f },
        { -0.25f, 0, 1, kScriptingWrapLoop, 0.75f },
        { 1.25f, 0, 1, kScriptingWrapPingPong, 0.75f },
        { 2.25f, 0, 1, kScriptingWrapPingPong, 0.25f },
        { 3.5f, 1, 2, kScriptingWrapLoop, 1.5f },
        { 1.5f, 0, 1, kScriptingWrapDefault, 1.5f },
        { 1.5f, 0, 1, 3, 1.5f },
        // A range of zero length gives its start, never a division by zero.
        { 4.0f, 2, 2, kScriptingWrapLoop, 2.0f },
        { 4.0f, 2, 2, kScriptingWrapPingPong, 2.0f },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.wrapped, WrapAnimationTime(c.t, c.start, c.stop, c.mode)) << c.t << " mode " << c.mode;
}

TEST_F(AnimationStates, SpeedSetsTheStopTimeAndNormalizedSpeedLeavesIt)
{
    const float inf = std::numeric_limits<float>::infinity();
    AnimationState& once = Playing(kScriptingWrapOnce);
    EXPECT_EQ(1.0f, once.GetStopTime());
    once.SetSpeed(-2);
    EXPECT_EQ(0.0f, once.GetStopTime());
    EXPECT_EQ(-2.0f, once.GetSyncedSpeed());
    once.SetNormalizedSpeed(3);
    EXPECT_EQ(3.0f, once.GetSpeed());
    // Still the value from speed -2, although the speed is now positive.
    EXPECT_EQ(0.0f, once.GetStopTime());
    AnimationState& loop = Playing(kScriptingWrapLoop);
    EXPECT_EQ(inf, loop.GetStopTime());
    loop.SetSpeed(-1);
    EXPECT_EQ(-inf, loop.GetStopTime());
}

TEST_F(AnimationStates, FadesReachTheirTargetAtTheirRate)
{
    struct Case
    {
        float length;
        float fadeSpeed;
    };
    // Half a second from 0 to 1; a length of 0.001 or less acts at once (x 100000).
    const Case cases[] = { { 0.5f, 2.0f }, { 0.001f, 100000.0f }, { 0.0f, 100000.0f } };
    for (const Case& c : cases)
    {
        AnimationState& state = Playing(kScriptingWrapLoop);
        state.SetWeightTarget(1, c.length, false);
        EXPECT_FLOAT_EQ(c.fadeSpeed, state.GetFadeSpeed()) << c.length;
        EXPECT_TRUE(state.HasFlag(AnimationState::kFading));
        state.UpdateAnimationState(0.02, nullptr);
        // At rate 2 a step of 0.02 adds 0.04; at rate 100000 it would add 2000 and is clamped to
        // the target of 1.
        EXPECT_FLOAT_EQ(c.length > 0.001f ? 0.04f : 1.0f, state.GetWeight()) << c.length;
    }
    // A slower fade to the same target keeps the faster one.
    AnimationState& state = Playing(kScriptingWrapLoop);
    state.SetWeightTarget(1, 0.1f, false);
    state.SetWeightTarget(1, 0.5f, false);
    // The second call asks for a rate of 2, below the running 10, so 10 stays.
    EXPECT_FLOAT_EQ(10.0f, state.GetFadeSpeed());
    // Stopping leaves the weight.
    state.SetWeight(0.3f);
    state.Stop();
    EXPECT_EQ(0.3f, state.GetWeight());
    EXPECT_FALSE(state.GetEnabled());
}

TEST_F(AnimationStates, AOnceStateStopsAtItsEndAndIsSampledThereOnceMore)
{
    AnimationState& state = Playing(kScriptingWrapOnce);
    state.SetWeightImmediate(1, false);
    EXPECT_FALSE(state.UpdateAnimationState(0.6, nullptr));
    EXPECT_FLOAT_EQ(0.6f, state.GetWrappedTime());
    // Time 1.2 is 0.2 past the stop time and the fade-out length is 0, so the weight drops to 0
    // and the state stops within this update.
    EXPECT_TRUE(state.UpdateAnimationState(1.2, nullptr));
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    state.SetupUnstoppedState();
    // The position before the stop comes back, clamped to the end of the range, while the time
    // itself was reset to 0.
    EXPECT_EQ(1.0f, state.GetWrappedTime());
    EXPECT_EQ(AnimationState::kFinalSampleWeight, state.GetWeight());
    EXPECT_TRUE(state.IsActive());
    state.CleanupUnstoppedState();
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    EXPECT_FALSE(state.GetEnabled());
}

TEST_F(AnimationStates, AnUnknownWrapModeIsReportedAndLeavesTheTime)
{
    AnimationState& state = Playing(kScriptingWrapLoop);
    state.SetWrapMode(3);
    TransferLogCapture log;
    state.UpdateAnimationState(0.5, nullptr);
    EXPECT_TRUE(log.Contains("Unknown wrapMode"));
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    // The running time still advances; only the position is left alone.
    EXPECT_FLOAT_EQ(0.5f, state.GetTime());
}

TEST_F(AnimationStates, MixingTransformsRestrictByIdentityOrSubtree)
{
    Kesto::GameObject& root = Animated("Root");
    Transform& arm = Child(root, "Arm");
    Transform& hand = Child(*arm.GetGameObjectPtr(), "Hand");
    AnimationState& state = Playing(kScriptingWrapLoop);
    EXPECT_TRUE(state.ShouldMixTransform(hand));
    // Init leaves both dirty bits set, so they are cleared to see what the mixing calls set by
    // themselves.
    state.ClearDirtyMask();
    state.AddMixingTransform(&arm, false);
    state.AddMixingTransform(&arm, true);
    EXPECT_EQ(uint32_t(AnimationState::kRebuildCurves), state.GetDirtyMask());
    EXPECT_TRUE(state.ShouldMixTransform(arm));
    EXPECT_FALSE(state.ShouldMixTransform(hand)) << "the first recursive flag stays";
    // Removing the entry first lets the recursive flag take effect, and the hand then matches as a
    // child of the arm.
    state.RemoveMixingTransform(&arm);
    state.AddMixingTransform(&arm, true);
    EXPECT_TRUE(state.ShouldMixTransform(hand));
    EXPECT_FALSE(state.ShouldMixTransform(*QueryTransform(root)));
    TransferLogCapture log;
    // The hand was covered through its parent but has no entry of its own, so the removal is
    // reported.
    state.RemoveMixingTransform(&hand);
    EXPECT_TRUE(log.Contains("RemoveMixingTransform couldn't find transform 'Hand' in a list of mixing transforms."));
    state.ClearDirtyMask();
    state.SetLayer(2);
    EXPECT_EQ(uint32_t(AnimationState::kResortStates), state.GetDirtyMask());
}
