/*
 * Draws a list of render items with forward lighting. RenderForward first walks the items to
 * choose a subshader, build a block of lights and collect accepted passes and shadow receivers. It
 * then sorts the passes, renders the shadow maps and walks the sorted passes, joining neighbours
 * with equal state into batches and drawing the render manager's renderables between queues. The
 * arrays of ForwardLoopState carry results from step to step: pass entries index the items and the
 * per-object data alike, and light blocks are found by their offset in one shared stream.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/ShadowRenderLoop.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
// The state a draw shares with the draws batched before it.
struct BatchStateKey
{
    uint8_t rendererType;
    int transformType;
    float invScale;
    float lodFade;
    const Kesto::Material* material;
    const Shader* shader;
    int subShader;
    int passType;
    int passIndex;
    // Points into the state's light stream, so keys are built only after the last block has been
    // appended. Blocks are compared by content, not by address.
    const ForwardLightsBlock* lights;
    bool receivesShadowsInRange;
    int lightmapIndex;
    Vector4f lightmapST;
};

// Two draws match only when they use the same lights in the same order. A missing block matches
// nothing, not even another missing block, so a draw without lights data always opens a new batch.
bool SameLights(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Equal counts are settled first, which keeps the loop below within the lights of both blocks.
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount || a->vertexLightCount != b->vertexLightCount)
        return false;
    for (int i = 0; i < a->pixelLightCount + a->vertexLightCount; ++i)
        if (a->GetLight(i) != b->GetLight(i))
            return false;
    // The harmonics must agree byte for byte, while the two fades may differ by rounding.
    return memcmp(a->sh, b->sh, sizeof(a->sh)) == 0 && std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) <= 1e-6f &&
        std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) <= 1e-6f;
}

// RenderForward compares against the key that opened the batch, not the previous draw, so small
// differences cannot add up along a batch. With the fade tolerance of 0.0625, a batch opened at
// 0.50 accepts 0.55 but not 0.60.
bool SameBatchState(const BatchStateKey& a, const BatchStateKey& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
        a.shader == b.shader && SameLights(a.lights, b.lights) && a.subShader == b.subShader && a.passType == b.passType &&
        a.passIndex == b.passIndex && std::fabs(a.invScale - b.invScale) <= 1e-6f && std::fabs(a.lodFade - b.lodFade) <= 0.0625f &&
        a.receivesShadowsInRange == b.receivesShadowsInRange && a.lightmapIndex == b.lightmapIndex && a.lightmapST == b.lightmapST;
}

// The subshader an item draws with and whether it is a vertex-lit one; -1 when none.
int ChooseSubShader(const RenderItem& item, bool lightmapped, bool& vertexLitMode)
{
    vertexLitMode = false;
    // An index already set on the item wins and leaves vertexLitMode false, so its passes are
    // filtered by the forward rules.
    if (item.subShaderIndex >= 0)
        return item.subShaderIndex;
    ShaderLang::IntShader* parsed = item.shader->GetShaderLangShader();
    if (parsed == nullptr)
        return -1;
    // A forward subshader is preferred; the vertex paths are a fallback, and which one is asked
    // for depends on whether the item has a lightmap.
    const int forward = parsed->GetSubShaderIndexForPath(ShaderLang::IntShader::kPathForward);
    if (forward >= 0)
        return forward;
    const int vertex = parsed->GetSubShaderIndexForPath(
        lightmapped ? ShaderLang::IntShader::kPathLightmappedVertex : ShaderLang::IntShader::kPathVertexLit);
    if (vertex >= 0)
        vertexLitMode = true;
    return vertex;
}

// A pixel light's shadow record grows by the box; a light without one gets one when directional
// or when its near side lies within the shadow distance.
void AddShadowedLight(ForwardLoopState& state, const RenderLoopContext& context, Light& light, const AABB& box, float shadowDistance)
{
    // One record is kept for each light, so a light that reaches many receivers gets a single map
    // covering the union of their boxes.
    for (ShadowedLightRecord& record : state.shadowedLights)
        if (record.light == &light)
        {
            record.receiverBounds.Encapsulate(MinMaxAABB(box));
            return;
        }
    if (light.GetType() != kLightDirectional)
    {
        // Measures how far the light lies along the view direction, then takes off its range to
        // find its near side. A light 60 ahead with range 10 starts at 50: it is dropped for a
        // shadow distance of 40 and kept for 55. Directional lights skip this test.
        const float depth = Dot(context.lightParams.viewDirection, light.GetWorldPosition() - context.lightParams.cameraPosition);
        if (depth - light.GetRange() > shadowDistance)
            return;
    }
    ShadowedLightRecord record;
    record.receiverBounds = MinMaxAABB(box);
    record.light = &light;
    // The map and its matrix are filled in later by RenderForward, and the map can stay null if
    // none was made.
    record.shadowMap = nullptr;
    state.shadowedLights.push_back(record);
}

// The result points into the array, so it must not be kept across a push to shadowedLights. Null
// means the light was given no record, and the caller then draws it without shadows.
const ShadowedLightRecord* FindShadowedLight(const ForwardLoopState& state, const Light* light)
{
    for (const ShadowedLightRecord& record : state.shadowedLights)
        if (record.light == light)
            return &record;
    return nullptr;
}

// Receiver boxes grow by 0.01 on every side before their maps are drawn.
MinMaxAABB GrownBounds(const MinMaxAABB& bounds)
{
    // A flat receiver thus still gets a box with some depth: a height of 0 becomes 0.02.
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    return MinMaxAABB(bounds.GetMin() - margin, bounds.GetMax() + margin);
}

// Orders the opaque run so that draws with equal state end up side by side, where RenderForward
// can join them. Queue comes first because the renderables are drawn between queues. Distance is
// looked at only when the state keys tie.
bool CompareOpaque(const RenderItems& items, const PassEntry& pa, const PassEntry& pb)
{
    const RenderItem& a = items[pa.itemIndex];
    const RenderItem& b = items[pb.itemIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
    // Within a queue, the first passes of the items precede later passes, so additional lights are
    // drawn over bases that are already there.
    if (IsFirstPass(pa) != IsFirstPass(pb))
        return IsFirstPass(pa);
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    // Higher batch indices go first, which places items without a static batch, index 0, after
    // those with a positive index.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    // Both sides have the same batch index here, so testing one of them is enough.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex;
    const int shaderA = a.shader->GetInstanceID(), shaderB = b.shader->GetInstanceID();
    if (shaderA != shaderB)
        return shaderA < shaderB;
    const int materialA = a.material->GetInstanceID(), materialB = b.material->GetInstanceID();
    if (materialA != materialB)
        return materialA < materialB;
    if (GetPassIndex(pa) != GetPassIndex(pb))
        return GetPassIndex(pa) < GetPassIndex(pb);
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    // The item index settles remaining ties. std::sort is not stable, so without it equal entries
    // could change places from one run to the next.
    return pa.itemIndex < pb.itemIndex;
}

// Uses the same keys as CompareOpaque, but puts distance straight after the queue, because
// blending depends on draw order and grouping by state must not disturb it. The distance test also
// runs the other way: smaller sortDistance values go first here, larger ones there.
bool CompareTransparent(const RenderItems& items, const PassEntry& pa, const PassEntry& pb)
{
    const RenderItem& a = items[pa.itemIndex];
    const RenderItem& b = items[pb.itemIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance < b.sortDistance;
    // The passes of one item share its distance, so this test also puts its first pass ahead of
    // its other passes.
    if (IsFirstPass(pa) != IsFirstPass(pb))
        return IsFirstPass(pa);
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex;
    const int shaderA = a.shader->GetInstanceID(), shaderB = b.shader->GetInstanceID();
    if (shaderA != shaderB)
        return shaderA < shaderB;
    const int materialA = a.material->GetInstanceID(), materialB = b.material->GetInstanceID();
    if (materialA != materialB)
        return materialA < materialB;
    if (GetPassIndex(pa) != GetPassIndex(pb))
        return GetPassIndex(pa) < GetPassIndex(pb);
    return pa.itemIndex < pb.itemIndex;
}

}

bool ForwardPassAccepted(uint32_t optionsMask, uint32_t requiredOptions, int passType, bool hasLightmap,
    bool rgbmLightmaps, bool vertexLitMode, bool hasAdditionalLights)
{
    // Each required bit must be present in the mask. A pass that requires 1 is refused with mask
    // 0, as 1 & ~0 is 1, and gets through with mask 1.
    if ((requiredOptions & ~optionsMask) != 0)
        return false;
    if (vertexLitMode)
    {
        // Besides the always mode, exactly one of the three vertex modes fits any mix of the two
        // lightmap flags, so an item is not drawn by two vertex variants.
        switch (passType)
        {
        case ShaderLang::kLightModeAlways: return true;
        case ShaderLang::kLightModeVertex: return !hasLightmap;
        case ShaderLang::kLightModeVertexLM: return hasLightmap && !rgbmLightmaps;
        case ShaderLang::kLightModeVertexLMRGBM: return hasLightmap && rgbmLightmaps;
        default: return false;
        }
    }
    switch (passType)
    {
    case ShaderLang::kLightModeAlways:
    case ShaderLang::kLightModeForwardBase: return true;
    // Without additional lights the pass would loop over nothing, so no entry is made for it.
    case ShaderLang::kLightModeForwardAdd: return hasAdditionalLights;
    default: return false;
    }
}

void SetLODFadeAndScale(float lodFade, float inverseScale)
{
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(inverseScale);
    // The shader reads the fade from z and the inverse scale from w.
    device.GetBuiltinParamValues().GetWritableInstanceVector() = BuiltinShaderVector { 0.0f, 0.0f, lodFade, inverseScale };
    // Being static, the keyword is looked up by name once, not for every draw.
    static const int s_LODFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    // Exactly 0.999f stands for no fade, the value RenderForward also uses as its default. The
    // comparison is exact, so a fade of 1.0 would switch the keyword on.
    if (lodFade == 0.999f)
        GlobalShaderKeywords().Disable(s_LODFadeKeyword);
    else
        GlobalShaderKeywords().Enable(s_LODFadeKeyword);
}

ForwardLoopState::ForwardLoopState()
    : objects(kMemRenderer), passes(kMemRenderer), lightStream(kMemRenderer), lightScratch(kMemRenderer),
      shadowedLights(kMemRenderer), objectsInShadowRange(kMemRenderer)
{
    // The first reserve counts stream elements; the second divides the same figure by the record
    // size to get a number of records.
    lightStream.reserve(8 * 1024);
    lightScratch.reserve(8 * 1024 / sizeof(ObjectLightRecord));
}

// Runs one list of items from light setup to the last draw. opaqueSort chooses the sort order and
// is also a condition for shadows. A main shadow texture that is handed in is used as it is, is
// not released here, and stops a map from being rendered for the main light.
void RenderForward(ForwardLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort,
    bool noDynamicBatching, bool clearCamera, RenderTexture* mainShadowTexture)
{
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const uint32_t optionsMask = quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
    const bool rgbm = false; // neither device has RGBM-encoded lightmap passes
    const ColorRGBA ambient = RenderLoopAmbientColor();
    LightManager* lights = GetLightManagerPtr();
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const bool dualLightmapsInForward = lightmaps != nullptr && lightmaps->GetUseDualLightmapsInForward();

    dynamic_array<ForwardObjectData>& objects = state.objects;
    dynamic_array<PassEntry>& passes = state.passes;
    LightStream& lightStream = state.lightStream;
    objects.resize_uninitialized(0);
    passes.resize_uninitialized(0);
    lightStream.resize_uninitialized(0);
    // The defaults for an item that is never set up: scale 1, no fade, no light block and no
    // subshader. The array has one element for each item, so one index serves both.
    const ForwardObjectData notDrawn = { 1.0f, 0.999f, size_t(-1), -1 };
    objects.resize_initialized(items.size(), notDrawn);

    // Shadows only on the opaque run, when the device and the quality level have them.
    const float shadowDistance = context.camera != nullptr ? GetShadowDistance(*context.camera) : 0.0f;
    const bool shadowsPossible = opaqueSort && context.camera != nullptr && DeviceSupportsShadows() && GetQualityShadows() != 0 &&
        shadowDistance > 0.0f;
    state.shadowedLights.resize_uninitialized(0);
    state.objectsInShadowRange.resize_uninitialized(0);
    state.mainReceiverBounds = MinMaxAABB();
    Light* mainShadowLight = nullptr;

    for (size_t n = 0; n < items.size(); ++n)
    {
        const RenderItem& item = items[n];
        // Index 253 counts as lightmapped; 254 and above do not.
        const bool lightmapped = item.lightmapIndex < 254;
        bool vertexLitMode = false;
        const int subShaderIndex = ChooseSubShader(item, lightmapped, vertexLitMode);
        ShaderLang::IntShader* parsed = item.shader->GetShaderLangShader();
        // A skipped item adds no pass entry, so the draw loop does not meet it.
        if (subShaderIndex < 0 || parsed == nullptr || subShaderIndex >= int(parsed->GetSubShaders().size()))
            continue;
        ShaderLang::SubShader& subShader = parsed->GetSubShader(subShaderIndex);

        ForwardObjectData& data = objects[n];
        data.invScale = item.node->transformInfo.invScale;
        data.lodFade = item.node->lodFade;
        data.subShaderIndex = subShaderIndex;
        int pixelLights = 0;
        if (lights != nullptr)
        {
            // A forward subshader with no additive pass could not draw extra pixel lights, so the
            // block is built with them disabled.
            const bool pixelLightsDisabled = vertexLitMode ? false : !subShader.HasForwardAddPass();
            const size_t scratchSize = state.lightScratch.size();
            // Kept as an offset because the stream may move in memory when later blocks are
            // appended; pointers are taken only when needed.
            data.lightBlockOffset = BuildForwardLightsBlock(*lights, *item.node, lightmapped, dualLightmapsInForward, vertexLitMode,
                quality != nullptr ? quality->GetCurrent().pixelLightCount : 4, pixelLightsDisabled, ambient, lightStream,
                state.lightScratch);
            // Drops whatever this item added to the scratch array, so it does not grow with the
            // number of items.
            state.lightScratch.resize_uninitialized(scratchSize);
            pixelLights = GetForwardLightsBlock(lightStream, data.lightBlockOffset).pixelLightCount;
        }

        const AABB& box = item.node->transformInfo.worldAABB;
        if (shadowsPossible && IsObjectWithinShadowRange(context.lightParams.shadowCull, box))
        {
            // Listed before the receive test, so an item in range that takes no shadows itself is
            // still recorded.
            state.objectsInShadowRange.push_back(int(n));
            if (item.node->renderer->GetReceiveShadows() && data.lightBlockOffset != size_t(-1))
            {
                const ForwardLightsBlock& block = GetForwardLightsBlock(lightStream, data.lightBlockOffset);
                Light* main = block.mainLight;
                if (main != nullptr && main->GetShadows() != 0)
                {
                    // The first shadowed main light found serves the whole run. Items with another
                    // main light do not widen its bounds and get no main shadow when drawn.
                    if (mainShadowLight == nullptr)
                        mainShadowLight = main;
                    if (main == mainShadowLight)
                        state.mainReceiverBounds.Encapsulate(MinMaxAABB(box));
                }
                // Records for pixel lights are made only when the additive pass can use them;
                // otherwise their maps would be rendered for nothing.
                if (subShader.ForwardAddHasShadowVariants())
                    for (int l = 0; l < block.pixelLightCount; ++l)
                        if (Light* light = block.GetLight(l))
                            if (light->GetShadows() != 0)
                                AddShadowedLight(state, context, *light, box, shadowDistance);
            }
        }

        AppendAcceptedPasses(int(n), subShader.GetPasses(), passes, [&](const ShaderLang::Pass& pass) {
            // Two values share one integer: options in the low 16 bits, light mode above. Mode 3
            // with options 1 is 196609, which splits back into 1 and 3.
            const int modeAndOptions = pass.GetLightModeAndOptions();
            return ForwardPassAccepted(optionsMask, uint32_t(modeAndOptions) & 0xFFFFu, modeAndOptions >> 16, lightmapped,
                rgbm, vertexLitMode, pixelLights > 0);
        });
    }

    if (opaqueSort)
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareOpaque(items, a, b); });
    else
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareTransparent(items, a, b); });

    ResetShadowKeywords();
    // Local lights narrow the scissor while they draw, so the caller's setting is saved here and
    // put back after each light and at the end.
    const bool scissorWasOn = device.IsScissorEnabled();
    int savedScissor[4] = {};
    device.GetScissorRect(savedScissor);
    const bool softShadows = IsSoftShadowsEnabled();

    // Shadow maps: the main light's (unless handed in), then each shadowed pixel light's.
    RenderTexture* mainShadowMap = mainShadowTexture;
    const bool mainScreenSpace = mainShadowTexture != nullptr || GetGraphicsCaps().hasScreenSpaceShadows;
    Matrix4x4f mainShadowMatrix;
    bool mapsRendered = false;
    // With a texture handed in, this step is skipped and mapsRendered stays false for the main
    // light.
    if (mainShadowLight != nullptr && mainShadowMap == nullptr)
    {
        mainShadowMap = RenderLightShadowMap(state, context, items, *mainShadowLight, mainShadowMatrix,
            GrownBounds(state.mainReceiverBounds), softShadows, dualLightmapsInForward);
        mapsRendered = mainShadowMap != nullptr;
    }
    for (ShadowedLightRecord& record : state.shadowedLights)
    {
        record.shadowMap = RenderLightShadowMap(state, context, items, *record.light, record.worldToShadow,
            GrownBounds(record.receiverBounds), softShadows, false);
        mapsRendered = mapsRendered || record.shadowMap != nullptr;
    }
    const bool anyShadowMap = mainShadowMap != nullptr || mapsRendered;
    // Rendering maps leaves the device on another target with shadow keywords changed, so the
    // camera's target is set again before drawing starts. The camera cannot be null here, because
    // maps are rendered only when shadowsPossible held, and that requires one.
    if (mapsRendered)
    {
        context.camera->SetupRender(kRenderFlagSetRenderTarget);
        ResetShadowKeywords();
    }
    BeginSubLoopDrawing(context, clearCamera);

    BatchRenderer& batcher = state.batcher;
    RenderableWalker renderables(context);
    int lastQueue = context.queueRangeStart;
    Matrix4x4f identity;
    identity.SetIdentity();
    BatchStateKey current = {};
    bool haveCurrent = false;
    const ChannelAssigns* currentChannels = nullptr;
    for (const PassEntry& entry : passes)
    {
        const RenderItem& item = items[entry.itemIndex];
        const ForwardObjectData& data = objects[entry.itemIndex];
        // Entries are sorted by queue, so lastQueue only rises. The flush comes first so that
        // pending items of lower queues are on screen before renderables such as projectors draw
        // over them.
        if (item.queue > lastQueue)
        {
            batcher.Flush();
            renderables.DrawUpTo(item.queue);
            lastQueue = item.queue;
        }
        BaseRenderer& renderer = *item.node->renderer;
        const int passType = GetPassType(entry);
        const bool hasBlock = lights != nullptr && data.lightBlockOffset != size_t(-1);
        const ForwardLightsBlock* block = hasBlock ? &GetForwardLightsBlock(lightStream, data.lightBlockOffset) : nullptr;
        const bool staticBatched = item.staticBatchIndex != 0;

        BatchStateKey key;
        key.rendererType = uint8_t(renderer.GetRendererType());
        key.transformType = item.node->transformInfo.transformType;
        key.invScale = data.invScale;
        key.lodFade = data.lodFade;
        key.material = item.material;
        key.shader = item.shader;
        key.subShader = data.subShaderIndex;
        key.passType = passType;
        key.passIndex = GetPassIndex(entry);
        key.lights = block;
        // False when no map exists at all, so that receiving and other renderers can still share a
        // batch.
        key.receivesShadowsInRange = anyShadowMap && renderer.GetReceiveShadows() &&
            IsObjectWithinShadowRange(context.lightParams.shadowCull, item.node->transformInfo.worldAABB);
        key.lightmapIndex = item.lightmapIndex;
        // Scale 1 and offset 0 for the members of a static batch, so differing transforms of their
        // renderers do not split it.
        key.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();

        // Items of a static batch are exempt. Others are kept apart when they have several passes,
        // when the caller asks for it, or when they cast shadows while a main shadow light exists.
        const bool forceNew = !staticBatched && (IsMultiPass(entry) || noDynamicBatching ||
            (mainShadowLight != nullptr && renderer.GetCastShadows()));
        // Joining also needs a batch whose pass was really set, which is why currentChannels is
        // tested along with the key.
        bool join = !forceNew && passType != ShaderLang::kLightModeForwardAdd && haveCurrent && currentChannels != nullptr &&
            SameBatchState(key, current);
        if (!join)
        {
            // The waiting draws belong to the old state, so they must go out before any of it
            // changes. An additive entry leaves haveCurrent false, so the next entry cannot join
            // it.
            batcher.Flush();
            current = key;
            haveCurrent = passType != ShaderLang::kLightModeForwardAdd;
            currentChannels = nullptr;
        }

        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        else
            device.SetAmbient(ColorRGBA(0, 0, 0, 0).GetPtr());
        SetLODFadeAndScale(data.lodFade, data.invScale);
        if (renderer.ApplyCustomProperties(*item.material, item.shader, data.subShaderIndex))
        {
            // The renderer's own properties changed the material: nothing after it joins.
            batcher.Flush();
            haveCurrent = false;
            // An entry that was about to join now needs its own pass setup, which the block under
            // !join performs.
            if (join)
            {
                join = false;
                currentChannels = nullptr;
            }
        }

        if (passType == ShaderLang::kLightModeForwardAdd)
        {
            // Extra per-pixel lights: one draw per light, never batched.
            if (block == nullptr)
                continue;
            for (int l = 0; l < block->pixelLightCount; ++l)
            {
                Light* light = block->GetLight(l);
                if (light == nullptr)
                    continue;
                // Only the last pixel light is faded: with three lights, the first two use 1.0 and
                // the third uses lastPixelLightFade.
                light->SetupPixelLightPass(l == block->pixelLightCount - 1 ? block->lastPixelLightFade : 1.0f);
                const bool local = light->GetType() != kLightDirectional;
                if (local)
                {
                    float rect[4];
                    CalculateLightScreenRect(context.lightParams, *light, light->GetLocalToWorldMatrixNoScale(), rect);
                    // Limits the draw to the part of the screen that a local light can reach.
                    // Directional lights reach everywhere and keep the full area.
                    SetLightScissorRect(rect, context.pixelRect, false, device);
                }
                const ShadowedLightRecord* shadowed = key.receivesShadowsInRange && light->GetShadows() != 0
                    ? FindShadowedLight(state, light) : nullptr;
                // A record whose map could not be made is treated like no record: the light is
                // drawn unshadowed.
                if (shadowed != nullptr && shadowed->shadowMap != nullptr)
                {
                    SetShadowParameters(*context.camera, *light, shadowed->shadowMap, shadowed->worldToShadow, false);
                    // Must come before SetPassWithShader, so that the pass is chosen with the
                    // shadow keywords in place.
                    SetShadowKeywords(light->GetType(), light->GetShadows(), !local, softShadows);
                }
                const ChannelAssigns* channels = item.material->SetPassWithShader(GetPassIndex(entry), item.shader, data.subShaderIndex);
                if (channels != nullptr)
                {
                    device.SetWorldMatrixAndType(item.node->transformInfo.worldMatrix.GetPtr(), item.node->transformInfo.transformType);
                    renderer.Render(item.subsetIndex, *channels);
                }
                // Otherwise the next light would be drawn with this light's shadow keywords.
                if (shadowed != nullptr && shadowed->shadowMap != nullptr)
                    ResetShadowKeywords();
                // Undone for each light, so a directional light that follows is not cut to this
                // one's rectangle.
                if (local)
                {
                    if (scissorWasOn)
                        device.SetScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
                    else
                        device.DisableScissor();
                }
            }
            continue;
        }

        if (!join)
        {
            if (passType == ShaderLang::kLightModeAlways)
            {
                device.DisableLights(0);
                // Passes of the always mode are drawn without lights, so the 27 harmonic values, 9
                // for each of three colours, are cleared too.
                const float zeros[27] = {};
                UploadSphericalHarmonics(zeros);
            }
            else if (passType == ShaderLang::kLightModeForwardBase)
            {
                // Lights are set up under an identity world matrix, not the one left by the last
                // draw.
                device.SetWorldMatrix(identity.GetPtr());
                if (block != nullptr)
                    SetupBasePassLights(*block);
                // The map was rendered for mainShadowLight alone, so an item with a different main
                // light must not sample it.
                if (key.receivesShadowsInRange && block != nullptr && block->mainLight != nullptr &&
                    block->mainLight == mainShadowLight && mainShadowMap != nullptr)
                {
                    SetShadowParameters(*context.camera, *mainShadowLight, mainShadowMap, mainShadowMatrix, false);
                    SetShadowKeywords(mainShadowLight->GetType(), mainShadowLight->GetShadows(), mainScreenSpace, softShadows);
                }
            }
            else if (block != nullptr)
            {
                // Vertex-lit passes inside the forward loop.
                device.SetWorldMatrix(identity.GetPtr());
                Light* vertexLights[8] = {};
                const int count = std::min(block->vertexLightCount, 8);
                for (int l = 0; l < count; ++l)
                    vertexLights[l] = block->GetLight(block->pixelLightCount + l);
                ApplyVertexLights(count, vertexLights);
            }
            if (lightmaps != nullptr)
                lightmaps->SetupLightmap(item.lightmapIndex, key.lightmapST, false);
            currentChannels = item.material->SetPassWithShader(GetPassIndex(entry), item.shader, data.subShaderIndex);
            // The pass has been chosen by now, so the keywords are cleared before they can affect
            // a later one.
            if (passType == ShaderLang::kLightModeForwardBase)
                ResetShadowKeywords();
            if (currentChannels == nullptr)
            {
                // With no pass set there is nothing to join, so the next entry has to start
                // afresh.
                haveCurrent = false;
                continue;
            }
        }
        // Entries that joined and entries that opened a batch both arrive here; drawing waits
        // until a flush.
        AddItemToBatch(batcher, item, currentChannels);
    }
    // The last batch is still waiting and needs the current state, so it goes out before keywords
    // and scissor are reset.
    batcher.Flush();
    ResetShadowKeywords();
    if (scissorWasOn)
        device.SetScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    else
        device.DisableScissor();
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
    {
        // Equal pointers mean the map was handed in, or that there is none; only a map rendered
        // here goes back to the pool.
        if (mainShadowMap != mainShadowTexture)
            buffers->ReleaseTempBuffer(mainShadowMap);
        for (ShadowedLightRecord& record : state.shadowedLights)
            buffers->ReleaseTempBuffer(record.shadowMap);
    }
    // The records point to maps that have just been released, so they are dropped at once.
    state.shadowedLights.resize_uninitialized(0);
    // Draws the renderables in queues after the last item, which the loop had no later item to
    // trigger.
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
}
