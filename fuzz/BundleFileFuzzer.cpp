// max_len: 20000
// An uncompressed ("KestoRaw") bundle file on disk, read in place by the bundle-file loader,
// then used as an asset bundle.
#include <cstdio>
#include <string>
#include "fuzz/BundleFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "Runtime/Misc/AssetBundleUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    static const std::string path = FuzzTempFolder() + "/bundle.kesto3d";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = fwrite(data, 1, size, file) == size;
    fclose(file);
    if (written)
        UseAndUnloadAssetBundle(LoadAssetBundleFromFile(EngineString(path.c_str())));
    return 0;
}
