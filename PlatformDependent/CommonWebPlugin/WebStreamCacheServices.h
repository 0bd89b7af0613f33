#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Utilities/EngineString.h"

// What the disk-cache file streams need of the download cache, which lives above this library.
// The caching manager installs its implementation; without one, streams are kept in memory.
class WebStreamCacheServices
{
public:
    virtual ~WebStreamCacheServices() = default;
    // A new empty temporary folder; empty when it cannot be made.
    virtual EngineString CreateTempFolder() = 0;
    // Makes sure the current cache has room for needed bytes (evicting old folders if needed).
    virtual bool EnsureSpace(int64_t needed) = 0;
    // The current cache's folder, created when missing; empty on failure.
    virtual EngineString GetCacheFolder() = 0;
    // The folder name of a cached URL and version inside the cache folder.
    virtual EngineString GetCacheFolderName(const EngineString& url, int32_t version) = 0;
    // Writes a folder's info file; the bytes written or 0.
    virtual size_t WriteCachedFolderInfo(const EngineString& folder, const std::vector<EngineString>& names, int64_t time) = 0;
    // Registers a published folder with the current cache.
    virtual void AddCachedFolder(const EngineString& folder, int64_t size) = 0;
    virtual void SetNoBackupFlag(const EngineString& path) = 0;
};

void SetWebStreamCacheServices(WebStreamCacheServices* services);
WebStreamCacheServices* GetWebStreamCacheServices();
