#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/PreferencesStore.h"
#include <climits>

static PlatformShell::PreferencesStore& Store() { return PlatformShell::GetPlayerPreferencesStore(); }

void PlayerPrefs::GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue)
{
    std::string value;
    if (Store().GetString(ToStdString(key), value))
        out = ToEngineString(value);
    else
        out = defaultValue;
}

bool PlayerPrefs::SetString(const EngineString& key, const EngineString& value)
{
    Store().SetString(ToStdString(key), ToStdString(value));
    return true;
}

int PlayerPrefs::GetInt(const EngineString& key, int defaultValue)
{
    long long value = 0;
    if (!Store().GetInt(ToStdString(key), value) || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return (int)value;
}

bool PlayerPrefs::SetInt(const EngineString& key, int value)
{
    Store().SetInt(ToStdString(key), value);
    return true;
}

bool PlayerPrefs::HasKey(const EngineString& key) { return Store().HasKey(ToStdString(key)); }
void PlayerPrefs::DeleteKey(const EngineString& key) { Store().DeleteKey(ToStdString(key)); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Sync() { return Store().Sync(); }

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
