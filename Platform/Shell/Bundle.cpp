/*
 * Locates the application's folder and serves its information dictionary and resource paths from
 * there. The path is worked out anew on each request, while the dictionary is cached behind a flag
 * that a path change or a reload clears.
 */
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/UserFolders.h"
#include <sys/stat.h>

namespace Platform
{
Bundle& Bundle::Main()
{
    static Bundle* s_Main = new Bundle();
    return *s_Main;
}

std::string Bundle::GetBundlePath() const
{
    // A path set by hand wins over the settings, and the executable's folder is the last resort.
    if (!m_Path.empty())
        return m_Path;
    const std::string& configured = GetPlatformSettings().bundlePath;
    if (!configured.empty())
        return configured;
    return PlatformShell::GetApplicationBundleFolder();
}

void Bundle::SetBundlePath(const std::string& path)
{
    m_Path = path;
    m_InfoRead = false;
}

void Bundle::ReloadInfoDictionary()
{
    m_InfoRead = false;
}

const PlatformValue& Bundle::GetInfoDictionary()
{
    if (m_InfoRead)
        return m_Info;
    // Set before the read, so a missing or broken file is not tried again, and warned about again,
    // on every call.
    m_InfoRead = true;
    m_Info = PlatformValue::MakeDictionary();
    std::string path = GetBundlePath() + "/Info.plist";
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return m_Info;
    PlatformValue root;
    std::string error;
    if (!ReadPropertyListFile(path, root, error))
        PlatformWarning("The bundle's information dictionary is not used: %s", error.c_str());
    else if (!root.IsDictionary())
        PlatformWarning("The bundle's information dictionary is not used: %s holds no dictionary", path.c_str());
    else
        m_Info = root;
    return m_Info;
}

std::string Bundle::PathForResource(const std::string& name, const std::string& type) const
{
    if (name.empty())
        return std::string();
    std::string path = GetBundlePath() + "/" + name;
    if (!type.empty())
        path += "." + type;
    // Existence is all that is checked, so a folder of that name is found too.
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? path : std::string();
}
}
