#pragma once

#include <map>
#include <mutex>
#include <string>

namespace PlatformShell
{
    // Typed key-value store backed by one file. Values are kept in memory; Sync writes the file
    // atomically (a temporary beside it, flushed, then renamed over it). The file is read on first
    // use; a damaged file loses only the lines that do not parse. Each line holds one value:
    // "s", "i" or "f" (string, integer, float), the key and the value, separated by tabs.
    class PreferencesStore
    {
    public:
        explicit PreferencesStore(const std::string& path);

        const std::string& GetPath() const { return m_Path; }

        // True and the value when the key holds a value of that kind.
        bool GetString(const std::string& key, std::string& out);
        bool GetInt(const std::string& key, long long& out);
        bool GetFloat(const std::string& key, float& out);
        void SetString(const std::string& key, const std::string& value);
        void SetInt(const std::string& key, long long value);
        void SetFloat(const std::string& key, float value);
        bool HasKey(const std::string& key);
        void DeleteKey(const std::string& key);
        void DeleteAll();

        // Writes the values when they changed since the last write; false when writing failed.
        bool Sync();
        // Forgets the values in memory so the next access reads the file again.
        void Reload();

    private:
        struct Value
        {
            enum Kind { kString, kInt, kFloat } kind;
            std::string text;
            long long number;
            float real;
        };

        void LoadIfNeeded();
        bool WriteFile();

        std::mutex m_Mutex;
        std::string m_Path;
        std::map<std::string, Value> m_Values;
        bool m_Loaded = false;
        bool m_Dirty = false;
    };

    // The process's player preferences: "<Library>/Preferences/PlayerPrefs".
    PreferencesStore& GetPlayerPreferencesStore();
}
