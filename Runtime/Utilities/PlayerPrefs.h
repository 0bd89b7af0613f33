#pragma once

#include "Runtime/Utilities/EngineString.h"
#include <string>

// Where the player preferences live. The device layer registers its user-defaults store at
// start-up so that engine and scripts share one store; until then (and after a null registration)
// the platform shell's preferences file is used. Both stores keep every '@' of a key as '_', and
// a read answers its default unless the value stored under the key has the asked kind.
struct PlayerPrefsBackend
{
    void (*getString)(EngineString& out, const EngineString& key, const EngineString& defaultValue);
    bool (*setString)(const EngineString& key, const EngineString& value);
    int (*getInt)(const EngineString& key, int defaultValue);
    bool (*setInt)(const EngineString& key, int value);
    bool (*hasKey)(const EngineString& key);
    void (*deleteKey)(const EngineString& key);
    void (*deleteAll)();
    bool (*sync)();
    float (*getFloat)(const EngineString& key, float defaultValue);
    bool (*setFloat)(const EngineString& key, float value);
};
// The backend is copied; every entry must be set, except that a backend without the two float
// entries reads floats as the default and refuses to store them.
void SetPlayerPrefsBackend(const PlayerPrefsBackend* backend);

// The player preferences of the engine.
class PlayerPrefs
{
public:
    // The string stored under key when it is a string, else defaultValue.
    static void GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue = EngineString());
    static bool SetString(const EngineString& key, const EngineString& value);
    // The integer stored under key when it is an integer in the int range, else defaultValue.
    static int GetInt(const EngineString& key, int defaultValue = 0);
    static bool SetInt(const EngineString& key, int value);
    // The float stored under key when it is a float, else defaultValue.
    static float GetFloat(const EngineString& key, float defaultValue = 0.0f);
    static bool SetFloat(const EngineString& key, float value);
    static bool HasKey(const EngineString& key);
    static void DeleteKey(const EngineString& key);
    static void DeleteAll();
    // Writes the preferences to storage.
    static bool Sync();

    // The stored form of a key: every '@' becomes '_'.
    static std::string StoredKey(const EngineString& key);
};

// Boolean settings stored as exactly "yes" or "no"; anything else gives the default.
bool GetBoolPref(const EngineString& key, bool defaultValue);
void SetBoolPref(const EngineString& key, bool value);
