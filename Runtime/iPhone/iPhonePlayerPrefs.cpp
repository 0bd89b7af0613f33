/*
 * Stores player preferences in the standard user defaults under mapped keys. Setters write a typed
 * value; the typed getters check the stored kind and return the caller's default on a mismatch
 * instead of converting. The functions are also gathered in a table that InstallPlayerPrefsBackend
 * hands to the engine's own preferences, so both work on one store.
 */
#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/UserDefaults.h"
#include <cstring>

namespace
{
    Platform::UserDefaults& Defaults()
    {
        return Platform::UserDefaults::Standard();
    }
}

// "volume@music" and "volume_music" become the same key, so writing one overwrites the other.
// Copying by data and size keeps the full length of the key.
std::string PlayerPrefsKeyToNSString(const EngineString& key)
{
    std::string mapped(key.data(), key.size());
    for (char& c : mapped)
        if (c == '@')
            c = '_';
    return mapped;
}

namespace iPhone
{
bool PlayerPrefs::SetInt(const EngineString& key, int value)
{
    Defaults().SetObject(PlayerPrefsKeyToNSString(key), Platform::PlatformValue::Int64(value));
    return true;
}

bool PlayerPrefs::SetFloat(const EngineString& key, float value)
{
    Defaults().SetFloat(PlayerPrefsKeyToNSString(key), value);
    return true;
}

bool PlayerPrefs::SetString(const EngineString& key, const EngineString& value)
{
    Defaults().SetString(PlayerPrefsKeyToNSString(key), ToStdString(value));
    return true;
}

int PlayerPrefs::GetInt(const EngineString& key, int defaultValue)
{
    Platform::PlatformValue value = Defaults().ValueForKey(PlayerPrefsKeyToNSString(key));
    const char* type = value.GetObjCType();
    // The '\0' test is needed because strchr also finds the terminator of its search string, so an
    // empty type code would otherwise pass as integral.
    if (value.IsNumber() && type[0] != '\0' && strchr("cCiIsSlLqQ", type[0]) != nullptr)
        return value.GetIntValue();
    return defaultValue;
}

float PlayerPrefs::GetFloat(const EngineString& key, float defaultValue)
{
    Platform::PlatformValue value = Defaults().ValueForKey(PlayerPrefsKeyToNSString(key));
    const char* type = value.GetObjCType();
    // The type code must match as a whole; a stored integer 9 therefore gives defaultValue, not
    // 9.0.
    if (value.IsNumber() && (strcmp(type, "f") == 0 || strcmp(type, "d") == 0))
        return value.GetFloatValue();
    return defaultValue;
}

void PlayerPrefs::GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
{
    Platform::PlatformValue value = Defaults().ValueForKey(PlayerPrefsKeyToNSString(key));
    if (value.IsString())
        out = ToEngineString(value.GetString());
    else
        out = defaultValue;
}

bool PlayerPrefs::HasKey(const EngineString& key)
{
    return Defaults().HasKey(PlayerPrefsKeyToNSString(key));
}

void PlayerPrefs::DeleteKey(const EngineString& key)
{
    Defaults().RemoveObjectForKey(PlayerPrefsKeyToNSString(key));
}

void PlayerPrefs::DeleteAll()
{
    // These are the keys as stored, so they are used without mapping.
    for (const std::string& key : Defaults().AllKeys())
        Defaults().RemoveObjectForKey(key);
}

bool PlayerPrefs::Sync()
{
    return Defaults().Synchronize();
}
}

namespace
{
    void BackendGetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
    {
        iPhone::PlayerPrefs::GetString(out, key, defaultValue);
    }
    int BackendGetInt(const EngineString& key, int defaultValue) { return iPhone::PlayerPrefs::GetInt(key, defaultValue); }
    float BackendGetFloat(const EngineString& key, float defaultValue) { return iPhone::PlayerPrefs::GetFloat(key, defaultValue); }
}

void InstallPlayerPrefsBackend()
{
    // Static because its address is handed over and must stay valid after this function returns.
    // The entries are positional and must follow the field order of PlayerPrefsBackend.
    static const PlayerPrefsBackend backend = {
        &BackendGetString,
        &iPhone::PlayerPrefs::SetString,
        &BackendGetInt,
        &iPhone::PlayerPrefs::SetInt,
        &iPhone::PlayerPrefs::HasKey,
        &iPhone::PlayerPrefs::DeleteKey,
        &iPhone::PlayerPrefs::DeleteAll,
        &iPhone::PlayerPrefs::Sync,
        &BackendGetFloat,
        &iPhone::PlayerPrefs::SetFloat,
    };
    SetPlayerPrefsBackend(&backend);
}
