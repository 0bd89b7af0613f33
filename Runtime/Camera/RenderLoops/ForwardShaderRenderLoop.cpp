#include <algorithm>
#include <cmath>
#include <cstring>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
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
    const ForwardLightsBlock* lights;
    int lightmapIndex;
    Vector4f lightmapST;
};

bool SameLights(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount || a->vertexLightCount != b->vertexLightCount)
        return false;
    for (int i = 0; i < a->pixelLightCount + a->vertexLightCount; ++i)
        if (a->GetLight(i) != b->GetLight(i))
            return false;
    return memcmp(a->sh, b->sh, sizeof(a->sh)) == 0 && std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) <= 1e-6f &&
        std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) <= 1e-6f;
}

bool SameBatchState(const BatchStateKey& a, const BatchStateKey& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
        a.shader == b.shader && SameLights(a.lights, b.lights) && a.subShader == b.subShader && a.passType == b.passType &&
        a.passIndex == b.passIndex && std::fabs(a.invScale - b.invScale) <= 1e-6f && std::fabs(a.lodFade - b.lodFade) <= 0.0625f &&
        a.lightmapIndex == b.lightmapIndex && a.lightmapST == b.lightmapST;
}

// The subshader an item draws with and whether it is a vertex-lit one; -1 when none.
int ChooseSubShader(const RenderItem& item, bool lightmapped, bool& vertexLitMode)
{
    vertexLitMode = false;
    if (item.subShaderIndex >= 0)
        return item.subShaderIndex;
    ShaderLang::IntShader* parsed = item.shader->GetShaderLabShader();
    if (parsed == nullptr)
        return -1;
    const int forward = parsed->GetSubShaderIndexForPath(ShaderLang::IntShader::kPathForward);
    if (forward >= 0)
        return forward;
    const int vertex = parsed->GetSubShaderIndexForPath(
        lightmapped ? ShaderLang::IntShader::kPathLightmappedVertex : ShaderLang::IntShader::kPathVertexLit);
    if (vertex >= 0)
        vertexLitMode = true;
    return vertex;
}

