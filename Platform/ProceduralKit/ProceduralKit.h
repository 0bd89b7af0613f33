#pragma once

#include <cstddef>
#include <cstdint>

// The procedural-texture kit: a linker that merges packages, reshapes and selects their outputs,
// and a rendering engine that computes outputs from the linked data. Every entry point returns 0
// on success. The kit has no threads: every callback runs on the thread that called the entry
// point that triggers it.

struct SubstanceContext;
struct SubstanceHandle;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

enum
{
    kSubstanceEngineVersion = 0x10002,
    kSubstanceLinkerVersion = 0x10001,
    kSubstanceLinkerTarget = 19,
};

// Input types.
enum SubstanceInputType
{
    kSubstanceInputFloat = 0,
    kSubstanceInputFloat2 = 1,
    kSubstanceInputFloat3 = 2,
    kSubstanceInputFloat4 = 3,
    kSubstanceInputInt = 4,
    kSubstanceInputImage = 5,
    kSubstanceInputInt2 = 8,
    kSubstanceInputInt3 = 9,
    kSubstanceInputInt4 = 10,
};

// Pixel format codes of texture records and image requests.
enum SubstancePixelFormat
{
    kSubstancePixelRGBA8 = 0,
    kSubstancePixelPVRTC4 = 7,   // outputs only
    kSubstancePixelRGB8 = 8,
    kSubstancePixelA8 = 12,    // one channel, read into all four
    kSubstancePixelRGBA16 = 16,
    kSubstancePixelRGB16 = 24,
};

// Callback slots of the engine context and of the linker context.
enum SubstanceCallbackSlot
{
    kSubstanceCallbackOutputCompleted = 2,
    kSubstanceCallbackRaiseBudget = 3,
    kSubstanceCallbackLinkerUIDChanged = 4,
    kSubstanceCallbackMalloc = 5,
    kSubstanceCallbackFree = 6,
    kSubstanceCallbackInputImageLock = 9,
    kSubstanceCallbackInputImageUnlock = 10,
};

enum
{
    kSubstancePushHint = 0x800,       // push input: no value, a hint only
    kSubstanceOutputsByUID = 2,       // push outputs, get outputs
    kSubstanceSelectAdd = 1,          // select outputs
    kSubstanceSelectClear = 2,
    kSubstanceLayoutChannels = 2,     // create shuffled output: the 68-byte channel layout
    kSubstanceUIDChangedOutput = 0,   // linker callback kinds
    kSubstanceUIDChangedInput = 1,
    kSubstanceCoreUse = 9,
    kSubstanceCoreLeave = 1,
};

// A computed texture or an input image: the pixels and their layout. Mip count 0 means the full
// chain. Never stored as it stands (the pointer makes it 16 bytes here).
struct SubstanceTexture
{
    void* buffer;
    uint16_t level0Width;
    uint16_t level0Height;
    uint8_t pixelFormat;
    uint8_t channelsOrder;
    uint8_t mipmapCount;
    uint8_t spare;
};
static_assert(sizeof(SubstanceTexture) == 8 + sizeof(void*), "pointer, sizes, format, order, levels, spare");

// The value of an image input: the texture the engine fills when the kit asks for it, after the
// request the kit fills in (size, format, levels).
struct SubstanceTextureInput
{
    SubstanceTexture texture;
    uint32_t requestWidth;
    uint32_t requestHeight;
    uint8_t requestFormat;
    uint8_t requestMipmapCount;
    uint8_t spare[2];
};

// Resources for later computations: one byte per core (9 use, 1 leave) and the memory budget in
// bytes (0: none). Budgets are advisory: a short budget calls the raise-budget callback, and the
// computation goes on.
struct SubstanceResources
{
    uint8_t reserved0[4];
    uint8_t cores[32];
    uint8_t reserved1[32];
    uint32_t memoryBudget;
    uint8_t reserved2[16];
};
static_assert(sizeof(SubstanceResources) == 88, "the resources record is 88 bytes");
static_assert(offsetof(SubstanceResources, cores) == 4 && offsetof(SubstanceResources, memoryBudget) == 68,
    "cores at bytes 4-35, the budget at byte 68");

// The channel layout of a shuffled output, one entry per destination channel in memory order.
// With useFloats set, an entry's value is a + (b - a) x source: a at source 0, b at source 1.
struct SubstanceChannelEntry
{
    uint32_t outputUID;
    uint32_t channel;
    float a;
    float b;
};
struct SubstanceChannelLayout
{
    SubstanceChannelEntry entries[4];
    uint32_t useFloats;
};
static_assert(sizeof(SubstanceChannelLayout) == 68, "the channel layout is 68 bytes");

