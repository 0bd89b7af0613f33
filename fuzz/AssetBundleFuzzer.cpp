// max_len: 8192
// The serialized file inside an asset bundle: the bundle object (its container, preload table,
// main asset and compatibility tables) and the assets and prefabs it holds, loaded from a
// bundle file and used by name and by type. The input is the contained file; the uncompressed
// bundle file around it is made here (the web stream's polling would slow every input down).
#include <cstdio>
#include <string>
#include "fuzz/BundleFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/Misc/AssetBundleUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    static const std::string path = FuzzTempFolder() + "/contents.kesto3d";
    const Bytes bundle = BuildWebBundle({ { "CAB-fuzz", Bytes(data, data + size) } });
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = fwrite(bundle.data(), 1, bundle.size(), file) == bundle.size();
    fclose(file);
    if (written)
        UseAndUnloadAssetBundle(LoadAssetBundleFromFile(EngineString(path.c_str())));
    return 0;
}