bool CompareOpaque(const RenderItems& items, const PassEntry& pa, const PassEntry& pb)
{
    const RenderItem& a = items[pa.itemIndex];
    const RenderItem& b = items[pb.itemIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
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
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    return pa.itemIndex < pb.itemIndex;
}

bool CompareTransparent(const RenderItems& items, const PassEntry& pa, const PassEntry& pb)
{
    const RenderItem& a = items[pa.itemIndex];
    const RenderItem& b = items[pb.itemIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance < b.sortDistance;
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
    if ((requiredOptions & ~optionsMask) != 0)
        return false;
    if (vertexLitMode)
    {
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
    case ShaderLang::kLightModeForwardAdd: return hasAdditionalLights;
    default: return false;
    }
}

void SetLODFadeAndScale(float lodFade, float inverseScale)
{
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().GetWritableInstanceVector() = BuiltinShaderVector { 0.0f, 0.0f, lodFade, inverseScale };
    static const int s_LODFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    if (lodFade == 0.999f)
        GlobalShaderKeywords().Disable(s_LODFadeKeyword);
    else
        GlobalShaderKeywords().Enable(s_LODFadeKeyword);
}

ForwardLoopState::ForwardLoopState()
    : objects(kMemRenderer), passes(kMemRenderer), lightStream(kMemRenderer), lightScratch(kMemRenderer)
{
    lightStream.reserve(8 * 1024);
    lightScratch.reserve(8 * 1024 / sizeof(ObjectLightRecord));
}

void RenderForward(ForwardLoopState& state, RenderLoopContext& context, RenderItems& items, bool opaqueSort,
    bool noDynamicBatching, bool clearCamera, RenderTexture* mainShadowTexture)
{
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const uint32_t optionsMask = quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
    const bool rgbm = false; // neither device has RGBM-encoded lightmap passes
    const ColorRGBA ambient = RenderLoopAmbientColor();
    LightManager* lights = GetLightManagerPtr();

    dynamic_array<ForwardObjectData>& objects = state.objects;
    dynamic_array<PassEntry>& passes = state.passes;
    LightStream& lightStream = state.lightStream;
    objects.resize_uninitialized(0);
    passes.resize_uninitialized(0);
    lightStream.resize_uninitialized(0);
    const ForwardObjectData notDrawn = { 1.0f, 0.999f, size_t(-1), -1 };
    objects.resize_initialized(items.size(), notDrawn);

    for (size_t n = 0; n < items.size(); ++n)
    {
        const RenderItem& item = items[n];
        const bool lightmapped = item.lightmapIndex < 254;
        bool vertexLitMode = false;
        const int subShaderIndex = ChooseSubShader(item, lightmapped, vertexLitMode);
        ShaderLang::IntShader* parsed = item.shader->GetShaderLabShader();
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
            const bool pixelLightsDisabled = vertexLitMode ? false : !subShader.HasForwardAddPass();
            const size_t scratchSize = state.lightScratch.size();
            data.lightBlockOffset = BuildForwardLightsBlock(*lights, *item.node, lightmapped, false, vertexLitMode,
                quality != nullptr ? quality->GetCurrent().pixelLightCount : 4, pixelLightsDisabled, ambient, lightStream,
                state.lightScratch);
            state.lightScratch.resize_uninitialized(scratchSize);
            pixelLights = GetForwardLightsBlock(lightStream, data.lightBlockOffset).pixelLightCount;
        }

        AppendAcceptedPasses(int(n), subShader.GetPasses(), passes, [&](const ShaderLang::Pass& pass) {
            const int modeAndOptions = pass.GetLightModeAndOptions();
            return ForwardPassAccepted(optionsMask, uint32_t(modeAndOptions) & 0xFFFFu, modeAndOptions >> 16, lightmapped,
                rgbm, vertexLitMode, pixelLights > 0);
        });
    }

    if (opaqueSort)
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareOpaque(items, a, b); });
    else
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareTransparent(items, a, b); });

    const bool scissorWasOn = device.IsScissorEnabled();
    int savedScissor[4] = {};
    device.GetScissorRect(savedScissor);
    BeginSubLoopDrawing(context, clearCamera);

    const ColorRGBA halfAmbient = ambient * 0.5f;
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
        key.lightmapIndex = item.lightmapIndex;
        key.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapST();

        const bool forceNew = !staticBatched && (IsMultiPass(entry) || noDynamicBatching);
        bool join = !forceNew && passType != ShaderLang::kLightModeForwardAdd && haveCurrent && currentChannels != nullptr &&
            SameBatchState(key, current);
        if (!join)
        {
            batcher.Flush();
            current = key;
            haveCurrent = passType != ShaderLang::kLightModeForwardAdd;
            currentChannels = nullptr;
        }

        device.SetAmbient(halfAmbient.GetPtr());
        SetLODFadeAndScale(data.lodFade, data.invScale);
        if (renderer.ApplyCustomProperties(*item.material, item.shader, data.subShaderIndex))
        {
            // The renderer's own properties changed the material: nothing after it joins.
            batcher.Flush();
            haveCurrent = false;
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
                light->SetupPixelLightPass(l == block->pixelLightCount - 1 ? block->lastPixelLightFade : 1.0f);
                const bool local = light->GetType() != kLightDirectional;
                if (local)
                {
                    float rect[4];
                    LightScreenRect(context.lightParams, *light, light->GetLocalToWorldMatrixNoScale(), rect);
                    SetLightScissorRect(rect, context.pixelRect, false, device);
                }
                const ChannelAssigns* channels = item.material->SetPassWithShader(GetPassIndex(entry), item.shader, data.subShaderIndex);
                if (channels != nullptr)
                {
                    device.SetWorldMatrixAndType(item.node->transformInfo.worldMatrix.GetPtr(), item.node->transformInfo.transformType);
                    renderer.Render(item.subsetIndex, *channels);
                }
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
                const float zeros[27] = {};
                UploadSphericalHarmonics(zeros);
            }
            else if (passType == ShaderLang::kLightModeForwardBase)
            {
                device.SetWorldMatrix(identity.GetPtr());
                if (block != nullptr)
                    SetupBasePassLights(*block);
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
            currentChannels = item.material->SetPassWithShader(GetPassIndex(entry), item.shader, data.subShaderIndex);
            if (currentChannels == nullptr)
            {
                haveCurrent = false;
                continue;
            }
        }
        AddItemToBatch(batcher, item, currentChannels);
    }
    batcher.Flush();
    if (scissorWasOn)
        device.SetScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    else
        device.DisableScissor();
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
}
