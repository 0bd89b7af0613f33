/*
 * Keeps downloaded bundles on disk in hash-named folders, each with an __info file that lists its
 * files and last use. A Cache scans its folders on a background thread, adds up their sizes and
 * orders them by time, so that MakeRoom can delete the oldest first. CachingManager owns the
 * current cache, makes temporary folders and offers both to the web streams through a services
 * object. The entries and byte count are shared with the scan under a mutex, and the ready flag
 * tells when the scan has ended.
 */
#include "Runtime/Misc/CachingManager.h"

#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include "Platform/Shell/AtomicFile.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamCacheServices.h"
#include "Runtime/Misc/CacheSHA1.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
const char* const kInfoFileName = "__info";
const char* const kNoBackupAttribute = "user.kesto.nobackup";
EngineString s_CacheRootOverride;
CachingManager* s_CachingManager = nullptr;

// A final line break adds no empty line, but blank lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<EngineString> SplitLines(const EngineString& text)
{
    std::vector<EngineString> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == EngineString::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ParseInt64(const EngineString& text, int64_t& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    long long v = strtoll(text.c_str(), &end, 10);
    // The whole text has to be a number: "12x" stops at the x and fails.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    out = v;
    return true;
}

// Through a temporary file renamed over the old one: a write cut short leaves the old file.
bool WriteTextFile(const EngineString& path, const EngineString& text)
{
    std::string error;
    return Platform::WriteFileAtomically(std::string(path.c_str()), std::string(text.data(), text.size()), error);
}

// Reads the number after the last '@' of the last path component: "a/b@3" gives 3, a name without
// '@' gives 0.
int32_t VersionFromFolderName(const EngineString& path)
{
    EngineString name = path.substr(path.rfind('/') == EngineString::npos ? 0 : path.rfind('/') + 1);
    size_t at = name.rfind('@');
    if (at == EngineString::npos)
        return 0;
    return int32_t(atoi(name.c_str() + at + 1));
}

// The download cache as the web streams see it.
class CachingManagerStreamServices : public WebStreamCacheServices
{
public:
    explicit CachingManagerStreamServices(CachingManager& manager) : m_Manager(manager) {}
    EngineString CreateTempFolder() override { return m_Manager.CreateTempFolder(); }
    bool EnsureSpace(int64_t needed) override
    {
        Cache& cache = m_Manager.GetCurrentCache();
        // Nothing is deleted while the available bytes already cover the request.
        if (cache.GetBytesAvailable() >= needed)
            return true;
        return cache.MakeRoom(needed);
    }
    EngineString GetCacheFolder() override { return m_Manager.GetCurrentCache().GetFolder(true); }
    EngineString GetCacheFolderName(const EngineString& url, int32_t version) override { return ::GetCacheFolderName(url, version); }
    size_t WriteCachedFolderInfo(const EngineString& folder, const std::vector<EngineString>& names, int64_t time) override
    {
        return ::WriteCachedFolderInfo(folder, names, time);
    }
    void AddCachedFolder(const EngineString& folder, int64_t size) override { m_Manager.GetCurrentCache().AddCachedFolder(folder, size); }
    void SetNoBackupFlag(const EngineString& path) override { ::SetNoBackupFlag(path); }

private:
    CachingManager& m_Manager;
};
// Made by the CachingManager constructor and deleted by its destructor.
CachingManagerStreamServices* s_StreamServices = nullptr;
} // namespace

int64_t GetCacheTimeNow()
{
    return int64_t(time(nullptr));
}

// Paths and info files

EngineString GetCacheRoot()
{
    if (!s_CacheRootOverride.empty())
        return s_CacheRootOverride;
    return GetUserLibraryFolder() + "/KestoCache";
}

void SetCacheRootOverride(const EngineString& root)
{
    s_CacheRootOverride = root;
}

EngineString GetCachePath(const EngineString& name, bool create)
{
    EngineString path = name.empty() ? GetCacheRoot() : GetCacheRoot() + "/" + name;
    // An empty result means that the folder could not be made. Without create, the path comes back
    // whether it exists or not.
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return EngineString();
    return path;
}

EngineString GetCachePathForName(const Cache& cache, const EngineString& name, bool create)
{
    EngineString folder = cache.GetFolder(create);
    if (folder.empty())
        return folder;
    EngineString path = name.empty() ? folder : folder + "/" + name;
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return EngineString();
    return path;
}

