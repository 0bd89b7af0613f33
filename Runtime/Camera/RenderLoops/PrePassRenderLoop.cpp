/*
 * Renders a camera's objects in two geometry passes with a lighting step between them. The base
 * pass writes normals, depth and a stencil value per object; the lighting step adds up the lights
 * in a screen-sized buffer, using that stencil to choose pixels; the final pass draws the objects
 * again and samples the buffer. RenderPrePass runs the steps in this order and passes one
 * PrePassRun through them, which carries the layer table and the receiver bounds from the base
 * pass to the lights. Objects without a usable subshader go to the leftovers list for the caller.
 * Textures still needed later are handed to the camera's render loop as pending.
 */
#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateShape.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
// The top three bits of the stencil value the base pass writes. Bits 1 to 4 hold the layers some
// light leaves out, and bit 0 is not used. An object that is not lightmapped, lies beyond the
// shadow distance and sits on a layer with bit 4 gets 128 + 64 + 32 + 16 = 240.
enum
{
    kStencilDrawnBit = 128,
    kStencilNotLightmappedBit = 64,
    kStencilBeyondShadowsBit = 32,
};

PPtr<Kesto::Material> s_LightingMaterial;
PPtr<Kesto::Material> s_CombineMaterial;

// Returns null when there is no script mapper, so callers have to cope with a missing shader.
Shader* FindShaderByName(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
}

// Front and back faces get the same setup. Both fail operations keep the old value, so passOp
// takes effect only where the stencil and the depth test both pass; in the base pass this means a
// hidden surface does not overwrite the mark of the one in front.
const DeviceStencilState* MakeStencilState(GfxDevice& device, bool enabled, int readMask, int writeMask, int compare,
    int passOp)
{
    GfxStencilState state;
    state.stencilEnable = enabled;
    state.readMask = uint8_t(readMask);
    state.writeMask = uint8_t(writeMask);
    state.stencilFuncFront = state.stencilFuncBack = uint8_t(compare);
    state.stencilPassOpFront = state.stencilPassOpBack = uint8_t(passOp);
    state.stencilFailOpFront = state.stencilFailOpBack = uint8_t(kStencilOpKeep);
    state.stencilZFailOpFront = state.stencilZFailOpBack = uint8_t(kStencilOpKeep);
    return device.CreateStencilState(state);
}

const DeviceStencilState* DisabledStencil(GfxDevice& device)
{
    return MakeStencilState(device, false, 255, 255, kFuncAlways, kStencilOpKeep);
}

// Makes (colour of the texture, the camera target's depth) active.
void SetColorWithTargetDepth(RenderTexture* color, RenderTexture* target, uint32_t flags)
{
    RenderSurfaceHandle colors[1] = { color != nullptr ? color->GetColorSurfaceHandle() : nullptr };
    RenderSurfaceHandle depth = target != nullptr ? target->GetDepthSurfaceHandle() : nullptr;
    RenderTexture::SetActiveSurfaces(1, colors, depth, color, color->GetWidth(), color->GetHeight(), -1, flags);
}

// Asks for no depth buffer of its own, because the pre-pass buffers are drawn against the camera
// target's depth. Returns null when no buffer can be had, and each caller checks for that. The
// caller also has to release the texture or pass it on as pending.
RenderTexture* ScreenSizedTexture(int colorFormat)
{
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, colorFormat, 0, 1, 1);
    if (texture != nullptr)
    {
        texture->SetFilterMode(0);
        if (!texture->IsCreated())
            texture->Create();
    }
    return texture;
}

// An index already chosen on the item wins; otherwise the shader is asked for its deferred path. A
// result of -1 means the object cannot take part. The base and final passes both call this, so
// they agree on which items to skip.
int SubShaderForPrePass(const RenderItem& item)
{
    if (item.subShaderIndex >= 0)
        return item.subShaderIndex;
    ShaderLang::IntShader* parsed = item.shader != nullptr ? item.shader->GetShaderLangShader() : nullptr;
    return parsed != nullptr ? parsed->GetSubShaderIndexForPath(ShaderLang::IntShader::kPathDeferred) : -1;
}

bool HasForwardSubShader(const RenderItem& item)
{
    ShaderLang::IntShader* parsed = item.shader != nullptr ? item.shader->GetShaderLangShader() : nullptr;
    return parsed != nullptr && parsed->GetSubShaderIndexForPath(ShaderLang::IntShader::kPathForward) >= 0;
}

// The first box replaces the bounds instead of being merged, so whatever an unset AABB holds does
// not leak into the result.
void GrowBounds(AABB& bounds, bool& empty, const AABB& box)
{
    if (empty)
    {
        bounds = box;
        empty = false;
        return;
    }
    MinMaxAABB grown(bounds);
    grown.Encapsulate(MinMaxAABB(box));
    bounds = AABB(grown);
}

