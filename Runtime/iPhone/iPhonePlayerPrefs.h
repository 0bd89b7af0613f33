#pragma once

#include "Runtime/Utilities/EngineString.h"
#include <string>

namespace iPhone
{
    // The player preferences over the standard user defaults. Every '@' in a key is stored as '_'.
    // Reads answer the default unless the stored value has the asked kind: integers need an integral
    // type code ("cCiIsSlLqQ"), floats exactly "f" or "d", strings a string.
    class PlayerPrefs
    {
    public:
        static bool SetInt(const EngineString& key, int value);
        static bool SetFloat(const EngineString& key, float value);
        static bool SetString(const EngineString& key, const EngineString& value);
        static int GetInt(const EngineString& key, int defaultValue = 0);
        static float GetFloat(const EngineString& key, float defaultValue = 0.0f);
        static void GetString(EngineString& out, const EngineString& key, const EngineString& defaultValue = EngineString());
        static bool HasKey(const EngineString& key);
        static void DeleteKey(const EngineString& key);
        // Removes every key of the merged representation, in order; registered values such as
        // "AppleLanguages" stay, as they are not the application's.
        static void DeleteAll();
        // Writes the preferences; false when writing failed (logged; the old file stays intact).
        static bool Sync();
    };
}

// Makes the engine's own preferences (quality level, boolean settings) read and write this store,
// so that engine and scripts share one file. The shell calls it at start-up.
void InstallPlayerPrefsBackend();

// The defaults key of a preference key.
std::string PlayerPrefsKeyToNSString(const EngineString& key);
