#include <algorithm>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
enum
{
    kPassIndexMask = 0xFF,
    kPassTypeShift = 8,
    kFirstPassFlag = 1 << 24,
    kMultiPassFlag = 1 << 25,
};

struct PassEntry
{
    int itemIndex;
    uint32_t flags;

    int GetPassIndex() const { return int(flags & kPassIndexMask); }
    int GetPassType() const { return int((flags >> kPassTypeShift) & 0xFF); }
    bool IsFirstPass() const { return (flags & kFirstPassFlag) != 0; }
};

struct ForwardObjectData
{
    float invScale;
    float lodFade;
    size_t lightBlockOffset;
    int subShaderIndex;
};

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
    if (pa.IsFirstPass() != pb.IsFirstPass())
        return pa.IsFirstPass();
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
    if (pa.GetPassIndex() != pb.GetPassIndex())
        return pa.GetPassIndex() < pb.GetPassIndex();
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
    if (pa.IsFirstPass() != pb.IsFirstPass())
        return pa.IsFirstPass();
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
    if (pa.GetPassIndex() != pb.GetPassIndex())
        return pa.GetPassIndex() < pb.GetPassIndex();
    return pa.itemIndex < pb.itemIndex;
}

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

ColorRGBA AmbientColor()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetAmbientInActiveColorSpace() : ColorRGBA(0, 0, 0, 0);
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

void RenderForward(RenderLoopContext& context, RenderItems& items, bool opaqueSort, bool clearCamera)
{
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const uint32_t optionsMask = quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
    const bool rgbm = false; // neither device has RGBM-encoded lightmap passes
    const ColorRGBA ambient = AmbientColor();
    LightManager* lights = GetLightManagerPtr();

    dynamic_array<ForwardObjectData> objects(kMemTempAlloc);
    dynamic_array<PassEntry> passes(kMemTempAlloc);
    LightStream lightStream(kMemTempAlloc);
    ObjectLightRecords scratch(kMemTempAlloc);
    objects.resize_initialized(items.size(), ForwardObjectData());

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
        data.lightBlockOffset = size_t(-1);
        int pixelLights = 0;
        if (lights != nullptr)
        {
            const bool pixelLightsDisabled = vertexLitMode ? false : !subShader.HasForwardAddPass();
            data.lightBlockOffset = BuildForwardLightsBlock(*lights, *item.node, lightmapped, false, vertexLitMode,
                quality != nullptr ? quality->GetCurrent().pixelLightCount : 4, pixelLightsDisabled, ambient, lightStream, scratch);
            pixelLights = GetForwardLightsBlock(lightStream, data.lightBlockOffset).pixelLightCount;
        }

        const std::vector<ShaderLang::Pass*>& subPasses = subShader.GetPasses();
        auto accepted = [&](const ShaderLang::Pass& pass) {
            const int modeAndOptions = pass.GetLightModeAndOptions();
            return ForwardPassAccepted(optionsMask, uint32_t(modeAndOptions) & 0xFFFFu, modeAndOptions >> 16, lightmapped,
                rgbm, vertexLitMode, pixelLights > 0);
        };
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
            entry.itemIndex = int(n);
            entry.flags = uint32_t(p) | (uint32_t(pass->GetLightModeAndOptions() >> 16) << kPassTypeShift);
            if (first)
                entry.flags |= kFirstPassFlag;
            if (acceptedCount >= 2)
                entry.flags |= kMultiPassFlag;
            first = false;
            passes.push_back(entry);
        }
    }

    if (opaqueSort)
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareOpaque(items, a, b); });
    else
        std::sort(passes.begin(), passes.end(), [&](const PassEntry& a, const PassEntry& b) { return CompareTransparent(items, a, b); });

    device.SetViewMatrix(context.worldToCamera.GetPtr());
    if (clearCamera && context.camera != nullptr)
        context.camera->Clear();

    RenderableWalker renderables(context);
    int lastQueue = context.queueRangeStart;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const PassEntry& entry : passes)
    {
        const RenderItem& item = items[entry.itemIndex];
        const ForwardObjectData& data = objects[entry.itemIndex];
        if (item.queue > lastQueue)
        {
            renderables.DrawUpTo(item.queue);
            lastQueue = item.queue;
        }
        BaseRenderer& renderer = *item.node->renderer;
        SetLODFadeAndScale(data.lodFade, data.invScale);
        renderer.ApplyCustomProperties(*item.material, item.shader, data.subShaderIndex);

        const int passType = entry.GetPassType();
        const bool hasBlock = lights != nullptr && data.lightBlockOffset != size_t(-1);
        if (passType == ShaderLang::kLightModeForwardAdd)
        {
            // Extra per-pixel lights: one draw per light.
            if (!hasBlock)
                continue;
            const ForwardLightsBlock& block = GetForwardLightsBlock(lightStream, data.lightBlockOffset);
            for (int l = 0; l < block.pixelLightCount; ++l)
            {
                Light* light = block.GetLight(l);
                if (light == nullptr)
                    continue;
                light->SetupPixelLightPass(l == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f);
                const ChannelAssigns* channels = item.material->SetPassWithShader(entry.GetPassIndex(), item.shader, data.subShaderIndex);
                if (channels == nullptr)
                    continue;
                device.SetWorldMatrixAndType(item.node->transformInfo.worldMatrix.GetPtr(), item.node->transformInfo.transformType);
                renderer.Render(item.subsetIndex, *channels);
            }
            continue;
        }
        if (passType == ShaderLang::kLightModeAlways)
        {
            device.DisableLights(0);
            const float zeros[27] = {};
            UploadSphericalHarmonics(zeros);
        }
        else if (passType == ShaderLang::kLightModeForwardBase)
        {
            device.SetWorldMatrix(identity.GetPtr());
            if (hasBlock)
                SetupBasePassLights(GetForwardLightsBlock(lightStream, data.lightBlockOffset));
        }
        else if (hasBlock)
        {
            // Vertex-lit passes inside the forward loop.
            device.SetWorldMatrix(identity.GetPtr());
            const ForwardLightsBlock& block = GetForwardLightsBlock(lightStream, data.lightBlockOffset);
            dynamic_array<Light*> vertexLights(kMemTempAlloc);
            for (int l = 0; l < block.vertexLightCount; ++l)
                vertexLights.push_back(block.GetLight(block.pixelLightCount + l));
            ApplyVertexLights(block.vertexLightCount, vertexLights.data());
        }
        const ChannelAssigns* channels = item.material->SetPassWithShader(entry.GetPassIndex(), item.shader, data.subShaderIndex);
        if (channels == nullptr)
            continue;
        device.SetWorldMatrixAndType(item.node->transformInfo.worldMatrix.GetPtr(), item.node->transformInfo.transformType);
        renderer.Render(item.subsetIndex, *channels);
    }
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
}
