#include "fuzz/seeds/CacheSeeds.h"

#include <algorithm>
#include "fuzz/FuzzSupport.h"
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/FileUtilities.h"

void CacheSeeds()
{
    const EngineString folder((FuzzTempFolder() + "/seed-cache").c_str());
    CreateDirectoryRecursive(folder);
    WriteCachedFolderInfo(folder, { "CAB-level", "CAB-shared" }, 1700000000);
    EngineString folderInfo;
    ReadStringFromFile(&folderInfo, folder + "/__info");
    SetCacheRootOverride(EngineString((FuzzTempFolder() + "/seed-root").c_str()));
    Cache cache;
    cache.Open("Shared", false);
    cache.GetFolder(true);
    cache.WriteInfo(true);
    EngineString cacheInfo;
    ReadStringFromFile(&cacheInfo, cache.GetFolder(false) + "/__info");
    auto both = [](const EngineString& first, const EngineString& second) {
        std::vector<uint8_t> bytes(1, uint8_t(first.size() * 255 / std::max<size_t>(1, first.size() + second.size())));
        bytes.insert(bytes.end(), first.begin(), first.end());
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    };
    Put("CacheInfoFuzzer", "both", both(folderInfo, cacheInfo));
    Put("CacheInfoFuzzer", "folder-info-only", both(folderInfo, EngineString()));
    Put("CacheInfoFuzzer", "bad-names", both(EngineString("-1\n0\n3\n../x\n__info\n/abs\n"), cacheInfo));
    Put("CacheInfoFuzzer", "huge-count", both(EngineString("-1\n99\n99999999999\nCAB-level\n"), EngineString("9223372036854775807\n1\n")));
    Put("CacheInfoFuzzer", "cut", both(EngineString(folderInfo.substr(0, folderInfo.size() / 2)), EngineString(cacheInfo.substr(0, 3))));
}
