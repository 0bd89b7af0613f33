/*
 * Produces the shadow texture that a lit pass samples, for the pre-pass path and for the forward
 * path. Both render a shadow map first; for a directional light that map can then be resolved into
 * a screen-sized texture, by one far-plane quad in the pre-pass path or by drawing the receivers'
 * collector passes in the forward path, and blurred for soft shadows. Once resolved, the map goes
 * back to the buffer manager and the screen texture is returned in its place. Keywords, built-in
 * shader values and device matrices are shared state, so they must be set before the draws that
 * read them.
 */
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
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
PPtr<Kesto::Material> s_CollectorMaterial;

// The shader is null without a script mapper, and the caller has to cope with a null material by
// skipping the collect draw.
Kesto::Material* PrePassCollectorMaterial()
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return GetHiddenMaterial(s_CollectorMaterial,
        mapper != nullptr ? mapper->FindShader(EngineString("Hidden/Internal-PrePassCollectShadows")) : nullptr);
}

const FastPropertyName& ShadowMapTextureName()
{
    static FastPropertyName s_Name;
    // A negative index marks a name that is not set up yet, so Init runs on the first call and
    // later calls reuse the result.
    if (s_Name.index < 0)
        s_Name.Init("_ShadowMapTexture");
    return s_Name;
}


// A screen quad whose corners carry (u, v, 0) and, as normal, the far-plane point there.
void DrawFarPlaneQuad(GfxDevice& device, Camera& camera)
{
    Matrix4x4f inverseProjection;
    Matrix4x4f::InvertFull(camera.GetProjectionMatrix(), inverseProjection);
    // One 0 to 1 pair serves as texture coordinate, as quad position and as the input of
    // FarPlanePoint, so the three agree at each corner. Interpolating the normals between corners
    // gives each pixel its own far-plane point.
    const float corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    device.ImmediateBegin(kPrimitiveQuads);
    for (const float* c : corners)
    {
        const Vector3f ray = FarPlanePoint(inverseProjection, c[0], c[1]);
        device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(c[0], c[1], 0.1f);
    }
    device.ImmediateEnd();
}
}

// Maps u and v from 0..1 to -1..1 and unprojects them at depth 1: u = 0.25 and v = 1 become the
// point (-0.5, 1, 1). The result is in the space the projection starts from, here the camera's
// view space. If the perspective divide fails, the zero vector is returned.
Vector3f FarPlanePoint(const Matrix4x4f& inverseProjection, float u, float v)
{
    Vector3f p;
    if (!inverseProjection.PerspectiveMultiplyPoint3(Vector3f(2.0f * u - 1.0f, 2.0f * v - 1.0f, 1.0f), p))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return p;
}

void SetShadowOffsets(int width, int height)
{
    // Half a texel in texture coordinates: a width of 1024 gives 0.5 / 1024, about 0.00049. A size
    // of zero or less gives no offset instead of a division by zero.
    const float w = width > 0 ? 0.5f / float(width) : 0.0f;
    const float h = height > 0 ? 0.5f / float(height) : 0.0f;
    WriteBuiltinVector("_ShadowOffsets0", -w, -h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets1", w, -h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets2", -w, h, 0.0f, 0.0f);
    WriteBuiltinVector("_ShadowOffsets3", w, h, 0.0f, 0.0f);
}

