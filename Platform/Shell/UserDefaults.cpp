/*
 * Keeps preferences in memory in two dictionaries and moves one of them to and from a
 * property-list file. Readers and writers take the mutex and call LoadIfNeeded, so the file is
 * touched on first use and not in the constructor. Changes set a dirty flag, and they reach the
 * disk when Synchronize is called. Registered values live beside the loaded ones and survive a
 * reload.
 */
#include "Platform/Shell/UserDefaults.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/UserFolders.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Platform
{
PlatformValue MakeLanguagesValue()
{
    std::vector<std::string> languages = GetPlatformSettings().languages;
    if (languages.empty())
        languages = GetLanguagesFromEnvironment();
    PlatformValue::Array items;
    for (const std::string& language : languages)
        items.push_back(PlatformValue::String(language));
    return PlatformValue::MakeArray(std::move(items));
}

UserDefaults::UserDefaults(std::string path)
    : m_Path(std::move(path))
{
    // The languages are taken once, here. Settings changed after construction do not reach this
    // store.
    m_Registration.GetDictionary()["AppleLanguages"] = MakeLanguagesValue();
}

std::string UserDefaults::GetStandardPath()
{
    std::string identifier = "com.kesto.player";
    // The identifier becomes a file name, so one with "/" or a leading "." is passed over: "../x"
    // would point outside the Preferences folder. The empty test comes before the look at
    // character 0.
    if (const PlatformValue* id = Bundle::Main().GetInfoDictionary().Find("CFBundleIdentifier"))
        if (id->IsString() && !id->GetString().empty() && id->GetString().find('/') == std::string::npos && id->GetString()[0] != '.')
            identifier = id->GetString();
    return PlatformShell::GetUserLibraryFolder() + "/Preferences/" + identifier + ".plist";
}

UserDefaults& UserDefaults::Standard()
{
    // Created on the first call and never destroyed, so it stays usable while other statics are
    // torn down. The path is fixed at that moment, so the product folder name must be set earlier.
    static UserDefaults* s_Standard = new UserDefaults(GetStandardPath());
    return *s_Standard;
}

void UserDefaults::LoadIfNeeded()
{
    if (m_Loaded)
        return;
    // Set before the file is read, so a missing or damaged file is handled once and not again on
    // each access.
    m_Loaded = true;
    m_Dirty = false;
    m_Application = PlatformValue::MakeDictionary();
    RemoveStaleTemporaries(m_Path);
    struct stat st;
    // No file is the normal first start: the store stays empty and nothing is logged.
    if (stat(m_Path.c_str(), &st) != 0)
        return;
    PlatformValue root;
    std::string error;
    bool ok = ReadPropertyListFile(m_Path, root, error);
    if (ok && !root.IsDictionary())
    {
        ok = false;
        error = m_Path + " holds no dictionary";
    }
    if (ok)
    {
        m_Application = root;
        return;
    }
    std::string aside = m_Path + ".corrupt";
    // rename replaces an older ".corrupt" file, so the latest damaged one is kept. It also frees
    // the path for the next save.
    if (rename(m_Path.c_str(), aside.c_str()) == 0)
        PlatformWarning("The preferences file is damaged and was moved to %s; starting with empty preferences (%s)", aside.c_str(), error.c_str());
    else
        PlatformWarning("The preferences file is damaged and could not be moved aside (%s); starting with empty preferences (%s)", strerror(errno), error.c_str());
}

PlatformValue UserDefaults::ValueForKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (const PlatformValue* v = m_Application.Find(key))
        return *v;
    if (const PlatformValue* v = m_Registration.Find(key))
        return *v;
    return PlatformValue();
}

bool UserDefaults::HasKey(const std::string& key)
{
    // A key that is merely registered counts as present too.
    return !ValueForKey(key).IsNone();
}

void UserDefaults::SetObject(const std::string& key, const PlatformValue& value)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (value.IsNone())
    {
        // Storing none means removing the key. The call locks the mutex a second time on this
        // thread, which is why it is recursive.
        RemoveObjectForKey(key);
        return;
    }
    m_Application.GetDictionary()[key] = value;
    m_Dirty = true;
}

void UserDefaults::SetInteger(const std::string& key, std::int64_t value) { SetObject(key, PlatformValue::Int64(value)); }
void UserDefaults::SetFloat(const std::string& key, float value) { SetObject(key, PlatformValue::Float(value)); }
void UserDefaults::SetDouble(const std::string& key, double value) { SetObject(key, PlatformValue::Double(value)); }
void UserDefaults::SetBool(const std::string& key, bool value) { SetObject(key, PlatformValue::Bool(value)); }
void UserDefaults::SetString(const std::string& key, const std::string& value) { SetObject(key, PlatformValue::String(value)); }

void UserDefaults::RemoveObjectForKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    LoadIfNeeded();
    // Removing an absent key leaves the store unchanged and causes no write.
    if (m_Application.GetDictionary().erase(key) > 0)
        m_Dirty = true;
}

PlatformValue UserDefaults::DictionaryRepresentation()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    LoadIfNeeded();
    PlatformValue merged = m_Registration;
    PlatformValue::Dictionary& out = merged.GetDictionary();
    for (const auto& entry : m_Application.GetDictionary())
        out[entry.first] = entry.second;
    return merged;
}

std::vector<std::string> UserDefaults::AllKeys()
{
    std::vector<std::string> keys;
    PlatformValue merged = DictionaryRepresentation();
    for (const auto& entry : merged.GetDictionary())
        keys.push_back(entry.first);
    return keys;
}

void UserDefaults::RegisterDefaults(const PlatformValue& dictionary)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Neither loads the file nor sets the dirty flag, since registered values are not part of it.
    // A key registered twice takes the later value.
    PlatformValue::Dictionary& out = m_Registration.GetDictionary();
    for (const auto& entry : dictionary.GetDictionary())
        out[entry.first] = entry.second;
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // A store that was never loaded has no changes, so the file is not even looked at.
    if (!m_Loaded || !m_Dirty)
        return true;
    size_t slash = m_Path.rfind('/');
    // For a path directly below the root, such as "/a.plist", the slash is at 0 and there is no
    // folder to create.
    if (slash != std::string::npos && slash > 0)
        PlatformShell::CreateFolderWithParents(m_Path.substr(0, slash));
    std::string error;
    if (!WriteFileAtomically(m_Path, WritePropertyList(m_Application), error))
    {
        PlatformError("The preferences were not saved: %s", error.c_str());
        // The dirty flag stays set, so the next Synchronize tries again.
        return false;
    }
    m_Dirty = false;
    return true;
}

void UserDefaults::Reload()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Clearing the flag is enough: the next access replaces the application dictionary. Changes
    // not yet synchronized are lost.
    m_Loaded = false;
    m_Dirty = false;
}
}
