/*
 * Builds a one-time report about the device and posts it as a web form. SendHardwareStatistics
 * checks the setting and the kind of run, gathers the values and hands them to
 * SendHardwareStatisticsValues, which checks again, along with the stored mark and the endpoint,
 * before it creates the request. The endpoint and hash key come from one shared settings object,
 * so they have to be set before sending. The request belongs to the caller's holder and has to be
 * released with ReleaseStatsRequest.
 */
#include "Runtime/iPhone/HardwareStatistics.h"

#include <cstdio>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>
#include "Platform/Shell/MD5.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/iPhonePlayerPrefs.h"

namespace
{
std::string Escaped(const std::string& text)
{
    EngineString out;
    EscapeFormValue(out, text.c_str());
    return ToStdString(out);
}

// Matches the whole host with case counted, so a longer name that merely starts with one of these
// is refused. The IPv6 form keeps its brackets.
bool IsLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
} // namespace

HardwareStatisticsSettings& GetHardwareStatisticsSettings()
{
    // One object for the whole process; callers change the settings through the returned
    // reference.
    static HardwareStatisticsSettings settings;
    return settings;
}

// Clears the output before reading, so text must not point into out. A null text leaves it empty.
void EscapeFormValue(EngineString& out, const char* text)
{
    static const char kHex[] = "0123456789abcdef";
    out.clear();
    if (text == nullptr)
        return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        // Unsigned, so that a byte such as 0xC3 becomes "%c3"; a negative char would index outside
        // kHex.
        unsigned char c = *p;
        if (c == ' ')
            out.push_back('+');
        else if (c < 0x20 || c > 0x7E || std::strchr("@&;:<>=?'/\\!#%+\"", c) != nullptr)
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
        else
            out.push_back(char(c));
    }
}

std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    // Starting at 2 leaves at least one character before the space. In "X DRV-1" the driver is
    // found at 2 and six characters are erased from 1, leaving "X"; in " DRV-1" it sits at 1 and
    // is not found. A match without a space before it is left alone too.
    size_t at = version.find(driver, 2);
    if (at == std::string::npos || version[at - 1] != ' ')
        return version;
    std::string result = version;
    result.erase(at - 1, driver.size() + 1);
    return result;
}

// The hash covers the raw values, before escaping, and the version with the driver already
// removed. A receiver that recomputes it must decode the fields first and join them in the order
// used here.
std::string BuildHardwareStatisticsForm(const HardwareStatisticsValues& v, const std::string& hashKey)
{
    std::string version = RemoveDriverFromVersion(v.gfxVersion, v.gfxDriver);
    std::string hashInput = hashKey + v.uuid + v.os + v.cpu + v.gfxName + v.gfxVendor + version;
    char screen[64];
    std::snprintf(screen, sizeof(screen), "%u x %u", v.screenWidth, v.screenHeight);
    std::string form;
    form += "os=" + Escaped(v.os);
    form += "&cpu=" + Escaped(v.cpu);
    form += "&gfxname=" + Escaped(v.gfxName);
    form += "&gfxvendor=" + Escaped(v.gfxVendor);
    form += "&gfxversion=" + Escaped(version);
    form += "&gfxdriver=" + Escaped(v.gfxDriver);
    form += "&cpucount=" + std::to_string(v.cpuCount);
    form += "&ram=" + std::to_string(v.ramMB);
    form += "&vram=" + std::to_string(v.vramMB);
    form += "&screen=" + Escaped(screen);
    form += "&platform=8";
    form += "&flags=" + std::to_string(v.flags);
    form += "&hash=" + PlatformShell::MD5Hex(hashInput);
    form += "&appId=" + Escaped(v.appId);
    form += "&uuid=" + v.uuid;
    form += "&model=" + v.model;
    form += "&kesto=" + v.kesto;
    form += "&build=" + v.build;
    return form;
}