// Writes global shader state, so it has to run before the draws that sample the map and again
// whenever the light or the map changes. A null map is still bound, but the offsets then keep
// their earlier values because there is no size to derive them from.
void SetShadowParameters(Camera& camera, Light& light, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix,
    bool dualLightmapsInForward)
{
    WriteBuiltinMatrix("_World2Shadow", shadowMatrix);
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        globals->SetTexture(ShadowMapTextureName(), shadowMap);
    if (light.GetType() == kLightPoint)
    {
        const Vector3f p = light.GetWorldPosition();
        // The w component holds the inverse range, so a shader can scale a distance by
        // multiplying: range 10 is stored as 0.1.
        WriteBuiltinVector("_LightPositionRange", p.x, p.y, p.z, 1.0f / light.GetRange());
    }
    float fade[4], centre[4];
    CalculateShadowFadeParameters(camera, light.GetShadowSettings().m_Strength, fade, centre);
    WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], fade[2], fade[3]);
    // With dual lightmaps in forward the last two fade values are zeroed here, while
    // kesto_LightmapFade above still carries the full set.
    WriteBuiltinVector("_LightShadowData", fade[0], fade[1], dualLightmapsInForward ? 0.0f : fade[2],
        dualLightmapsInForward ? 0.0f : fade[3]);
    WriteBuiltinVector("kesto_ShadowFadeCenterAndType", centre[0], centre[1], centre[2], centre[3]);
    if (shadowMap != nullptr)
        SetShadowOffsets(shadowMap->GetWidth(), shadowMap->GetHeight());
}

// Returns the texture to sample, or null when there are no shadows to apply. The result is the map
// itself for other light types, but a screen-space texture for a directional light. On success the
// shadow keywords stay set for the caller's light pass; if no map could be rendered they are reset
// first.
RenderTexture* RenderPrePassLightShadows(RenderLoopContext& context, Light& light, int shadowType, const AABB& receiverBounds)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;
    const int type = light.GetType();
    SetShadowKeywords(type, shadowType, false, true);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    GfxStencilState off;
    // A default-built stencil state with reference 0 is bound, so the shadow drawing does not
    // inherit the state used before it.
    device.SetStencilState(device.CreateStencilState(off), 0);
    device.BeforeGrabIntoTexture();

    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(context.lightParams.shadowCull, MinMaxAABB(receiverBounds), false, light, matrices);
    // The first matrix is the one written to _World2Shadow; a directional light hands over all
    // four as cascade matrices as well.
    const Matrix4x4f& worldToShadow = matrices[0];
    if (map == nullptr)
    {
        ResetShadowKeywords();
        return nullptr;
    }
    // The x value is the light left in full shadow: a strength of 0.75 gives 0.25.
    WriteBuiltinVector("_LightShadowData", 1.0f - light.GetShadowSettings().m_Strength, 0.0f, 0.0f, 0.0f);

    RenderTexture* inUse = map;
    if (type == kLightDirectional)
    {
        WriteBuiltinMatrix("_World2Shadow", worldToShadow);
        SetCascadedShadowShaderParams(matrices, context.lightParams.shadowCull);
        Kesto::Material* collector = PrePassCollectorMaterial();
        RenderTexture* screen = collector != nullptr
            ? GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1) : nullptr;
        if (screen != nullptr)
        {
            // The collect draw needs its own keyword set; the one for the light pass is chosen
            // after it, further down.
            SetShadowKeywords(kLightDirectional, shadowType, false, false);
            RenderTexture::SetActive(screen);
            const float clear[4] = { 1.0f, 0.0f, 1.0f, 0.0f };
            device.Clear(1, clear, 1.0f, 0);
            Matrix4x4f ortho, identity;
            // The projection spans 0 to 1 in x and y, the same range as the quad's corner
            // positions.
            ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
            device.SetProjectionMatrix(ortho.GetPtr());
            device.SetViewMatrix(identity.GetPtr());
            device.SetWorldMatrix(identity.GetPtr());
            collector->SetTexture(ShadowMapTextureName(), map);
            if (collector->SetPass(0, 0) != nullptr)
                DrawFarPlaneQuad(device, camera);
        }
        // The collect draw was the last reader of the map, so it is released here even if no
        // screen texture was obtained. From here on only inUse may be returned, and it is null in
        // that case.
        GetRenderBufferManager().ReleaseTempBuffer(map);
        inUse = screen;
        SetShadowKeywords(kLightDirectional, shadowType, true, true);
        if (inUse != nullptr && shadowType > 1 && IsSoftShadowsEnabled())
            inUse = BlurScreenSpaceShadows(inUse, 2, camera.GetFar(), light.GetShadowSettings().m_Softness,
                light.GetShadowSettings().m_SoftnessFade);
    }
    else if (type == kLightSpot)
        WriteBuiltinMatrix("_World2Shadow", worldToShadow);
    // The offsets must match the texture that is returned, which for a directional light is the
    // screen texture and not the shadow map.
    if (inUse != nullptr)
        SetShadowOffsets(inUse->GetWidth(), inUse->GetHeight());
    return inUse;
}

