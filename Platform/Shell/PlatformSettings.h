#pragma once

#include "Platform/Shell/InputSession.h"
#include "Platform/Shell/PlatformValue.h"
#include <map>
#include <string>
#include <vector>

namespace Platform
{
    struct ScreenSettings
    {
        int width = 320;      // points, portrait
        int height = 480;
        float scale = 2.0f;
    };

    // The simulated device. Defaults describe a phone with a 640 x 960 pixel screen.
    struct PlatformSettings
    {
        std::string model = "iPhone4,1";         // hardware model
        std::string systemName = "iPhone OS";
        std::string systemVersion = "7.0";
        std::string deviceName = "Kesto Device";
        int idiom = 0;                             // 0 phone, 1 pad
        std::string vendorIdentifier = "00000000-0000-0000-0000-000000000000";
        std::string advertisingIdentifier = "00000000-0000-0000-0000-000000000000";
        // Reachability flags of the zero address (2 reachable, 4 connection required, 0x40000 WWAN);
        // -1 means the query fails.
        long long reachabilityFlags = 2;
        std::vector<std::string> languages;        // empty: taken from LANG / LC_ALL
        std::vector<ScreenSettings> screens = { ScreenSettings() };  // the first is the main screen
        // Optional frameworks present ("GameKit", "iAd", ...): the phone has Game Center.
        std::map<std::string, bool> capabilities = { { "GameKit", true } };
        bool gyroscopeInUse = false;               // the motion services start the gyroscope only when set
        // The display stores multisampled framebuffers even where the renderer is a software
        // rasteriser (which otherwise gets none: it would fill every sample on the CPU).
        bool multisampleFramebuffers = false;
        std::string bundlePath;                    // empty: the folder of the executable
        std::vector<InputStep> inputSession;       // touches the shell plays, in frame order
        // The capture devices the user allowed before the player starts ("WebCam", "Microphone").
        std::vector<std::string> authorizedAtStart = { "WebCam", "Microphone" };
    };

    // The settings in effect (defaults until loaded or changed).
    PlatformSettings& GetPlatformSettings();
    void ResetPlatformSettings();

    // Reads a settings property list (a dictionary with the keys "Model", "SystemName",
    // "SystemVersion", "DeviceName", "Idiom", "VendorIdentifier", "AdvertisingIdentifier",
    // "ReachabilityFlags", "Languages", "Screens" (array of dictionaries "Width", "Height", "Scale"),
    // "Capabilities", "GyroscopeInUse", "MultisampleFramebuffers", "BundlePath", "InputSession" (see InputSession.h), "AuthorizedAtStart"). Keys not given keep their defaults; a key of the
    // wrong type is ignored. A missing or broken file leaves the defaults and gives one warning;
    // the result is false then.
    bool LoadPlatformSettings(const std::string& path);
    void ApplyPlatformSettings(const PlatformValue& dictionary, PlatformSettings& settings);

    bool HasCapability(const std::string& framework);

    // Preferred languages when the settings give none: from LC_ALL, LC_MESSAGES or LANG ("pt_PT.UTF-8"
    // gives "pt-PT"); "en" for the C and POSIX locales or when nothing is set.
    std::vector<std::string> GetLanguagesFromEnvironment();
}