// The per-render values the three steps share.
struct PrePassRun
{
    RenderLoopContext* context;
    Camera* camera;
    RenderTexture* target;
    LayerStencilTable layers;
    // Has no meaning while receiversEmpty is true. The base pass grows it, the lighting step pads
    // it, and the shadow rendering of each light reads it.
    AABB receiverBounds;
    bool receiversEmpty = true;
    bool hdr = false;
    bool probesUsable = false;
    float shadowDistance = 0.0f;
};

// Tells whether two neighbours in the sorted list can share one batch. Both need a non-zero static
// batch index, though the two indices need not be equal. The callers choose the LOD fade
// tolerance: 0.0625 in the base pass, 1e-6 in the final pass.
bool SameTransformAndMaterial(const RenderItem& a, int subA, const RenderItem& b, int subB, float lodTolerance)
{
    return a.staticBatchIndex != 0 && b.staticBatchIndex != 0 &&
        a.node->transformInfo.transformType == b.node->transformInfo.transformType && a.material == b.material &&
        a.shader == b.shader && subA == subB && std::fabs(a.node->transformInfo.invScale - b.node->transformInfo.invScale) <= 1e-6f &&
        std::fabs(a.node->lodFade - b.node->lodFade) <= lodTolerance;
}

// Flushes unless the object joins the batch, then sets its LOD fade, scale and own properties;
// true when those changed the material (nothing joins after it).
bool PreparePrePassObject(BatchRenderer& batcher, const RenderItem& item, int sub, bool join)
{
    // Objects already queued belong to the old state, so they have to be drawn before the fade and
    // scale change.
    if (!join)
        batcher.Flush();
    SetLODFadeAndScale(item.node->lodFade, item.node->transformInfo.invScale);
    if (!item.node->renderer->ApplyCustomProperties(*item.material, item.shader, sub))
        return false;
    batcher.Flush();
    return true;
}

RenderTexture* RenderPrePassBase(PrePassLoopState& state, PrePassRun& run, RenderItems& items, RenderItems& leftovers)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *run.camera;
    device.SetNormalizationMode(kNormalizationDisabled, false);
    // The test passes everywhere and the reference replaces the old value. Write mask 254 leaves
    // bit 0 of the stencil as it was.
    const DeviceStencilState* stencil = MakeStencilState(device, true, 255, 254, kFuncAlways, kStencilOpReplace);

    RenderTexture* normals = ScreenSizedTexture(kRTFormatARGB32);
    if (normals == nullptr)
        return nullptr;
    // A camera that clears nothing keeps the depth and stencil already in its target, so only the
    // new normals texture is cleared; otherwise mask 7 clears depth and stencil as well.
    const bool clearsNothing = camera.GetClearFlags() == kCameraClearNothing;
    SetColorWithTargetDepth(normals, run.target, clearsNothing ? 4 : 12);
    camera.GetRenderLoop().AddPendingTexture(normals);
    const float black[4] = { 0, 0, 0, 0 };
    device.Clear(clearsNothing ? 1u : 7u, black, 1.0f, 0);
    device.SetViewMatrix(run.context->worldToCamera.GetPtr());

    const Vector3f viewDirection = run.context->lightParams.viewDirection;
    const Vector3f absView(std::fabs(viewDirection.x), std::fabs(viewDirection.y), std::fabs(viewDirection.z));
    BatchRenderer& batcher = state.batcher;
    const RenderItem* previous = nullptr;
    int previousSub = -1, lastPass = -1, lastRef = -1;
    const ChannelAssigns* channels = nullptr;
    for (RenderItem& item : items)
    {
        const int sub = SubShaderForPrePass(item);
        BaseRenderer& renderer = *item.node->renderer;
        const AABB& box = item.node->transformInfo.worldAABB;
        // Half the length of the box along the view direction, found by projecting its extents on
        // the absolute direction. With extents (1, 2, 3) and a view along -z the reach is 3, so an
        // object at depth 52 still counts as in range for a shadow distance of 50, since 52 - 3 =
        // 49.
        const float reach = Dot(absView, box.GetExtent());
        const bool inRange = item.viewDepth <= run.shadowDistance || item.viewDepth - reach <= run.shadowDistance;
        ShaderLang::IntShader* parsed = item.shader->GetShaderLangShader();
        if (sub < 0 || parsed == nullptr || sub >= int(parsed->GetSubShaders().size()))
        {
            // An object that will be drawn elsewhere can still receive shadows rendered here, so
            // it has to widen the bounds they are fitted to.
            if (inRange && renderer.GetReceiveShadows())
                GrowBounds(run.receiverBounds, run.receiversEmpty, box);
            leftovers.push_back(item);
            continue;
        }
        // Joining also needs a pass that was set successfully before, because a joined object is
        // drawn with the channels of that pass.
        const bool join = previous != nullptr && channels != nullptr &&
            SameTransformAndMaterial(item, sub, *previous, previousSub, 0.0625f);
        const bool forget = PreparePrePassObject(batcher, item, sub, join);
        int ref = kStencilDrawnBit;
        // An object lit by usable light probes is treated like a lightmapped one: its baked light
        // comes from the probes, so it does not get the extra bit.
        if (!renderer.IsLightmapped() && !(run.probesUsable && GetLightProbeUser(*item.node) != nullptr))
            ref += kStencilNotLightmappedBit;
        if (!inRange)
            ref += kStencilBeyondShadowsBit;
        const int layer = renderer.GetLayer();
        // Layers without a bit in the table leave no trace in the stencil, so the lighting step
        // cannot tell them apart.
        if (layer >= 0 && layer < 32 && run.layers.layerBit[layer] >= 0)
            ref += 1 << run.layers.layerBit[layer];

        const std::vector<ShaderLang::Pass*>& passes = parsed->GetSubShader(sub).GetPasses();
        for (size_t p = 0; p < passes.size(); ++p)
        {
            if (passes[p] == nullptr || (passes[p]->GetLightModeAndOptions() >> 16) != ShaderLang::kLightModePrePassBase)
                continue;
            // The stencil reference is device state and is shared by a whole batch. Two objects
            // with the same material but different references, say 192 and 208, therefore need a
            // flush between them.
            if (int(p) != lastPass || ref != lastRef || !join)
            {
                batcher.Flush();
                device.SetStencilState(stencil, ref);
                channels = item.material->SetPassWithShader(int(p), item.shader, sub);
                lastPass = int(p);
                lastRef = ref;
            }
            GrowBounds(run.receiverBounds, run.receiversEmpty, box);
            if (channels != nullptr)
                AddItemToBatch(batcher, item, channels);
        }
        // Own properties have changed the material, so the next object must not join this one and
        // starts from a fresh pass.
        previous = forget ? nullptr : &item;
        previousSub = sub;
    }
    // Draws the last batch, which no later object would flush.
    batcher.Flush();
    return normals;
}

