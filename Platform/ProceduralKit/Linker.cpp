/*
 * Merges pushed procedural packages into one linked package and serializes it. Each pushed package
 * becomes a graph of handle->merged, with UIDs already taken replaced, so that later calls can
 * find an input or output by UID alone. Shuffled outputs and constant inputs then edit the merged
 * graphs, while the selection only filters a copy made at link time, so a handle can be changed
 * and linked again. Entry points return 0 on success and 1 on refusal, and make their checks
 * before they change the handle.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "Platform/ProceduralKit/KitObjects.h"

using namespace ProceduralPackage;

namespace
{
    // Inputs and outputs share one set, so a new UID differs from both kinds.
    void CollectUIDs(const Package& package, std::unordered_set<uint32_t>& uids)
    {
        for (const Graph& graph : package.graphs)
        {
            for (const Input& input : graph.inputs)
                uids.insert(input.uid);
            for (const Output& output : graph.outputs)
                uids.insert(output.uid);
        }
    }

    // The smallest UID above every one in use, or the first free one when that would wrap; 0 is
    // never a UID.
    uint32_t FreshUID(std::unordered_set<uint32_t>& used)
    {
        uint32_t highest = 0;
        for (uint32_t uid : used)
            highest = std::max(highest, uid);
        // With 1 and 10 in use this gives 11. With 0xFFFFFFFF in use the sum wraps to 0, and the
        // loop walks up from there to the first gap.
        uint32_t uid = highest + 1;
        while (uid == 0 || used.count(uid))
            ++uid;
        // Recorded at once, so the next call with the same set gives another UID.
        used.insert(uid);
        return uid;
    }

    // The pointer leads into a graph's outputs vector and holds only until that vector changes.
    struct OutputRef
    {
        uint32_t graph;
        const Output* output;
    };

    bool FindOutput(const Package& package, uint32_t uid, OutputRef& ref)
    {
        for (uint32_t g = 0; g < package.graphs.size(); ++g)
            for (const Output& output : package.graphs[g].outputs)
                if (output.uid == uid)
                {
                    ref = { g, &output };
                    return true;
                }
        return false;
    }

    Input* FindInputByUID(Package& package, uint32_t uid)
    {
        for (Graph& graph : package.graphs)
            for (Input& input : graph.inputs)
                if (input.uid == uid)
                    return &input;
        return nullptr;
    }
}

int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned version, unsigned target)
{
    if (context == nullptr || version != kSubstanceLinkerVersion || target != kSubstanceLinkerTarget)
        return 1;
    *context = new SubstanceLinkerContext;
    return 0;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned slot, SubstanceCallbackFunction function)
{
    if (context == nullptr || slot != kSubstanceCallbackLinkerUIDChanged)
        return 1;
    context->uidChanged = reinterpret_cast<SubstanceLinkerUIDChangedCallback>(function);
    return 0;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    // Open handles point to their context and lower its count on release, so the context has to
    // stay until the last one is gone.
    if (context == nullptr || context->handles.load() != 0)
        return 1;
    delete context;
    return 0;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return 1;
    SubstanceLinkerHandle* made = new SubstanceLinkerHandle;
    made->context = context;
    made->merged.kind = kKindLinked;
    context->handles.fetch_add(1);
    *handle = made;
    return 0;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return 1;
    // The context is reached through the handle, so the count drops before the delete.
    handle->context->handles.fetch_sub(1);
    delete handle;
    return 0;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    Package package;
    if (handle == nullptr || size == 0 || !Read(data, size, kKindPackage, package))
        return 1;
    Graph& graph = package.graphs[0];
    std::unordered_set<uint32_t> used;
    CollectUIDs(handle->merged, used);
    // Two sets are needed: earlier decides which UIDs clash with graphs already merged, while used
    // also covers the new package, so a fresh UID can't hit one that the package itself uses
    // further on.
    const std::unordered_set<uint32_t> earlier = used;
    CollectUIDs(package, used);

    struct Change
    {
        unsigned kind;
        uint32_t previous, next;
    };
    std::vector<Change> changes;
    std::map<uint32_t, uint32_t> renamedOutputs;
    // If both the merged graphs and the package use input 1 and output 10, the input becomes 11
    // and the output 12.
    for (Input& input : graph.inputs)
        if (earlier.count(input.uid))
        {
            const uint32_t uid = FreshUID(used);
            changes.push_back({ kSubstanceUIDChangedInput, input.uid, uid });
            input.uid = uid;
        }
    for (Output& output : graph.outputs)
        if (earlier.count(output.uid))
        {
            const uint32_t uid = FreshUID(used);
            changes.push_back({ kSubstanceUIDChangedOutput, output.uid, uid });
            renamedOutputs[output.uid] = uid;
            output.uid = uid;
        }
    // The altered lists name outputs by UID and must follow the renaming. This waits until the
    // output loop has filled the map; in the example above, 10 in a list becomes 12.
    for (Input& input : graph.inputs)
        for (uint32_t& uid : input.altered)
        {
            auto renamed = renamedOutputs.find(uid);
            if (renamed != renamedOutputs.end())
                uid = renamed->second;
        }
    handle->merged.graphs.push_back(std::move(graph));
    // Reported after the graph is merged, so a callback that looks up the new UID in this handle
    // finds it. Inputs are reported before outputs, each with its old and new UID.
    if (handle->context->uidChanged != nullptr)
        for (const Change& change : changes)
            handle->context->uidChanged(handle, change.kind, change.previous, change.next);
    return 0;
}

int substanceLinkerHandleCreateShuffledOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, unsigned format,
    unsigned reserved, unsigned layoutKind, const SubstanceChannelLayout* layout)
{
    if (handle == nullptr || newUID == nullptr || layout == nullptr || reserved != 0 ||
        layoutKind != kSubstanceLayoutChannels || layout->useFloats > 1 ||
        (format != kSubstancePixelRGBA8 && format != kSubstancePixelPVRTC4))
        return 1;
    // All four channels are resolved before anything is changed, so a refused layout leaves the
    // graph as it was. The sources must share one graph because a shuffle refers to its source
    // nodes by their index, which means nothing in another graph.
    OutputRef sources[4];
    for (int i = 0; i < 4; ++i)
    {
        const SubstanceChannelEntry& entry = layout->entries[i];
        if (entry.channel > 3 || !FindOutput(handle->merged, entry.outputUID, sources[i]) ||
            sources[i].graph != sources[0].graph)
            return 1;
        // The two floats are checked only when the layout says that they are used.
        if (layout->useFloats && (!std::isfinite(entry.a) || !std::isfinite(entry.b)))
            return 1;
    }
    Graph& graph = handle->merged.graphs[sources[0].graph];
    Node node;
    node.kind = kNodeShuffle;
    node.useFloats = layout->useFloats;
    for (int i = 0; i < 4; ++i)
        node.shuffle[i] = { sources[i].output->node, layout->entries[i].channel, layout->entries[i].a,
            layout->entries[i].b };
    // The new output takes its identifier and mipmap setting from the source of the first channel;
    // only the format comes from the caller.
    Output output;
    output.identifier = sources[0].output->identifier;
    output.mipmaps = sources[0].output->mipmaps;
    output.format = uint8_t(format);
    // The index that the shuffle node will get when it is appended below, so no node may be added
    // in between.
    output.node = uint32_t(graph.nodes.size());

    std::unordered_set<uint32_t> used;
    CollectUIDs(handle->merged, used);
    output.uid = FreshUID(used);
    std::vector<uint32_t> sourceUIDs;
    // Channels often read the same output; each source is listed once, in order of first use.
    for (const SubstanceChannelEntry& entry : layout->entries)
        if (std::find(sourceUIDs.begin(), sourceUIDs.end(), entry.outputUID) == sourceUIDs.end())
            sourceUIDs.push_back(entry.outputUID);
    // Inputs that alter a source alter the new output too.
    for (Input& input : graph.inputs)
        for (uint32_t uid : sourceUIDs)
            if (std::find(input.altered.begin(), input.altered.end(), uid) != input.altered.end())
            {
                // One matching source is enough. Leaving the loop here keeps the new UID from
                // being added twice when an input alters several sources.
                input.altered.push_back(output.uid);
                break;
            }
    // Appending to outputs can move its elements and leave the pointers in sources dangling, so
    // everything needed from them was copied above.
    graph.nodes.push_back(node);
    graph.outputs.push_back(output);
    handle->shuffledOutputs.push_back(output.uid);
    handle->shuffledSources.push_back(sourceUIDs);
    *newUID = output.uid;
    return 0;
}

int substanceLinkerHandleConstifyInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t value[4])
{
    if (handle == nullptr || value == nullptr)
        return 1;
    Input* input = FindInputByUID(handle->merged, inputUID);
    if (input == nullptr || input->type == kSubstanceInputImage)
        return 1;
    // The value words hold raw bits of the input's own type. For an integer input 2 is stored as
    // 2; for a float input it is converted first and stored as the bits of 2.0f, 0x40000000.
    for (int i = 0; i < 4; ++i)
    {
        if (IsIntegerType(input->type))
            input->value[i] = uint32_t(value[i]);
        else
        {
            const float f = float(value[i]);
            memcpy(&input->value[i], &f, 4);
        }
    }
    input->flags |= kInputConstant;
    return 0;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned mode, uint32_t uid)
{
    if (handle == nullptr)
        return 1;
    // Clearing ignores uid and brings back the default, in which linking keeps every output.
    if (mode == kSubstanceSelectClear)
    {
        handle->selection.clear();
        return 0;
    }
    OutputRef ref;
    if (mode != kSubstanceSelectAdd || !FindOutput(handle->merged, uid, ref))
        return 1;
    handle->selection.insert(uid);
    return 0;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr || handle->merged.graphs.empty())
        return 1;
    std::unordered_set<uint32_t> linked;
    if (handle->selection.empty())
        CollectUIDs(handle->merged, linked);
    else
    {
        // A shuffled output comes along when a selected output is one of its sources, even if it
        // was not selected itself.
        linked.insert(handle->selection.begin(), handle->selection.end());
        for (size_t i = 0; i < handle->shuffledOutputs.size(); ++i)
            for (uint32_t source : handle->shuffledSources[i])
                if (handle->selection.count(source))
                    linked.insert(handle->shuffledOutputs[i]);
    }
    // Outputs are dropped from a copy, so a later link with another selection still finds them in
    // merged. Nodes and inputs are not filtered.
    Package package = handle->merged;
    size_t outputs = 0;
    for (Graph& graph : package.graphs)
    {
        graph.outputs.erase(std::remove_if(graph.outputs.begin(), graph.outputs.end(),
                                [&](const Output& output) { return !linked.count(output.uid); }),
            graph.outputs.end());
        outputs += graph.outputs.size();
    }
    if (outputs == 0)
        return 1;
    const std::vector<uint8_t> bytes = Write(package);
    // The size is rounded up to whole words and the tail is zero: 10 bytes take 3 words, yet the
    // reported size stays 10. The returned pointer leads into this storage, so it lasts until the
    // next successful link or the handle's release.
    handle->linkedData.assign((bytes.size() + 3) / 4, 0);
    memcpy(handle->linkedData.data(), bytes.data(), bytes.size());
    handle->linkedSize = bytes.size();
    *data = handle->linkedData.data();
    *size = handle->linkedSize;
    return 0;
}
