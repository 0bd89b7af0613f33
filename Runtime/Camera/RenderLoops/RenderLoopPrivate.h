#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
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

// The first subshader of the replacement shader whose tag has the value the material's shader
// gives it (in its active subshader); -1 when none.
int FindReplacementSubShader(Shader& replacement, Shader* materialShader, int tagID);

// Draws the items with every pass of the replacement shader's subshader chosen by tag (the
// first subshader for an empty tag), nearest first within a subshader; no batching or lights.
void RenderItemsWithShaderReplacement(const RenderItems& items, Shader& shader, const char* tag);

// Builds one item per (visible node, material slot): dropped for a non-finite inverse scale or
// a slot that the replacement shader has no subshader for.
void BuildRenderItems(const RenderLoopContext& context, const VisibleNodes& nodes, Shader* replacementShader,
    const char* replacementTag, RenderItems& opaque, RenderItems& transparent);

// Sets the camera's view matrix and the sRGB write state, and clears the camera when asked.
void BeginSubLoopDrawing(const RenderLoopContext& context, bool clearCamera);
// Adds the item's subset with its node's matrix to the batch.
void AddItemToBatch(BatchRenderer& batcher, const RenderItem& item, const ChannelAssigns* channels);

// The render settings' ambient colour in the active colour space; black without settings.
ColorRGBA RenderLoopAmbientColor();

// Walks the render manager's renderables along the queues drawn.
class RenderableWalker
{
public:
    RenderableWalker(const RenderLoopContext& context)
        : m_Renderables(GetRenderManager().GetRenderables()), m_It(m_Renderables.begin()), m_Start(context.queueRangeStart),
          m_End(context.queueRangeEnd), m_Stage(context.replacementInUse ? 1 : 0)
    {
    }
    // Everything up to and including the queue.
    void DrawUpTo(int queue)
    {
        Skip();
        for (; m_It != m_Renderables.end() && m_It->first <= queue; ++m_It)
            m_It->second->RenderRenderable(m_Stage);
    }
    void DrawRest()
    {
        Skip();
        for (; m_It != m_Renderables.end() && m_It->first < m_End; ++m_It)
            m_It->second->RenderRenderable(m_Stage);
    }

private:
    void Skip()
    {
        while (m_It != m_Renderables.end() && m_It->first < m_Start)
            ++m_It;
    }

    const RenderManager::Renderables& m_Renderables;
    RenderManager::Renderables::const_iterator m_It;
    int m_Start;
    int m_End;
    int m_Stage;
};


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

enum
{
    kPassIndexMask = 0xFF,
    kPassTypeShift = 8,
    kFirstPassFlag = 1 << 24,
    kMultiPassFlag = 1 << 25,
};

inline int GetPassIndex(const PassEntry& entry) { return int(entry.flags & kPassIndexMask); }
inline int GetPassType(const PassEntry& entry) { return int((entry.flags >> kPassTypeShift) & 0xFF); }
inline bool IsFirstPass(const PassEntry& entry) { return (entry.flags & kFirstPassFlag) != 0; }
inline bool IsMultiPass(const PassEntry& entry) { return (entry.flags & kMultiPassFlag) != 0; }

// Appends one entry per accepted pass of the subshader: the first flagged, all flagged
// multi-pass when at least two are accepted.
template<class Accept>
void AppendAcceptedPasses(int itemIndex, const std::vector<ShaderLang::Pass*>& subPasses, dynamic_array<PassEntry>& out,
    Accept accepted)
{
    int acceptedCount = 0;
    for (const ShaderLang::Pass* pass : subPasses)
        if (pass != nullptr && accepted(*pass) && ++acceptedCount >= 2)
            break;
    bool first = true;
    for (size_t p = 0; p < subPasses.size() && p <= kPassIndexMask; ++p)
    {
        const ShaderLang::Pass* pass = subPasses[p];
        if (pass == nullptr || !accepted(*pass))
            continue;
        PassEntry entry;
        entry.itemIndex = itemIndex;
        entry.flags = uint32_t(p) | (uint32_t(pass->GetLightModeAndOptions() >> 16) << kPassTypeShift);
        if (first)
            entry.flags |= kFirstPassFlag;
        if (acceptedCount >= 2)
            entry.flags |= kMultiPassFlag;
        first = false;
        out.push_back(entry);
    }
}

