/*
 * Draws items with vertex lighting, in two phases. The first picks a subshader, a light block and
 * the accepted passes for each item, storing them by item index in the loop state; the second
 * sorts those passes and walks them, joining neighbours with equal state into batches. Renderables
 * are interleaved by queue, which works because the queue is the first sort criterion. Batched
 * draws are deferred, so the batcher has to be flushed before device state changes or other code
 * draws.
 */
#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/VertexLitLoopFlag.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The first criterion that differs decides. Opaque and transparent passes use the same chain, but
// distance comes right after the queue for transparent ones and almost last for opaque ones, where
// saving state changes counts more than order.
bool CompareVertexLit(const RenderItems& items, const PassEntry& pa, const PassEntry& pb, bool opaque)
{
    const RenderItem& a = items[pa.itemIndex];
    const RenderItem& b = items[pb.itemIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
    // Transparent passes go by ascending sortDistance, the reverse of the opaque order below,
    // because blending depends on draw order.
    if (!opaque && a.sortDistance != b.sortDistance)
        return a.sortDistance < b.sortDistance;
    // First passes of all items at this level go before the later passes, which build on what the
    // first ones drew.
    if (IsFirstPass(pa) != IsFirstPass(pb))
        return IsFirstPass(pa);
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex < b.staticBatchIndex;
    // The static batch indices are equal at this point, so testing one of them for zero covers
    // both items.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex;
    const int materialA = a.material->GetInstanceID(), materialB = b.material->GetInstanceID();
    if (materialA != materialB)
        return materialA < materialB;
    if (GetPassIndex(pa) != GetPassIndex(pb))
        return GetPassIndex(pa) < GetPassIndex(pb);
    if (opaque && a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    // The item index settles remaining ties, so the order stays the same from frame to frame
    // although std::sort is not stable.
    return pa.itemIndex < pb.itemIndex;
}

// What consecutive vertex-lit draws must share to be batched.
struct VertexLitBatchKey
{
    uint8_t rendererType;
    int transformType;
    float invScale;
    float lodFade;
    const Kesto::Material* material;
    const Shader* shader;
    int subShader;
    int passIndex;
    // Position of the item's light block in the stream, or size_t(-1) for none. Blocks are
    // compared by content, so two offsets can differ and still match.
    size_t lightsOffset;
    int lightmapIndex;
    Vector4f lightmapST;
};

// Compares the lights one by one, so the same lights in another order do not match. An item
// without a light block matches nothing, not even another item without one, and is therefore drawn
// unjoined.
bool SameVertexLights(const LightStream& stream, size_t a, size_t b)
{
    if (a == size_t(-1) || b == size_t(-1))
        return false;
    const int count = GetVertexLitLightCount(stream, a);
    if (count != GetVertexLitLightCount(stream, b))
        return false;
    for (int i = 0; i < count; ++i)
        if (GetVertexLitLight(stream, a, i) != GetVertexLitLight(stream, b, i))
            return false;
    return true;
}

bool SameVertexLitState(const LightStream& stream, const VertexLitBatchKey& a, const VertexLitBatchKey& b)
{
    // Scale and fade have tolerances because one value serves the whole batch: fades of 0.50 and
    // 0.55 can share it, 0.50 and 0.60 cannot, as the limit is 0.0625.
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
        a.shader == b.shader && SameVertexLights(stream, a.lightsOffset, b.lightsOffset) && a.subShader == b.subShader &&
        a.passIndex == b.passIndex && std::fabs(a.invScale - b.invScale) <= 1e-6f && std::fabs(a.lodFade - b.lodFade) <= 0.0625f &&
        a.lightmapIndex == b.lightmapIndex && a.lightmapST == b.lightmapST;
}
}

bool VertexLitPassAccepted(uint32_t optionsMask, uint32_t requiredOptions, int passType, bool hasLightmap, bool rgbmLightmaps)
{
    // Each option the pass requires must be present in the mask. A requirement of 1 against a mask
    // of 0 leaves 1 and is refused; against a mask of 1 it leaves 0 and goes on to the mode test.
    if ((requiredOptions & ~optionsMask) != 0)
        return false;
    switch (passType)
    {
    case ShaderLang::kLightModeAlways: return true;
    // The three vertex modes exclude each other, so for a given item just one of them can pass,
    // next to the passes marked as always drawn.
    case ShaderLang::kLightModeVertex: return !hasLightmap;
    case ShaderLang::kLightModeVertexLM: return hasLightmap && !rgbmLightmaps;
    case ShaderLang::kLightModeVertexLMRGBM: return hasLightmap && rgbmLightmaps;
    default: return false;
    }
}

VertexLitLoopState::VertexLitLoopState()
    : objects(kMemRenderer), passes(kMemRenderer), lightStream(kMemRenderer), lightScratch(kMemRenderer)
{
    objects.reserve(256);
    lightStream.reserve(8 * 1024);
    // This list counts records, not bytes, so the 8 KB is divided by the record size.
    lightScratch.reserve(8 * 1024 / sizeof(ObjectLightRecord));
}

// The state's lists are rebuilt on each call and kept between calls to reuse their memory. items
// must not change while this runs, since both the pass entries and the object data refer to it by
// index.
void RenderVertexLit(VertexLitLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort, bool clearCamera)
{
    GfxDevice& device = GetGfxDevice();
    // State applied by earlier drawing must not count as the last combiners of this loop.
    device.ResetTextureCombinersCache();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const uint32_t optionsMask = quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
    const bool rgbm = false; // neither device has RGBM-encoded lightmap passes
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    LightManager* lights = GetLightManagerPtr();

    state.objects.resize_uninitialized(0);
    state.passes.resize_uninitialized(0);
    state.lightStream.resize_uninitialized(0);
    // The two -1 values mean no light block and no subshader. An item skipped below keeps this
    // entry and gets no passes, so the draw loop does not reach it.
    const ForwardObjectData notDrawn = { 1.0f, 0.999f, size_t(-1), -1 };
    // Sized to match items, so the same index addresses an item and its data.
    state.objects.resize_initialized(items.size(), notDrawn);

    for (size_t n = 0; n < items.size(); ++n)
    {
        const RenderItem& item = items[n];
        // Lightmapped only with a lightmap to sample.
        const TextureID* lightmapIDs = lightmaps != nullptr ? lightmaps->GetCachedTextureIDs(item.lightmapIndex) : nullptr;
        // An index of 254 or more never counts as lightmapped, and neither does one whose first
        // texture is missing.
        const bool lightmapped = item.lightmapIndex < 254 && lightmapIDs != nullptr && lightmapIDs[0] != 0;
        ShaderLang::IntShader* parsed = item.shader->GetShaderLangShader();
        if (parsed == nullptr)
            continue;
        // A subshader already chosen for the item wins; a negative index means it is looked up
        // here, by whether the item is lightmapped.
        const int subShaderIndex = item.subShaderIndex >= 0 ? item.subShaderIndex
            : parsed->GetSubShaderIndexForPath(lightmapped ? ShaderLang::IntShader::kPathLightmappedVertex : ShaderLang::IntShader::kPathVertexLit);
        if (subShaderIndex < 0 || subShaderIndex >= int(parsed->GetSubShaders().size()))
            continue;
        ForwardObjectData& data = state.objects[n];
        data.invScale = item.node->transformInfo.invScale;
        data.lodFade = item.node->lodFade;
        data.subShaderIndex = subShaderIndex;
        if (lights != nullptr)
        {
            // The scratch list is cut back to its earlier size after the search, so it does not
            // grow with each item. The result stays in lightStream and is kept as an offset, which
            // remains valid when the stream's memory moves.
            const size_t scratchSize = state.lightScratch.size();
            data.lightBlockOffset = FindVertexLitLights(*lights, *item.node, lightmapped, state.lightStream, state.lightScratch, false);
            state.lightScratch.resize_uninitialized(scratchSize);
        }
        AppendAcceptedPasses(int(n), parsed->GetSubShader(subShaderIndex).GetPasses(), state.passes, [&](const ShaderLang::Pass& pass) {
            const int modeAndOptions = pass.GetLightModeAndOptions();
            // The low 16 bits hold the required options and the high 16 the light mode: 0x00030001
            // is mode 3 with option bit 1.
            return VertexLitPassAccepted(optionsMask, uint32_t(modeAndOptions) & 0xFFFFu, modeAndOptions >> 16, lightmapped, rgbm);
        });
    }
    std::sort(state.passes.begin(), state.passes.end(),
        [&](const PassEntry& a, const PassEntry& b) { return CompareVertexLit(items, a, b, opaqueSort); });

    BeginSubLoopDrawing(context, clearCamera);
    SetVertexLitLoopActive(true);

    BatchRenderer& batcher = state.batcher;
    RenderableWalker renderables(context);
    int lastQueue = context.queueRangeStart;
    Matrix4x4f identity;
    identity.SetIdentity();
    VertexLitBatchKey current = {};
    bool haveCurrent = false;
    const ChannelAssigns* currentChannels = nullptr;
    for (const PassEntry& entry : state.passes)
    {
        const RenderItem& item = items[entry.itemIndex];
        const ForwardObjectData& data = state.objects[entry.itemIndex];
        // Queues never decrease along the sorted passes, so this runs once per new queue. The
        // flush puts waiting items ahead of the renderables, and the flag is down meanwhile
        // because they set their own state.
        if (item.queue > lastQueue)
        {
            batcher.Flush();
            SetVertexLitLoopActive(false);
            renderables.DrawUpTo(item.queue);
            SetVertexLitLoopActive(true);
            lastQueue = item.queue;
        }
        BaseRenderer& renderer = *item.node->renderer;
        const bool staticBatched = item.staticBatchIndex != 0;
        VertexLitBatchKey key;
        key.rendererType = uint8_t(renderer.GetRendererType());
        key.transformType = item.node->transformInfo.transformType;
        key.invScale = data.invScale;
        key.lodFade = data.lodFade;
        key.material = item.material;
        key.shader = item.shader;
        key.subShader = data.subShaderIndex;
        key.passIndex = GetPassIndex(entry);
        key.lightsOffset = data.lightBlockOffset;
        key.lightmapIndex = item.lightmapIndex;
        // Static batched items share one fixed scale and offset, so their renderers' own values
        // cannot split a batch.
        key.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();
        // A different lightmap needs its combiners applied again, even where they look equal to
        // the last ones.
        if (haveCurrent && key.lightmapIndex != current.lightmapIndex)
            device.ResetTextureCombinersCache();

        // An item drawn in several passes joins a batch only if it is static batched. Joining also
        // needs a current pass that was set successfully.
        bool join = (staticBatched || !IsMultiPass(entry)) && haveCurrent && currentChannels != nullptr &&
            SameVertexLitState(state.lightStream, key, current);
        if (!join)
        {
            // Waiting items are drawn while their state is still bound. The key then stays that of
            // the batch's first item, so tolerances do not add up: after fades 0.50 and 0.55, a
            // fade of 0.60 is compared with 0.50 and starts a new batch.
            batcher.Flush();
            current = key;
            haveCurrent = true;
            currentChannels = nullptr;
        }

        device.SetWorldMatrix(identity.GetPtr());
        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        else
            device.SetAmbient(ColorRGBA(0, 0, 0, 0).GetPtr());
        SetLODFadeAndScale(data.lodFade, data.invScale);
        if (renderer.ApplyCustomProperties(*item.material, item.shader, data.subShaderIndex))
        {
            batcher.Flush();
            // An item with custom properties ends up alone in its batch: it sets its own pass
            // below, and the next item finds no current batch to join.
            haveCurrent = false;
            join = false;
        }
        if (!join)
        {
            Light* vertexLights[8] = {};
            int count = 0;
            if (data.lightBlockOffset != size_t(-1))
            {
                // The array has eight slots, so further lights in the block are dropped: 10 lights
                // give a count of 8.
                count = std::min(GetVertexLitLightCount(state.lightStream, data.lightBlockOffset), 8);
                for (int l = 0; l < count; ++l)
                    vertexLights[l] = GetVertexLitLight(state.lightStream, data.lightBlockOffset, l);
            }
            ApplyVertexLights(count, vertexLights);
            if (lightmaps != nullptr)
                lightmaps->SetupLightmap(item.lightmapIndex, key.lightmapST, true);
            currentChannels = item.material->SetPassWithShader(GetPassIndex(entry), item.shader, data.subShaderIndex);
            // Without channels the item cannot be drawn. Clearing haveCurrent makes the next item
            // try to set its pass afresh.
            if (currentChannels == nullptr)
            {
                haveCurrent = false;
                continue;
            }
        }
        AddItemToBatch(batcher, item, currentChannels);
    }
    // The last batch must go out while the flag is still set, as it belongs to this loop.
    batcher.Flush();
    SetVertexLitLoopActive(false);
    device.SetSRGBWrite(false);
    // The remaining renderables start from the camera's view matrix and with sRGB writes off,
    // whatever the items above left behind.
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    renderables.DrawRest();
}
