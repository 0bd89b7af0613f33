#pragma once

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/ProceduralKit/PackageWriter.h"
#include "Platform/ProceduralKit/ProceduralKit.h"

// An engine context whose callbacks record what the kit does, in order, and take each completed
// output as the engine does (output description, then the output by its UID).
class KitRecorder
{
public:
    enum EventKind
    {
        kMalloc,
        kFree,
        kCompleted,
        kRaiseBudget,
        kLock,
        kUnlock,
    };
    struct Event
    {
        EventKind kind;
        uint64_t value;           // bytes, output index or input index
        std::thread::id thread;
    };
    struct Fetched
    {
        uint32_t uid;
        SubstanceTexture texture;
    };

    KitRecorder();
    ~KitRecorder();

    std::vector<EventKind> Kinds() const;
    void FreeFetched();

    SubstanceContext* context = nullptr;
    std::vector<Event> events;
    std::vector<Fetched> fetched;
    bool fetchOnCompleted = true;
    long liveBlocks = 0;
    // Fills an image input's texture when the kit locks it; by default nothing.
    std::function<void(SubstanceTextureInput&)> onLock;
    // Runs inside the raise-budget callback.
    std::function<void(SubstanceHandle*)> onRaiseBudget;
};

// Pushes the packages into one linker, selects the given outputs (none: every output) and links.
std::vector<uint8_t> LinkPackages(const std::vector<std::vector<uint8_t>>& packages,
    const std::vector<uint32_t>& selected = {});
// Opens linked data as a handle of the recorder's context; null on failure.
SubstanceHandle* OpenLinked(KitRecorder& recorder, const std::vector<uint8_t>& linked);
// Pushes the outputs by UID and starts; returns the start's result.
int ComputeOutputs(SubstanceHandle* handle, const std::vector<uint32_t>& uids);
const KitRecorder::Fetched* FindFetched(const KitRecorder& recorder, uint32_t uid);
// Output value as a colour: (r, g, b, a).
ProceduralPackageWriter::Color Rgba(float r, float g, float b, float a = 1.0f);
// A float in [0, 1] as the kit stores it in a byte.
uint8_t StoredByte(float v);
