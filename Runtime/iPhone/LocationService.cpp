#include "Runtime/iPhone/LocationService.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Classes/Orientation.h"
#include "Platform/Shell/LocationManager.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>
#include <memory>

namespace
{
    int s_LocationStatus = kLocationServiceStopped;
    int s_CompassStatus = kLocationServiceStopped;
    float s_DesiredAccuracy = 1000.0f;
    float s_DistanceFilter = 500.0f;
    LocationInfo s_LastLocation = {};
    CompassData s_Compass = {};

    float CompensateHeading(float h)
    {
        if (!GetCompensateSensors())
            return h;
        float offset = 0.0f;
        switch (GetCurrentOrientation())
        {
            case kPortraitUpsideDown: offset = -180.0f; break;
            case kLandscapeLeft: offset = -270.0f; break;
            case kLandscapeRight: offset = -90.0f; break;
            default: break;
        }
        return std::fmod(h + 360.0f + offset, 360.0f);
    }

    class LocationServiceDelegate : public Platform::LocationManagerDelegate
    {
    public:
        void DidUpdateToLocation(const Platform::Location& l, const Platform::Location*) override
        {
            s_LocationStatus = kLocationServiceRunning;
            s_LastLocation.timestamp = l.timestamp;
            s_LastLocation.latitude = float(l.latitude);
            s_LastLocation.longitude = float(l.longitude);
            s_LastLocation.altitude = float(l.altitude);
            s_LastLocation.horizontalAccuracy = float(l.horizontalAccuracy);
            s_LastLocation.verticalAccuracy = float(l.verticalAccuracy);
        }
        void DidUpdateHeading(const Platform::Heading& h) override
        {
            s_CompassStatus = kLocationServiceRunning;
            Vector3f raw = CompensateSensorVector(Vector3f(float(h.x), float(h.y), 0.0f));
            s_Compass.rawX = raw.x;
            s_Compass.rawY = raw.y;
            s_Compass.rawZ = float(h.z);
            s_Compass.magneticHeading = CompensateHeading(float(h.magneticHeading));
            s_Compass.trueHeading = CompensateHeading(float(h.trueHeading));
            s_Compass.timestamp = h.timestamp;
        }
        bool ShouldDisplayHeadingCalibration() override { return false; }
        void DidFailWithError(const std::string& description) override
        {
            // One line per failure of a running service; the script sees the failed status.
            if (s_LocationStatus != kLocationServiceFailed || s_CompassStatus != kLocationServiceFailed)
                WarningString(FormatString("The location service failed: %s", description.c_str()).c_str());
            s_LocationStatus = kLocationServiceFailed;
            s_CompassStatus = kLocationServiceFailed;
        }
    };

    std::unique_ptr<Platform::LocationManager> s_Manager;
    std::unique_ptr<LocationServiceDelegate> s_Delegate;
}

Platform::LocationManager& GetLocationManager()
{
    if (!s_Manager)
    {
        s_Manager.reset(new Platform::LocationManager());
        s_Delegate.reset(new LocationServiceDelegate());
        s_Manager->SetDelegate(s_Delegate.get());
    }
    return *s_Manager;
}

bool IsLocationServiceEnabledByUser() { return Platform::LocationManager::LocationServicesEnabled(); }
void SetLocationDesiredAccuracy(float metres) { s_DesiredAccuracy = metres; }
void SetLocationDistanceFilter(float metres) { s_DistanceFilter = metres; }

void StartLocationService()
{
    if (s_LocationStatus == kLocationServiceRunning)
        return;
    Platform::LocationManager& manager = GetLocationManager();
    manager.SetDesiredAccuracy(double(s_DesiredAccuracy));
    manager.SetDistanceFilter(double(s_DistanceFilter));
    manager.StartUpdatingLocation();
    s_LocationStatus = kLocationServiceInitializing;
}

void StopLocationService()
{
    if (s_LocationStatus != kLocationServiceRunning)
        return;
    GetLocationManager().StopUpdatingLocation();
    s_LocationStatus = kLocationServiceStopped;
}

int GetLocationStatus() { return s_LocationStatus; }
void GetLastLocation(LocationInfo& out) { out = s_LastLocation; }

void SetCompassEnabled(bool enabled)
{
    if (enabled)
    {
        if (s_CompassStatus != kLocationServiceRunning && Platform::LocationManager::HeadingAvailable())
        {
            GetLocationManager().StartUpdatingHeading();
            s_CompassStatus = kLocationServiceInitializing;
        }
    }
    else if (s_CompassStatus == kLocationServiceRunning)
    {
        GetLocationManager().StopUpdatingHeading();
        s_CompassStatus = kLocationServiceStopped;
    }
}

bool IsCompassEnabled() { return s_CompassStatus == kLocationServiceRunning; }
int GetCompassStatus() { return s_CompassStatus; }
CompassData GetCompassData() { return s_Compass; }

void ResetLocationServiceState()
{
    s_Manager.reset();
    s_Delegate.reset();
    s_LocationStatus = s_CompassStatus = kLocationServiceStopped;
    s_DesiredAccuracy = 1000.0f;
    s_DistanceFilter = 500.0f;
    s_LastLocation = {};
    s_Compass = {};
}
