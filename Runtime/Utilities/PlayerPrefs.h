#pragma once

#include "Runtime/Utilities/EngineString.h"

// The player preferences, kept by the platform shell's preferences store.
class PlayerPrefs
{
public:
    // The string stored under key when it is a string, else defaultValue.
    static void GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue = EngineString());
    static bool SetString(const EngineString& key, const EngineString& value);
    // The integer stored under key when it is an integer in the int range, else defaultValue.
    static int GetInt(const EngineString& key, int defaultValue = 0);
    static bool SetInt(const EngineString& key, int value);
    static bool HasKey(const EngineString& key);
    static void DeleteKey(const EngineString& key);
    static void DeleteAll();
    // Writes the preferences to storage.
    static bool Sync();
};

// Boolean settings stored as exactly "yes" or "no"; anything else gives the default.
bool GetBoolPref(const EngineString& key, bool defaultValue);
void SetBoolPref(const EngineString& key, bool value);
