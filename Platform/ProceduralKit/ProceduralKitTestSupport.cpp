/*
 * Routes the kit's callbacks into one recorder object and wraps linking, opening and computing so
 * that a test can drive the whole path in a few calls. LinkPackages turns packages into linked
 * bytes, OpenLinked makes a handle from them, and ComputeOutputs pushes, starts and flushes.
 * During the start the callbacks append events and take finished textures. They find the recorder
 * through a file-wide pointer, so only one recorder can be live at a time, and handles must be
 * released before it is destroyed.
 */
#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
    // The malloc and free callbacks receive no user data, so this pointer is their only way to the
    // recorder.
    KitRecorder* s_Recorder = nullptr;

    void Record(KitRecorder::EventKind kind, uint64_t value)
    {
        s_Recorder->events.push_back({ kind, value, std::this_thread::get_id() });
    }

    void* OnMalloc(size_t bytes, size_t alignment)
    {
        Record(KitRecorder::kMalloc, bytes);
        ++s_Recorder->liveBlocks;
        // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 20 bytes at
        // alignment 16 become 32. The event above keeps the 20 asked for.
        return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    }

    void OnFree(void* memory)
    {
        Record(KitRecorder::kFree, 0);
        --s_Recorder->liveBlocks;
        std::free(memory);
    }

    void OnCompleted(SubstanceHandle* handle, unsigned index)
    {
        Record(KitRecorder::kCompleted, index);
        if (!s_Recorder->fetchOnCompleted)
            return;
        // The callback gives an index but outputs are taken by UID, so the description translates.
        // A failed ASSERT leaves only this callback; FindFetched then returns null for the output.
        SubstanceOutputDesc desc;
        ASSERT_EQ(0, substanceHandleGetOutputDesc(handle, index, &desc));
        KitRecorder::Fetched fetched = { desc.outputId, {} };
        ASSERT_EQ(0, substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.outputId, 1, &fetched.texture));
        s_Recorder->fetched.push_back(fetched);
    }

    void OnRaiseBudget(SubstanceHandle* handle, size_t bytes)
    {
        Record(KitRecorder::kRaiseBudget, bytes);
        if (s_Recorder->onRaiseBudget)
            s_Recorder->onRaiseBudget(handle);
    }

    void OnLock(SubstanceHandle*, void* userData, unsigned index, SubstanceTextureInput* image)
    {
        EXPECT_EQ(s_Recorder, userData);
        Record(KitRecorder::kLock, index);
        if (s_Recorder->onLock)
            s_Recorder->onLock(*image);
    }

    void OnUnlock(SubstanceHandle*, void*, unsigned index, SubstanceTextureInput*)
    {
        Record(KitRecorder::kUnlock, index);
    }

    template <class F>
    SubstanceCallbackFunction AsCallback(F function)
    {
        return reinterpret_cast<SubstanceCallbackFunction>(function);
    }
}

KitRecorder::KitRecorder()
{
    // Set before any callback is registered, so the first one to run already finds its recorder.
    s_Recorder = this;
    EXPECT_EQ(0, substanceContextInit(&context, this, kSubstanceEngineVersion, 0));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackMalloc, AsCallback(&OnMalloc)));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackFree, AsCallback(&OnFree)));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted, AsCallback(&OnCompleted)));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackRaiseBudget, AsCallback(&OnRaiseBudget)));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackInputImageLock, AsCallback(&OnLock)));
    EXPECT_EQ(0, substanceContextSetCallback(context, kSubstanceCallbackInputImageUnlock, AsCallback(&OnUnlock)));
}

KitRecorder::~KitRecorder()
{
    // Pixels go first and the pointer last, because OnFree counts through it. The block count is
    // checked once the context is gone.
    FreeFetched();
    EXPECT_EQ(0, substanceContextRelease(context));
    EXPECT_EQ(0, liveBlocks);
    s_Recorder = nullptr;
}

std::vector<KitRecorder::EventKind> KitRecorder::Kinds() const
{
    std::vector<EventKind> kinds;
    for (const Event& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

void KitRecorder::FreeFetched()
{
    // Clearing the list afterwards keeps the destructor from freeing the same pixels again after a
    // test's own call.
    for (Fetched& f : fetched)
        OnFree(f.texture.buffer);
    fetched.clear();
}

std::vector<uint8_t> LinkPackages(const std::vector<std::vector<uint8_t>>& packages, const std::vector<uint32_t>& selected)
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    std::vector<uint8_t> linked;
    if (substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget) != 0)
        return linked;
    if (substanceLinkerHandleInit(&linker, context) == 0)
    {
        // After the first failure no later push, select or link runs, and the caller gets an empty
        // vector.
        bool ok = true;
        for (const std::vector<uint8_t>& package : packages)
            ok = ok && substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()) == 0;
        for (uint32_t uid : selected)
            ok = ok && substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectAdd, uid) == 0;
        const void* data = nullptr;
        size_t size = 0;
        // The bytes belong to the linker handle, so they are copied before its release.
        if (ok && substanceLinkerHandleLink(linker, &data, &size) == 0)
            linked.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        substanceLinkerHandleRelease(linker);
    }
    substanceLinkerContextRelease(context);
    return linked;
}

SubstanceHandle* OpenLinked(KitRecorder& recorder, const std::vector<uint8_t>& linked)
{
    // The vector's storage comes from operator new, aligned for any scalar.
    SubstanceHandle* handle = nullptr;
    if (linked.empty() || substanceHandleInit(&handle, recorder.context, linked.data(), linked.size(), nullptr) != 0)
        return nullptr;
    return handle;
}

int ComputeOutputs(SubstanceHandle* handle, const std::vector<uint32_t>& uids)
{
    const int pushed = substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, uids.data(), unsigned(uids.size()), nullptr);
    if (pushed != 0)
        return pushed;
    const int started = substanceHandleStart(handle, 0);
    // Flushes after a failed start too, so that pushed outputs do not carry over into the next
    // call.
    substanceHandleFlush(handle);
    return started;
}

const KitRecorder::Fetched* FindFetched(const KitRecorder& recorder, uint32_t uid)
{
    for (const KitRecorder::Fetched& f : recorder.fetched)
        if (f.uid == uid)
            return &f;
    return nullptr;
}

ProceduralPackageWriter::Color Rgba(float r, float g, float b, float a)
{
    return { r, g, b, a };
}

uint8_t StoredByte(float v)
{
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
    return uint8_t(v * 255.0f + 0.5f);
}
