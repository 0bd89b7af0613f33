/*
 * Checks TimeManager against a fake real clock that moves only when a test adds to it, so the
 * expected times can be worked out by hand. The fixture's Frame plays one turn of the player loop:
 * it moves the clock, calls Update and takes the fixed steps until they are refused. After a reset
 * two frames follow special rules, and Settle uses them up for tests that want ordinary frames.
 * The last tests load out-of-range settings and force a huge backlog to show that the fixed-step
 * loop still ends.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
double s_FakeNow = 0.0;
double FakeClock() { return s_FakeNow; }

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_TimeManager });
        s_FakeNow = 100.0;
        // Installed before the manager is created, because its constructor already reads the clock
        // for its zero times. Since the clock starts at 100, a time that missed the subtraction of
        // the zero time would be far off.
        TimeManager::SetRealTimeFunction(&FakeClock);
        time = NewTestObject<TimeManager>();
        ASSERT_NE(time, nullptr);
    }
    void TearDown() override
    {
        DestroySingleObject(time);
        TimeManager::SetRealTimeFunction(nullptr);
    }

    // One player-loop frame: the time update, then every fixed step it grants.
    int Frame(double realDelta)
    {
        s_FakeNow += realDelta;
        time->Update();
        int steps = 0;
        while (time->StepFixedTime())
        {
            EXPECT_TRUE(time->IsUsingFixedTimeStep());
            ++steps;
            // Leaving the loop here keeps the fixed clock active, so a runaway loop fails the
            // check below instead of hanging the test.
            if (steps > 1000)
                break;
        }
        EXPECT_FALSE(time->IsUsingFixedTimeStep());
        return steps;
    }

    // Past the two first-frame rules, so the next frame follows the real clock.
    void Settle()
    {
        // The first frame uses up the reset rule and the one free fixed step at time 0; the second
        // adds the nominal 0.02. At scale 1 both clocks then stand at 0.02.
        Frame(0.0);
        Frame(0.0);
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(TimeManagerTest, FirstFramesAfterReset)
{
    EXPECT_EQ(Frame(0.5), 1); // the first frame keeps the time and runs one fixed step at time 0
    EXPECT_DOUBLE_EQ(time->GetCurTime(), 0.0);
    // The time did not move in this frame; the delta is the nominal value that the reset stored.
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_DOUBLE_EQ(time->GetFixedTime(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 1);

    Frame(0.5); // the second advances by a nominal 0.02 whatever the real time
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-9);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.02f);

    // The second frame ended at real time 101.0 with game time 0.02, which put the zero time at
    // 100.98. Now 101.1 - 100.98 gives 0.12.
    Frame(0.1); // the third follows the real clock
    EXPECT_NEAR(time->GetCurTime(), 0.12, 1e-9);
    EXPECT_EQ(time->GetFrameCount(), 3);
    EXPECT_EQ(time->GetRenderFrameCount(), 3);
}

TEST_F(TimeManagerTest, FixedStepsPerFrame)
{
    Settle();
    double before = time->GetCurTime();
    int steps = Frame(0.1);
    EXPECT_NEAR(time->GetCurTime() - before, 0.1, 1e-6);
    // 0.1 / 0.02 is 5, but the clocks add up rounded numbers, so the last step may slip into the
    // next frame.
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 5);
    // The rule after each finished frame: the fixed clock is not ahead of the frame clock, and
    // less than one step behind it.
    EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
    EXPECT_GT(time->GetFixedTime() + time->GetFixedDeltaTime(), time->GetCurTime());

    // During a step every query sees the fixed clock.
    s_FakeNow += 0.05;
    time->Update();
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_DOUBLE_EQ(time->GetCurTime(), time->GetFixedTime());
    // Steps until the refusal, which switches the getters back to the frame clock and its delta of
    // 0.05.
    while (time->StepFixedTime())
    {
    }
    EXPECT_NEAR(time->GetDeltaTime(), 0.05f, 1e-5);
}

TEST_F(TimeManagerTest, StallIsClampedToTheMaximumStep)
{
    Settle();
    double before = time->GetCurTime();
    int steps = Frame(2.0);
    EXPECT_NEAR(time->GetCurTime() - before, 0.33333334, 1e-7);
    // A third of a second holds 16.67 steps of 0.02, so 16 or 17 depending on what was left over
    // before.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    // The zero time moved with the clamp: the next normal frame is not a second stall.
    Frame(0.1);
    EXPECT_NEAR(time->GetDeltaTime(), 0.1f, 1e-5);
}

TEST_F(TimeManagerTest, TimeScaleScalesDeltas)
{
    // The limits act on real time and the scale comes after. One second is cut to a third and then
    // tripled to 1.0, which holds 50 steps; 0.000001 s is raised to 0.00001 and then halved to
    // 0.000005.
    struct Case { float scale; double real; float delta; int maxSteps; } cases[] = {
        { 0.5f, 0.04, 0.02f, 1 },
        { 0.0f, 0.04, 0.0f, 0 },
        { 2.0f, 0.01, 0.02f, 1 },
        { 1.0f, 0.000001, 0.00001f, 1 },
        { 0.5f, 0.000001, 0.000005f, 1 },
        { 3.0f, 1.0, 1.0f, 50 },
    };
    for (const Case& c : cases)
    {
        // The reset brings back the first-frame rules as well, so each case has to settle again.
        time->ResetTime();
        time->SetTimeScale(c.scale);
        Settle();
        int steps = Frame(c.real);
        EXPECT_NEAR(time->GetDeltaTime(), c.delta, 1e-6) << c.scale << " " << c.real;
        EXPECT_LE(steps, c.maxSteps) << c.scale;
    }
    time->ResetTime();
    // At scale 0 even the nominal 0.02 of the second frame is multiplied away, so the time is
    // still exactly 0 and no fixed step fits.
    time->SetTimeScale(0.0f);
    Settle();
    EXPECT_EQ(Frame(1.0), 0);
    EXPECT_DOUBLE_EQ(time->GetCurTime(), 0.0);
}

TEST_F(TimeManagerTest, CaptureFramerateIgnoresTheRealClock)
{
    // No Settle here: capturing takes precedence over the first-frame rules, so the very first
    // frame already adds 1 / 25 = 0.04 and three of them make 0.12.
    time->SetCaptureFramerate(25);
    for (double real : { 0.0, 0.5, 3.0 })
    {
        Frame(real);
        EXPECT_NEAR(time->GetDeltaTime(), 0.04f, 1e-6);
    }
    EXPECT_NEAR(time->GetCurTime(), 0.12, 1e-9);
    time->SetCaptureFramerate(-3); // stored as given, and below 1 means the real clock again
    EXPECT_EQ(time->GetCaptureFramerate(), -3);
}

TEST_F(TimeManagerTest, SettersClampAndRefuse)
{
    LogCapture log;
    time->SetTimeScale(100.0f);
    EXPECT_EQ(time->GetTimeScale(), 100.0f);
    time->SetTimeScale(0.0f);
    EXPECT_EQ(time->GetTimeScale(), 0.0f);
    time->SetTimeScale(0.7f);
    // One value above the range, one below and NaN; each is refused with its own message and
    // leaves 0.7 in place.
    for (float bad : { 100.5f, -0.1f, std::nanf("") })
        time->SetTimeScale(bad);
    EXPECT_EQ(time->GetTimeScale(), 0.7f);
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 3);

    // A maximum below the fixed step of 0.02 is raised to it.
    time->SetMaximumDeltaTime(0.01f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);

    time->SetFixedDeltaTime(0.5f); // raises the maximum step with it
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.5f);
    struct Case { float step; float stored; } steps[] = { { 0.00001f, 0.0001f }, { 20.0f, 10.0f }, { 0.05f, 0.05f } };
    for (const Case& c : steps)
    {
        time->SetFixedDeltaTime(c.step);
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.stored);
        // Asking for 0 brings the maximum down to the lowest value allowed, which is the step just
        // stored.
        time->SetMaximumDeltaTime(0.0f);
        EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), c.stored);
    }
}

TEST_F(TimeManagerTest, LevelLoadAndPause)
{
    Settle();
    Frame(0.5);
    double loadedAt = time->GetCurTime();
    time->DidFinishLoadingLevel();
    // Loading restarts the first-frame rules: this frame holds the time whatever the real clock
    // did, and the next adds the nominal 0.02.
    Frame(1.0);
    EXPECT_DOUBLE_EQ(time->GetCurTime(), loadedAt);
    EXPECT_DOUBLE_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    Frame(1.0);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-9);
    Frame(0.1);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.12, 1e-9);

    // A pause is skipped: the next frame adds a nominal 0.02, the real time resumes after it.
    time->SetFirstFrameAfterPause();
    double before = time->GetCurTime();
    Frame(30.0);
    EXPECT_NEAR(time->GetCurTime() - before, 0.02, 1e-9);
    Frame(0.05);
    EXPECT_NEAR(time->GetDeltaTime(), 0.05f, 1e-5);
    // Counts every real second since the reset, including those that the load, the pause and the
    // maximum step kept out of game time.
    EXPECT_NEAR(time->GetRealtimeSinceStartup(), 0.5 + 2.0 + 0.1 + 30.0 + 0.05, 1e-9);
}

TEST_F(TimeManagerTest, SmoothedDelta)
{
    Settle();
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.05);
        // Holds from the first pass on, although the frames before ran at 0.02: settling left the
        // smoothing weight at 0, so the first 0.05 replaces the old value completely.
        EXPECT_NEAR(time->GetSmoothDeltaTime(), 0.05f, 1e-5) << i;
    }
    // After ten equal frames the newest delta counts for about 0.22, so one frame of 0.15 lifts
    // the smoothed value only to about 0.072.
    Frame(0.15);
    EXPECT_GT(time->GetSmoothDeltaTime(), 0.05f);
    EXPECT_LT(time->GetSmoothDeltaTime(), 0.15f);
}

TEST_F(TimeManagerTest, SettingsTransferAndConsistency)
{
    TestStream t;
    // In stream order: fixed step, maximum step, time scale. The step is below its minimum of
    // 0.0001 and the maximum is below the step.
    t.Float(0.00001f).Float(0.0f).Float(2.0f);
    ASSERT_TRUE(ReadObjectFrom(*time, t.bytes));
    time->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.0001f); // loading clamps as the setter does
    time->CheckConsistency();
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.0001f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.0001f);
    EXPECT_EQ(time->GetTimeScale(), 2.0f);
    TestStream expected;
    expected.Float(0.0001f).Float(0.0001f).Float(2.0f);
    // The clamped values are what gets saved, not those that were read.
    EXPECT_TRUE(SameBytes(WriteObject(*time), expected.bytes));

    // Stored steps that are not numbers would keep the fixed-step loop running.
    TestStream bad;
    bad.Float(std::nanf("")).Float(std::nanf("")).Float(1.0f);
    ASSERT_TRUE(ReadObjectFrom(*time, bad.bytes));
    // Here the consistency check runs before the awake call, the reverse of the order above. A NaN
    // step becomes the default 0.02, and a NaN maximum becomes the step.
    time->CheckConsistency();
    time->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);
    time->SetFixedDeltaTime(std::nanf(""));
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.02f);
    time->SetMaximumDeltaTime(std::nanf(""));
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);
}

// Settings from a file never make a frame's fixed-step loop endless.
TEST_F(TimeManagerTest, StoredSettingsOutOfRangeAreClampedOnLoad)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Steps are corrected silently; only a scale out of range logs an error. An infinite or huge
    // scale goes to the nearer limit, while NaN has no nearer limit and becomes 1.
    struct Case { float step, maximum, scale; float storedStep, storedScale; bool scaleError; } cases[] = {
        { 0.0f, 0.1f, 1.0f, 0.0001f, 1.0f, false },
        { -1.0f, 0.1f, 1.0f, 0.0001f, 1.0f, false },
        { nan, nan, 1.0f, 0.02f, 1.0f, false },
        { 0.02f, 0.1f, nan, 0.02f, 1.0f, true },
        { 0.02f, 0.1f, 1e30f, 0.02f, 100.0f, true },
        { 0.02f, 0.1f, -inf, 0.02f, 0.0f, true },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        TestStream t;
        t.Float(c.step).Float(c.maximum).Float(c.scale);
        ASSERT_TRUE(ReadObjectFrom(*time, t.bytes));
        time->AwakeAfterLoad(0);
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.storedStep) << c.step;
        EXPECT_GE(time->GetMaximumDeltaTime(), c.storedStep);
        EXPECT_EQ(time->GetTimeScale(), c.storedScale) << c.scale;
        EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), c.scaleError ? 1 : 0);
        // The same manager serves all cases, so the clocks of the previous one have to be cleared.
        time->ResetTime();
        Settle();
        // The smallest step is the worst case: 0.05 / 0.0001 is about 500 steps. Frame gives up at
        // 1001, so an endless loop would fail here.
        EXPECT_LE(Frame(0.05), 1000);
    }
}

TEST_F(TimeManagerTest, FixedStepsOfOneFrameAreCapped)
{
    Settle();
    LogCapture log;
    time->SetFixedDeltaTime(0.0001f);
    // Raised so that the 10 real seconds below are not cut to a third of a second.
    time->SetMaximumDeltaTime(10.0f);
    time->SetTimeScale(100.0f);
    // Frame is not used here because it stops after 1000 steps, well before the manager's own
    // limit.
    s_FakeNow += 10.0;
    time->Update(); // 1000 seconds of game time at 0.0001 a step
    int steps = 0;
    while (time->StepFixedTime())
        ++steps;
    // Ten million steps would be due; the manager grants 10000, warns once and moves the fixed
    // clock up to the frame clock.
    EXPECT_EQ(steps, 10000);
    EXPECT_EQ(log.Count("Too many fixed steps in one frame: the fixed clock skips ahead."), 1);
    EXPECT_DOUBLE_EQ(time->GetFixedTime(), time->GetCurTime());
    // The backlog is gone: the next short frame steps normally.
    s_FakeNow += 0.001;
    // 0.001 s at scale 100 is 0.1 s of game time, about 1000 steps. If the old backlog were still
    // there, the limit would be reached again.
    time->Update();
    steps = 0;
    while (time->StepFixedTime())
        ++steps;
    EXPECT_LT(steps, 10000);
}