// Only the last path component and the version are hashed: "a/b/x.bundle?k=1" with version 3
// hashes "x.bundle@3", and version 0 adds no suffix. The same file name and version under another
// path therefore maps to the same folder.
EngineString GetCacheFolderName(const EngineString& url, int32_t version)
{
    // The query is cut first: a '/' inside it must not pick the component.
    EngineString path = url.substr(0, url.find('?'));
    size_t slash = path.rfind('/');
    EngineString name = slash == EngineString::npos ? path : path.substr(slash + 1);
    if (version != 0)
        name += FormatString("@%d", int(version));
    return SHA1HexDigest(name.data(), name.size());
}

// Expects a negative marker, a time stamp, a count and then one file name per line. On failure the
// names are empty and the time is 0, so a caller may ignore the result and still have defined
// values.
bool ReadCachedFolderInfo(const EngineString& folder, int64_t& time, std::vector<EngineString>& names)
{
    names.clear();
    time = 0;
    EngineString text;
    Platform::RemoveStaleTemporaries(std::string((folder + "/" + kInfoFileName).c_str()));
    if (!ReadStringFromFile(&text, folder + "/" + kInfoFileName))
        return false;
    std::vector<EngineString> lines = SplitLines(text);
    int64_t marker, stamp, count;
    // The size test comes first: it guards the indexing and keeps lines.size() - 3 from wrapping.
    // With 5 lines, a count of 2 passes and 3 fails. The negative marker tells this file from a
    // cache's own __info, which begins with an expiration time.
    if (lines.size() < 3 || !ParseInt64(lines[0], marker) || marker >= 0 || !ParseInt64(lines[2], count) || count < 0
        || uint64_t(count) > lines.size() - 3)
        return false;
    // An unreadable time does not reject the folder; it becomes 0, which AddCachedFolder does not
    // treat as expired.
    if (!ParseInt64(lines[1], stamp))
        stamp = 0;
    for (int64_t i = 0; i < count; ++i)
    {
        // The names become file names inside the folder.
        const EngineString& name = lines[size_t(3 + i)];
        // One bad name rejects the whole list, so a caller does not get part of it.
        if (!IsPlainFileName(name.c_str()) || name == kInfoFileName)
        {
            names.clear();
            return false;
        }
        names.push_back(name);
    }
    time = stamp;
    return true;
}

size_t WriteCachedFolderInfo(const EngineString& folder, const std::vector<EngineString>& names, int64_t time)
{
    EngineString text = FormatString("-1\n%" PRId64 "\n%d\n", time, int(names.size()));
    for (const EngineString& name : names)
        text += name + "\n";
    if (!WriteTextFile(folder + "/" + kInfoFileName, text))
        return 0;
    // The text has at least its three header lines, so a result of 0 can only mean failure.
    return text.size();
}

