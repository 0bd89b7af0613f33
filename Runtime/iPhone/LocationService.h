#pragma once

namespace Platform { class LocationManager; }

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

struct LocationInfo
{
    double timestamp;  // seconds since 1970
    float latitude, longitude, altitude;
    float horizontalAccuracy, verticalAccuracy;
};

struct CompassData
{
    float magneticHeading, trueHeading;
    float rawX, rawY, rawZ;
    double timestamp;
};

// Created with its delegate on first use.
Platform::LocationManager& GetLocationManager();
bool IsLocationServiceEnabledByUser();
void SetLocationDesiredAccuracy(float metres);
void SetLocationDistanceFilter(float metres);
void StartLocationService();
// Only a running service stops.
void StopLocationService();
int GetLocationStatus();
void GetLastLocation(LocationInfo& out);
void SetCompassEnabled(bool enabled);
bool IsCompassEnabled();
int GetCompassStatus();
CompassData GetCompassData();

void ResetLocationServiceState();
