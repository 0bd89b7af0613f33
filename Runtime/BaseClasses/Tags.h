#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Tags are numbers with names; layers are 32 named slots. The tables are process-wide and are
// rebuilt from the built-in names plus the stored user names whenever a TagManager is read.
enum
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 30000,
};

enum
{
    kDefaultLayer = 0,
    kTransparentFXLayer = 1,
    kIgnoreRaycastLayer = 2,
    kWaterLayer = 4,
    kNumberOfBuiltinLayers = 8,
    kNumberOfLayers = 32,
};

void RegisterDefaultTagsAndLayers();
void RegisterTag(uint32_t tag, const EngineString& name);
void RegisterLayer(uint32_t layer, const EngineString& name);

// -1 when the name is not registered.
int TagFromName(const EngineString& name);
// A shared empty string for an unregistered number.
const EngineString& TagToName(uint32_t tag);
int LayerFromName(const EngineString& name);
// Logs "Layer index out of bounds" and answers the empty string for 32 or more.
const EngineString& LayerToName(uint32_t layer);
inline int GetDefaultLayerIndex() { return kDefaultLayer; }

// The user tags (numbers kFirstUserTag .. kLastUserTag) in number order, as the TagManager writes them.
void GetUserTagNames(void (*visit)(uint32_t tag, const EngineString& name, void* context), void* context);

// Empties every table (engine cleanup).
void CleanupTagsAndLayers();

// The stored form of the project's user tags and user layer names. Reading one rebuilds the
// process-wide tables; writing one stores the current user tags and the 32 layer names.
class TagManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, 78, false)
public:
    TagManager(MemoryLabel label, ObjectCreationMode mode);

    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

typedef dynamic_array<EngineString> TagNameArray;

// The tag list a TagManager writes: the user tags in number order, always ending with "".
void GetUserTagListForWriting(TagNameArray& tags);
// Rebuilds the tables from stored user tags and the stored names of layers 8..31.
void RegisterStoredTagsAndLayers(const TagNameArray& tags, const EngineString* layerNames);

const char* GetLayerFieldName(int layer);

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TagNameArray tags(kMemTempAlloc);
    EngineString layers[kNumberOfLayers];
    if (!transfer.IsReading())
    {
        GetUserTagListForWriting(tags);
        for (int i = 0; i < kNumberOfLayers; ++i)
            layers[i] = LayerToName(uint32_t(i));
    }
    transfer.Transfer(tags, "tags", 0x800);
    for (int i = 0; i < kNumberOfLayers; ++i)
        transfer.Transfer(layers[i], GetLayerFieldName(i), i < kNumberOfBuiltinLayers ? 16 : 0);
    if (transfer.IsReading())
        RegisterStoredTagsAndLayers(tags, layers);
}

void RegisterClass_TagManager();