// One light into the light buffer (made by the first light that draws); returns the main
// light's screen-space shadow texture.
RenderTexture* RenderPrePassLight(PrePassRun& run, const ActiveLight& active, Kesto::Material& material,
    RenderTexture*& lightBuffer, bool mainLight)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *run.camera;
    Light& light = *active.light;
    const int type = light.GetType();
    // Stays 0 for a light that is not actually lightmapped, whatever mode is set on it. Area
    // lights count as baked only. The value picks the stencil passes further down.
    int lightmapping = 0;
    if (type == kLightArea)
        lightmapping = kLightmappingBakedOnly;
    else if (light.GetActuallyLightmapped())
        lightmapping = light.GetLightmappingMode();

    // With no receivers there is nothing for a shadow to fall on, so the shadow work is dropped.
    // Types above 1 are soft shadows and fall back to 1 when soft shadows are turned off.
    int shadowType = active.shadowVisible && !run.receiversEmpty ? light.GetShadows() : 0;
    if (shadowType > 1 && !IsSoftShadowsEnabled())
        shadowType = 1;

    float rect[4];
    CalculateLightScreenRect(run.context->lightParams, light, light.GetLocalToWorldMatrixNoScale(), rect);
    // The rectangle is x, y, width and height on the screen. A light that covers nothing leaves
    // before the light buffer is made, so if this happens to every light the caller still sees a
    // null buffer.
    if (rect[2] <= 1e-5f || rect[3] <= 1e-5f)
        return nullptr;

    if (lightBuffer == nullptr)
    {
        lightBuffer = ScreenSizedTexture(run.hdr ? device.GetDefaultHDRRTFormat() : kRTFormatARGB32);
        if (lightBuffer == nullptr)
            return nullptr;
        SetColorWithTargetDepth(lightBuffer, run.target, 0);
        // Black for HDR and white otherwise. This is the value for "no light" and has to match
        // both the small buffer made when no light draws and the fallback texture of the final
        // pass.
        const float clear[4] = { run.hdr ? 0.0f : 1.0f, run.hdr ? 0.0f : 1.0f, run.hdr ? 0.0f : 1.0f, run.hdr ? 0.0f : 1.0f };
        device.Clear(1, clear, 1.0f, 0);
    }

    light.SelectLightKeyword();
    // Conversion to linear comes before the intensity, so that the scale does not go through the
    // gamma curve. An intensity of 1.5 multiplies the colour by 3.
    ColorRGBA color = light.GetColor();
    if (run.context->linear)
        color = ColorRGBA(GammaToLinearChannel(color.r), GammaToLinearChannel(color.g), GammaToLinearChannel(color.b), color.a);
    color = color * (light.GetIntensity() * 2.0f);

    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    // Keeps its default value for point and directional lights without a cookie.
    Matrix4x4f lightMatrix;
    Texture* cookie = light.GetCookie();
    if (type == kLightSpot)
    {
        // Read from right to left: into light space, halve and flip, project, then shift by 0.5.
        // After the divide the axis of the cone lands at 0.5 and its edge at 0 or 1, because the
        // cotangent cancels the tangent of the half angle.
        Matrix4x4f translate, perspective, scale;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        perspective.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        lightMatrix = translate * perspective * scale * worldToLight;
        // A spot light without its own cookie takes the one from the render settings, which makes
        // the texture set below depend on the scene.
        if (cookie == nullptr)
            if (RenderSettings* settings = GetRenderSettingsPtr())
                cookie = settings->GetSpotCookie();
    }
    else if (type == kLightDirectional && cookie != nullptr)
    {
        Matrix4x4f translate, scale;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // One cookie tile covers GetCookieSize units around the light's axis. With a size of 10, a
        // point 5 units to the side maps to 5 * 0.1 + 0.5 = 1, the edge of the texture. Depth
        // along the light is dropped by the zero scale.
        const float s = 1.0f / light.GetCookieSize();
        scale.SetScale(Vector3f(s, s, 0.0f));
        lightMatrix = translate * scale * worldToLight;
    }
    else if (type == kLightPoint && cookie != nullptr)
        lightMatrix = worldToLight;
    WriteBuiltinMatrix("_LightMatrix0", lightMatrix);

    static FastPropertyName s_LightTexture0, s_LightPos, s_LightDir, s_LightColor, s_LightTextureB0, s_ShadowMap;
    // One index stands for all six names, as they are set up together on the first call.
    if (s_LightPos.index < 0)
    {
        s_LightTexture0.Init("_LightTexture0");
        s_LightPos.Init("_LightPos");
        s_LightDir.Init("_LightDir");
        s_LightColor.Init("_LightColor");
        s_LightTextureB0.Init("_LightTextureB0");
        s_ShadowMap.Init("_ShadowMapTexture");
    }
    if (cookie != nullptr)
        material.SetTexture(s_LightTexture0, cookie);
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    // The fourth component is one over the squared range. For a range of 10 it is 0.01, so a
    // squared distance multiplied by it reaches 1 exactly at the range.
    material.SetColor(s_LightPos, ColorRGBA(position.x, position.y, position.z, 1.0f / (range * range)));
    const Vector3f forward = light.RotateDirection(Vector3f(0, 0, 1));
    material.SetColor(s_LightDir, ColorRGBA(forward.x, forward.y, forward.z, 0.0f));
    material.SetColor(s_LightColor, color);
    material.SetTexture(s_LightTextureB0, GetAttenuationTexture());

    const bool qualityShadows = GetQualityShadows() != 0;
    RenderTexture* shadowTexture = nullptr;
    if (shadowType != 0 && qualityShadows)
    {
        shadowTexture = RenderPrePassLightShadows(*run.context, light, shadowType, run.receiverBounds);
        if (shadowTexture != nullptr)
            material.SetTexture(s_ShadowMap, shadowTexture);
        // Rendering the shadows can leave another target and other matrices active, so the light
        // buffer, the camera's view and projection and the normalization mode are set again before
        // the light is drawn.
        if (lightBuffer != nullptr)
            SetColorWithTargetDepth(lightBuffer, run.target, 0);
        device.SetViewMatrix(run.context->worldToCamera.GetPtr());
        device.SetProjectionMatrix(camera.GetProjectionMatrix().GetPtr());
        device.SetNormalizationMode(kNormalizationDisabled, false);
    }
    else
        ResetShadowKeywords();

    // Stencil passes by the light's lightmapping mode; the layers the light leaves out fail the test.
    struct StencilPass { int ref, readMask; };
    // Real-time lights touch every drawn pixel. Auto lights without dual lightmaps touch only
    // those not lightmapped. The remaining cases need two passes: first the pixels that are not
    // lightmapped, then the lightmapped ones within the shadow distance. A stencil of 224 gives
    // 192 under the first mask and passes; under the second it stays 224, not 128, and fails. A
    // value of 160, lightmapped but too far away, fails both, and no pixel is lit twice.
    StencilPass passes[2];
    int passCount = 1;
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const bool dual = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == kDualLightmapsMode;
    if (lightmapping == kLightmappingRealtimeOnly)
        passes[0] = { kStencilDrawnBit, kStencilDrawnBit };
    else if (lightmapping == kLightmappingAuto && !dual)
        passes[0] = { kStencilDrawnBit | kStencilNotLightmappedBit, kStencilDrawnBit | kStencilNotLightmappedBit };
    else
    {
        passes[0] = { kStencilDrawnBit | kStencilNotLightmappedBit, kStencilDrawnBit | kStencilNotLightmappedBit };
        passes[1] = { kStencilDrawnBit, kStencilDrawnBit | kStencilNotLightmappedBit | kStencilBeyondShadowsBit };
        passCount = 2;
    }
    // Adds the bits of the left-out layers to the read mask but not to the reference, so a pixel
    // that carries one can never compare equal. With bit 4 left out the mask grows from 192 to
    // 208; a pixel of 208 then fails against 192, while a pixel of 192 still passes.
    int excludedBits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((light.GetCullingMask() & (1u << layer)) == 0 && run.layers.layerBit[layer] >= 0)
            excludedBits |= 1 << run.layers.layerBit[layer];

    float fade[4], fadeCenter[4];
    CalculateShadowFadeParameters(camera, light.GetShadowSettings().m_Strength, fade, fadeCenter);
    // A material with two passes keeps the HDR variant in the second; with any other count pass 0
    // is used.
    const int lightPass = material.GetPassCount() == 2 && run.hdr ? 1 : 0;
    const float nearPlane = camera.GetNear();
    const float farPlane = camera.GetFar();
    // The factor is the square root of 3: the corners of a cube with half-size range lie that far
    // from its centre. Beyond this depth the cube cannot reach the near plane, however it is
    // turned. With a range of 10 and a near plane of 0.3 the limit is about 17.62, so a light at
    // depth 18 is drawn as a cube and one at 15 as a screen rectangle. Directional lights have no
    // volume and take the rectangle.
    const bool volume = type != kLightDirectional && active.viewDepth > range * 1.7321f + nearPlane * 1.001f;
    Matrix4x4f identity;
    for (int p = 0; p < passCount; ++p)
    {
        // The two passes swap where the full fade values go. The first puts them in the shadow
        // data; the second, which covers lightmapped pixels, puts them in the lightmap fade and
        // leaves the last two shadow values at 0.
        if (p == 0 || lightmapping == kLightmappingRealtimeOnly)
        {
            WriteBuiltinVector("_LightShadowData", fade[0], fade[1], fade[2], fade[3]);
            WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], 0.0f, 0.0f);
        }
        else
        {
            WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], fade[2], fade[3]);
            WriteBuiltinVector("_LightShadowData", fade[0], fade[1], 0.0f, 0.0f);
        }
        device.SetStencilState(MakeStencilState(device, true, passes[p].readMask | excludedBits, 255, kFuncEqual, kStencilOpKeep),
            passes[p].ref);
        // The matrices and textures written above are picked up here, so the pass has to be set
        // after them and again for each stencil pass.
        const ChannelAssigns* channels = material.SetPass(lightPass, 0);
        if (channels == nullptr)
            continue;
        if (volume)
        {
            device.SetViewMatrix(run.context->worldToCamera.GetPtr());
            device.SetProjectionMatrix(camera.GetProjectionMatrix().GetPtr());
            device.SetWorldMatrix(identity.GetPtr());
            DrawImmediateShape(device, position.x, position.y, position.z, range, kImmediateShapeCube);
            continue;
        }
        Matrix4x4f ortho, inverseProjection;
        // This projection runs from 0 to 1 in x and y, so the screen rectangle can be used
        // directly as vertex positions.
        ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, farPlane);
        Matrix4x4f::InvertFull(camera.GetProjectionMatrix(), inverseProjection);
        device.SetProjectionMatrix(ortho.GetPtr());
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // Wound like the far side of a light volume: the lighting passes cull front faces.
        const float corners[4][2] = { { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } };
        // Slightly beyond the near plane, so that rounding does not clip the quad away.
        const float z = -nearPlane * 1.001f;
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* c : corners)
        {
            // Each corner carries its point on the far plane in the normal. Interpolated over the
            // quad, this gives every pixel a view ray that can be scaled by its depth.
            const Vector3f ray = FarPlanePoint(inverseProjection, c[0], c[1]);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(c[0], c[1], z);
        }
        device.ImmediateEnd();
        // The next light expects the camera's matrices, not the ones of the quad.
        device.SetProjectionMatrix(camera.GetProjectionMatrix().GetPtr());
        device.SetViewMatrix(run.context->worldToCamera.GetPtr());
    }
    // Only the main light's shadow texture outlives this call and goes to the caller; the others
    // return to the pool as soon as their light is drawn.
    if (!mainLight && shadowTexture != nullptr)
    {
        GetRenderBufferManager().ReleaseTempBuffer(shadowTexture);
        shadowTexture = nullptr;
    }
    return shadowTexture;
}

