#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/PreferencesStore.h"
#include <climits>

static PlatformShell::PreferencesStore& Store() { return PlatformShell::GetPlayerPreferencesStore(); }

namespace
{
    void StoreGetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
    {
        std::string value;
        if (Store().GetString(ToStdString(key), value))
            out = ToEngineString(value);
        else
            out = defaultValue;
    }

    bool StoreSetString(const EngineString& key, const EngineString& value)
    {
        Store().SetString(ToStdString(key), ToStdString(value));
        return true;
    }

    int StoreGetInt(const EngineString& key, int defaultValue)
    {
        long long value = 0;
        if (!Store().GetInt(ToStdString(key), value) || value < INT_MIN || value > INT_MAX)
            return defaultValue;
        return (int)value;
    }

    bool StoreSetInt(const EngineString& key, int value)
    {
        Store().SetInt(ToStdString(key), value);
        return true;
    }

    bool StoreHasKey(const EngineString& key) { return Store().HasKey(ToStdString(key)); }
    void StoreDeleteKey(const EngineString& key) { Store().DeleteKey(ToStdString(key)); }
    void StoreDeleteAll() { Store().DeleteAll(); }
    bool StoreSync() { return Store().Sync(); }

    const PlayerPrefsBackend kStoreBackend = {
        StoreGetString, StoreSetString, StoreGetInt, StoreSetInt, StoreHasKey, StoreDeleteKey, StoreDeleteAll, StoreSync,
    };
    PlayerPrefsBackend gBackend = kStoreBackend;
}

void SetPlayerPrefsBackend(const PlayerPrefsBackend* backend)
{
    gBackend = backend != nullptr ? *backend : kStoreBackend;
}

void PlayerPrefs::GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
{
    gBackend.getString(out, key, defaultValue);
}

bool PlayerPrefs::SetString(const EngineString& key, const EngineString& value) { return gBackend.setString(key, value); }
int PlayerPrefs::GetInt(const EngineString& key, int defaultValue) { return gBackend.getInt(key, defaultValue); }
bool PlayerPrefs::SetInt(const EngineString& key, int value) { return gBackend.setInt(key, value); }
bool PlayerPrefs::HasKey(const EngineString& key) { return gBackend.hasKey(key); }
void PlayerPrefs::DeleteKey(const EngineString& key) { gBackend.deleteKey(key); }
void PlayerPrefs::DeleteAll() { gBackend.deleteAll(); }
bool PlayerPrefs::Sync() { return gBackend.sync(); }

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
