/*
 * Holds the process-wide device settings and fills them from a property list. Loading parses the
 * file into a local value first and then applies it key by key to the shared object, so keys the
 * file lacks leave their fields alone. Readers take the shared object by reference, and nothing
 * here locks it. A separate helper derives a language list from the environment.
 */
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PropertyList.h"
#include <cstdlib>

namespace Platform
{
PlatformSettings& GetPlatformSettings()
{
    // Created on first use and never deleted, so the reference stays valid even while static
    // objects are being destroyed at exit.
    static PlatformSettings* s_Settings = new PlatformSettings();
    return *s_Settings;
}

void ResetPlatformSettings()
{
    // Assigns into the same object: references to the settings stay valid, but pointers to
    // elements of their lists do not.
    GetPlatformSettings() = PlatformSettings();
}

// Fields without a usable key keep what s held before, which need not be the defaults, so several
// dictionaries can be applied on top of each other. A value that is no dictionary finds no keys
// and changes nothing.
void ApplyPlatformSettings(const PlatformValue& dict, PlatformSettings& s)
{
    auto readString = [&dict](const char* key, std::string& out) {
        if (const PlatformValue* v = dict.Find(key))
            if (v->IsString())
                out = v->GetString();
    };
    // Booleans are numbers too, so an integer 1 turns a flag on and a true given for "Idiom" reads
    // as 1.
    auto readNumber = [&dict](const char* key) -> const PlatformValue* {
        const PlatformValue* v = dict.Find(key);
        return v != nullptr && v->IsNumber() ? v : nullptr;
    };
    readString("Model", s.model);
    readString("SystemName", s.systemName);
    readString("SystemVersion", s.systemVersion);
    readString("DeviceName", s.deviceName);
    readString("VendorIdentifier", s.vendorIdentifier);
    readString("AdvertisingIdentifier", s.advertisingIdentifier);
    readString("BundlePath", s.bundlePath);
    if (const PlatformValue* v = readNumber("Idiom"))
        s.idiom = v->GetIntValue();
    if (const PlatformValue* v = readNumber("ReachabilityFlags"))
        s.reachabilityFlags = v->GetInt64Value();
    if (const PlatformValue* v = readNumber("GyroscopeInUse"))
        s.gyroscopeInUse = v->GetBoolValue();
    if (const PlatformValue* v = readNumber("MultisampleFramebuffers"))
        s.multisampleFramebuffers = v->GetBoolValue();
    // The list is replaced, not extended; an empty array therefore clears it, and entries that are
    // no strings are dropped.
    if (const PlatformValue* v = dict.Find("Languages"); v != nullptr && v->IsArray())
    {
        s.languages.clear();
        for (const PlatformValue& item : v->GetArray())
            if (item.IsString())
                s.languages.push_back(item.GetString());
    }
    // Unlike the other keys, a wrong type is not ignored here. The old grants are cleared before
    // the type is looked at, so a mistyped entry cannot leave the default devices authorized.
    if (const PlatformValue* v = dict.Find("AuthorizedAtStart"))
    {
        // A grant list that cannot be read grants nothing.
        s.authorizedAtStart.clear();
        if (v->IsArray())
        {
            for (const PlatformValue& item : v->GetArray())
                if (item.IsString())
                    s.authorizedAtStart.push_back(item.GetString());
        }
        else
            PlatformWarning("AuthorizedAtStart is not an array of names: no capture device is authorized at start");
    }
    if (const PlatformValue* v = dict.Find("Screens"); v != nullptr && v->IsArray())
    {
        // Collected aside, so that an empty array keeps the screens already set and the list
        // always has a main screen to offer.
        std::vector<ScreenSettings> screens;
        for (const PlatformValue& item : v->GetArray())
        {
            // Starts from the default screen, and each missing, mistyped or non-positive number
            // keeps its default. Width 1280 and Height 720 without a Scale give 1280 x 720 points
            // at scale 2. An entry that is no dictionary still adds a default screen.
            ScreenSettings screen;
            const PlatformValue* w = item.Find("Width");
            const PlatformValue* h = item.Find("Height");
            const PlatformValue* scale = item.Find("Scale");
            if (w != nullptr && w->IsNumber() && w->GetIntValue() > 0)
                screen.width = w->GetIntValue();
            if (h != nullptr && h->IsNumber() && h->GetIntValue() > 0)
                screen.height = h->GetIntValue();
            if (scale != nullptr && scale->IsNumber() && scale->GetFloatValue() > 0.0f)
                screen.scale = scale->GetFloatValue();
            screens.push_back(screen);
        }
        if (!screens.empty())
            s.screens = screens;
    }
    if (const PlatformValue* v = dict.Find("InputSession"); v != nullptr && v->IsArray())
        s.inputSession = ReadInputSession(*v);
    // Merged by name rather than replaced: a file that lists just "iCloud" leaves the default
    // "GameKit" entry on.
    if (const PlatformValue* v = dict.Find("Capabilities"); v != nullptr && v->IsDictionary())
        for (const auto& entry : v->GetDictionary())
            if (entry.second.IsNumber())
                s.capabilities[entry.first] = entry.second.GetBoolValue();
}

// Nothing is applied until the root is known to be a dictionary, so both failures leave the
// current settings untouched.
bool LoadPlatformSettings(const std::string& path)
{
    PlatformValue root;
    std::string error;
    if (!ReadPropertyListFile(path, root, error))
    {
        PlatformWarning("Device settings not read, using the defaults: %s", error.c_str());
        return false;
    }
    if (!root.IsDictionary())
    {
        PlatformWarning("Device settings not read, using the defaults: %s is not a dictionary", path.c_str());
        return false;
    }
    ApplyPlatformSettings(root, GetPlatformSettings());
    return true;
}

bool HasCapability(const std::string& framework)
{
    const auto& caps = GetPlatformSettings().capabilities;
    auto it = caps.find(framework);
    // Looked up with find, because operator[] would add a false entry for each unknown name.
    return it != caps.end() && it->second;
}

std::vector<std::string> GetLanguagesFromEnvironment()
{
    // In order of precedence: the first variable that is set and not empty wins, and the later
    // ones are not read.
    const char* names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
    std::string locale;
    for (const char* name : names)
    {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0')
        {
            locale = value;
            break;
        }
    }
    // The cut has to come before the comparison below: "C.UTF-8" becomes "C" and gives "en", and
    // "de_DE@euro" becomes "de_DE" and then "de-DE".
    size_t cut = locale.find_first_of(".@");
    if (cut != std::string::npos)
        locale.resize(cut);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return { "en" };
    for (char& c : locale)
        if (c == '_')
            c = '-';
    return { locale };
}
}