RenderTexture* RenderPrePassLighting(PrePassRun& run, RenderTexture* normals, RenderTexture*& outMainShadow)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *run.camera;
    // The padding gives flat receivers some thickness: a ground plane with a vertical extent of 0
    // gets 0.01.
    if (!run.receiversEmpty)
    {
        const Vector3f grown = run.receiverBounds.GetExtent() + Vector3f(0.01f, 0.01f, 0.01f);
        run.receiverBounds.SetCenterAndExtent(run.receiverBounds.GetCenter(), grown);
    }
    // The target's depth, sampled by the lighting passes (and the depth-normals combine).
    if (GetGraphicsCaps().hasNativeDepthTexture && run.target->IsDepthTexture())
        if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        {
            static const FastPropertyName kDepth = ShaderPropertyID("_CameraDepthTexture");
            const RenderTexture& target = *run.target;
            globals->SetTextureID(kDepth, target.GetSecondaryTextureID(), target.GetWidth(), target.GetHeight(),
                target.GetTexelSizeX(), target.GetTexelSizeY(), 1.0f, 1.0f);
        }
    if (normals != nullptr)
        normals->SetGlobalShaderProperty("_CameraNormalsTexture");

    // Light volumes and rectangles have to be filled even when the scene is drawn as wireframe.
    // The old setting comes back at the end, along with the saved matrices.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetNormalizationMode(kNormalizationDisabled, false);
    const DeviceStencilState* disabled = DisabledStencil(device);
    const Matrix4x4f savedProjection(device.GetProjectionMatrix()), savedView(device.GetViewMatrix());
    Matrix4x4f identity;
    device.SetWorldMatrix(identity.GetPtr());

    RenderTexture* lightBuffer = nullptr;
    LightManager* manager = GetLightManagerPtr();
    Kesto::Material* material = GetHiddenMaterial(s_LightingMaterial, FindShaderByName("Hidden/Internal-PrePassLighting"));
    if (manager != nullptr)
    {
        // The active lights may be read only after the culling job has finished. The wait stands
        // outside the material check, so the job is also finished when there is no lighting
        // material.
        manager->WaitForLightCulling();
        if (material != nullptr)
        {
            const ActiveLights& lights = manager->GetActiveLights();
            const ActiveLight* main = nullptr;
            for (const ActiveLight& active : lights)
            {
                if (!active.visible)
                    continue;
                // The main light is held back until the others are done, so it is drawn last and
                // its shadow texture is the one returned to the caller.
                if (active.light == manager->GetMainLight())
                {
                    main = &active;
                    continue;
                }
                RenderPrePassLight(run, active, *material, lightBuffer, false);
            }
            if (main != nullptr)
            {
                outMainShadow = RenderPrePassLight(run, *main, *material, lightBuffer, true);
                camera.GetRenderLoop().AddPendingTexture(outMainShadow);
            }
        }
    }

    // Clears what the last light left behind, so the final pass does not run with its shadow
    // keywords.
    ResetShadowKeywords();
    float fade[4], fadeCenter[4];
    CalculateShadowFadeParameters(camera, 1.0f, fade, fadeCenter);
    WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], 1.0f, 1.0f);
    device.SetStencilState(disabled, 0);

    // No light was drawn, yet the final pass still needs something to sample. The content is a
    // single colour, so 16 by 16 pixels are enough.
    if (lightBuffer == nullptr)
    {
        lightBuffer = GetRenderBufferManager().GetTempBuffer(16, 16, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
        if (lightBuffer != nullptr)
        {
            RenderTexture::SetActive(lightBuffer);
            const float value = run.hdr ? 0.0f : 1.0f;
            const float clear[4] = { value, value, value, value };
            device.Clear(1, clear, 1.0f, 0);
            // Binding the small buffer moves away from the target's depth, which the final pass
            // still needs, so the device is told to expect its return.
            if (run.target != nullptr && run.target->GetDepthSurfaceHandle() != nullptr)
                device.MarkSurfaceRestoreExpected(run.target->GetDepthSurfaceHandle());
        }
    }
    device.SetProjectionMatrix(savedProjection.GetPtr());
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWireframe(wireframe);
    return lightBuffer;
}

