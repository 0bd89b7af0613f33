#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

enum { kMaxCacheExpirationDelay = 12960000 }; // 150 days

// One cache folder below the cache root: its registered bundle folders by last-access time,
// the space they use, and its expiration.
class Cache
{
public:
    struct Entry
    {
        EngineString path;
        int64_t size;
        int32_t version;
    };
    typedef std::multimap<int64_t, Entry> Entries; // by last-access time, oldest first

    Cache();
    ~Cache();

    // Sets the folder; with startCleanup scans it on the cleanup thread (ready at its end).
    void Open(const EngineString& folderName, bool startCleanup);
    const EngineString& GetFolderName() const { return m_FolderName; }
    // The cache's folder (created on request; empty when that fails).
    EngineString GetFolder(bool create) const;

    // Registers a folder; a folder unused for longer than the expiration delay is deleted.
    void AddCachedFolder(const EngineString& folder, int64_t size);
    // Evicts the least recently used folders not in use until needed bytes are free.
    bool MakeRoom(int64_t needed);
    void UpdateEntryTime(const EngineString& folder, int64_t time);
    bool Clean();
    void SetExpirationDelay(int32_t seconds);
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    int64_t GetExpirationTime() const { return m_ExpirationTime; }
    // Writes the cache info file (only when the folder exists).
    bool WriteInfo(bool resetExpiration);
    bool ReadInfo();

    int64_t GetBytesUsed();
    int64_t GetMaximumDiskSpace() const { return m_MaximumDiskSpace.load(); }
    void SetMaximumDiskSpace(int64_t bytes) { m_MaximumDiskSpace.store(bytes); }
    int64_t GetBytesAvailable() { return GetMaximumDiskSpace() - GetBytesUsed(); }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Blocks until the first scan has finished.
    void WaitForReady();
    Entries GetEntries();

    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

private:
    static int CleanupThread(void* cache);
    void StopCleanup();

    EngineString m_FolderName;
    int64_t m_ExpirationTime;
    int64_t m_BytesUsed;
    std::atomic<int64_t> m_MaximumDiskSpace;
    int32_t m_ExpirationDelay;
    Thread m_CleanupThread;
    Mutex m_Mutex;
    Entries m_Entries;
    std::atomic<bool> m_Ready;
};

// The download cache of the player: one current cache ("Shared") below the cache root.
class CachingManager
{
public:
    CachingManager();
    ~CachingManager();

    Cache& GetCurrentCache() { return *m_CurrentCache; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    bool IsVersionCached(const EngineString& url, int32_t version);
    bool MarkAsUsed(const EngineString& url, int32_t version);
    void SetNoBackupFlag(const EngineString& url, int32_t version);
    void ResetNoBackupFlag(const EngineString& url, int32_t version);
    // A new empty folder below the cache root's "Temp"; empty when it cannot be made.
    EngineString CreateTempFolder();
    // The folder of a URL and version in the current cache.
    EngineString GetCachedFolder(const EngineString& url, int32_t version);
    // Every cache folder below the root except "Temp" (expired ones are deleted).
    const std::vector<Cache*>& GetCacheIndex();
    void DropCacheIndex();

    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

private:
    Cache* m_CurrentCache;
    bool m_Enabled;
    std::vector<Cache*> m_CacheIndex;
    bool m_HasCacheIndex;
};

CachingManager& GetCachingManager();
// Deletes the instance (its scan is stopped first).
void DeleteCachingManager();

// The cache root: the Library folder joined with "KestoCache" (tests may set another).
EngineString GetCacheRoot();
void SetCacheRootOverride(const EngineString& root);
EngineString GetCachePath(const EngineString& name, bool create);
EngineString GetCachePathForName(const Cache& cache, const EngineString& name, bool create);
// SHA-1 of the URL's last path component (up to '?') and "@version" when not 0.
EngineString GetCacheFolderName(const EngineString& url, int32_t version);
// False unless line 1 is negative and all listed names are present (and plain file names).
bool ReadCachedFolderInfo(const EngineString& folder, int64_t& time, std::vector<EngineString>& names);
// The bytes written, 0 on failure.
size_t WriteCachedFolderInfo(const EngineString& folder, const std::vector<EngineString>& names, int64_t time);
int64_t GetFolderSize(const EngineString& path);
// Deletes a cache folder below the root when nothing in it is in use.
bool DeleteCacheFolder(const EngineString& name);
void CleanupTempCacheFolders();
int64_t GetCacheTimeNow();

// The no-backup mark of the device's backups (a user extended attribute here).
void SetNoBackupFlag(const EngineString& path);
void ResetNoBackupFlag(const EngineString& path);
bool HasNoBackupFlag(const EngineString& path);
