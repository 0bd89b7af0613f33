#pragma once

#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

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
