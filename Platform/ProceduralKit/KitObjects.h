#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

#include "Platform/ProceduralKit/Generator.h"
#include "Platform/ProceduralKit/PackageFormat.h"
#include "Platform/ProceduralKit/ProceduralKit.h"

// The kit's objects behind the opaque pointers of ProceduralKit.h.

struct SubstanceContext
{
    void* userData = nullptr;
    SubstanceOutputCompletedCallback outputCompleted = nullptr;
    SubstanceRaiseBudgetCallback raiseBudget = nullptr;
    SubstanceMallocCallback malloc = nullptr;
    SubstanceFreeCallback free = nullptr;
    SubstanceInputImageCallback imageLock = nullptr;
    SubstanceInputImageCallback imageUnlock = nullptr;
    // Handles may be opened and released on different threads.
    std::atomic<int> handles{ 0 };
};

// Where an input or output of the linked data lives.
struct SubstanceSlot
{
    uint32_t graph = 0;
    uint32_t index = 0;
};

struct SubstanceComputed
{
    SubstanceTexture texture = {};
    size_t bytes = 0;
    bool ready = false;
};

struct SubstanceHandle
{
    SubstanceContext* context = nullptr;
    ProceduralPackage::Package linked;
    std::vector<ProceduralGenerator::InputValues> values;      // per graph
    std::vector<std::vector<SubstanceTextureInput*>> images;   // per graph, per input
    std::vector<SubstanceSlot> inputs;                         // the visible (not constant) inputs
    std::vector<SubstanceSlot> outputs;
    std::vector<SubstanceComputed> computed;                   // per output
    std::vector<unsigned> pending;                             // output indices pushed, in order
    uint8_t cores[32];
    uint32_t memoryBudget = 0;
    bool running = false;
};

struct SubstanceLinkerContext
{
    SubstanceLinkerUIDChangedCallback uidChanged = nullptr;
    std::atomic<int> handles{ 0 };
};

struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context = nullptr;
    ProceduralPackage::Package merged;      // one graph per pushed package, shuffled outputs added
    std::vector<uint32_t> shuffledOutputs;  // UIDs made by the linker
    std::vector<std::vector<uint32_t>> shuffledSources; // the outputs each one reads
    std::set<uint32_t> selection;
    std::vector<uint32_t> linkedData;       // 4-byte aligned storage of the last link
    size_t linkedSize = 0;
};
