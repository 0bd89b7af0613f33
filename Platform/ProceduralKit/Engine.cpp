/*
 * Implements the C-style calls that load a linked package, take input values, compute the
 * requested outputs as mip chains and hand the finished textures over. Pushed inputs and queued
 * outputs collect on the handle until substanceHandleStart runs Compute for each queued index,
 * which locks images, renders, unlocks, builds the smaller levels and, for PVRTC4, encodes them. A
 * finished buffer belongs to the handle until substanceHandleGetOutputs passes it to the caller,
 * or until a flush, a recompute or the release frees it. Callbacks and allocator come from the
 * context, which must outlive its handles. Calls return 0 for success and 1 for failure.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/ProceduralKit/KitObjects.h"
#include "Platform/ProceduralKit/MipChain.h"
#include "Platform/ProceduralKit/PVRTCEncoder.h"

using namespace ProceduralPackage;

namespace
{
    const size_t kPixelAlignment = 16;

    // The context's allocator when it has both callbacks, else the C library's.
    void* Allocate(SubstanceContext& context, size_t bytes)
    {
        if (context.malloc != nullptr && context.free != nullptr)
            return context.malloc(bytes, kPixelAlignment);
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 100 bytes become 112.
        return std::aligned_alloc(kPixelAlignment, (bytes + kPixelAlignment - 1) & ~(kPixelAlignment - 1));
    }

    void Free(SubstanceContext& context, void* memory)
    {
        if (memory == nullptr)
            return;
        // This is the same test as in Allocate, so memory goes back to the allocator it came from.
        // That holds as long as the two callbacks do not change while a buffer is held.
        if (context.malloc != nullptr && context.free != nullptr)
            context.free(memory);
        else
            std::free(memory);
    }

    // The ready flag marks ownership of the buffer. Resetting the whole record clears it, so
    // dropping the same entry twice frees nothing the second time.
    void DropComputed(SubstanceHandle& handle, SubstanceComputed& computed)
    {
        if (computed.ready)
            Free(*handle.context, computed.texture.buffer);
        computed = SubstanceComputed();
    }

    // Counts finished buffers the caller has not collected yet. Collected ones have left the
    // handle and no longer weigh on the budget.
    size_t HeldBytes(const SubstanceHandle& handle)
    {
        size_t total = 0;
        for (const SubstanceComputed& computed : handle.computed)
            if (computed.ready)
                total += computed.bytes;
        return total;
    }

    // Checks the core entries alone. Any memoryBudget is accepted, and 0 means no limit to
    // Compute.
    bool ValidResources(const SubstanceResources& resources)
    {
        for (uint8_t core : resources.cores)
            if (core != kSubstanceCoreUse && core != kSubstanceCoreLeave)
                return false;
        return true;
    }

    // Maps a graph and input pair back to the flat index callers use. Constant inputs are not in
    // that flat list, so they give ~0u.
    unsigned VisibleInputIndex(const SubstanceHandle& handle, uint32_t graph, uint32_t input)
    {
        for (size_t i = 0; i < handle.inputs.size(); ++i)
            if (handle.inputs[i].graph == graph && handle.inputs[i].index == input)
                return unsigned(i);
        return ~0u;
    }

    // Searches the outputs of all graphs in flat order, so the first match wins if a uid occurs
    // twice. On failure index is left untouched.
    bool FindOutput(const SubstanceHandle& handle, uint32_t uid, unsigned& index)
    {
        for (size_t i = 0; i < handle.outputs.size(); ++i)
        {
            const SubstanceSlot& slot = handle.outputs[i];
            if (handle.linked.graphs[slot.graph].outputs[slot.index].uid == uid)
            {
                index = unsigned(i);
                return true;
            }
        }
        return false;
    }

    struct LockedImage
    {
        unsigned visibleIndex;
        SubstanceTextureInput* record;
    };

    // Asks the engine for each image the output reads, at the output's size and the format its
    // node requests; a record that does not answer the request reads as zeros.
    std::vector<LockedImage> LockImages(SubstanceHandle& handle, uint32_t graphIndex, uint32_t node, int width, int height)
    {
        std::vector<LockedImage> locked;
        const Graph& graph = handle.linked.graphs[graphIndex];
        ProceduralGenerator::InputValues& values = handle.values[graphIndex];
        for (const ProceduralGenerator::ImageUse& use : ProceduralGenerator::ImageInputsOf(graph, node))
        {
            // Clearing first means each early exit below leaves this input unbound, which
            // ReadImage turns into zeros.
            values.images[use.input] = ProceduralGenerator::ImageSource();
            SubstanceTextureInput* record = handle.images[graphIndex][use.input];
            const unsigned visible = VisibleInputIndex(handle, graphIndex, use.input);
            if (record == nullptr || visible == ~0u || handle.context->imageLock == nullptr)
                continue;
            record->requestWidth = uint32_t(width);
            record->requestHeight = uint32_t(height);
            record->requestFormat = use.format;
            record->requestMipmapCount = 1;
            handle.context->imageLock(&handle, handle.context->userData, visible, record);
            // The lock is noted before the answer is checked, so a record with an unusable texture
            // still gets its unlock call.
            locked.push_back({ visible, record });
            const SubstanceTexture& texture = record->texture;
            // ReadImage finds pixels from the size and format given here, so all of them must
            // match the request. A 128x128 texture offered for a 256x256 output is not bound.
            if (texture.buffer != nullptr && texture.level0Width == width && texture.level0Height == height &&
                texture.pixelFormat == use.format)
                values.images[use.input] = { texture.buffer, width, height, use.format };
        }
        return locked;
    }

    // Forgets the pixel pointers before unlocking, because the callback may take the pixels away.
    // Unlocks run in the reverse order of the locks.
    void UnlockImages(SubstanceHandle& handle, uint32_t graphIndex, const std::vector<LockedImage>& locked)
    {
        for (auto& image : handle.values[graphIndex].images)
            image = ProceduralGenerator::ImageSource();
        for (auto it = locked.rbegin(); it != locked.rend(); ++it)
            if (handle.context->imageUnlock != nullptr)
                handle.context->imageUnlock(&handle, handle.context->userData, it->visibleIndex, it->record);
    }

    // Computes one output into a buffer from the allocator; false when allocation fails.
    bool Compute(SubstanceHandle& handle, unsigned outputIndex)
    {
        const SubstanceSlot& slot = handle.outputs[outputIndex];
        const Graph& graph = handle.linked.graphs[slot.graph];
        const Output& output = graph.outputs[slot.index];
        int width = 0, height = 0;
        ProceduralGenerator::OutputSize(graph, handle.values[slot.graph], width, height);
        // An output asking for 0 levels gets the full chain, and one asking for too many is cut to
        // it: with a full count of 9, a request for 12 gives 9.
        const int full = ProceduralMipChain::FullChainCount(width, height);
        const int levels = output.mipmaps == 0 || output.mipmaps > full ? full : output.mipmaps;
        const bool pvrtc = output.format == kSubstancePixelPVRTC4;
        // One level of slack past the chain.
        const size_t bytes = ProceduralMipChain::ChainBytes(width, height, output.format, levels + 1);
        // PVRTC4 is encoded from RGBA8 levels, so the whole uncompressed chain needs a scratch
        // copy. Other outputs are rendered straight into the returned buffer and need none.
        const size_t working = pvrtc ? ProceduralMipChain::ChainBytes(width, height, kSubstancePixelRGBA8, levels) : 0;

        const size_t needed = HeldBytes(handle) + bytes + working;
        // The callback is told the total needed and may raise the limit through
        // substanceHandleSwitchResources, which works while the handle is running. The budget is
        // not tested again afterwards, and computing goes on either way.
        if (handle.memoryBudget != 0 && needed > handle.memoryBudget && handle.context->raiseBudget != nullptr)
            handle.context->raiseBudget(&handle, needed);

        // Allocation comes before any image is locked, so failing here leaves no lock open and
        // keeps the output's earlier result.
        uint8_t* pixels = static_cast<uint8_t*>(Allocate(*handle.context, bytes));
        if (pixels == nullptr)
            return false;
        std::vector<uint8_t> chain(working);
        uint8_t* rgba = pvrtc ? chain.data() : pixels;

        const std::vector<LockedImage> locked = LockImages(handle, slot.graph, output.node, width, height);
        ProceduralGenerator::Render(graph, handle.values[slot.graph], output.node, width, height, rgba);
        UnlockImages(handle, slot.graph, locked);

        uint8_t* level = rgba;
        // Each level is made from the one before it and written right after it. Sides stop at 1:
        // for 256x64, level 7 is 2x1, since 64 >> 7 is 0 and is raised to 1. A single level skips
        // the loop.
        for (int i = 0; i + 1 < levels; ++i)
        {
            uint8_t* next = level + ProceduralMipChain::LevelBytes(width, height, kSubstancePixelRGBA8, i);
            ProceduralMipChain::HalveRGBA8(level, std::max(width >> i, 1), std::max(height >> i, 1), next);
            level = next;
        }
        size_t used = ProceduralMipChain::ChainBytes(width, height, output.format, levels);
        if (pvrtc)
        {
            const uint8_t* src = chain.data();
            uint8_t* dst = pixels;
            for (int i = 0; i < levels; ++i)
            {
                ProceduralPVRTC::EncodeLevel4bpp(src, std::max(width >> i, 1), std::max(height >> i, 1), dst);
                // The two pointers advance by different amounts, as the source holds RGBA8 levels
                // and the destination PVRTC4 ones.
                src += ProceduralMipChain::LevelBytes(width, height, kSubstancePixelRGBA8, i);
                dst += ProceduralMipChain::LevelBytes(width, height, kSubstancePixelPVRTC4, i);
            }
        }
        // Clears everything past the last real level, so the caller never sees leftover heap bytes
        // in the slack.
        memset(pixels + used, 0, bytes - used);

        SubstanceComputed& computed = handle.computed[outputIndex];
        // The earlier buffer for this output is freed here, after the new one is complete, so both
        // exist for a while. HeldBytes above counted the old one for that reason.
        DropComputed(handle, computed);
        computed.texture.buffer = pixels;
        computed.texture.level0Width = uint16_t(width);
        computed.texture.level0Height = uint16_t(height);
        computed.texture.pixelFormat = output.format;
        computed.texture.channelsOrder = 0;
        // The texture reports 0 when the output asked for 0, although the full chain is present;
        // otherwise it reports the number of levels made.
        computed.texture.mipmapCount = uint8_t(output.mipmaps == 0 ? 0 : levels);
        computed.bytes = bytes;
        computed.ready = true;
        return true;
    }
}

int substanceContextInit(SubstanceContext** context, void* userData, unsigned version, unsigned reserved)
{
    if (context == nullptr || version != kSubstanceEngineVersion || reserved != 0)
        return 1;
    SubstanceContext* made = new SubstanceContext;
    made->userData = userData;
    *context = made;
    return 0;
}

// Nothing checks the function's type, so it must have the signature belonging to its slot. A null
// function switches the callback off, since each use tests for null first. Change the malloc and
// free slots just while no buffer from this context is held.
int substanceContextSetCallback(SubstanceContext* context, unsigned slot, SubstanceCallbackFunction function)
{
    if (context == nullptr)
        return 1;
    switch (slot)
    {
        case kSubstanceCallbackOutputCompleted:
            context->outputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(function);
            return 0;
        case kSubstanceCallbackRaiseBudget:
            context->raiseBudget = reinterpret_cast<SubstanceRaiseBudgetCallback>(function);
            return 0;
        case kSubstanceCallbackMalloc:
            context->malloc = reinterpret_cast<SubstanceMallocCallback>(function);
            return 0;
        case kSubstanceCallbackFree:
            context->free = reinterpret_cast<SubstanceFreeCallback>(function);
            return 0;
        case kSubstanceCallbackInputImageLock:
            context->imageLock = reinterpret_cast<SubstanceInputImageCallback>(function);
            return 0;
        case kSubstanceCallbackInputImageUnlock:
            context->imageUnlock = reinterpret_cast<SubstanceInputImageCallback>(function);
            return 0;
        default:
            return 1;
    }
}

// Refuses while handles exist, because they keep a plain pointer to the context and free their
// buffers through it.
int substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr || context->handles.load() != 0)
        return 1;
    delete context;
    return 0;
}

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* linkedData, size_t size,
    const SubstanceResources* resources)
{
    if (handle == nullptr || context == nullptr || linkedData == nullptr ||
        (reinterpret_cast<uintptr_t>(linkedData) & 3) != 0 || (resources != nullptr && !ValidResources(*resources)))
        return 1;
    // Reading into a local means that a package that fails to parse leaves nothing to undo and
    // *handle unchanged.
    Package linked;
    if (!Read(linkedData, size, kKindLinked, linked))
        return 1;
    SubstanceHandle* made = new SubstanceHandle;
    made->context = context;
    made->linked = std::move(linked);
    memset(made->cores, kSubstanceCoreUse, sizeof(made->cores));
    if (resources != nullptr)
    {
        memcpy(made->cores, resources->cores, sizeof(made->cores));
        made->memoryBudget = resources->memoryBudget;
    }
    const std::vector<Graph>& graphs = made->linked.graphs;
    made->values.resize(graphs.size());
    made->images.resize(graphs.size());
    for (uint32_t g = 0; g < graphs.size(); ++g)
    {
        made->values[g].images.resize(graphs[g].inputs.size());
        made->images[g].assign(graphs[g].inputs.size(), nullptr);
        // Builds the flat numbering that callers use, graph by graph. Each input gets a value
        // slot, but constant ones get no flat index: if graph 0 has three inputs with the second
        // constant, flat indices 0 and 1 mean its inputs 0 and 2, and graph 1 starts at 2.
        for (uint32_t i = 0; i < graphs[g].inputs.size(); ++i)
        {
            const Input& input = graphs[g].inputs[i];
            made->values[g].values.emplace_back(input.value, input.value + 4);
            if (!(input.flags & kInputConstant))
                made->inputs.push_back({ g, i });
        }
        for (uint32_t o = 0; o < graphs[g].outputs.size(); ++o)
            made->outputs.push_back({ g, o });
    }
    // Runs parallel to outputs: the same flat index names an output and its result.
    made->computed.resize(made->outputs.size());
    context->handles.fetch_add(1);
    *handle = made;
    return 0;
}

int substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr || handle->running)
        return 1;
    // Buffers must go before the count drops, because freeing them uses the context, and the
    // context may be released once the count is 0.
    for (SubstanceComputed& computed : handle->computed)
        DropComputed(*handle, computed);
    handle->context->handles.fetch_sub(1);
    delete handle;
    return 0;
}

// The identifier and alteredOutputs pointers refer to the handle's own package and end with the
// handle. The default comes from the package, so pushed values do not show here.
int substanceHandleGetInputDesc(SubstanceHandle* handle, unsigned index, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || index >= handle->inputs.size())
        return 1;
    const SubstanceSlot& slot = handle->inputs[index];
    const Input& input = handle->linked.graphs[slot.graph].inputs[slot.index];
    desc->inputId = input.uid;
    desc->inputType = input.type;
    desc->identifier = input.identifier.c_str();
    memcpy(desc->defaultValue, input.value, sizeof(desc->defaultValue));
    desc->alteredOutputs = input.altered.data();
    desc->alteredOutputCount = uint32_t(input.altered.size());
    return 0;
}

int substanceHandleGetOutputDesc(SubstanceHandle* handle, unsigned index, SubstanceOutputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || index >= handle->outputs.size())
        return 1;
    const SubstanceSlot& slot = handle->outputs[index];
    const Graph& graph = handle->linked.graphs[slot.graph];
    const Output& output = graph.outputs[slot.index];
    int width = 0, height = 0;
    // The size follows the current value of $outputsize, so pushing that input changes the answer.
    ProceduralGenerator::OutputSize(graph, handle->values[slot.graph], width, height);
    desc->outputId = output.uid;
    desc->format = output.format;
    desc->mipmaps = output.mipmaps;
    desc->level0Width = uint32_t(width);
    desc->level0Height = uint32_t(height);
    desc->identifier = output.identifier.c_str();
    return 0;
}

int substanceHandlePushInput(SubstanceHandle* handle, unsigned flags, unsigned inputIndex, unsigned inputType,
    const void* value)
{
    if (handle == nullptr || handle->running || (flags != 0 && flags != kSubstancePushHint) ||
        inputIndex >= handle->inputs.size())
        return 1;
    const SubstanceSlot& slot = handle->inputs[inputIndex];
    const Input& input = handle->linked.graphs[slot.graph].inputs[slot.index];
    if (inputType != input.type)
        return 1;
    // A hint goes through the checks above but stores nothing, and its value may be null.
    if (flags == kSubstancePushHint)
        return 0;
    if (value == nullptr)
        return 1;
    if (input.type == kSubstanceInputImage)
    {
        // The pointer itself is kept, so the record must stay alive through later starts. It must
        // also be writable, because LockImages fills in its request fields, hence the const_cast.
        handle->images[slot.graph][slot.index] = static_cast<SubstanceTextureInput*>(const_cast<void*>(value));
        return 0;
    }
    // Plain values are copied, so the caller may reuse its memory at once. Each component takes 4
    // bytes.
    memcpy(handle->values[slot.graph].values[slot.index].data(), value, size_t(ComponentCount(input.type)) * 4);
    return 0;
}

int substanceHandlePushOutputs(SubstanceHandle* handle, unsigned flags, const uint32_t* uids, unsigned count,
    void* reserved)
{
    if (handle == nullptr || handle->running || reserved != nullptr ||
        (flags != kSubstanceOutputsByUID && flags != (kSubstanceOutputsByUID | kSubstancePushHint)) ||
        (count != 0 && uids == nullptr))
        return 1;
    // All uids are resolved before any is queued, so one unknown uid fails the call and leaves the
    // queue as it was.
    std::vector<unsigned> indices(count);
    for (unsigned i = 0; i < count; ++i)
        if (!FindOutput(*handle, uids[i], indices[i]))
            return 1;
    if (flags & kSubstancePushHint)
        return 0;
    // An output already waiting is not queued again, so pushing the same uid twice computes it
    // once.
    for (unsigned index : indices)
        if (std::find(handle->pending.begin(), handle->pending.end(), index) == handle->pending.end())
            handle->pending.push_back(index);
    return 0;
}

int substanceHandleStart(SubstanceHandle* handle, unsigned flags)
{
    if (handle == nullptr || handle->running || flags != 0)
        return 1;
    // Callbacks run inside the loop below and may call back with this handle. The flag makes
    // pushes, a nested start, a flush and a release fail meanwhile. substanceHandleGetOutputs does
    // not test it, so outputCompleted can collect its texture at once.
    handle->running = true;
    const std::vector<unsigned> pending = std::move(handle->pending);
    handle->pending.clear();
    int result = 0;
    for (unsigned index : pending)
    {
        if (!Compute(*handle, index))
        {
            // One failure does not stop the rest. The failed output gets no completion callback
            // and is not queued again.
            result = 1;
            continue;
        }
        if (handle->context->outputCompleted != nullptr)
            handle->context->outputCompleted(handle, index);
    }
    handle->running = false;
    return result;
}

// Drops the queue and the results nobody collected. Pushed input values and image records stay.
int substanceHandleFlush(SubstanceHandle* handle)
{
    if (handle == nullptr || handle->running)
        return 1;
    handle->pending.clear();
    for (SubstanceComputed& computed : handle->computed)
        DropComputed(*handle, computed);
    return 0;
}

// There is no test of running here, which lets the raiseBudget callback change the limit in the
// middle of a start.
int substanceHandleSwitchResources(SubstanceHandle* handle, unsigned reserved, const SubstanceResources* resources,
    void* reservedPointer, unsigned reservedCount)
{
    if (handle == nullptr || resources == nullptr || reserved != 0 || reservedPointer != nullptr || reservedCount != 0 ||
        !ValidResources(*resources))
        return 1;
    memcpy(handle->cores, resources->cores, sizeof(handle->cores));
    handle->memoryBudget = resources->memoryBudget;
    return 0;
}

int substanceHandleGetOutputs(SubstanceHandle* handle, unsigned flags, uint32_t uid, unsigned count,
    SubstanceTexture* texture)
{
    unsigned index = 0;
    if (handle == nullptr || texture == nullptr || flags != kSubstanceOutputsByUID || count != 1 ||
        !FindOutput(*handle, uid, index) || !handle->computed[index].ready)
        return 1;
    *texture = handle->computed[index].texture;
    // Resets the record without freeing, as the buffer now belongs to the caller. A second request
    // for this output fails until it has been computed again.
    handle->computed[index] = SubstanceComputed();
    return 0;
}