// The forward counterpart: renders the map and passes its first matrix out through outMatrix.
// Where screen-space shadows are supported, a directional map is handed on to
// CollectScreenSpaceShadows, which releases it, and the caller gets the collected texture instead.
// Otherwise the map itself is returned, or null if none was rendered.
RenderTexture* RenderLightShadowMap(ForwardLoopState& state, RenderLoopContext& context, const RenderItems& items, Light& light,
    Matrix4x4f& outMatrix, const MinMaxAABB& receiverBounds, bool softShadows, bool dualLightmapsInForward)
{
    const int shadowType = light.GetShadows();
    SetShadowKeywords(light.GetType(), shadowType, false, softShadows);
    GetGfxDevice().SetViewMatrix(context.worldToCamera.GetPtr());
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(context.lightParams.shadowCull, receiverBounds, !dualLightmapsInForward, light, matrices);
    outMatrix = matrices[0];
    // The cascade values are written before the collect step, because its passes read them to
    // sample the map.
    if (map != nullptr && light.GetType() == kLightDirectional)
        SetCascadedShadowShaderParams(matrices, context.lightParams.shadowCull);
    if (GetGraphicsCaps().hasScreenSpaceShadows && map != nullptr && light.GetType() == kLightDirectional)
    {
        SetShadowKeywords(kLightDirectional, shadowType, false, softShadows);
        return CollectScreenSpaceShadows(state, context, items, map, light, outMatrix, softShadows, dualLightmapsInForward);
    }
    ResetShadowKeywords();
    return map;
}

namespace
{
// Sort key: bits 0-13 the device depth, 14-15 the transform type, 16-31 the mesh for batching.
struct ShadowCollectKey
{
    // Example: depth 0.5, transform type 1 and mesh 3 give 8191 + 16384 + 196608 = 221183.
    // Shifting right by 14 drops the depth and leaves 13, which is mesh 3 times 4 plus type 1.
    uint32_t sortKey;
    uint32_t materialHash;
    int itemIndex;
};
}

