#include "Platform/Shell/UserFolders.h"
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformShell
{
namespace
{
    std::mutex gFolderMutex;
    std::string gProductName = "Kesto";
    std::string gBundleFolder;
    bool gBundleFolderKnown = false;

    std::string HomeFolder()
    {
        const char* home = getenv("HOME");
        if (home != nullptr && home[0] == '/')
            return home;
        struct passwd entry;
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr
            && found->pw_dir != nullptr && found->pw_dir[0] == '/')
            return found->pw_dir;
        return std::string();
    }

    std::string XdgHome(const char* variable, const char* fallbackBelowHome)
    {
        const char* value = getenv(variable);
        if (value != nullptr && value[0] == '/')
            return value;
        std::string home = HomeFolder();
        if (home.empty())
            return home;
        if (home.back() != '/')
            home += '/';
        return home + fallbackBelowHome;
    }

    std::string Below(const std::string& base, const std::string& name)
    {
        if (base.empty())
            return base;
        std::string result = base;
        if (result.back() != '/')
            result += '/';
        return result + name;
    }
}

void SetProductFolderName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gProductName = name;
}

std::string GetProductFolderName()
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    return gProductName;
}

std::string GetDataHome() { return XdgHome("XDG_DATA_HOME", ".local/share"); }
std::string GetCacheHome() { return XdgHome("XDG_CACHE_HOME", ".cache"); }

std::string GetUserDocumentsFolder() { return Below(Below(GetDataHome(), GetProductFolderName()), "Documents"); }
std::string GetUserLibraryFolder() { return Below(Below(GetDataHome(), GetProductFolderName()), "Library"); }
std::string GetUserCachesFolder() { return Below(GetCacheHome(), GetProductFolderName()); }

std::string GetApplicationBundleFolder()
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    if (!gBundleFolderKnown)
    {
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length > 0)
        {
            std::string exe(path, (size_t)length);
            size_t slash = exe.rfind('/');
            gBundleFolder = slash == 0 ? std::string("/") : exe.substr(0, slash == std::string::npos ? 0 : slash);
        }
        gBundleFolderKnown = true;
    }
    return gBundleFolder;
}

void SetApplicationBundleFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gBundleFolder = folder;
    gBundleFolderKnown = true;
}

bool CreateFolderWithParents(const std::string& folder)
{
    if (folder.empty())
        return false;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        if (!CreateFolderWithParents(folder.substr(0, slash)))
            return false;
    }
    if (mkdir(folder.c_str(), 0755) == 0)
        return true;
    return errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}
