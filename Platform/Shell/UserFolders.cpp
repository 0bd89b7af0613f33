/*
 * Works out where the application's files belong and turns product names into usable folder names.
 * Paths are put together on each call from the environment, the password database and the current
 * product name, so a changed name takes effect at once. An empty string stands for "no home known"
 * and passes through the helpers unchanged. Product name and bundle folder are shared state behind
 * one mutex, and the getters release it before paths are built.
 */
#include "Platform/Shell/UserFolders.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformShell
{
const char* const kDefaultProductFolderName = "Kesto";

namespace
{
    std::mutex gFolderMutex;
    std::string gProductName = kDefaultProductFolderName;
    std::string gBundleFolder;
    bool gBundleFolderKnown = false;

    std::string HomeFolder()
    {
        const char* home = getenv("HOME");
        // A relative or empty HOME is passed over and the password database is asked instead.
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
        // An empty base stays empty. Otherwise "" and "Documents" would become "/Documents", a
        // folder at the root.
        if (base.empty())
            return base;
        std::string result = base;
        if (result.back() != '/')
            result += '/';
        return result + name;
    }

    const size_t kLongestFolderName = 100;

    // The length of the UTF-8 sequence at text[i], 0 when none starts there.
    size_t Utf8Sequence(const std::string& text, size_t i)
    {
        const unsigned char c = (unsigned char)text[i];
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is
        // 14, so 3; 0xF0 >> 3 is 30, so 4. A continuation byte such as 0x80 matches none and gives
        // 0.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return 0;
        for (size_t k = 1; k < length; ++k)
            if (((unsigned char)text[i + k] >> 6) != 2)
                return 0;
        // Overlong forms, surrogates and values past the last code point are not characters.
        const unsigned char d = length > 1 ? (unsigned char)text[i + 1] : 0;
        // Examples: C0 AF would be a second spelling of "/", ED A0 starts a surrogate, and F4 90
        // lies past U+10FFFF.
        if ((length == 2 && c < 0xc2) || (length == 3 && c == 0xe0 && d < 0xa0) || (length == 3 && c == 0xed && d >= 0xa0) ||
            (length == 4 && c == 0xf0 && d < 0x90) || (length == 4 && (c > 0xf4 || (c == 0xf4 && d >= 0x90))))
            return 0;
        return length;
    }

    bool Trimmed(char c) { return c == ' ' || c == '.'; }

    void TrimEnds(std::string& text)
    {
        size_t begin = 0, end = text.size();
        while (begin < end && Trimmed(text[begin]))
            ++begin;
        while (end > begin && Trimmed(text[end - 1]))
            --end;
        text = text.substr(begin, end - begin);
    }

    bool IsFolder(const std::string& path)
    {
        struct stat info;
        // lstat looks at a link itself, so a symbolic link to a folder does not count as a folder
        // here.
        return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    bool Exists(const std::string& path)
    {
        struct stat info;
        // A dangling link counts as existing, which keeps a later rename from replacing it.
        return lstat(path.c_str(), &info) == 0;
    }
}

std::string MakeProductFolderName(const std::string& productName, bool* changed)
{
    std::string folder;
    for (size_t i = 0; i < productName.size();)
    {
        const size_t length = Utf8Sequence(productName, i);
        if (length == 0)
        {
            // Just one byte is skipped, so a valid character right after a bad byte is kept: a,
            // FF, b becomes "a_b".
            folder += '_';
            ++i;
            continue;
        }
        const unsigned char c = (unsigned char)productName[i];
        // Multi-byte characters are not compared with the list. One that no longer fits ends the
        // loop: with 99 bytes taken, a 2-byte character is left out whole and the name stays at
        // 99.
        if (length == 1 && (c < 0x20 || c == 0x7f || std::strchr("/\\:*?\"<>|", c) != nullptr))
            folder += '_';
        else if (folder.size() + length <= kLongestFolderName)
            folder.append(productName, i, length);
        else
            break;
        i += length;
    }
    // The "_" replacements are added without a length check, so the name can run over. Bytes past
    // the limit are then all "_", and the cut splits no character.
    if (folder.size() > kLongestFolderName)
        folder.resize(kLongestFolderName);
    // Trimming follows the cut because the cut can leave a space or dot at the end. ".." becomes
    // empty and takes the default, and "../x" becomes "_x".
    TrimEnds(folder);
    if (folder.empty())
        folder = kDefaultProductFolderName;
    if (changed != nullptr)
        *changed = !productName.empty() && folder != productName;
    return folder;
}

std::vector<FolderMove> AdoptFormerProductFolders(const std::vector<std::string>& formerNames)
{
    std::vector<FolderMove> moves;
    const std::string product = GetProductFolderName();
    for (const std::string& home : { GetDataHome(), GetCacheHome() })
    {
        if (home.empty())
            continue;
        const std::string target = Below(home, product);
        // An existing product folder is never merged or replaced, which also makes a second run do
        // nothing after a successful move.
        if (Exists(target))
            continue;
        for (const std::string& former : formerNames)
        {
            const std::string name = MakeProductFolderName(former);
            // An empty former name would have become the default folder name, so it is skipped and
            // not taken for a real one.
            if (former.empty() || name == product)
                continue;
            const std::string source = Below(home, name);
            if (!IsFolder(source))
                continue;
            FolderMove move{ source, target, std::string() };
            if (rename(source.c_str(), target.c_str()) != 0)
                move.error = strerror(errno);
            // A failed rename is recorded too, and the search in this home ends either way. Later
            // names are not tried.
            moves.push_back(move);
            break;
        }
    }
    return moves;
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
        // readlink adds no terminating zero, so the returned length marks the end of the path.
        ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length > 0)
        {
            std::string exe(path, (size_t)length);
            size_t slash = exe.rfind('/');
            // "/opt/game/app" gives "/opt/game", "/app" gives "/", and a path without a slash
            // gives an empty string.
            gBundleFolder = slash == 0 ? std::string("/") : exe.substr(0, slash == std::string::npos ? 0 : slash);
        }
        // Set even when readlink failed, so the empty answer is kept and not looked up again.
        gBundleFolderKnown = true;
    }
    return gBundleFolder;
}

void SetApplicationBundleFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gBundleFolder = folder;
    // Marks the folder as known, so the getter does not replace it with the detected one.
    gBundleFolderKnown = true;
}

bool CreateFolderWithParents(const std::string& folder)
{
    if (folder.empty())
        return false;
    struct stat info;
    // stat follows links, so a link to a folder is accepted. Anything else at this path makes the
    // call fail.
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        // The recursion climbs to the nearest existing parent and creates on the way back: for
        // "/a/b/c" with "/a" present, b is made before c. A relative path stops at its first part,
        // which has no slash.
        if (!CreateFolderWithParents(folder.substr(0, slash)))
            return false;
    }
    if (mkdir(folder.c_str(), 0755) == 0)
        return true;
    // Another process may have created the folder after the check above. errno is read first
    // because the stat call can change it.
    return errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}
