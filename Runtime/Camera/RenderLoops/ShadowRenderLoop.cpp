#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/ShadowRenderLoop.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
PPtr<Kesto::Material> s_CollectorMaterial;

Kesto::Material* PrePassCollectorMaterial()
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return GetHiddenMaterial(s_CollectorMaterial,
        mapper != nullptr ? mapper->FindShader(EngineString("Hidden/Internal-PrePassCollectShadows")) : nullptr);
}

const FastPropertyName& ShadowMapTextureName()
{
    static FastPropertyName s_Name;
    if (s_Name.index < 0)
        s_Name.Init("_ShadowMapTexture");
    return s_Name;
}

// The camera-space far-plane point at a viewport corner.
Vector3f FarCorner(const Matrix4x4f& inverseProjection, float u, float v)
{
    Vector3f p;
    if (!inverseProjection.PerspectiveMultiplyPoint3(Vector3f(2.0f * u - 1.0f, 2.0f * v - 1.0f, 1.0f), p))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return p;
}

// A screen quad whose corners carry (u, v, 0) and, as normal, the far-plane point there.
void DrawFarPlaneQuad(GfxDevice& device, Camera& camera)
{
    Matrix4x4f inverseProjection;
    Matrix4x4f::InvertFull(camera.GetProjectionMatrix(), inverseProjection);
    const float corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    device.ImmediateBegin(kPrimitiveQuads);
    for (const float* c : corners)
    {
        const Vector3f ray = FarCorner(inverseProjection, c[0], c[1]);
        device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(c[0], c[1], 0.1f);
    }
    device.ImmediateEnd();
}
}

void SetShadowOffsets(int width, int height)
{
    const float w = width > 0 ? 0.5f / float(width) : 0.0f;
    const float h = height > 0 ? 0.5f / float(height) : 0.0f;
    WriteBuiltinVector("_ShadowOffsets0", -w, -h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets1", w, -h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets2", -w, h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets3", w, h, 0.0f, 0.0f);
}

void SetShadowParameters(Camera& camera, Light& light, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix,
    bool dualLightmapsInForward)
{
    WriteBuiltinMatrix("_World2Shadow", shadowMatrix);
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        globals->SetTexture(ShadowMapTextureName(), shadowMap);
    if (light.GetType() == kLightPoint)
    {
        const Vector3f p = light.GetWorldPosition();
        WriteBuiltinVector("_LightPositionRange", p.x, p.y, p.z, 1.0f / light.GetRange());
    }
    float fade[4], centre[4];
    CalculateShadowFadeParameters(camera, light.GetShadowSettings().m_Strength, fade, centre);
    WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], fade[2], fade[3]);
    WriteBuiltinVector("_LightShadowData", fade[0], fade[1], dualLightmapsInForward ? 0.0f : fade[2],
        dualLightmapsInForward ? 0.0f : fade[3]);
    WriteBuiltinVector("kesto_ShadowFadeCenterAndType", centre[0], centre[1], centre[2], centre[3]);
    if (shadowMap != nullptr)
        SetShadowOffsets(shadowMap->GetWidth(), shadowMap->GetHeight());
}

RenderTexture* RenderPrePassLightShadows(RenderLoopContext& context, Light& light, int shadowType, const AABB& receiverBounds)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;
    const int type = light.GetType();
    SetShadowsKeywords(type, shadowType, false, true);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    GfxStencilState off;
    device.SetStencilState(device.CreateStencilState(off), 0);
    device.BeforeGrabIntoTexture();

    Matrix4x4f worldToShadow;
    RenderTexture* map = ShadowMapPass(context.lightParams, camera, receiverBounds, false, light, worldToShadow);
    if (map == nullptr)
    {
        SetNoShadowsKeywords();
        return nullptr;
    }
    WriteBuiltinVector("_LightShadowData", 1.0f - light.GetShadowSettings().m_Strength, 0.0f, 0.0f, 0.0f);

    RenderTexture* inUse = map;
    if (type == kLightDirectional)
    {
        WriteBuiltinMatrix("_World2Shadow", worldToShadow);
        SetupShadowSplitData(worldToShadow, GetShadowDistance(camera));
        Kesto::Material* collector = PrePassCollectorMaterial();
        RenderTexture* screen = collector != nullptr
            ? GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1) : nullptr;
        if (screen != nullptr)
        {
            SetShadowsKeywords(kLightDirectional, shadowType, false, false);
            RenderTexture::SetActive(screen);
            const float clear[4] = { 1.0f, 0.0f, 1.0f, 0.0f };
            device.Clear(1, clear, 1.0f, 0);
            Matrix4x4f ortho, identity;
            ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
            device.SetProjectionMatrix(ortho.GetPtr());
            device.SetViewMatrix(identity.GetPtr());
            device.SetWorldMatrix(identity.GetPtr());
            collector->SetTexture(ShadowMapTextureName(), map);
            if (collector->SetPass(0, 0) != nullptr)
                DrawFarPlaneQuad(device, camera);
        }
        GetRenderBufferManager().ReleaseTempBuffer(map);
        inUse = screen;
        SetShadowsKeywords(kLightDirectional, shadowType, true, true);
        if (inUse != nullptr && shadowType > 1 && GetSoftShadowsEnabled())
            inUse = BlurScreenShadowMap(inUse, camera.GetFar(), light.GetShadowSettings().m_Softness,
                light.GetShadowSettings().m_SoftnessFade);
    }
    else if (type == kLightSpot)
        WriteBuiltinMatrix("_World2Shadow", worldToShadow);
    if (inUse != nullptr)
        SetShadowOffsets(inUse->GetWidth(), inUse->GetHeight());
    return inUse;
}
