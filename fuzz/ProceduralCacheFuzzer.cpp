// max_len: 8192
// Output cache files as a later run finds them on disk: the bytes written to a cache file and
// read back as a computed output, whose pixels are then walked.
#include <cstdio>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Utilities/MemoryManager.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EngineString path = EngineString(FuzzTempFolder().c_str()) + "/10.cache";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    SubstanceTexture record;
    if (ProceduralMaterial::ReadCacheFile(path, record))
    {
        // The count was checked against the chain the record describes: its first level is there.
        const uint8_t* pixels = static_cast<const uint8_t*>(record.buffer);
        unsigned sum = 0;
        for (size_t i = 0; i < size_t(record.level0Width) * record.level0Height / 4; ++i)
            sum += pixels[i];
        (void)sum;
        KESTO_FREE(kMemSubstance, record.buffer);
    }
    return 0;
}
