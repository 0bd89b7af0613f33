// links: KestoShell
// sources: fuzz/FuzzSupport.cpp fuzz/BundleFuzzing.cpp
// max_len: 8192
// The serialized file inside an asset bundle: the bundle object (its container, preload table,
// main asset and compatibility tables) and the assets and prefabs it holds, loaded from a
// downloaded bundle and used by name and by type. The input is the contained file; the web
// bundle around it is made here.
#include "fuzz/BundleFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Utilities/MemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    const Bytes bundle = BuildWebBundle({ { "CAB-fuzz", Bytes(data, data + size) } });
    KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)(nullptr, 0, 0);
    stream->Retain();
    stream->AppendData(bundle.data(), bundle.size(), true);
    stream->WaitAndUpdate();
    if (stream->IsDone() && !stream->HasError())
        UseAndUnloadAssetBundle(LoadAssetBundleFromWebStream(stream, "fuzz.kesto3d", false));
    stream->Release();
    return 0;
}