// Values that cannot be read keep a fallback: "unknown" for the processor, 0 for memory and screen
// size, and the struct's defaults where the build or player settings are absent.
HardwareStatisticsValues GatherHardwareStatistics(const HardwareStatisticsGraphics& graphics)
{
    HardwareStatisticsValues v;
    v.os = ToStdString(GetSystemName()) + " " + ToStdString(GetSystemVersion());
    utsname names;
    v.cpu = uname(&names) == 0 ? names.machine : "unknown";
    v.gfxName = graphics.name;
    v.gfxVendor = graphics.vendor;
    v.gfxVersion = graphics.version;
    v.gfxDriver = graphics.driver;
    v.cpuCount = GetProcessorCountIPhone();
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // Widened before multiplying, since the byte count can exceed a 32-bit long. 131072 pages of
    // 4096 bytes give 512; a failed sysconf returns -1 and leads to 0.
    v.ramMB = pages > 0 && pageSize > 0 ? int((long long)pages * pageSize / (1024 * 1024)) : 0;
    v.vramMB = int(graphics.vramMB);
    const Platform::PlatformSettings& settings = Platform::GetPlatformSettings();
    if (!settings.screens.empty())
    {
        // Size times scale gives pixels: a width of 320 at scale 2 is reported as 640.
        v.screenWidth = unsigned(float(settings.screens[0].width) * settings.screens[0].scale);
        v.screenHeight = unsigned(float(settings.screens[0].height) * settings.screens[0].scale);
    }
    if (BuildSettings* build = GetBuildSettingsPtr())
    {
        // Debug builds report 1 and others 2, so 0 means there were no build settings.
        v.flags = build->isDebugBuild ? 1 : 2;
        v.build = ToStdString(build->GetVersion());
    }
    if (PlayerSettings* player = GetPlayerSettingsPtr())
        v.appId = ToStdString(player->GetBundleIdentifier());
    v.uuid = GetDeviceUniqueIdentifier();
    v.model = ToStdString(GetDeviceModel());
    v.kesto = GetEngineReleaseString();
    return v;
}

bool IsAllowedStatisticsEndpoint(const std::string& url)
{
    if (url.compare(0, 8, "https://") == 0)
        return url.size() > 8;
    if (url.compare(0, 7, "http://") != 0)
        return false;
    size_t hostStart = 7;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // Text before an '@' is user information and not the host. Without this test, a localhost in
    // front of a colon and an '@' would be taken for the host by the cut below.
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    // A bracketed host contains colons itself, so it is cut after ']' and not at the first ':'.
    // With no ']' the length wraps to 0, and the empty host is refused.
    if (!host.empty() && host[0] == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    return IsLoopbackHost(host);
}

void SendHardwareStatisticsValues(WWW*& holder, const HardwareStatisticsValues& values, bool enabledSetting)
{
    if (!IsInteractiveRun() || !enabledSetting)
        return;
    EngineString done;
    iPhone::PlayerPrefs::GetString(done, "StatsDone", "no");
    if (done == "yes")
        return;
    const HardwareStatisticsSettings& settings = GetHardwareStatisticsSettings();
    if (settings.endpoint.empty() || !IsAllowedStatisticsEndpoint(settings.endpoint))
        return;
    // Stored and synced before the request exists, so a failed transfer or a crash does not cause
    // a second report at the next start. The checks above return first and leave the mark unset.
    iPhone::PlayerPrefs::SetString("StatsDone", "yes");
    iPhone::PlayerPrefs::Sync();
    std::string form = BuildHardwareStatisticsForm(values, settings.hashKey);
    // The holder may still own an earlier request, which would leak if it were overwritten.
    ReleaseStatsRequest(holder);
    holder = CreateWWW(settings.endpoint.c_str(), form.data(), form.size(),
        "Content-Type: application/x-www-form-urlencoded\n", false, 0, 0);
}

void SendHardwareStatistics(WWW*& holder, const HardwareStatisticsGraphics& graphics)
{
    PlayerSettings* player = GetPlayerSettingsPtr();
    bool enabled = player != nullptr && player->GetEnableHWStatistics();
    // Tested before gathering, so the device identifier is not read when the setting is off or the
    // run is not interactive.
    if (!enabled || !IsInteractiveRun())
        return;
    SendHardwareStatisticsValues(holder, GatherHardwareStatistics(graphics), enabled);
}

// Sets the caller's pointer to null, so a repeated call does nothing.
void ReleaseStatsRequest(WWW*& holder)
{
    if (holder != nullptr)
        holder->Release();
    holder = nullptr;
}
