#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/PreferencesStore.h"
#include <climits>
#include "Runtime/Utilities/HookTableDefaults.h"

static PlatformShell::PreferencesStore& Store() { return PlatformShell::GetPlayerPreferencesStore(); }

namespace
{
    void StoreGetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
    {
        std::string value;
        if (Store().GetString(PlayerPrefs::StoredKey(key), value))
            out = ToEngineString(value);
        else
            out = defaultValue;
    }

    bool StoreSetString(const EngineString& key, const EngineString& value)
    {
        Store().SetString(PlayerPrefs::StoredKey(key), ToStdString(value));
        return true;
    }

    int StoreGetInt(const EngineString& key, int defaultValue)
    {
        long long value = 0;
        if (!Store().GetInt(PlayerPrefs::StoredKey(key), value) || value < INT_MIN || value > INT_MAX)
            return defaultValue;
        return (int)value;
    }

    bool StoreSetInt(const EngineString& key, int value)
    {
        Store().SetInt(PlayerPrefs::StoredKey(key), value);
        return true;
    }

    float StoreGetFloat(const EngineString& key, float defaultValue)
    {
        float value = 0.0f;
        return Store().GetFloat(PlayerPrefs::StoredKey(key), value) ? value : defaultValue;
    }

    bool StoreSetFloat(const EngineString& key, float value)
    {
        Store().SetFloat(PlayerPrefs::StoredKey(key), value);
        return true;
    }

    bool StoreHasKey(const EngineString& key) { return Store().HasKey(PlayerPrefs::StoredKey(key)); }
    void StoreDeleteKey(const EngineString& key) { Store().DeleteKey(PlayerPrefs::StoredKey(key)); }
    void StoreDeleteAll() { Store().DeleteAll(); }
    bool StoreSync() { return Store().Sync(); }

    const PlayerPrefsBackend kStoreBackend = {
        StoreGetString, StoreSetString, StoreGetInt, StoreSetInt, StoreHasKey, StoreDeleteKey, StoreDeleteAll, StoreSync,
        StoreGetFloat, StoreSetFloat,
    };
    PlayerPrefsBackend gBackend = kStoreBackend;

    // A backend without floats reads them as the default and refuses to store them.
    float NoFloat(const EngineString&, float defaultValue) { return defaultValue; }
    bool RefuseFloat(const EngineString&, float) { return false; }
}

void SetPlayerPrefsBackend(const PlayerPrefsBackend* backend)
{
    gBackend = backend != nullptr ? *backend : kStoreBackend;
    if (gBackend.getFloat == nullptr || gBackend.setFloat == nullptr)
    {
        gBackend.getFloat = &NoFloat;
        gBackend.setFloat = &RefuseFloat;
    }
}

void PlayerPrefs::GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
{
    gBackend.getString(out, key, defaultValue);
}

bool PlayerPrefs::SetString(const EngineString& key, const EngineString& value) { return gBackend.setString(key, value); }
int PlayerPrefs::GetInt(const EngineString& key, int defaultValue) { return gBackend.getInt(key, defaultValue); }
bool PlayerPrefs::SetInt(const EngineString& key, int value) { return gBackend.setInt(key, value); }
float PlayerPrefs::GetFloat(const EngineString& key, float defaultValue) { return gBackend.getFloat(key, defaultValue); }
bool PlayerPrefs::SetFloat(const EngineString& key, float value) { return gBackend.setFloat(key, value); }
bool PlayerPrefs::HasKey(const EngineString& key) { return gBackend.hasKey(key); }
void PlayerPrefs::DeleteKey(const EngineString& key) { gBackend.deleteKey(key); }
void PlayerPrefs::DeleteAll() { gBackend.deleteAll(); }
bool PlayerPrefs::Sync() { return gBackend.sync(); }

std::string PlayerPrefs::StoredKey(const EngineString& key)
{
    std::string stored(key.data(), key.size());
    for (char& c : stored)
        if (c == '@')
            c = '_';
    return stored;
}

bool GetBoolPref(const EngineString& key, bool defaultValue)
{
    EngineString value;
    PlayerPrefs::GetString(value, key, EngineString());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPref(const EngineString& key, bool value)
{
    PlayerPrefs::SetString(key, EngineString(value ? "yes" : "no"));
}

namespace
{
    void ListPlayerPrefsSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (gBackend.getString == kStoreBackend.getString)
            out.push_back("backend");
    }
    KESTO_REGISTER_HOOK_TABLE(PlayerPrefsSlots, ListPlayerPrefsSlotsAtDefault);
}