int64_t GetFolderSize(const EngineString& path)
{
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return 0;
    int64_t total = 0;
    while (dirent* entry = readdir(dir))
    {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        EngineString child = path + "/" + entry->d_name;
        struct stat st;
        // lstat does not follow symbolic links, so a link adds no size and cannot lead the
        // recursion out of the folder or into a loop. An entry that vanished meanwhile is skipped.
        if (lstat(child.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            total += GetFolderSize(child);
        else if (S_ISREG(st.st_mode))
            total += int64_t(st.st_size);
    }
    closedir(dir);
    return total;
}

// A folder that does not exist counts as deleted; one in use is left alone and gives false.
bool DeleteCacheFolder(const EngineString& name)
{
    EngineString path = GetCachePath(name, false);
    if (!IsDirectoryCreated(path))
        return true;
    if (IsFileOrDirectoryInUse(path))
        return false;
    // The indexed caches may still be scanning these folders. Dropping them joins their threads
    // before the files go.
    if (s_CachingManager != nullptr)
        s_CachingManager->DropCacheIndex();
    return DeleteFileOrDirectory(path);
}

void CleanupTempCacheFolders()
{
    std::set<EngineString> folders;
    if (!GetFolderContentsAtPath(GetCachePath("Temp", false), folders))
        return;
    // A folder is kept only if it has a __lock file and is in use; the rest counts as abandoned.
    for (const EngineString& folder : folders)
        if (!IsFileCreated(folder + "/__lock") || !IsFileOrDirectoryInUse(folder))
            DeleteFileOrDirectory(folder);
}

void SetNoBackupFlag(const EngineString& path)
{
    // The result is ignored: where the attribute cannot be stored, the file just stays unmarked.
    setxattr(path.c_str(), kNoBackupAttribute, "1", 1, 0);
}

void ResetNoBackupFlag(const EngineString& path)
{
    removexattr(path.c_str(), kNoBackupAttribute);
}

bool HasNoBackupFlag(const EngineString& path)
{
    char value;
    // getxattr returns the length of the value, so 1 matches the single byte written by
    // SetNoBackupFlag; a missing attribute gives -1.
    return getxattr(path.c_str(), kNoBackupAttribute, &value, 1) == 1;
}

// Cache

Cache::Cache()
    : m_ExpirationTime(INT32_MAX), m_BytesUsed(0), m_MaximumDiskSpace(INT64_MAX), m_ExpirationDelay(kMaxCacheExpirationDelay),
      m_Ready(true)
{
    m_CleanupThread.SetName("KestoCacheCleanup");
}

Cache::~Cache()
{
    // The scan works on this object, so it has to be joined before the members are destroyed.
    StopCleanup();
}

void Cache::StopCleanup()
{
    // Joins a finished scan too: a thread that ran must be joined before it can run again.
    m_CleanupThread.WaitForExit(true);
}

EngineString Cache::GetFolder(bool create) const
{
    return GetCachePath(m_FolderName, create);
}

void Cache::Open(const EngineString& folderName, bool startCleanup)
{
    // The running scan reads the folder name and the expiration time, so it must end before they
    // change.
    StopCleanup();
    m_FolderName = folderName;
    // A default that ReadInfo replaces when the folder has a valid info file.
    m_ExpirationTime = GetCacheTimeNow() + m_ExpirationDelay;
    ReadInfo();
    if (startCleanup)
    {
        // Cleared before the thread starts, so that WaitForReady cannot return on the state of an
        // earlier scan.
        m_Ready.store(false);
        {
            Mutex::AutoLock lock(m_Mutex);
            // The scan adds each folder anew; entries left from before would be counted twice.
            m_BytesUsed = 0;
            m_Entries.clear();
        }
        m_CleanupThread.Run(&Cache::CleanupThread, this);
    }
    else
        m_Ready.store(true);
}

// Rebuilds the entries from disk, one subfolder at a time. A quit signal is noticed between
// folders and ends the scan early, but the ready flag is set even then, so waiting callers are
// released.
int Cache::CleanupThread(void* userData)
{
    Cache& cache = *static_cast<Cache*>(userData);
    std::set<EngineString> folders;
    GetFolderContentsAtPath(cache.GetFolder(false), folders);
    for (const EngineString& folder : folders)
    {
        if (cache.m_CleanupThread.IsQuitSignaled())
            break;
        if (IsDirectoryCreated(folder))
            cache.AddCachedFolder(folder, GetFolderSize(folder));
    }
    // WriteInfo locks the same mutex again on this thread, so this relies on Mutex being
    // recursive.
    Mutex::AutoLock lock(cache.m_Mutex);
    // A scan does not count as use of the cache, so the expiration time is kept.
    cache.WriteInfo(false);
    // The release store makes the entries written before it visible to a thread that reads the
    // flag with acquire ordering.
    cache.m_Ready.store(true, std::memory_order_release);
    return 0;
}

void Cache::WaitForReady()
{
    while (!IsReady())
        Thread::Sleep(0.002);
}

void Cache::AddCachedFolder(const EngineString& folder, int64_t size)
{
    int64_t time = 0;
    std::vector<EngineString> names;
    ReadCachedFolderInfo(folder, time, names);
    // With a delay of 100 and a current time of 1000, a stamp of 899 is deleted and 900 is kept.
    // Time 0, from missing or unreadable info, is exempt but sorts ahead of real stamps, so
    // MakeRoom takes such a folder early.
    if (time > 0 && time < GetCacheTimeNow() - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    // Locked only now, so that other threads do not wait for the file work above.
    Mutex::AutoLock lock(m_Mutex);
    m_BytesUsed += size;
    m_Entries.insert(Entries::value_type(time, Entry{ folder, size, VersionFromFolderName(folder) }));
}

// Deletes from the oldest entry on until the free part of the limit covers the request. With a
// limit of 100, 90 used and 30 needed, folders of 15 and 10 both go: the first leaves 25 free, the
// second 35. Gives false when folders in use keep too much.
bool Cache::MakeRoom(int64_t needed)
{
    Mutex::AutoLock lock(m_Mutex);
    for (Entries::iterator i = m_Entries.begin(); i != m_Entries.end() && GetMaximumDiskSpace() - m_BytesUsed < needed;)
    {
        const EngineString& path = i->second.path;
        // A folder already gone from disk is only taken off the books.
        if (!IsDirectoryCreated(path) || (!IsFileOrDirectoryInUse(path) && DeleteFileOrDirectory(path)))
        {
            m_BytesUsed -= i->second.size;
            // path refers into this entry and is invalid from here on. erase returns the next
            // entry, which is why the loop header has no increment.
            i = m_Entries.erase(i);
        }
        else
            ++i; // in use: passed over
    }
    return GetMaximumDiskSpace() - m_BytesUsed >= needed;
}

void Cache::UpdateEntryTime(const EngineString& folder, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (Entries::iterator i = m_Entries.begin(); i != m_Entries.end(); ++i)
        if (i->second.path == folder)
        {
            // The time is the key, so the entry has to be removed and inserted again; the copy is
            // needed because erase destroys the original.
            Entry entry = i->second;
            m_Entries.erase(i);
            m_Entries.insert(Entries::value_type(time, entry));
            return;
        }
}

bool Cache::Clean()
{
    // Joined before the mutex is taken: the scan needs that mutex to finish, so the opposite order
    // would deadlock.
    StopCleanup();
    m_Ready.store(true);
    Mutex::AutoLock lock(m_Mutex);
    // If the folder is in use, the entries and the byte count stay as they are.
    if (!DeleteCacheFolder(m_FolderName))
        return false;
    m_BytesUsed = 0;
    m_Entries.clear();
    return true;
}

void Cache::SetExpirationDelay(int32_t seconds)
{
    if (seconds > kMaxCacheExpirationDelay)
    {
        ErrorString(FormatString("Cache expiration may not be higher then %d", int(kMaxCacheExpirationDelay)).c_str());
        seconds = kMaxCacheExpirationDelay;
    }
    m_ExpirationDelay = seconds;
    // Writing with a reset moves the expiration to now plus the new delay. Without a cache folder
    // nothing is written and the old expiration time stays.
    WriteInfo(true);
}

bool Cache::WriteInfo(bool resetExpiration)
{
    EngineString folder = GetFolder(false);
    if (!IsDirectoryCreated(folder))
        return false;
    if (resetExpiration)
        m_ExpirationTime = GetCacheTimeNow() + m_ExpirationDelay;
    // Stays 0 in the file when there are no entries.
    int64_t oldest = 0;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Entries.empty())
            oldest = m_Entries.begin()->first;
    }
    return WriteTextFile(folder + "/" + kInfoFileName,
        FormatString("%llu\n%d\n%llu\n", (unsigned long long)m_ExpirationTime, 1, (unsigned long long)oldest));
}

// Accepts a lone expiration line, or three lines with a positive marker in the second. A failure
// leaves the expiration time untouched, so the default set by Open holds.
bool Cache::ReadInfo()
{
    EngineString text;
    Platform::RemoveStaleTemporaries(std::string((GetFolder(false) + "/" + kInfoFileName).c_str()));
    if (!ReadStringFromFile(&text, GetFolder(false) + "/" + kInfoFileName))
        return false;
    std::vector<EngineString> lines = SplitLines(text);
    int64_t expiration, marker, oldest;
    if (lines.empty() || !ParseInt64(lines[0], expiration))
        return false;
    if (lines.size() > 1 && (!ParseInt64(lines[1], marker) || marker <= 0 || lines.size() < 3 || !ParseInt64(lines[2], oldest)))
        return false;
    m_ExpirationTime = expiration;
    return true;
}

int64_t Cache::GetBytesUsed()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

// Returns a copy, so a caller can walk it without the lock while the scan goes on.
Cache::Entries Cache::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Entries;
}

