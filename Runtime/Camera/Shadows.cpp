#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    const int kShadowMapSize = 256;

    int Keyword(const char* name)
    {
        return GetShaderKeywordIndex(name);
    }
}

bool DeviceSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.shaderCaps >= 20 && caps.hasNativeDepthTexture &&
        (caps.hasNativeShadowMap || caps.SupportsRenderTextureFormat(kRTFormatDepth));
}

int GetQualityShadows()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || GetGraphicsCaps().shadowQualityOffFlag)
        return 0;
    return quality->GetCurrent().shadows;
}

bool GetSoftShadowsEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return GetQualityShadows() > 1 && quality != nullptr && quality->GetCurrentShadowDistance() > 0.0f;
}

float GetShadowDistance(Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float distance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    return std::min(distance, camera.GetFar());
}

void SetNoShadowsKeywords()
{
    static const int s_Off = Keyword("SHADOWS_OFF");
    static const int s_Others[] = { Keyword("SHADOWS_DEPTH"), Keyword("SHADOWS_SCREEN"), Keyword("SHADOWS_CUBE"),
        Keyword("SHADOWS_SOFT"), Keyword("SHADOWS_SPLIT_SPHERES"), Keyword("SHADOWS_NATIVE") };
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    keywords.Enable(s_Off);
    for (int keyword : s_Others)
        keywords.Disable(keyword);
}

void SetShadowsKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed)
{
    SetNoShadowsKeywords();
    static const int s_Off = Keyword("SHADOWS_OFF");
    static const int s_Depth = Keyword("SHADOWS_DEPTH");
    static const int s_Screen = Keyword("SHADOWS_SCREEN");
    static const int s_Cube = Keyword("SHADOWS_CUBE");
    static const int s_Soft = Keyword("SHADOWS_SOFT");
    static const int s_SplitSpheres = Keyword("SHADOWS_SPLIT_SPHERES");
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    keywords.Disable(s_Off);
    if (screenSpace)
        keywords.Enable(s_Screen);
    else
        keywords.Enable(lightType == kLightPoint ? s_Cube : s_Depth);
    if (shadowType > 1 && softAllowed)
        keywords.Enable(s_Soft);
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (lightType == kLightDirectional && quality != nullptr && quality->GetCurrent().shadowProjection == 1)
        keywords.Enable(s_SplitSpheres);
}

void CalculateShadowFadeParameters(Camera& camera, float shadowStrength, float fade[4], float centerAndType[4])
{
    const float distance = GetShadowDistance(camera);
    const Vector3f centre = camera.GetPosition();
    fade[0] = 1.0f - shadowStrength;
    if (distance > 0.0f)
    {
        const float band = 0.2f * distance;
        fade[1] = camera.GetFar() / distance;
        fade[2] = 1.0f / band;
        fade[3] = -(distance - band) / band;
    }
    else
    {
        fade[1] = std::numeric_limits<float>::infinity();
        fade[2] = 0.0f;
        fade[3] = 1.0f;
    }
    centerAndType[0] = centre.x;
    centerAndType[1] = centre.y;
    centerAndType[2] = centre.z;
    centerAndType[3] = 0.0f;
}

RenderTexture* ShadowMapPass(const LightCullingParameters&, Camera& camera, const AABB& receiverBounds, bool excludeLightmapped,
    Light& light, Matrix4x4f& outMatrix)
{
    const int type = light.GetType();
    if (!DeviceSupportsShadows() || !HasGfxDevice() || type == kLightPoint || GetRenderBufferManagerPtr() == nullptr)
        return nullptr;

    // The light's view: directional lights look along their axis at the receivers from outside
    // them, spot lights from their position.
    const Vector3f forward = light.RotateDirection(Vector3f(0, 0, 1));
    const Vector3f centre = receiverBounds.GetCenter();
    const float radius = Magnitude(receiverBounds.GetExtent());
    Matrix4x4f lightToWorld = light.GetLocalToWorldMatrixNoScale();
    Matrix4x4f projection;
    if (type == kLightDirectional)
    {
        lightToWorld.SetPosition(centre - forward * (radius * 2.0f));
        projection.SetOrtho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    }
    else
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.05f, light.GetRange());
    Matrix4x4f worldToLight;
    Matrix4x4f::InvertAffine(lightToWorld, worldToLight);
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f view = flipZ * worldToLight;

    RenderTexture* map = GetRenderBufferManager().GetTempBuffer(kShadowMapSize, kShadowMapSize, kDepthFormat24, kRTFormatARGB32, 0, 1, 1);
    if (map == nullptr)
        return nullptr;
    map->SetFilterMode(0);
    RenderTexture::SetActive(map);
    GfxDevice& device = GetGfxDevice();
    const float white[4] = { 1, 1, 1, 1 };
    device.Clear(7, white, 1.0f, 0);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(view.GetPtr());
    WriteBuiltinVector("kesto_LightShadowBias", light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f);

    for (const VisibleNode& node : camera.GetVisibleNodes())
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || !renderer->GetCastShadows() || (excludeLightmapped && renderer->IsLightmapped()))
            continue;
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Kesto::Material* material = renderer->GetMaterial(slot);
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
            if (parsed == nullptr)
                continue;
            const ChannelAssigns* channels = material->SetShadowCasterPass(shader, parsed->GetActiveSubShaderIndex());
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndType(node.transformInfo.worldMatrix.GetPtr(), node.transformInfo.transformType);
            renderer->Render(renderer->GetSubsetIndex(slot), *channels);
        }
    }

    // World to the map's texture space.
    Matrix4x4f bias, scale;
    bias.SetTranslate(Vector3f(0.5f, 0.5f, 0.5f));
    scale.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    outMatrix = bias * scale * projection * view;
    return map;
}

void SetupShadowSplitData(const Matrix4x4f& worldToShadow, float shadowDistance)
{
    WriteBuiltinMatrix("_World2Shadow", worldToShadow);
    WriteBuiltinVector("_LightSplitsNear", 0.0f, shadowDistance, shadowDistance, shadowDistance);
    WriteBuiltinVector("_LightSplitsFar", shadowDistance, shadowDistance, shadowDistance, shadowDistance);
}

RenderTexture* BlurScreenShadowMap(RenderTexture* texture, float, float, float)
{
    // The blur shaders are not among the built-in resources: the hard shadows stay.
    return texture;
}
