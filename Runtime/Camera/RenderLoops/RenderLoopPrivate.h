#pragma once

#include <cstdint>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Shader;
namespace Kesto { class Material; }

// One visible renderer and material slot.
struct RenderItem
{
    Kesto::Material* material;
    int16_t queue;
    uint16_t subsetIndex;
    int16_t subShaderIndex; // -1: the shader's own choice
    uint16_t materialIndex;
    uint16_t lightmapIndex;
    int staticBatchIndex;
    float sortDistance;
    float viewDepth;
    const VisibleNode* node;
    Shader* shader;
};
typedef dynamic_array<RenderItem> RenderItems;

enum { kQueueOpaqueEnd = 2501, kQueueTransparentEnd = 5000 };

// The camera values one render of the loop reads.
struct RenderLoopContext
{
    Camera* camera = nullptr;
    Matrix4x4f worldToCamera;
    Rectf pixelRect = Rectf(0, 0, 0, 0);
    LightCullingParameters lightParams;
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    bool sortOrthographic = false;
    bool linear = false;
    bool replacementInUse = false;
    int queueRangeStart = 0;
    int queueRangeEnd = kQueueOpaqueEnd;
};

// Builds one item per (visible node, material slot): dropped for a non-finite inverse scale or
// a slot that the replacement shader has no subshader for.
void BuildRenderItems(const RenderLoopContext& context, const VisibleNodes& nodes, Shader* replacementShader,
    const char* replacementTag, RenderItems& opaque, RenderItems& transparent);

struct ForwardObjectData
{
    float invScale;
    float lodFade;
    size_t lightBlockOffset; // size_t(-1): no block
    int subShaderIndex;      // -1: not drawn
};

// One accepted pass of an item: bits 0-7 pass index, 8-15 pass type, 24 first pass of the
// object, 25 the object has several passes.
struct PassEntry
{
    int itemIndex;
    uint32_t flags;
};

// The forward loop's arrays; they keep their capacity from run to run.
struct ForwardLoopState
{
    ForwardLoopState();

    dynamic_array<ForwardObjectData> objects;
    dynamic_array<PassEntry> passes;
    LightStream lightStream;
    ObjectLightRecords lightScratch;
    BatchRenderer batcher;
};

// Draws the items with the shaders' forward passes (and vertex-lit passes of shaders without
// a forward subshader), sorted as opaque or transparent objects.
void RenderForward(ForwardLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort,
    bool noDynamicBatching, bool clearCamera);

// Pass filter of the forward loop.
bool ForwardPassAccepted(uint32_t optionsMask, uint32_t requiredOptions, int passType, bool hasLightmap,
    bool rgbmLightmaps, bool vertexLitMode, bool hasAdditionalLights);

// Per-object LOD fade and inverse scale for the device and the shaders.
void SetLODFadeAndScale(float lodFade, float inverseScale);