// CachingManager

CachingManager::CachingManager() : m_CurrentCache(nullptr), m_Enabled(true), m_HasCacheIndex(false)
{
    m_CurrentCache = new Cache();
    if (IsDirectoryCreated(GetCachePath("Shared", false)))
    {
        // An existing cache is first opened without a scan, just to store a renewed expiration
        // time; otherwise GetCacheIndex could find the cache in use expired. The second Open then
        // reads that time back and starts the scan.
        m_CurrentCache->Open("Shared", false);
        m_CurrentCache->WriteInfo(true);
    }
    m_CurrentCache->Open("Shared", true);
    CleanupTempCacheFolders();
    s_StreamServices = new CachingManagerStreamServices(*this);
    // Registered last, because the services forward to the current cache.
    SetWebStreamCacheServices(s_StreamServices);
}

CachingManager::~CachingManager()
{
    // Unregistered before deletion, so that the web streams are not left with a dangling pointer.
    SetWebStreamCacheServices(nullptr);
    delete s_StreamServices;
    s_StreamServices = nullptr;
    DropCacheIndex();
    delete m_CurrentCache;
}

EngineString CachingManager::GetCachedFolder(const EngineString& url, int32_t version)
{
    return m_CurrentCache->GetFolder(false) + "/" + GetCacheFolderName(url, version);
}