void RenderPrePassFinal(PrePassLoopState& state, PrePassRun& run, RenderItems& items, RenderTexture* lightBuffer)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *run.camera;
    device.SetNormalizationMode(kNormalizationDisabled, false);
    camera.SetupRender(kRenderFlagSetRenderTarget);
    // Conversion on write applies only to a linear, non-HDR render into a target that supports it.
    // It is switched off again at the end of the function.
    device.SetSRGBWrite(!run.hdr && run.context->linear && run.target != nullptr && run.target->GetSRGBReadWrite());
    camera.ClearNoSkybox(true);

    static FastPropertyName s_LightBuffer;
    if (s_LightBuffer.index < 0)
        s_LightBuffer.Init("_LightBuffer");
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
    {
        Texture* fallback = run.hdr ? static_cast<Texture*>(GetBlackTexture()) : static_cast<Texture*>(GetWhiteTexture());
        globals->SetTexture(s_LightBuffer, lightBuffer != nullptr ? static_cast<Texture*>(lightBuffer) : fallback);
    }
    static const int s_HDRKeyword = GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    // The keyword is global and survives from one camera to the next, so the non-HDR case has to
    // disable it explicitly.
    if (run.hdr)
        GlobalShaderKeywords().Enable(s_HDRKeyword);
    else
        GlobalShaderKeywords().Disable(s_HDRKeyword);

    const ColorRGBA ambient = RenderLoopAmbientColor();
    // The first three values are the constant term for red, green and blue. The factor is 2 times
    // the square root of pi, the inverse of the constant basis function (about 0.2821): an ambient
    // of 0.2 is stored as 0.709 and evaluates to 0.2 again.
    float sh[27] = {};
    sh[0] = ambient.r * 3.5449078f;
    sh[1] = ambient.g * 3.5449078f;
    sh[2] = ambient.b * 3.5449078f;

    const LightmapSettings* lightmaps = GetLightmapSettings();
    BatchRenderer& batcher = state.batcher;
    const RenderItem* previous = nullptr;
    int previousSub = -1;
    const ChannelAssigns* channels = nullptr;
    for (RenderItem& item : items)
    {
        const int sub = SubShaderForPrePass(item);
        ShaderLang::IntShader* parsed = item.shader->GetShaderLangShader();
        // The same test as in the base pass, so what went to the leftovers is not drawn here as
        // well.
        if (sub < 0 || parsed == nullptr || sub >= int(parsed->GetSubShaders().size()))
            continue;
        // Stricter than the base pass: the lightmap has to match too, since it is set up once per
        // batch.
        bool join = previous != nullptr && channels != nullptr && previous->lightmapIndex == item.lightmapIndex &&
            SameTransformAndMaterial(item, sub, *previous, previousSub, 1e-6f);
        const bool forget = PreparePrePassObject(batcher, item, sub, join);
        // With its own properties applied, the object needs its pass set again even if it could
        // have joined.
        if (forget)
            join = false;
        const std::vector<ShaderLang::Pass*>& passes = parsed->GetSubShader(sub).GetPasses();
        for (size_t p = 0; p < passes.size(); ++p)
        {
            if (passes[p] == nullptr || (passes[p]->GetLightModeAndOptions() >> 16) != ShaderLang::kLightModePrePassFinal)
                continue;
            if (!join)
            {
                if (lightmaps != nullptr)
                    lightmaps->SetupLightmap(item.lightmapIndex, item.node->renderer->GetLightmapST(), false);
                float objectSH[27];
                // Starts from a copy of the ambient term for each object, so the probe light of
                // one does not add up into the next.
                std::copy(sh, sh + 27, objectSH);
                if (Renderer* probeUser = GetLightProbeUser(*item.node))
                    AddInterpolatedLightProbes(*probeUser, *item.node, objectSH);
                UploadSphericalHarmonics(objectSH);
                channels = item.material->SetPassWithShader(int(p), item.shader, sub);
            }
            if (channels != nullptr)
                AddItemToBatch(batcher, item, channels);
        }
        previous = forget ? nullptr : &item;
        previousSub = sub;
    }
    batcher.Flush();
    device.SetSRGBWrite(false);
}
}

