/*
 * Drives the motion code against simulated hardware, with player settings and a frame counter that
 * the tests control. The fixture resets the shared motion, shell and orientation state around each
 * test, because all of it is global. Samples enter through the manager's delivery call, so they
 * take the same path through compensation and the queue as on a running device. The final test
 * runs that path from a second thread while the main thread reads.
 */
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Classes/Orientation.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/PlatformSettings.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace
{
    // TestSettings hands out the address of this object, so a test changes a setting by writing to
    // it before it starts the sensors.
    ShellPlayerSettings s_Settings;
    const ShellPlayerSettings* TestSettings() { return &s_Settings; }
    uint32_t s_Frame = 1;
    uint32_t TestFrame() { return s_Frame; }

    class MotionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Settings = ShellPlayerSettings();
            ShellPlayer player = {};
            player.getPlayerSettings = TestSettings;
            SetShellPlayer(player);
            // Restores default hardware, since a test may have removed the accelerometer.
            Platform::GetMotionHardware() = Platform::MotionHardware();
            ResetMotionState();
            s_Frame = 1;
            // Has to follow ResetMotionState, which clears the frame function; in the other order
            // the queue would age by the touch frame counter.
            SetAccelerationFrameFunction(TestFrame);
            SetCurrentOrientation(kPortrait);
            SetCompensateSensors(true);
        }
        void TearDown() override
        {
            ResetMotionState();
            ResetShellPlayer();
            ResetEngineEntryState();
            Platform::GetPlatformSettings().gyroscopeInUse = false;
            RegisterAOTModules();
            SetCurrentOrientation(kPortrait);
        }
        // Changes the setting and then calls RegisterAOTModules, the same pair TearDown uses to
        // switch it off; keep the two steps together.
        static void UseGyroscope(bool use)
        {
            Platform::GetPlatformSettings().gyroscopeInUse = use;
            RegisterAOTModules();
        }
        // Needs a started manager, as the pointer isn't checked. The result is false while the
        // accelerometer isn't running.
        static bool Deliver(double x, double y, double z, double t)
        {
            Platform::AccelerometerSample s;
            s.acceleration = { x, y, z };
            s.timestamp = t;
            return GetMotionManager()->DeliverAccelerometerSample(s);
        }
    };
}

TEST_F(MotionTest, VectorsFollowTheOrientationWhenCompensating)
{
    struct Case { int orientation; bool compensate; Vector3f expected; };
    // kAutoRotation lies outside the compensated range, so its vector comes back unchanged, as in
    // portrait. Exact comparison works because components are only swapped and negated.
    const Case cases[] = {
        { kPortrait, true, { 1, 2, 3 } },
        { kPortraitUpsideDown, true, { -1, -2, 3 } },
        { kLandscapeLeft, true, { -2, 1, 3 } },
        { kLandscapeRight, true, { 2, -1, 3 } },
        { kLandscapeRight, false, { 1, 2, 3 } },
        { kAutoRotation, true, { 1, 2, 3 } },
    };
    for (const Case& c : cases)
    {
        SetCurrentOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        Vector3f v = CompensateSensorVector(Vector3f(1, 2, 3));
        EXPECT_EQ(c.expected.x, v.x) << c.orientation;
        EXPECT_EQ(c.expected.y, v.y) << c.orientation;
        EXPECT_EQ(c.expected.z, v.z) << c.orientation;
    }
}

TEST_F(MotionTest, AccelerometerStartsOnlyWithAFrequencyOfOneOrMore)
{
    // With a frequency of 0 the manager is still created, but no sample handler is installed, so
    // delivery fails and the queue stays empty.
    s_Settings.accelerometerFrequency = 0;
    StartMotionSensors();
    ASSERT_NE(nullptr, GetMotionManager());
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
    EXPECT_FALSE(Deliver(1, 0, 0, 1.0));
    EXPECT_EQ(0u, GetAccelerationEventCount());
    // Needed before the next start: with a manager in place, StartMotionSensors would skip the
    // accelerometer and the new frequency would have no effect.
    ReleaseMotionSensors();

    s_Settings.accelerometerFrequency = 50;
    StartMotionSensors();
    EXPECT_TRUE(GetMotionManager()->IsAccelerometerActive());
    EXPECT_DOUBLE_EQ(0.02, GetMotionManager()->GetAccelerometerUpdateInterval());
    ReleaseMotionSensors();

    // The frequency is still 50 here, so only the missing hardware can keep the accelerometer off.
    Platform::GetMotionHardware().accelerometer = false;
    StartMotionSensors();
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
}

