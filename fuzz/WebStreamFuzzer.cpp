// max_len: 40000
// A downloaded web bundle ("KestoWeb" with LZMA or "KestoRaw" plain), fed to the web stream in
// pieces of random sizes as a download delivers it, unpacked on the stream's thread, then opened
// as an asset bundle. The first input byte seeds the piece sizes; the rest is the download.
#include <algorithm>
#include "fuzz/BundleFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Utilities/MemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    if (size == 0)
        return 0;
    uint32_t state = uint32_t(data[0]) * 2654435761u + 1u;
    ++data;
    --size;
    KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)(nullptr, 0, 0);
    stream->Retain();
    size_t at = 0;
    do
    {
        state = state * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>(size - at, 1 + (state >> 16) % 700);
        stream->AppendData(data + at, piece, at + piece == size);
        at += piece;
        stream->UpdateProgress();
        stream->GetProgress();
    } while (at < size);
    stream->WaitAndUpdate();
    if (stream->IsDone() && !stream->HasError())
        UseAndUnloadAssetBundle(LoadAssetBundleFromWebStream(stream, "fuzz.kesto3d", false));
    stream->Release();
    return 0;
}