// Takes over shadowMap and releases it on each return path, so the caller must not use it
// afterwards. Receivers are sorted for batching, drawn with their collector pass into a
// screen-sized texture, and that texture, blurred if asked for, is returned. Null means no screen
// texture was available.
RenderTexture* CollectScreenSpaceShadows(ForwardLoopState& state, RenderLoopContext& context, const RenderItems& items,
    RenderTexture* shadowMap, Light& light, const Matrix4x4f& shadowMatrix, bool softShadows, bool dualLightmapsInForward)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;
    dynamic_array<ShadowCollectKey> keys(kMemTempAlloc);
    keys.reserve(state.objectsInShadowRange.size());
    const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
    for (int index : state.objectsInShadowRange)
    {
        const RenderItem& item = items[index];
        ShaderLang::IntShader* parsed = item.shader != nullptr ? item.shader->GetShaderLangShader() : nullptr;
        const int sub = state.objects[index].subShaderIndex;
        // Receivers without a valid subshader or without a collector pass are left out, so nothing
        // is collected for them.
        if (parsed == nullptr || sub < 0 || sub >= int(parsed->GetSubShaders().size()) ||
            parsed->GetSubShader(sub).GetShadowCollectorPass() == nullptr)
            continue;
        Vector3f clip;
        worldToClip.PerspectiveMultiplyPoint3(item.node->transformInfo.worldAABB.GetCenter(), clip);
        // Depth of the bounds' centre, moved from -1..1 to 0..1. The clamp matters: a centre
        // outside the view depth would otherwise overflow the 14 depth bits into the transform
        // type.
        const float depth = std::min(std::max(clip.z * 0.5f + 0.5f, 0.0f), 1.0f);
        ShadowCollectKey key;
        key.sortKey = uint32_t(depth * 16383.0f) | (uint32_t(item.node->transformInfo.transformType & 3) << 14) |
            ((item.node->renderer->GetMeshIDForBatching() & 0xFFFFu) << 16);
        key.materialHash = item.material->GetShadowCollectorHash();
        key.itemIndex = index;
        keys.push_back(key);
    }
    // Equal material hashes come together first, since a pass change costs a flush. Within a
    // material the order is mesh, transform type, then near to far.
    std::sort(keys.begin(), keys.end(), [](const ShadowCollectKey& a, const ShadowCollectKey& b) {
        if (a.materialHash != b.materialHash)
            return a.materialHash < b.materialHash;
        return a.sortKey < b.sortKey;
    });

    RenderTexture* target = camera.GetCurrentTargetTexture();
    // If the camera's target has a depth buffer, the screen texture is created without one and is
    // bound together with the target's depth surface.
    const bool sharesDepth = target != nullptr && target->GetDepthFormat() != kDepthFormatNone;
    RenderTexture* screen = GetRenderBufferManager().GetTempBuffer(-1, -1, sharesDepth ? kDepthFormatNone : kDepthFormat24,
        kRTFormatARGB32, 0, 1, 1);
    if (screen == nullptr)
    {
        GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    if (!screen->IsCreated())
        screen->Create();
    if (sharesDepth)
    {
        RenderSurfaceHandle colors[1] = { screen->GetColorSurfaceHandle() };
        RenderTexture::SetActiveSurfaces(1, colors, target->GetDepthSurfaceHandle(), screen, target->GetWidth(), target->GetHeight(), -1, 0);
    }
    else
        RenderTexture::SetActive(screen);
    const float clear[4] = { 1.0f, 1.0f, 1.0f, 0.0f };
    device.Clear(7, clear, 1.0f, 0);
    camera.SetupRender(0);
    SetShadowParameters(camera, light, shadowMap, shadowMatrix, dualLightmapsInForward);
    light.BindColorAndTexture(1.0f);
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    device.SetInverseScale(1.0f);
    BatchRenderer& batcher = state.batcher;
    batcher.Flush();
    // Null means that no batch is open and the next batched item must set its pass. The pointer
    // refers into keys, which must not change during the loop.
    const ShadowCollectKey* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (const ShadowCollectKey& key : keys)
    {
        const RenderItem& item = items[key.itemIndex];
        BaseRenderer& renderer = *item.node->renderer;
        const int sub = state.objects[key.itemIndex].subShaderIndex;
        // ApplyCustomProperties stands first so that it runs for each item, even when sharesDepth
        // already decides the branch. Both conditions lead to a single unbatched draw.
        if (renderer.ApplyCustomProperties(*item.material, item.shader, sub) || sharesDepth)
        {
            batcher.Flush();
            // The single draw replaces the bound pass, so the next batched item may not rely on
            // the one set before.
            previous = nullptr;
            if (const ChannelAssigns* own = item.material->SetShadowCollectorPass(item.shader, sub))
            {
                device.SetWorldMatrixAndType(item.node->transformInfo.worldMatrix.GetPtr(), item.node->transformInfo.transformType);
                renderer.Render(item.subsetIndex, *own);
            }
            continue;
        }
        // Depth is shifted out of the comparison, so items that differ only in distance still
        // share a batch.
        if (previous == nullptr || (previous->sortKey >> 14) != (key.sortKey >> 14) || previous->materialHash != key.materialHash)
        {
            batcher.Flush();
            channels = item.material->SetShadowCollectorPass(item.shader, sub);
        }
        previous = &key;
        // A pass that could not be set leaves channels null, and the rest of its group is skipped
        // without another try.
        if (channels != nullptr)
            AddItemToBatch(batcher, item, channels);
    }
    // Queued draws still sample the shadow map, so they must be issued before it is released.
    batcher.Flush();
    GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
    if (softShadows && light.GetShadows() > 1)
        return BlurScreenSpaceShadows(screen, 2, camera.GetFar(), light.GetShadowSettings().m_Softness,
            light.GetShadowSettings().m_SoftnessFade);
    return screen;
}