// Tests only for a valid info file; the files that it lists are not looked at.
bool CachingManager::IsVersionCached(const EngineString& url, int32_t version)
{
    int64_t time;
    std::vector<EngineString> names;
    return ReadCachedFolderInfo(GetCachedFolder(url, version), time, names);
}

bool CachingManager::MarkAsUsed(const EngineString& url, int32_t version)
{
    EngineString folder = GetCachedFolder(url, version);
    int64_t time;
    std::vector<EngineString> names;
    if (!ReadCachedFolderInfo(folder, time, names))
        return false;
    int64_t now = GetCacheTimeNow();
    // The disk goes first: if this write fails, the entry in memory keeps its old time and the two
    // still agree.
    if (WriteCachedFolderInfo(folder, names, now) == 0)
        return false;
    m_CurrentCache->UpdateEntryTime(folder, now);
    return true;
}

void CachingManager::SetNoBackupFlag(const EngineString& url, int32_t version)
{
    EngineString folder = GetCachedFolder(url, version);
    int64_t time;
    std::vector<EngineString> names;
    // Marks each listed file, not the folder or its info file.
    if (ReadCachedFolderInfo(folder, time, names))
        for (const EngineString& name : names)
            ::SetNoBackupFlag(folder + "/" + name);
}

void CachingManager::ResetNoBackupFlag(const EngineString& url, int32_t version)
{
    EngineString folder = GetCachedFolder(url, version);
    int64_t time;
    std::vector<EngineString> names;
    if (ReadCachedFolderInfo(folder, time, names))
        for (const EngineString& name : names)
            ::ResetNoBackupFlag(folder + "/" + name);
}

EngineString CachingManager::CreateTempFolder()
{
    EngineString temp = GetCachePath("Temp", true);
    if (temp.empty())
        return temp;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        // A random name makes a clash unlikely; the further attempts cover a clash or a failed
        // creation. An empty result means that all four failed.
        EngineString folder = temp + "/" + GUIDToString(GenerateGUID());
        if (!IsFileCreated(folder) && !IsDirectoryCreated(folder) && CreateDirectory(folder))
            return folder;
    }
    return EngineString();
}

// Built on the first call and then kept. The caches belong to the manager, and the pointers die
// with DropCacheIndex, which DeleteCacheFolder calls too.
const std::vector<Cache*>& CachingManager::GetCacheIndex()
{
    if (m_HasCacheIndex)
        return m_CacheIndex;
    m_HasCacheIndex = true;
    std::set<EngineString> folders;
    GetFolderContentsAtPath(GetCacheRoot(), folders);
    const int64_t now = GetCacheTimeNow();
    for (const EngineString& folder : folders)
    {
        EngineString name = folder.substr(folder.rfind('/') + 1);
        if (name == "Temp" || !IsDirectoryCreated(folder))
            continue;
        Cache* cache = new Cache();
        cache->Open(name, true);
        // Open reads the expiration time before it returns, so there is no need to wait for the
        // scan.
        if (cache->GetExpirationTime() < now)
        {
            // Deleting the cache joins its scan, so its thread no longer reads or writes the
            // folder when it is removed.
            delete cache;
            DeleteFileOrDirectory(folder);
            continue;
        }
        m_CacheIndex.push_back(cache);
    }
    return m_CacheIndex;
}

void CachingManager::DropCacheIndex()
{
    // Each destructor joins that cache's scan, so this can wait for the folder being measured.
    for (Cache* cache : m_CacheIndex)
        delete cache;
    m_CacheIndex.clear();
    m_HasCacheIndex = false;
}

CachingManager& GetCachingManager()
{
    if (s_CachingManager == nullptr)
        s_CachingManager = new CachingManager();
    return *s_CachingManager;
}

void DeleteCachingManager()
{
    delete s_CachingManager;
    // Cleared so that a later GetCachingManager builds a new manager.
    s_CachingManager = nullptr;
}