TEST_F(MotionTest, SamplesAreCompensatedTimedAndClearedWhenTheFrameAdvances)
{
    StartMotionSensors();
    SetCurrentOrientation(kLandscapeLeft);
    // Landscape left turns (1, 0, 0) into (-0, 1, 0), and negative zero compares equal to 0. The
    // times are chosen so that 10.25 - 10.0 is exact.
    ASSERT_TRUE(Deliver(1, 0, 0, 10.0));
    ASSERT_TRUE(Deliver(1, 0, 0, 10.25));
    ASSERT_EQ(2u, GetAccelerationEventCount());
    AccelerationEvent e;
    ASSERT_TRUE(GetAccelerationEvent(0, e));
    EXPECT_EQ(0.0f, e.x);
    EXPECT_EQ(1.0f, e.y);
    EXPECT_EQ(0.0f, e.deltaTime) << "the first sample ever";
    ASSERT_TRUE(GetAccelerationEvent(1, e));
    EXPECT_FLOAT_EQ(0.25f, e.deltaTime);
    EXPECT_FALSE(GetAccelerationEvent(2, e));

    SetCurrentOrientation(kLandscapeRight);
    // Advancing the frame alone removes nothing; the next delivery sees the new number and empties
    // the queue before adding its sample.
    ++s_Frame;
    ASSERT_TRUE(Deliver(1, 0, 0, 10.5));
    ASSERT_EQ(1u, GetAccelerationEventCount()) << "the queue holds only the new frame's samples";
    ASSERT_TRUE(GetAccelerationEvent(0, e));
    EXPECT_EQ(-1.0f, e.y);
    // 10.5 - 10.25: the time step reaches back to the last sample of the previous frame, although
    // that sample is gone from the queue.
    EXPECT_FLOAT_EQ(0.25f, e.deltaTime);
    Vector3f a = GetAcceleration();
    EXPECT_EQ(0.0f, a.x);
    EXPECT_EQ(-1.0f, a.y);

    ClearAccelerations();
    EXPECT_EQ(0u, GetAccelerationEventCount());
    EXPECT_EQ(0.0f, GetAcceleration().y);
}

TEST_F(MotionTest, GyroscopeStaysOffUnlessTheShellUsesIt)
{
    StartMotionSensors();
    EXPECT_TRUE(IsGyroscopeAvailable());
    EXPECT_FALSE(IsGyroEnabled()) << "the gyroscope-in-use setting is off by default";
    EXPECT_FALSE(GetMotionManager()->IsDeviceMotionActive());

    UseGyroscope(true);
    SetGyroscopeEnabled(true);  // through the shell services
    // The manager exists already, so this call goes straight to the gyroscope part, which now
    // finds the gyroscope in use.
    StartMotionSensors();
    EXPECT_TRUE(IsGyroEnabled());
    EXPECT_TRUE(GetMotionManager()->IsDeviceMotionActive());
    StopGyroAndDeviceMotion();
    EXPECT_FALSE(IsGyroEnabled());
}

TEST_F(MotionTest, GyroIntervalIsClampedOnlyOnceTheManagerExists)
{
    // Without a manager the value is dropped, not remembered, so the interval stays at its reset
    // value of 0.
    SetGyroUpdateInterval(0.001f);
    EXPECT_EQ(0.0f, GetGyroUpdateInterval());
    SetGyroUpdateInterval(5.0f);
    EXPECT_EQ(0.0f, GetGyroUpdateInterval());

    StartMotionSensors();
    SetGyroUpdateInterval(0.001f);
    // Exact equality holds because the clamp returns the limit constant itself.
    EXPECT_EQ(0.016666668f, GetGyroUpdateInterval());
    SetGyroUpdateInterval(5.0f);
    EXPECT_EQ(1.0f, GetGyroUpdateInterval());
    SetGyroUpdateInterval(0.1f);
    EXPECT_EQ(0.1f, GetGyroUpdateInterval());
    // The stored float is widened, and double(0.1f) is about 0.1000000015, so comparing with the
    // double 0.1 would fail.
    EXPECT_DOUBLE_EQ(double(0.1f), GetMotionManager()->GetGyroUpdateInterval());
}

TEST_F(MotionTest, MotionDataWithoutSensorsIsZeroWithIdentityAttitude)
{
    GyroVector3 v;
    GyroQuaternion q;
    // In portrait no compensation applies, so the default identity attitude arrives unchanged.
    UpdateMotionData();  // no manager at all
    GetGyroAttitude(q);
    EXPECT_EQ(1.0f, q.w);
    StartMotionSensors();  // gyroscope not in use: no data
    UpdateMotionData();
    GetGyroRotationRate(v);
    EXPECT_EQ(0.0f, v.x);
    GetGyroGravity(v);
    EXPECT_EQ(0.0f, v.z);
    GetGyroAttitude(q);
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.z);
    EXPECT_EQ(1.0f, q.w);
}