class RenderTexture;

// A pixel light with shadows: the bounds of the objects it shades and its map.
struct ShadowedLightRecord
{
    Matrix4x4f worldToShadow;
    MinMaxAABB receiverBounds;
    Light* light;
    RenderTexture* shadowMap;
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
    dynamic_array<ShadowedLightRecord> shadowedLights;
    dynamic_array<int> objectsInShadowRange;
    MinMaxAABB mainReceiverBounds;
};

// The light's shadow map for the forward loop (collected into a screen-space texture for a
// directional light when the device collects shadows so); outMatrix maps world to the map.
RenderTexture* RenderLightShadowMap(ForwardLoopState& state, RenderLoopContext& context, const RenderItems& items, Light& light,
    Matrix4x4f& outMatrix, const MinMaxAABB& receiverBounds, bool softShadows, bool dualLightmapsInForward);
// Draws the in-range objects' shadow-collector passes into a screen-sized texture; the map is released.
RenderTexture* CollectScreenSpaceShadows(ForwardLoopState& state, RenderLoopContext& context, const RenderItems& items,
    RenderTexture* shadowMap, Light& light, const Matrix4x4f& shadowMatrix, bool softShadows, bool dualLightmapsInForward);

// The vertex-lit loop's arrays: per object its data and its light list (a count and the lights).
struct VertexLitLoopState
{
    VertexLitLoopState();

    dynamic_array<ForwardObjectData> objects;
    dynamic_array<PassEntry> passes;
    LightStream lightStream;
    ObjectLightRecords lightScratch;
    BatchRenderer batcher;
};

// Draws the items with the shaders' forward passes (and vertex-lit passes of shaders without
// a forward subshader), sorted as opaque or transparent objects.
// mainShadowTexture: the pre-pass's screen-space shadow texture of the main light, or null.
void RenderForward(ForwardLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort,
    bool noDynamicBatching, bool clearCamera, RenderTexture* mainShadowTexture = nullptr);

// Pass filter of the forward loop.
bool ForwardPassAccepted(uint32_t optionsMask, uint32_t requiredOptions, int passType, bool hasLightmap,
    bool rgbmLightmaps, bool vertexLitMode, bool hasAdditionalLights);

// Per-object LOD fade and inverse scale for the device and the shaders.
void SetLODFadeAndScale(float lodFade, float inverseScale);

// Draws the items with the shaders' vertex-lit passes; never shadows.
void RenderVertexLit(VertexLitLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort,
    bool clearCamera);

// Pass filter of the vertex-lit loop.
bool VertexLitPassAccepted(uint32_t optionsMask, uint32_t requiredOptions, int passType, bool hasLightmap, bool rgbmLightmaps);

// The stencil bits of the layers that some light leaves out: the first four such layers, from
// the lowest up, get bits 4, 3, 2 and 1; the others none (-1).
struct LayerStencilTable
{
    uint32_t excludedMask;
    int layerBit[32];
    int excludedCount;
};
LayerStencilTable BuildLayerStencilTable(LightManager* manager);

// The pre-pass path's batcher and drawing order.
struct PrePassLoopState
{
    PrePassLoopState();

    BatchRenderer batcher;
    dynamic_array<int> order;
};

// Draws the opaque items with their pre-pass subshaders (normals, lights, final pass); items
// without one are copied to the leftovers for the forward loop.
void RenderPrePass(PrePassLoopState& state, RenderLoopContext& context, RenderItems& items, RenderItems& leftovers,
    RenderTexture*& outNormals, RenderTexture*& outDepthNormals, RenderTexture*& outMainShadow);

// The camera-space point on the far plane at a viewport point (u, v in 0..1).
Vector3f FarPlanePoint(const Matrix4x4f& inverseProjection, float u, float v);

// Adds forward-drawn items to the pre-pass's depth (transparent run) and depth-and-normals
// textures; nothing without a normals texture.
void RenderForwardObjectsIntoCameraTextures(Camera& camera, RenderTexture* normals, RenderTexture* depthNormals,
    const RenderItems& items, bool opaqueRun);

// The shadow map of one pre-pass light, collected into a screen-space texture for a directional
// light; sets the light's shadow values. Null when the light casts no shadow here.
RenderTexture* RenderPrePassLightShadows(RenderLoopContext& context, Light& light, int shadowType, const AABB& receiverBounds);
