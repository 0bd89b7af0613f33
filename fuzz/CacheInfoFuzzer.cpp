// max_len: 1024
// The download cache's files from a previous run: a cache folder's info file (expiration and
// marker lines) and a cached bundle folder's info file (marker, time, count, then the contained
// file names), read as the cache index is built, a cache is scanned and a cached version is
// looked up and marked as used. The first input byte says where the input splits into the
// bundle folder's info (first) and the cache's info (second).
#include <cstdio>
#include <string>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
const char* const kURL = "http://example.com/bundles/level.kesto3d";
const int32_t kVersion = 3;

void WriteBytes(const EngineString& path, const uint8_t* data, size_t size)
{
    if (FILE* file = fopen(path.c_str(), "wb"))
    {
        fwrite(data, 1, size, file);
        fclose(file);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    static const EngineString root((FuzzTempFolder() + "/KestoCache").c_str());
    static bool prepared = false;
    if (!prepared)
    {
        prepared = true;
        SetCacheRootOverride(root);
    }
    if (size == 0)
        return 0;
    const size_t split = size_t(data[0]) * (size - 1) / 255;
    const uint8_t* folderInfo = data + 1;
    const uint8_t* cacheInfo = data + 1 + split;

    DeleteFileOrDirectory(root);
    const EngineString shared = root + "/Shared";
    const EngineString bundle = shared + "/" + GetCacheFolderName(kURL, kVersion);
    CreateDirectoryRecursive(bundle);
    CreateDirectoryRecursive(root + "/Other");
    WriteBytes(shared + "/__info", cacheInfo, size - 1 - split);
    WriteBytes(root + "/Other/__info", cacheInfo, size - 1 - split);
    WriteBytes(bundle + "/__info", folderInfo, split);
    WriteBytes(bundle + "/CAB-level", data, size);

    CachingManager& caching = GetCachingManager();
    for (Cache* cache : caching.GetCacheIndex())
    {
        cache->WaitForReady();
        cache->GetEntries();
        cache->GetBytesUsed();
    }
    caching.DropCacheIndex();
    Cache& current = caching.GetCurrentCache();
    current.Open("Shared", true);
    current.WaitForReady();
    current.ReadInfo();
    if (caching.IsVersionCached(kURL, kVersion))
        caching.MarkAsUsed(kURL, kVersion);
    return 0;
}
