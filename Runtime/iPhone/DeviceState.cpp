#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/SystemInfo.h"
#include "Platform/Shell/UserDefaults.h"
#include "Platform/Shell/UserFolders.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/xattr.h>
#include <time.h>

namespace
{
    struct Caches
    {
        EngineString model, name, systemName, systemVersion;
        bool generationComputed = false;
        int generation = 0;
        bool isIPhoneComputed = false;
        bool isIPhone = false;
        int language = -1;
        std::string bundlePath;
        bool bundlePathRead = false;
    };
    Caches s_Caches;
    bool s_IdleTimerDisabledWithoutApplication = false;
    unsigned s_VibrateCount = 0;
    std::atomic<long long> s_ClockBase { 0 };

    // On Linux the attribute lives in the user namespace.
    const char kNoBackupAttribute[] = "user.com.apple.MobileBackup";

    struct LanguageEntry { const char* code; int result; };
    // In table order: the first match wins.
    const LanguageEntry kLanguages[] = {
        { "af", 0 }, { "ar", 1 }, { "eu", 2 }, { "be", 3 }, { "bg", 4 }, { "ca", 5 }, { "zh", 6 },
        { "hr", 31 }, { "cs", 7 }, { "da", 8 }, { "nl", 9 }, { "en", 10 }, { "et", 11 }, { "fo", 12 },
        { "fi", 13 }, { "fr", 14 }, { "de", 15 }, { "el", 16 }, { "he", 17 }, { "iw", 17 }, { "hu", 18 },
        { "is", 19 }, { "id", 20 }, { "in", 20 }, { "it", 21 }, { "ja", 22 }, { "ko", 23 }, { "lv", 24 },
        { "lt", 25 }, { "no", 26 }, { "pl", 27 }, { "pt", 28 }, { "ro", 29 }, { "ru", 30 }, { "sr", 31 },
        { "sk", 32 }, { "sl", 33 }, { "es", 34 }, { "sv", 35 }, { "th", 36 }, { "tr", 37 }, { "uk", 38 },
        { "vi", 39 },
    };

    bool StartsWith(const char* text, const char* prefix)
    {
        return strncmp(text, prefix, strlen(prefix)) == 0;
    }

    int NumberAfterComma(const char* model)
    {
        const char* comma = strchr(model, ',');
        return comma != nullptr ? atoi(comma + 1) : 0;
    }

    void CopyFolder(const std::string& folder, EngineString& out)
    {
        if (!folder.empty())
            PlatformShell::CreateFolderWithParents(folder);
        out = ToEngineString(folder);
    }
}

int GetDeviceOrientation()
{
    Platform::Device& device = Platform::Device::Current();
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();
    return device.GetOrientation();
}

void StopOrientationNotifications()
{
    Platform::Device& device = Platform::Device::Current();
    if (device.IsGeneratingOrientationNotifications())
        device.EndGeneratingOrientationNotifications();
}

int LanguageCodeFromTag(const char* tag)
{
    if (tag == nullptr || strlen(tag) < 2)
        return 40;
    for (const LanguageEntry& entry : kLanguages)
        if (strncasecmp(tag, entry.code, 2) == 0)
            return entry.result;
    return 40;
}

int GetSystemLanguage()
{
    if (s_Caches.language != -1)
        return s_Caches.language;
    Platform::PlatformValue languages = Platform::UserDefaults::Standard().ValueForKey("AppleLanguages");
    const Platform::PlatformValue::Array& list = languages.GetArray();
    if (list.empty() || !list[0].IsString())
        s_Caches.language = 40;
    else
        s_Caches.language = LanguageCodeFromTag(list[0].GetString().c_str());
    return s_Caches.language;
}

int SetNoBackupFlag(const char* path)
{
    unsigned char value = 1;
    return setxattr(path, kNoBackupAttribute, &value, 1, 0);
}

int ResetNoBackupFlag(const char* path)
{
    return removexattr(path, kNoBackupAttribute);
}

int InternetReachabilityFromFlags(bool flagsValid, unsigned flags)
{
    const unsigned kReachable = 2, kConnectionRequired = 4, kWWAN = 0x40000;
    if (!flagsValid || (flags & kReachable) == 0)
        return 0;
    if ((flags & kConnectionRequired) && (flags & kWWAN) == 0)
        return 0;
    return (flags & kWWAN) ? 1 : 2;
}

int GetInternetReachability()
{
    long long flags = Platform::GetPlatformSettings().reachabilityFlags;
    return InternetReachabilityFromFlags(flags >= 0, (unsigned)flags);
}

const EngineString& GetDeviceModel()
{
    if (s_Caches.model.empty())
        s_Caches.model = ToEngineString(Platform::Device::Current().GetModel());
    return s_Caches.model;
}

int DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    if (strcmp(model, "iPhone1,1") == 0) return 1;
    if (strcmp(model, "iPhone1,2") == 0) return 2;
    if (strcmp(model, "iPhone2,1") == 0) return 3;
    if (StartsWith(model, "iPhone3,")) return 8;
    if (StartsWith(model, "iPhone4,")) return 11;
    if (StartsWith(model, "iPhone6,")) return 18;
    if (strcmp(model, "iPod1,1") == 0) return 4;
    if (strcmp(model, "iPod2,1") == 0) return 5;
    if (strcmp(model, "iPod3,1") == 0) return 6;
    if (strcmp(model, "iPod4,1") == 0) return 9;
    if (StartsWith(model, "iPod5,")) return 14;
    if (strcmp(model, "iPad1,1") == 0) return 7;
    if (StartsWith(model, "iPhone5,")) return NumberAfterComma(model) < 3 ? 13 : 17;
    if (StartsWith(model, "iPad2,")) return NumberAfterComma(model) < 5 ? 10 : 15;
    if (StartsWith(model, "iPad3,")) return NumberAfterComma(model) < 4 ? 12 : 16;
    if (StartsWith(model, "iPhone")) return 10001;
    if (StartsWith(model, "iPad")) return 10002;
    if (StartsWith(model, "iPod")) return 10003;
    return 0;
}

int GetDeviceGeneration()
{
    if (!s_Caches.generationComputed)
    {
        s_Caches.generation = DeviceGenerationFromModel(GetDeviceModel().c_str());
        s_Caches.generationComputed = true;
    }
    return s_Caches.generation;
}

float ScreenDPIFromModel(const char* model, int generation, float screenScale)
{
    float dpi = 160.0f;
    if (model != nullptr && StartsWith(model, "iPad"))
        dpi = generation == 15 ? 167.0f : 130.0f;
    return dpi * screenScale;
}

float GetScreenDPI()
{
    return ScreenDPIFromModel(GetDeviceModel().c_str(), GetDeviceGeneration(), Platform::GetMainScreen().scale);
}

int GetProcessorCountIPhone()
{
    return PlatformShell::GetProcessorCount();
}

bool IsSystemVersionInRange(const char* lower, const char* upper)
{
    std::string version = Platform::Device::Current().GetSystemVersion();
    return Platform::CompareVersionStrings(version, upper ? upper : "") < 0
        && Platform::CompareVersionStrings(version, lower ? lower : "") >= 0;
}

bool IsIPhone()
{
    if (!s_Caches.isIPhoneComputed)
    {
        s_Caches.isIPhone = StartsWith(GetDeviceModel().c_str(), "iPhone");
        s_Caches.isIPhoneComputed = true;
    }
    return s_Caches.isIPhone;
}

const EngineString& GetDeviceName()
{
    if (s_Caches.name.empty())
        s_Caches.name = ToEngineString(Platform::Device::Current().GetName());
    return s_Caches.name;
}

const EngineString& GetSystemName()
{
    if (s_Caches.systemName.empty())
        s_Caches.systemName = ToEngineString(Platform::Device::Current().GetSystemName());
    return s_Caches.systemName;
}

const EngineString& GetSystemVersion()
{
    if (s_Caches.systemVersion.empty())
        s_Caches.systemVersion = ToEngineString(Platform::Device::Current().GetSystemVersion());
    return s_Caches.systemVersion;
}

bool GetScreenCanDarken()
{
    if (Platform::Application* app = Platform::Application::Shared())
        return !app->IsIdleTimerDisabled();
    return !s_IdleTimerDisabledWithoutApplication;
}

void SetScreenCanDarken(bool canDarken)
{
    if (Platform::Application* app = Platform::Application::Shared())
        app->SetIdleTimerDisabled(!canDarken);
    else
        s_IdleTimerDisabledWithoutApplication = !canDarken;
}

double GetTimeSinceStartup()
{
    // The stepped clock is the game's only clock.
    if (Platform::GetSteppedFrameSeconds() > 0.0)
        return Platform::GetClockSeconds();
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long long now = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    long long base = s_ClockBase;
    if (base == 0)
    {
        long long expected = 0;
        s_ClockBase.compare_exchange_strong(expected, now);
        base = s_ClockBase;
    }
    return (double)(now - base) * 1e-9;
}

void Vibrate()
{
    ++s_VibrateCount;
}

unsigned GetVibrateCount()
{
    return s_VibrateCount;
}

void GetDocumentsPath(EngineString& out) { CopyFolder(PlatformShell::GetUserDocumentsFolder(), out); }
void GetLibraryPath(EngineString& out) { CopyFolder(PlatformShell::GetUserLibraryFolder(), out); }
void GetCachesPath(EngineString& out) { CopyFolder(PlatformShell::GetUserCachesFolder(), out); }

void SetScreenManagerSize(int width, int height)
{
    if (ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr())
        manager->SetNativeScreenSize(width, height);
}

EngineString GetBundlePath()
{
    if (!s_Caches.bundlePathRead)
    {
        s_Caches.bundlePath = Platform::Bundle::Main().GetBundlePath();
        s_Caches.bundlePathRead = true;
    }
    return ToEngineString(s_Caches.bundlePath);
}

void ResetDeviceStateCaches()
{
    s_Caches = Caches();
    s_IdleTimerDisabledWithoutApplication = false;
}
