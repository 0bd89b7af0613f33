#pragma once

#include "Platform/Shell/PlatformValue.h"
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
    // A typed key-value store with two domains: the application domain, kept in a property-list
    // file, and a registration domain that is never written (it holds "AppleLanguages", seeded from
    // the settings or the locale). Lookups try the application domain first. The file is read on
    // first use; a file that cannot be parsed is moved aside (to "<file>.corrupt") and the store
    // starts empty. Synchronize writes atomically, so a failed write leaves the old file intact.
    class UserDefaults
    {
    public:
        explicit UserDefaults(std::string path);

        // "<Library>/Preferences/<bundle identifier>.plist", identifier from the bundle's
        // "CFBundleIdentifier" or "com.kesto.player".
        static UserDefaults& Standard();
        static std::string GetStandardPath();

        const std::string& GetPath() const { return m_Path; }

        // A copy of the value (none when absent in both domains).
        PlatformValue ValueForKey(const std::string& key);
        bool HasKey(const std::string& key);

        void SetObject(const std::string& key, const PlatformValue& value);
        void SetInteger(const std::string& key, std::int64_t value);
        void SetFloat(const std::string& key, float value);
        void SetDouble(const std::string& key, double value);
        void SetBool(const std::string& key, bool value);
        void SetString(const std::string& key, const std::string& value);
        // Removes the key from the application domain only.
        void RemoveObjectForKey(const std::string& key);

        // Both domains merged (application values win).
        PlatformValue DictionaryRepresentation();
        std::vector<std::string> AllKeys();

        void RegisterDefaults(const PlatformValue& dictionary);

        // Writes the application domain when it changed; false (logged) when writing failed.
        bool Synchronize();
        // Forgets the in-memory application domain; the next access reads the file again.
        void Reload();

    private:
        void LoadIfNeeded();

        std::recursive_mutex m_Mutex;
        std::string m_Path;
        PlatformValue m_Application = PlatformValue::MakeDictionary();
        PlatformValue m_Registration = PlatformValue::MakeDictionary();
        bool m_Loaded = false;
        bool m_Dirty = false;
    };

    // The registration domain's language list: the settings' languages, else the locale's.
    PlatformValue MakeLanguagesValue();
}