// Finds the layers that at least one light leaves out and gives the first four a stencil bit. It
// only reads the light list and the culling masks, which is why it can run while light culling is
// still in progress. Without a manager or lights the mask is 0 and every layer keeps -1.
LayerStencilTable BuildLayerStencilTable(LightManager* manager)
{
    LayerStencilTable table;
    table.excludedMask = 0;
    table.excludedCount = 0;
    for (int& bit : table.layerBit)
        bit = -1;
    if (manager == nullptr || manager->GetLights().empty())
        return table;
    uint32_t common = ~0u;
    manager->GetLights().ForEach([&](ListNode<Light>& node) {
        const uint32_t mask = node.GetData()->GetCullingMask();
        // A bit survives only if every light has it, so the complement holds the layers left out
        // by any of them. A mask of 0 is taken as all layers; otherwise a single such light would
        // mark all 32 and use up the four bits.
        common &= mask == 0 ? ~0u : mask;
    });
    table.excludedMask = ~common;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((table.excludedMask & (1u << layer)) == 0)
            continue;
        // The bits run from 4 down to 1, below the three flags of the enum and above bit 0, which
        // the base pass does not write.
        if (table.excludedCount < 4)
            table.layerBit[layer] = 4 - table.excludedCount;
        // Goes on counting past four, so excludedCount can exceed the number of layers that have a
        // bit.
        ++table.excludedCount;
    }
    return table;
}

