#pragma once

#include <string>
#include "Runtime/Utilities/EngineString.h"

class WWW;

// Build settings of the report. The endpoint is empty by default, which sends nothing; only an
// https endpoint (or http to the loopback host) is used, since the report carries the device
// identifier. The hash key ties the hash to the program and is never logged.
struct HardwareStatisticsSettings
{
    std::string endpoint;
    std::string hashKey = "KestoHardwareStatsHashKey_v1"; // 28 characters
};
HardwareStatisticsSettings& GetHardwareStatisticsSettings();

// The values of one report, in form order.
struct HardwareStatisticsValues
{
    std::string os, cpu, gfxName, gfxVendor, gfxVersion, gfxDriver;
    int cpuCount = 1;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0, screenHeight = 0;
    int flags = 0;
    std::string appId, uuid, model, kesto, build = "0.0.0";
};

// The graphics names the graphics set-up knows.
struct HardwareStatisticsGraphics
{
    std::string name, vendor, version, driver;
    float vramMB = 0.0f;
};

// Space to '+'; bytes below 0x20, above 0x7E and @&;:<>=?'/\!#%+" to "%xx" (lower case).
void EscapeFormValue(EngineString& out, const char* text);
// The version without " " + driver when the driver occurs in it at position 2 or later.
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver);
// The whole form text, hash included.
std::string BuildHardwareStatisticsForm(const HardwareStatisticsValues& values, const std::string& hashKey);
HardwareStatisticsValues GatherHardwareStatistics(const HardwareStatisticsGraphics& graphics);
// https anywhere, http only to 127.0.0.1, ::1 or localhost.
bool IsAllowedStatisticsEndpoint(const std::string& url);

// Sends the report once per installation: not for batch-mode or automated runs, not when the
// setting is off, not once the preference "StatsDone" is "yes" (stored before sending). The
// download lives in the holder until ReleaseStatsRequest.
void SendHardwareStatistics(WWW*& holder, const HardwareStatisticsGraphics& graphics);
// The same with given values and setting (tests).
void SendHardwareStatisticsValues(WWW*& holder, const HardwareStatisticsValues& values, bool enabledSetting);
void ReleaseStatsRequest(WWW*& holder);