TEST_F(MotionTest, MotionDataIsCompensatedIncludingTheAttitude)
{
    UseGyroscope(true);
    StartMotionSensors();
    Platform::MotionManager& m = *GetMotionManager();
    // Raw gyroscope data and the device-motion sample get different axes, so a mix-up of the two
    // rates shows: (1, 0, 0) turns into y = 1, and (0, 1, 0) into x = -1.
    m.SetGyroData({ 1, 0, 0 });
    Platform::DeviceMotionSample d;
    d.rotationRate = { 0, 1, 0 };
    d.gravity = { 0, 0, -1 };
    d.userAcceleration = { 1, 0, 0 };
    d.attitude[0] = 0; d.attitude[1] = 0; d.attitude[2] = 0; d.attitude[3] = 1;
    m.SetDeviceMotion(d);
    SetCurrentOrientation(kLandscapeLeft);
    UpdateMotionData();
    GyroVector3 v;
    GetGyroRotationRate(v);
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(1.0f, v.y);
    GetGyroRotationRateUnbiased(v);
    EXPECT_EQ(-1.0f, v.x);
    GetGyroUserAcceleration(v);
    EXPECT_EQ(1.0f, v.y);
    // Gravity points along z, which the screen rotation leaves alone.
    GetGyroGravity(v);
    EXPECT_EQ(-1.0f, v.z);
    GyroQuaternion q;
    GetGyroAttitude(q);  // identity x r(3)
    EXPECT_FLOAT_EQ(0.70710677f, q.z);
    EXPECT_FLOAT_EQ(-0.70710677f, q.w);

    // A general product against the formula: a = (1, 2, 3, 4), r(2) = (0, 0, 1, 0).
    SetCurrentOrientation(kPortraitUpsideDown);
    // x = 2 * 1, y = -(1 * 1), z = 4 * 1 and w = -(3 * 1), since z is the only nonzero component
    // of r(2). Components that all differ expose a wrong sign or a swapped operand.
    MotionQuaternion r = CompensateAttitude({ 1, 2, 3, 4 });
    EXPECT_EQ(2.0f, r.x);
    EXPECT_EQ(-1.0f, r.y);
    EXPECT_EQ(4.0f, r.z);
    EXPECT_EQ(-3.0f, r.w);

    d.hasAttitude = false;
    m.SetDeviceMotion(d);
    SetCurrentOrientation(kPortrait);
    UpdateMotionData();
    GetGyroAttitude(q);
    EXPECT_EQ(0.0f, q.w) << "device motion without an attitude";
}

// A 100 Hz sample thread against the main thread's readers and frame advances: every read is
// one whole sample (all three components from the same write) and the queue stays consistent.
TEST_F(MotionTest, SampleThreadNeverTearsTheCurrentAcceleration)
{
    // Static because the frame function is a plain function pointer, so the lambda can't capture a
    // local. It is set again below since a static is initialised only once when the test is
    // repeated.
    static std::atomic<uint32_t> frame{ 1 };
    frame = 1;
    SetAccelerationFrameFunction([]() -> uint32_t { return frame.load(); });
    StartMotionSensors();
    std::atomic<bool> stop{ false };
    std::thread sampler([&stop]() {
        double t = 1.0;
        for (int i = 1; !stop.load() && i < 20000; ++i, t += 0.01)
        {
            Platform::AccelerometerSample s;
            // All three components carry the same number, so a read that mixes two writes shows up
            // as unequal values. Counts below 20000 are exact as floats.
            s.acceleration = { double(i), double(i), double(i) };
            s.timestamp = t;
            GetMotionManager()->DeliverAccelerometerSample(s);
            if (i % 8 == 0)
                std::this_thread::yield();
        }
    });
    for (int i = 0; i < 20000; ++i)
    {
        Vector3f a = GetAcceleration();
        ASSERT_TRUE(a.x == a.y && a.y == a.z) << a.x << " " << a.y << " " << a.z;
        dynamic_array<AccelerationEvent> events;
        GetAccelerationEvents(events);
        // Starts at 1, so a queue with no or one event passes. The sampler counts upwards, hence
        // each event has to be larger than the one before.
        for (size_t k = 1; k < events.size(); ++k)
            ASSERT_GT(events[k].x, events[k - 1].x) << "samples stay in order within a frame";
        // Each advance makes the next sample empty the queue while this thread is reading, which
        // also puts the clearing under test.
        if (i % 100 == 0)
            frame.fetch_add(1);
    }
    stop = true;
    // The sampler uses the manager until it ends, so it has to be joined before the manager is
    // released.
    sampler.join();
    ReleaseMotionSensors();
}
