#include "Runtime/iPhone/LocationService.h"
#include "Classes/Orientation.h"
#include "Platform/Shell/LocationManager.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    class LocationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Platform::GetLocationHardware() = Platform::LocationHardware();
            ResetLocationServiceState();
            SetCurrentOrientation(kPortrait);
            SetCompensateSensors(true);
        }
        void TearDown() override
        {
            ResetLocationServiceState();
            SetCurrentOrientation(kPortrait);
        }
        static Platform::Location Where(double lat)
        {
            Platform::Location l;
            l.timestamp = 1700000000.5;
            l.latitude = lat;
            l.longitude = 24.9;
            l.altitude = 12;
            l.horizontalAccuracy = 5;
            l.verticalAccuracy = 7;
            return l;
        }
    };
}

TEST_F(LocationTest, StatusMovesFromInitializingToRunningAndStopsOnlyWhenRunning)
{
    SetLocationDesiredAccuracy(10);
    SetLocationDistanceFilter(2);
    StartLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationStatus());
    EXPECT_DOUBLE_EQ(10.0, GetLocationManager().GetDesiredAccuracy());
    EXPECT_DOUBLE_EQ(2.0, GetLocationManager().GetDistanceFilter());

    StopLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationStatus()) << "stop is refused while initializing";
    EXPECT_TRUE(GetLocationManager().IsUpdatingLocation());

    ASSERT_TRUE(GetLocationManager().PostLocation(Where(60.1)));
    EXPECT_EQ(kLocationServiceRunning, GetLocationStatus());
    LocationInfo info;
    GetLastLocation(info);
    EXPECT_DOUBLE_EQ(1700000000.5, info.timestamp);
    EXPECT_FLOAT_EQ(60.1f, info.latitude);
    EXPECT_FLOAT_EQ(7.0f, info.verticalAccuracy);

    SetLocationDesiredAccuracy(99);
    StartLocationService();
    EXPECT_DOUBLE_EQ(10.0, GetLocationManager().GetDesiredAccuracy()) << "start is refused while running";

    StopLocationService();
    EXPECT_EQ(kLocationServiceStopped, GetLocationStatus());
    EXPECT_FALSE(GetLocationManager().IsUpdatingLocation());
}

TEST_F(LocationTest, DefaultsAndAnErrorFailsBoth)
{
    StartLocationService();
    EXPECT_DOUBLE_EQ(1000.0, GetLocationManager().GetDesiredAccuracy());
    EXPECT_DOUBLE_EQ(500.0, GetLocationManager().GetDistanceFilter());
    SetCompassEnabled(true);
    EXPECT_EQ(kLocationServiceInitializing, GetCompassStatus());
    GetLocationManager().PostError("denied");
    EXPECT_EQ(kLocationServiceFailed, GetLocationStatus());
    EXPECT_EQ(kLocationServiceFailed, GetCompassStatus());
    StartLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationStatus()) << "a failed service may start again";
}

TEST_F(LocationTest, HeadingIsOffsetByOrientation)
{
    struct Case { int orientation; bool compensate; float heading; float expected; };
    const Case cases[] = {
        { kPortrait, true, 10, 10 },
        { kPortraitUpsideDown, true, 10, 190 },
        { kLandscapeLeft, true, 10, 100 },
        { kLandscapeRight, true, 10, 280 },
        { kLandscapeRight, false, 10, 10 },
    };
    SetCompassEnabled(true);
    for (const Case& c : cases)
    {
        SetCurrentOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        Platform::Heading h;
        h.magneticHeading = c.heading;
        h.trueHeading = c.heading + 1;
        h.x = 1;
        h.y = 2;
        h.z = 3;
        h.timestamp = 42.0;
        ASSERT_TRUE(GetLocationManager().PostHeading(h));
        CompassData d = GetCompassData();
        EXPECT_FLOAT_EQ(c.expected, d.magneticHeading) << c.orientation;
        EXPECT_FLOAT_EQ(std::fmod(c.expected + 1, 360.0f), d.trueHeading) << c.orientation;
        EXPECT_EQ(3.0f, d.rawZ);
        EXPECT_EQ(42.0, d.timestamp);
    }
    EXPECT_TRUE(IsCompassEnabled());
    SetCurrentOrientation(kLandscapeLeft);
    SetCompensateSensors(true);
    Platform::Heading h;
    h.x = 1;
    GetLocationManager().PostHeading(h);
    EXPECT_EQ(0.0f, GetCompassData().rawX);
    EXPECT_EQ(1.0f, GetCompassData().rawY);

    SetCompassEnabled(false);
    EXPECT_EQ(kLocationServiceStopped, GetCompassStatus());
    EXPECT_FALSE(GetLocationManager().IsUpdatingHeading());
}

TEST_F(LocationTest, CompassWithoutHeadingSupportStaysStopped)
{
    Platform::GetLocationHardware().headingAvailable = false;
    SetCompassEnabled(true);
    EXPECT_EQ(kLocationServiceStopped, GetCompassStatus());
    SetCompassEnabled(false);
    EXPECT_EQ(kLocationServiceStopped, GetCompassStatus());
    Platform::GetLocationHardware().servicesEnabled = false;
    EXPECT_FALSE(IsLocationServiceEnabledByUser());
    EXPECT_FALSE(GetLocationManager().GetDelegate()->ShouldDisplayHeadingCalibration());
}