struct SubstanceInputDesc
{
    uint32_t inputId;               // UID
    uint32_t inputType;             // SubstanceInputType
    const char* identifier;         // e.g. "$outputsize"; valid while the handle lives
    uint32_t defaultValue[4];       // floats or integers by type
    const uint32_t* alteredOutputs; // UIDs of the outputs the input changes
    uint32_t alteredOutputCount;
};

struct SubstanceOutputDesc
{
    uint32_t outputId;              // UID
    uint32_t format;                // SubstancePixelFormat
    uint32_t mipmaps;               // 0: the full chain
    uint32_t level0Width;           // from the current "$outputsize"
    uint32_t level0Height;
    const char* identifier;
};

typedef void (*SubstanceCallbackFunction)();
typedef void (*SubstanceOutputCompletedCallback)(SubstanceHandle* handle, unsigned outputIndex);
typedef void (*SubstanceRaiseBudgetCallback)(SubstanceHandle* handle, size_t bytesNeeded);
typedef void* (*SubstanceMallocCallback)(size_t bytes, size_t alignment);
typedef void (*SubstanceFreeCallback)(void* memory);
typedef void (*SubstanceInputImageCallback)(SubstanceHandle* handle, void* userData, unsigned inputIndex,
    SubstanceTextureInput* image);
typedef void (*SubstanceLinkerUIDChangedCallback)(SubstanceLinkerHandle* handle, unsigned kind, uint32_t previousUID,
    uint32_t newUID);

// Rendering engine.
int substanceContextInit(SubstanceContext** context, void* userData, unsigned version, unsigned reserved);
int substanceContextSetCallback(SubstanceContext* context, unsigned slot, SubstanceCallbackFunction function);
// Fails while handles of the context remain.
int substanceContextRelease(SubstanceContext* context);

// Opens the linked data (4-byte aligned; size 0: the size its header records). The handle keeps
// its own copy of what it needs.
int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* linkedData, size_t size,
    const SubstanceResources* resources);
int substanceHandleRelease(SubstanceHandle* handle);
int substanceHandleGetInputDesc(SubstanceHandle* handle, unsigned index, SubstanceInputDesc* desc);
int substanceHandleGetOutputDesc(SubstanceHandle* handle, unsigned index, SubstanceOutputDesc* desc);
// Scalars are copied; an image value is the address of a SubstanceTextureInput, read when computing.
int substanceHandlePushInput(SubstanceHandle* handle, unsigned flags, unsigned inputIndex, unsigned inputType,
    const void* value);
// flags: kSubstanceOutputsByUID, or with kSubstancePushHint as hints (nothing is computed for them).
int substanceHandlePushOutputs(SubstanceHandle* handle, unsigned flags, const uint32_t* uids, unsigned count,
    void* reserved);
// Computes the pushed outputs before returning; the callbacks run inside.
int substanceHandleStart(SubstanceHandle* handle, unsigned flags);
// Drops pushed outputs and frees computed ones that were not taken.
int substanceHandleFlush(SubstanceHandle* handle);
int substanceHandleSwitchResources(SubstanceHandle* handle, unsigned reserved, const SubstanceResources* resources,
    void* reservedPointer, unsigned reservedCount);
// Hands over a computed output: the caller frees its pixels through the free callback.
int substanceHandleGetOutputs(SubstanceHandle* handle, unsigned flags, uint32_t uid, unsigned count,
    SubstanceTexture* texture);

// Linker.
int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned version, unsigned target);
int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned slot, SubstanceCallbackFunction function);
int substanceLinkerContextRelease(SubstanceLinkerContext* context);
int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
// Adds a package; UIDs that clash with earlier packages are renamed through the UID-changed callback.
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size);
// A new output made from channels of outputs of one package; format RGBA8 or PVRTC4.
int substanceLinkerHandleCreateShuffledOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, unsigned format,
    unsigned reserved, unsigned layoutKind, const SubstanceChannelLayout* layout);
// Fixes an input's value into the linked data; the input leaves the linked input list.
int substanceLinkerHandleConstifyInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t value[4]);
// Mode kSubstanceSelectClear (uid 0) or kSubstanceSelectAdd. Selecting an output links it and the
// shuffled outputs made from it; with nothing selected every output is linked.
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned mode, uint32_t uid);
// The linked data stays valid until the next link or the handle's release.
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size);