PrePassLoopState::PrePassLoopState() : order(kMemRenderer) {}

void RenderPrePass(PrePassLoopState& state, RenderLoopContext& context, RenderItems& items, RenderItems& leftovers,
    RenderTexture*& outNormals, RenderTexture*& outDepthNormals, RenderTexture*& outMainShadow)
{
    // Cleared first, so an early return hands back null for all three. Textures returned later
    // belong to the camera's render loop, and the caller must not release them.
    outNormals = outDepthNormals = outMainShadow = nullptr;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;

    // Reorders the caller's list so that objects able to share a batch end up side by side: by
    // queue, then lightmap, static batch, material and distance. Batch indices run downwards,
    // which puts unbatched objects (index 0) behind those with a positive one. Both geometry
    // passes walk this order.
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.lightmapIndex != b.lightmapIndex)
            return a.lightmapIndex < b.lightmapIndex;
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex > b.staticBatchIndex;
        const int ma = a.material->GetInstanceID(), mb = b.material->GetInstanceID();
        if (ma != mb)
            return ma < mb;
        return a.sortDistance > b.sortDistance;
    });
    state.order.resize_uninitialized(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        state.order[i] = int(i);

    PrePassRun run;
    run.context = &context;
    run.camera = &camera;
    run.target = camera.GetCurrentTargetTexture();
    run.hdr = camera.GetUsingHDR();
    run.shadowDistance = GetShadowDistance(camera);
    const LightProbes* probes = GetLightProbes();
    const LightmapSettings* lightmaps = GetLightmapSettings();
    // Probes count only when there are positions to interpolate and dual lightmaps are off. The
    // base pass uses this to decide whether a probe-lit object is marked as not lightmapped.
    run.probesUsable = probes != nullptr && probes->GetPositionsSize() > 0 &&
        !(lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode);
    if (run.target == nullptr)
    {
        // Nothing to draw the buffers against: everything goes forward.
        for (const RenderItem& item : items)
            leftovers.push_back(item);
        return;
    }
    // Has to exist before its colour and depth handles are requested for the steps below.
    if (!run.target->IsCreated())
        run.target->Create();

    float fade[4], fadeCenter[4];
    CalculateShadowFadeParameters(camera, 1.0f, fade, fadeCenter);
    WriteBuiltinVector("kesto_LightmapFade", fade[0], fade[1], fade[2], fade[3]);
    WriteBuiltinVector("kesto_ShadowFadeCenterAndType", fadeCenter[0], fadeCenter[1], fadeCenter[2], fadeCenter[3]);
    const ColorRGBA ambient = RenderLoopAmbientColor();
    WriteBuiltinVector("kesto_Ambient", ambient.r, ambient.g, ambient.b, ambient.a);

    // Needed before the base pass, which writes the layer bits, and kept in the run so the lights
    // test against the same assignment. The culling job may still be running here; the wait comes
    // in the lighting step.
    run.layers = BuildLayerStencilTable(GetLightManagerPtr());

    // The base and lighting steps set their own stencil states and references, so the stencil
    // settings of the shaders are turned off until the final pass.
    const bool stencilWasOn = ShaderStencilEnabled();
    SetShaderStencilEnabled(false);
    RenderTexture* normals = RenderPrePassBase(state, run, items, leftovers);
    outNormals = normals;

    // Leftovers that need the depth buffer for shadows or the camera's depth texture.
    LightManager* manager = GetLightManagerPtr();
    Light* mainLight = manager != nullptr ? manager->GetMainLight() : nullptr;
    const bool wantsDepth = (camera.GetDepthTextureMode() & kDepthTexDepthBit) != 0;
    const bool mainShadows = mainLight != nullptr && mainLight->GetType() == kLightDirectional && mainLight->GetShadows() != 0;
    Shader* depthShader = FindShaderByName("Hidden/Camera-DepthTexture");
    if (normals != nullptr && GetGraphicsCaps().hasNativeDepthTexture && (mainShadows || wantsDepth) && !leftovers.empty() &&
        depthShader != nullptr && depthShader->IsSupported())
    {
        RenderItems drawn(kMemTempAlloc);
        // If the camera asked for depth, every leftover is drawn. If only the main light's shadows
        // need it, objects that receive shadows and have a forward subshader are enough.
        for (const RenderItem& item : leftovers)
            if (wantsDepth || (item.node->renderer->GetReceiveShadows() && HasForwardSubShader(item)))
                drawn.push_back(item);
        // Comes after the base pass, so it adds to that depth, and before the lighting step, which
        // samples it.
        SetColorWithTargetDepth(normals, run.target, 0);
        RenderItemsWithShaderReplacement(drawn, *depthShader, "RenderType");
    }

    RenderTexture* lightBuffer = RenderPrePassLighting(run, normals, outMainShadow);
    // The stencil marks have done their work once the lights are drawn. Mask 4 clears them alone
    // and leaves the colour and depth of the target in place.
    if (camera.GetClearStencilAfterLightingPass())
    {
        RenderSurfaceHandle colors[1] = { run.target->GetColorSurfaceHandle() };
        RenderTexture::SetActiveSurfaces(1, colors, run.target->GetDepthSurfaceHandle(), run.target, run.target->GetWidth(),
            run.target->GetHeight(), -1, 0);
        const float black[4] = { 0, 0, 0, 0 };
        device.Clear(4, black, 1.0f, 0);
    }
    SetShaderStencilEnabled(stencilWasOn);
    RenderPrePassFinal(state, run, items, lightBuffer);
    if (lightBuffer != nullptr)
    {
        device.SetSurfaceFlags(lightBuffer->GetColorSurfaceHandle(), 0, -4);
        // Handed over only after the final pass has sampled it; until then this function holds the
        // buffer.
        camera.GetRenderLoop().AddPendingTexture(lightBuffer);
    }

    // Runs late because the combine reads the depth and normals textures that the lighting step
    // published as global properties.
    if ((camera.GetDepthTextureMode() & kDepthTexDepthNormalsBit) != 0)
        if (Kesto::Material* combine = GetHiddenMaterial(s_CombineMaterial, GetDefaultResourceTable().GetResource<Shader>("Internal-CombineDepthNormals.shader")))
            if (RenderTexture* depthNormals = ScreenSizedTexture(kRTFormatARGB32))
            {
                RenderTexture::SetActive(depthNormals);
                const float clear[4] = { 0.5f, 0.5f, 1.0f, 1.0f };
                device.Clear(1, clear, 1.0f, 0);
                ImageFilters::BlitMaterial(nullptr, depthNormals, combine, 0, false);
                camera.GetRenderLoop().AddPendingTexture(depthNormals);
                depthNormals->SetGlobalShaderProperty("_CameraDepthNormalsTexture");
                outDepthNormals = depthNormals;
                // The blit left another texture active, so the camera's own target is bound again
                // for whatever is drawn next.
                camera.SetupRender(kRenderFlagSetRenderTarget);
            }
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    device.SetNormalizationMode(kNormalizationDisabled, false);
}
