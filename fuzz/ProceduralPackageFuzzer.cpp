// max_len: 4096
// Procedural packages from bundles: the bytes pushed into the linker twice (the second push
// renames every UID), linked with a shuffled PVRTC output of the first output, opened and every
// small output computed; and the same bytes opened directly as linked data.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"

namespace
{
// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 20
// bytes at alignment 16 become 32. The alignment must not be zero, since it is divided by.
void* OnMalloc(size_t bytes, size_t alignment)
{
    return aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void OnFree(void* memory)
{
    free(memory);
}

// Takes the finished output by the UID its description gives, not by index, and frees the pixels
// at once because nothing looks at them. The buffer passes to this callback, which would leak it
// otherwise.
void OnCompleted(SubstanceHandle* handle, unsigned index)
{
    SubstanceOutputDesc desc;
    SubstanceTexture texture;
    if (substanceHandleGetOutputDesc(handle, index, &desc) == 0 &&
        substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.outputId, 1, &texture) == 0)
        OnFree(texture.buffer);
}

// Computes the outputs of at most 64 x 64 texels.
void ComputeSmallOutputs(SubstanceContext* context, const void* linked, size_t size)
{
    SubstanceHandle* handle = nullptr;
    if (substanceHandleInit(&handle, context, linked, size, nullptr) != 0)
        return;
    SubstanceOutputDesc desc;
    std::vector<uint32_t> uids;
    // The first index without a description ends the list. The limit is on the area, not on each
    // side: 128 x 32 is 4096 texels and is kept, 128 x 64 is not.
    for (unsigned i = 0; substanceHandleGetOutputDesc(handle, i, &desc) == 0; ++i)
        if (desc.level0Width * desc.level0Height <= 64 * 64)
            uids.push_back(desc.outputId);
    SubstanceInputDesc input;
    // Each input gets its own default value pushed; image inputs are passed over and get none.
    for (unsigned i = 0; substanceHandleGetInputDesc(handle, i, &input) == 0; ++i)
        if (input.inputType != kSubstanceInputImage)
            substanceHandlePushInput(handle, 0, i, input.inputType, input.defaultValue);
    if (!uids.empty() && substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, uids.data(), unsigned(uids.size()), nullptr) == 0)
        substanceHandleStart(handle, 0);
    substanceHandleFlush(handle);
    substanceHandleRelease(handle);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made on the first input and kept for all later ones. The callbacks are set before any handle
    // is opened on it, so OnFree releases what OnMalloc handed out.
    static SubstanceContext* context = nullptr;
    if (context == nullptr)
    {
        substanceContextInit(&context, nullptr, kSubstanceEngineVersion, 0);
        substanceContextSetCallback(context, kSubstanceCallbackMalloc, reinterpret_cast<SubstanceCallbackFunction>(&OnMalloc));
        substanceContextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<SubstanceCallbackFunction>(&OnFree));
        substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted,
            reinterpret_cast<SubstanceCallbackFunction>(&OnCompleted));
    }
    // The bytes in an aligned buffer of their own size, so any read past them is caught.
    std::vector<uint32_t> words((size + 3) / 4);
    // Whole words round the size up: 5 input bytes lie in 8, the last three zero. The linker gets
    // the unpadded copy instead.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(words.data());
    std::vector<uint8_t> exact(data, data + size);
    if (size > 0)
        memcpy(bytes, data, size);

    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    substanceLinkerContextInit(&linkerContext, kSubstanceLinkerVersion, kSubstanceLinkerTarget);
    substanceLinkerHandleInit(&linker, linkerContext);
    if (substanceLinkerHandlePushAssemblyMemory(linker, exact.data(), exact.size()) == 0)
    {
        // Pushed only once the first push was accepted; its own result is ignored, so linking goes
        // on either way.
        substanceLinkerHandlePushAssemblyMemory(linker, exact.data(), exact.size());
        SubstanceHandle* probe = nullptr;
        const void* linked = nullptr;
        size_t linkedSize = 0;
        if (substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0 &&
            substanceHandleInit(&probe, context, linked, linkedSize, nullptr) == 0)
        {
            SubstanceOutputDesc first;
            if (substanceHandleGetOutputDesc(probe, 0, &first) == 0)
            {
                SubstanceChannelLayout layout = {};
                // All four entries name the first output, with the channel index running 3, 2, 1,
                // 0, so the order is reversed.
                for (uint32_t i = 0; i < 4; ++i)
                    layout.entries[i] = { first.outputId, 3 - i, 1.0f, 0.0f };
                layout.useFloats = 1;
                uint32_t uid = 0;
                substanceLinkerHandleCreateShuffledOutput(linker, &uid, kSubstancePixelPVRTC4, 0, kSubstanceLayoutChannels, &layout);
                substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectAdd, first.outputId);
            }
            // The probe was opened on the first link's data, so it goes before the second link
            // replaces that pointer and size.
            substanceHandleRelease(probe);
            if (substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0)
                ComputeSmallOutputs(context, linked, linkedSize);
        }
    }
    // The linked data is used before this point and never freed here; the handle goes before the
    // context it was made from.
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);
    // Runs for every input, even one the linker refused.
    ComputeSmallOutputs(context, bytes, size);
    return 0;
}
