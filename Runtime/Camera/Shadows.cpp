/*
 * Renders a light's shadow map for a camera and sets the shader keywords and fade values that go
 * with it. RenderShadowMap is the main path: it settles resolution and cascades, sizes the map and
 * fits it to free memory, takes a pooled target, gathers casters through a culling callback for
 * the light type, and draws them by a point, spot or directional route. The callbacks share a
 * CasterContext on its stack and fill two parallel lists, where a caster record holds an index
 * range into the subset list. Keyword indices are looked up once and kept in file-level state.
 */
#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    // The indices start at -1 and are valid after InitShadowKeywords; read them through
    // Keywords(), which runs it on first use.
    struct ShadowKeywordIDs
    {
        int off = -1, depth = -1, screen = -1, cube = -1, soft = -1, splitSpheres = -1, native = -1;
        FastPropertyName projectionParams;
    };
    ShadowKeywordIDs s_Keywords;
    bool s_KeywordsReady = false;

    const ShadowKeywordIDs& Keywords()
    {
        if (!s_KeywordsReady)
            InitShadowKeywords();
        return s_Keywords;
    }

    // 1000 gives 1024, and zero or a negative size gives 0, which the callers clamp up to their
    // minimum. The 1 << 30 limit keeps the shift from overflowing, so a larger x gets that value.
    int SmallestPowerOfTwoAtLeast(int x)
    {
        if (x <= 0)
            return 0;
        int p = 1;
        while (p < x && p < (1 << 30))
            p <<= 1;
        return p;
    }

    // The minimum is checked first, so a size below it gets the minimum even if the device's
    // maximum is smaller still.
    int ClampSize(int s, int minimum, int maximum)
    {
        return s < minimum ? minimum : std::min(s, maximum);
    }

    // What the caster callbacks of the culling scene fill.
    struct CasterContext
    {
        ShadowCullData* data;
        // Holds the layers in both the light's and the camera's culling masks.
        uint32_t layerMask;
        bool excludeLightmapped;
        Vector3f lightPosition;
        float lightRange;
        // spotPlanes and spotClip are filled for spot lights alone, so the other callbacks must
        // not read them.
        Plane spotPlanes[6];
        Matrix4x4f spotClip;
        ShadowCasterRecords* casters;
        ShadowCasterSubsets* subsets;
        MinMaxAABB* casterBounds;
    };

    // The tests shared by the three callbacks, cheapest first: casting enabled, lightmapping,
    // layer, and then the layer's own cull distance, where 0 means no limit.
    bool ShadowCasterFilter(const CasterContext& context, BaseRenderer& renderer, const AABB& bounds)
    {
        if (!renderer.GetCastShadows())
            return false;
        if (context.excludeLightmapped && renderer.GetLightmapIndex() != BaseRenderer::kNoLightmap)
            return false;
        const int layer = renderer.GetLayer() & 31;
        if ((context.layerMask & (1u << layer)) == 0)
            return false;
        const ShadowCullData& data = *context.data;
        const float d = data.layerCullDistances[layer];
        if (d != 0.0f)
        {
            if (data.layerCullSpherical)
                return SqrMagnitude(bounds.GetCenter() - data.cameraPosition) <= d * d;
            Plane plane = data.cullingPlanes[kPlaneFrustumFar];
            // Reuses the far plane's backward normal and puts it at depth d, since farPlaneBase
            // plus a depth is the plane distance for that depth.
            plane.distance = d + data.farPlaneBase;
            return IntersectAABBPlanes(bounds, &plane, 1);
        }
        return true;
    }

    // Appends the renderer's subsets that have a shadow pass, then one record covering them. The
    // record keeps the addresses of node and bounds, so both must stay alive until the map is
    // drawn.
    void AddShadowCaster(const SceneNode& node, const AABB& bounds, CasterContext& context, bool growBounds)
    {
        BaseRenderer& renderer = *node.renderer;
        Camera* camera = context.data->camera;
        Shader* replacement = camera != nullptr ? camera->GetReplacementShader() : nullptr;
        const bool tagged = replacement != nullptr && !camera->GetReplacementTag().empty();
        const int tag = tagged ? ShaderLang::GetTagID(camera->GetReplacementTag().c_str()) : -1;
        const int first = int(context.subsets->size());
        for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        {
            Kesto::Material* material = renderer.GetMaterial(i);
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            if (shader == nullptr)
                continue;
            int subShader = -1;
            if (replacement != nullptr)
            {
                // The lookup needs the material's own shader, so it must come before shader is
                // overwritten. With no replacement tag, the first subshader is used.
                subShader = tagged ? FindReplacementSubShader(*replacement, shader, tag) : 0;
                shader = replacement;
            }
            else if (ShaderLang::IntShader* parsed = shader->GetShaderLangShader())
                subShader = parsed->GetActiveSubShaderIndex();
            // subShader is still -1 when no subshader matched or the shader has no parsed form;
            // such a material casts nothing.
            if (subShader < 0 || !shader->HasShadowCasterPass(subShader))
                continue;
            context.subsets->push_back(ShadowCasterSubset { renderer.GetSubsetIndex(i), subShader, shader, material });
        }
        const int last = int(context.subsets->size());
        // A renderer without usable subsets gets no record, so an empty caster list reliably means
        // there is nothing to draw.
        if (last == first)
            return;
        // last is one past the final subset. The mask starts with bit 0 set, which is what the
        // spot path draws with; the point path rewrites it for each face.
        context.casters->push_back(ShadowCasterRecord { &node, &bounds, first, last, 1u });
        if (growBounds)
            context.casterBounds->Encapsulate(MinMaxAABB(bounds));
    }

    bool CullDirectionalShadowCaster(void* userData, const SceneNode& node, const AABB& bounds)
    {
        CasterContext& context = *static_cast<CasterContext*>(userData);
        if (!ShadowCasterFilter(context, *node.renderer, bounds))
            return false;
        // A caster outside the view can still shade something in it, so it is recorded, but only
        // those in view enlarge the caster bounds.
        const bool inView = IntersectAABBFrustum(bounds, context.data->cameraFrustumPlanes);
        AddShadowCaster(node, bounds, context, inView);
        return true;
    }

    bool CullPointShadowCaster(void* userData, const SceneNode& node, const AABB& bounds)
    {
        CasterContext& context = *static_cast<CasterContext*>(userData);
        if (!ShadowCasterFilter(context, *node.renderer, bounds))
            return false;
        const Vector3f& p = context.lightPosition;
        // The culling planes bound the shaded view, not the light's reach, so casters beyond the
        // range are rejected here.
        if (!IntersectAABBSphere(bounds, Vector4f(p.x, p.y, p.z, context.lightRange)))
            return false;
        AddShadowCaster(node, bounds, context, true);
        return true;
    }

    bool CullSpotShadowCaster(void* userData, const SceneNode& node, const AABB& bounds)
    {
        CasterContext& context = *static_cast<CasterContext*>(userData);
        BaseRenderer& renderer = *node.renderer;
        if (!ShadowCasterFilter(context, renderer, bounds) || !IntersectAABBFrustum(bounds, context.spotPlanes))
            return false;
        // The matrix and local box read below would be stale if the renderer had moved since its
        // last update.
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.UpdateTransformInfoAndClearDirty();
        // The local bounds against the frustum brought into the renderer's space.
        Plane local[6];
        // World bounds of a rotated object are looser than its own box. A second test in local
        // space rejects casters whose world box merely clips the cone's frustum.
        ExtractProjectionPlanes(context.spotClip * renderer.GetTransformInfo().worldMatrix, local);
        if (!IntersectAABBFrustum(renderer.GetTransformInfo().localAABB, local))
            return false;
        AddShadowCaster(node, bounds, context, node.disableShadowCasterBounds == 0);
        return true;
    }

    // Maps clip coordinates from -1..1 to 0..1 by halving and adding a half, so they can address
    // the shadow texture.
    Matrix4x4f BiasMatrix()
    {
        Matrix4x4f bias;
        bias.SetIdentity();
        bias.Get(0, 0) = bias.Get(1, 1) = bias.Get(2, 2) = 0.5f;
        bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5f;
        return bias;
    }

    // Depth is cleared to 1, its far end, so texels that no caster covers hold no occluder. The
    // target has to be active before this is called.
    void ClearShadowTarget(GfxDevice& device)
    {
        const float white[4] = { 1, 1, 1, 1 };
        device.Clear(7, white, 1.0f, 0);
    }

    // Passes the near distance in y and the far distance in z; without global properties nothing
    // is set.
    void SetProjectionParams(float zNear, float zFar)
    {
        if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
            globals->SetVectorComponents(Keywords().projectionParams, 0.0f, zNear, zFar, 0.0f);
    }

    // The rows (right, up, back) of the six cube faces +X, -X, +Y, -Y, +Z, -Z.
    const float kCubeFaceBases[6][3][3] = {
        { { 0, 0, -1 }, { 0, -1, 0 }, { -1, 0, 0 } },
        { { 0, 0, 1 }, { 0, -1, 0 }, { 1, 0, 0 } },
        { { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } },
        { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },
        { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } },
    };

    // Draws the casters once per cube face with a 90 degree square projection, so the six faces
    // cover all directions without overlap.
    void RenderPointShadowMap(RenderTexture& map, Light& light, ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets,
        const ShadowCullData& data)
    {
        GfxDevice& device = GetGfxDevice();
        const Vector3f p = light.GetWorldPosition();
        const float range = light.GetRange();
        WriteBuiltinVector("_LightPositionRange", p.x, p.y, p.z, 1.0f / range);
        // The near distance is 0.01 but shrinks with ranges below 1, for example to 0.005 at range
        // 0.5. The extra hundredth on the far side keeps casters at the edge of the range from
        // being clipped.
        const float zNear = std::min(0.01f, 0.01f * range), zFar = 1.01f * range;
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, zNear, zFar);
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(&map, face);
            ClearShadowTarget(device);
            Matrix4x4f basis;
            basis.SetIdentity();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    basis.Get(r, c) = kCubeFaceBases[face][r][c];
            Matrix4x4f translate;
            translate.SetTranslate(-p);
            // The translation applies first, putting the light at the origin before the face's
            // axes are used.
            const Matrix4x4f view = basis * translate;
            device.SetViewMatrix(view.GetPtr());
            device.SetProjectionMatrix(projection.GetPtr());
            SetProjectionParams(zNear, zFar);
            Plane planes[6];
            ExtractProjectionPlanes(projection * view, planes);
            for (ShadowCasterRecord& caster : casters)
                caster.visibleCascades = IntersectAABBPlanes(*caster.worldBounds, planes, 4) ? 1u : 0u;
            DrawShadowCasters(0, casters, subsets, data);
        }
    }

    // A light shines along its positive Z axis while view space looks down negative Z, so spot
    // views need this flip.
    Matrix4x4f FlipZ()
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        return flip;
    }

    // Works from the matrix without scale, so a scaled light object does not stretch its shadow
    // map.
    Matrix4x4f WorldToLightNoScale(const Light& light)
    {
        Matrix4x4f worldToLight;
        Matrix4x4f::InvertAffine(light.GetLocalToWorldMatrixNoScale(), worldToLight);
        return worldToLight;
    }

    // Draws all recorded casters in one pass, relying on the bit 0 mask they were recorded with,
    // and gives back the matrix that turns world positions into shadow texture coordinates.
    void RenderSpotShadowMap(RenderTexture& map, Light& light, ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets,
        const ShadowCullData& data, Matrix4x4f& outMatrix)
    {
        GfxDevice& device = GetGfxDevice();
        RenderTexture::SetActive(&map);
        ClearShadowTarget(device);
        const float range = light.GetRange();
        const Matrix4x4f view = FlipZ() * WorldToLightNoScale(light);
        Matrix4x4f projection;
        // The near plane is a fixed share of the range, 1 unit for a range of 25, which keeps the
        // depth precision independent of the light's size.
        projection.SetPerspective(light.GetSpotAngle(), 1.0f, 0.04f * range, range);
        device.SetViewMatrix(view.GetPtr());
        device.SetProjectionMatrix(projection.GetPtr());
        WriteBuiltinVector("kesto_LightShadowBias", light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f);
        outMatrix = BiasMatrix() * projection * view;
        SetProjectionParams(0.04f * range, range);
        DrawShadowCasters(0, casters, subsets, data);
    }

    // The terrain component queues its trees as the light's casters into the camera's renderers.
    void QueueTerrainShadowCasters(Light& light, Camera& camera)
    {
        ScriptingManager* scripting = GetScriptingManagerPtr();
        ScriptingMethodPtr method = scripting != nullptr ? scripting->GetCommonClasses().cullAllTerrainsShadowCaster : nullptr;
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(static_cast<MonoObject*>(ScriptingObjectOfObject(&light)));
        invocation.objectInstanceIDContextForException = camera.GetInstanceID();
        invocation.InvokeSimple();
    }

    // count is the queue's length from before this light's trees were added; if nothing was added,
    // nothing happens.
    void CutIntermediateRenderers(Camera* camera, size_t count)
    {
        if (camera != nullptr && camera->GetIntermediateRenderers().size() > count)
            ClearIntermediateRenderers(camera->GetIntermediateRenderers(), count);
    }
}

// Takes a power of two from the covered pixels, shifts it down by the resolution setting and
// clamps it. A light type not handled here leaves both sizes 0, which RenderShadowMap treats as
// failure.
void CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float coverageX, float coverageY, int shift,
    int cascadeCount, int& width, int& height)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool big = caps.videoMemoryMB >= 480.0f;
    const float w = viewWidth, h = viewHeight;
    width = height = 0;
    if (lightType == kLightSpot)
    {
        // A 1920 x 1080 view half covered each way gives 2 x 960 = 1920, rounded up to 2048; a
        // shift of 1 makes it 1024.
        const int s = SmallestPowerOfTwoAtLeast(int(2.0f * std::max(w * coverageX, h * coverageY))) >> shift;
        width = height = ClampSize(s, 16, std::min(big ? 2048 : 1024, caps.maxRenderTextureSize));
    }
    else if (lightType == kLightDirectional)
    {
        // At 1920 pixels wide, 1920 x 3.8 = 7296 rounds up to 8192, which with a shift of 0 is
        // then cut to 4096 or 2048 by the memory class.
        const int s = SmallestPowerOfTwoAtLeast(int(float(int(std::max(w, h))) * 3.8f)) >> shift;
        width = ClampSize(s, 32, std::min(big ? 4096 : 2048, caps.maxRenderTextureSize));
        height = cascadeCount == 2 ? width / 2 : width;
    }
    else if (lightType == kLightPoint)
    {
        const int s = SmallestPowerOfTwoAtLeast(int(std::max(w * coverageX, h * coverageY))) >> shift;
        width = height = ClampSize(s, 16, std::min(big ? 1024 : 512, caps.maxCubeMapSize));
    }
}

// The native shadow format must be chosen under the same condition as the native keyword in
// SetShadowKeywords, or shaders would sample the map the wrong way.
int ChooseShadowMapFormat(int lightType)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (lightType == kLightPoint)
        return kRTFormatARGB32;
    return caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.noSpotNativeShadowMaps) ? kRTFormatShadowMap : kRTFormatDepth;
}

// Halves both sides until the map takes less than 30% of the free video memory, and fails if it
// would become too small. With 1024 MB in total and 624 MB in use, the limit is about 120 MB. The
// sizes may already be reduced when it returns false.
bool FitShadowMapToMemoryBudget(int colorFormat, bool cube, int& width, int& height)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxFrameStats& stats = GetGfxDevice().GetFrameStats();
    const int64_t usedKB = (int64_t(stats.textureBytes) + int64_t(stats.renderTextureBytes)) / 1024;
    // When more memory is in use than the card reports, the budget is negative, no size passes,
    // and the loop ends through the size check below.
    const int budgetKB = int(0.3 * double(int64_t(caps.videoMemoryMB * 1024.0f) - usedKB));
    for (;;)
    {
        const int64_t bytes =
            GetRenderTextureMemorySize(width, height, 1, colorFormat, kDepthFormat16, cube ? kTexDimCUBE : kTexDim2D, false);
        if (bytes / 1024 < budgetKB)
            break;
        // Ensures that a halving leaves at least 5 pixels on a side, so a 1024 map stops at 8 and
        // fails.
        if (width < 10 || height <= 9)
            return false;
        width /= 2;
        height /= 2;
    }
    return width >= 5 && height >= 5;
}

void InitShadowKeywords()
{
    s_Keywords.off = GetShaderKeywordIndex("SHADOWS_OFF");
    s_Keywords.depth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    s_Keywords.screen = GetShaderKeywordIndex("SHADOWS_SCREEN");
    s_Keywords.cube = GetShaderKeywordIndex("SHADOWS_CUBE");
    s_Keywords.soft = GetShaderKeywordIndex("SHADOWS_SOFT");
    s_Keywords.splitSpheres = GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES");
    s_Keywords.native = GetShaderKeywordIndex("SHADOWS_NATIVE");
    s_Keywords.projectionParams.Init("_ShadowProjectionParams");
    // Set last, once the indices and the property name are in place.
    s_KeywordsReady = true;
}

// Cube map rendering is required even where no point light is used, as support is decided once for
// all light types.
bool DeviceSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.hasRenderToCubemap && caps.shaderCaps >= 20 && caps.hasNativeDepthTexture &&
        caps.npotRenderTextureSupport > 0;
}

int GetQualityShadows()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || GetGraphicsCaps().shadowQualityOffFlag)
        return 0;
    return quality->GetCurrent().shadows;
}

bool IsSoftShadowsEnabled()
{
    if (GetGraphicsCaps().noSoftShadows)
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Soft shadows need level 2 or higher and a positive distance, so a distance of 0 turns them
    // off too.
    return quality != nullptr && quality->GetCurrent().shadows >= 2 && quality->GetCurrentShadowDistance() > 0.0f;
}

// Returns the keywords to the unshadowed state: the off keyword is enabled and the six others are
// disabled.
void ResetShadowKeywords()
{
    const ShadowKeywordIDs& k = Keywords();
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    keywords.Enable(k.off);
    for (int keyword : { k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native })
        keywords.Disable(keyword);
}

// Leaves exactly one of the depth, screen and cube keywords on. The keywords are global and
// persist between lights, so the ones that do not apply are disabled explicitly.
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed)
{
    const ShadowKeywordIDs& k = Keywords();
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    keywords.Disable(k.off);
    // Cleared up front so that the branches below only have to enable it; the cube branch leaves
    // it off because point maps use a colour format.
    keywords.Disable(k.native);
    if (shadowType == 2 && softAllowed)
        keywords.Enable(k.soft);
    else
        keywords.Disable(k.soft);
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (shadowType != 0 && lightType == kLightDirectional && quality != nullptr && quality->GetCurrent().shadowProjection == 1)
        keywords.Enable(k.splitSpheres);
    else
        keywords.Disable(k.splitSpheres);
    if (screenSpace)
    {
        keywords.Enable(k.screen);
        keywords.Disable(k.depth);
        keywords.Disable(k.cube);
        if (caps.hasNativeShadowMap && !caps.hasScreenSpaceShadows)
            keywords.Enable(k.native);
    }
    else if (lightType == kLightPoint)
    {
        keywords.Enable(k.cube);
        keywords.Disable(k.depth);
        keywords.Disable(k.screen);
    }
    else
    {
        keywords.Enable(k.depth);
        keywords.Disable(k.screen);
        keywords.Disable(k.cube);
        if (caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.noSpotNativeShadowMaps))
            keywords.Enable(k.native);
    }
}

// The pair fade[2] and fade[3] forms a ramp, distance x fade[2] + fade[3], that runs from 0 to 1
// over the last fifth of the shadow distance before r.
void CalculateShadowFadeParameters(Camera& camera, float shadowStrength, float fade[4], float centerAndType[4])
{
    const float D = GetShadowDistance(camera);
    Vector3f centre = camera.GetPosition();
    float r = D;
    // Without a stable sphere, centre and r keep the camera position and D set above.
    const bool stable = CalculateShadowSphere(camera, centre, r);
    fade[0] = 1.0f - shadowStrength;
    if (r > 0.0f)
    {
        const float band = 0.2f * D;
        fade[1] = camera.GetFar() / D;
        fade[2] = 1.0f / band;
        // With D = 100 and r = 80 the band is 20, the scale 0.05 and the offset -3, so the ramp is
        // 0 at 60 and 1 at 80.
        fade[3] = -(r - band) / band;
    }
    else
    {
        // With no shadow range the ramp is constantly 1, and the divisions by D and band are
        // avoided.
        fade[1] = std::numeric_limits<float>::infinity();
        fade[2] = 0.0f;
        fade[3] = 1.0f;
    }
    centerAndType[0] = centre.x;
    centerAndType[1] = centre.y;
    centerAndType[2] = centre.z;
    centerAndType[3] = stable ? 1.0f : 0.0f;
}

// Returns null when there is nothing to receive, no room or no caster; otherwise the map is a
// pooled buffer that is still held and that the caller has to release. The light's screen
// rectangle must be up to date, because it decides the map's size. Matrices of unused cascades are
// zeroed.
RenderTexture* RenderShadowMap(ShadowCullData& data, const MinMaxAABB& receiverBounds, bool excludeLightmapped, Light& light,
    Matrix4x4f outMatrices[4])
{
    if (!receiverBounds.IsValid() || data.camera == nullptr || !HasGfxDevice())
        return nullptr;
    Camera& camera = *data.camera;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int type = light.GetType();
    int resolution = light.GetShadowSettings().m_Resolution;
    if (resolution == -1)
        resolution = quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
    // Setting 3 gives a shift of 0, the full size, and setting 0 a shift of 3, an eighth of it.
    data.resolutionShift = 3 - std::clamp(resolution, 0, 3);

    // Must come before the size is computed, because two cascades make the map half as high.
    // Orthographic cameras get a single split from the near plane to the shadow distance.
    if (type == kLightDirectional && !camera.GetOrthographic())
        SetupDirectionalShadowSplits(data);
    else
    {
        data.cascadeCount = 1;
        std::fill(data.splitDistances, data.splitDistances + 5, 0.0f);
        std::fill(data.splitFractions, data.splitFractions + 5, 0.0f);
        data.splitDistances[0] = camera.GetNear();
        data.splitDistances[1] = data.shadowDistance;
        data.splitFractions[1] = 1.0f;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    for (Vector4f& sphere : data.splitSphereCentersAndSquaredRadii)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -infinity);
    for (int i = data.cascadeCount; i < 4; ++i)
        outMatrices[i].SetZero();

    int width = 0, height = 0;
    if (type == kLightPoint && !caps.hasRenderToCubemap)
        return nullptr;
    CalculateShadowMapSize(type, data.viewWidth, data.viewHeight, light.GetScreenRect()[2], light.GetScreenRect()[3],
        data.resolutionShift, data.cascadeCount, width, height);
    const bool cube = type == kLightPoint;
    const int format = ChooseShadowMapFormat(type);
    // May shrink width and height, so the buffer request and the cascade rendering must use the
    // values from after this call.
    if (width == 0 || !FitShadowMapToMemoryBudget(format, cube, width, height))
        return nullptr;

    RenderTexture* map = GetRenderBufferManager().GetTempBuffer(width, height, kDepthFormat16, format,
        cube ? RenderBufferManager::kRBCubemap : 0, 1, 1);
    if (map == nullptr)
        return nullptr;
    // Filtering is limited to the native shadow format, and there to devices with screen-space
    // shadows or lights of the soft type.
    const bool filtered = format == kRTFormatShadowMap && (caps.hasScreenSpaceShadows || light.GetShadows() == 2) &&
        !caps.noShadowMapFiltering;
    map->SetFilterMode(filtered ? 1 : 0);
    map->ApplySettings();
    if (!map->IsCreated() && !map->Create())
    {
        // From here on, a failing path has to give the buffer back to the pool before returning.
        GetRenderBufferManager().ReleaseTempBuffer(map);
        return nullptr;
    }

    // The casters, through the culling scene.
    IntermediateRenderers& queued = camera.GetIntermediateRenderers();
    // Taken before the terrain adds its trees, so that just these are removed again afterwards.
    const size_t queuedBefore = queued.size();
    ShadowCasterRecords casters(kMemTempAlloc);
    ShadowCasterSubsets subsets(kMemTempAlloc);
    casters.reserve(64);
    subsets.reserve(64);
    MinMaxAABB casterBounds;
    CasterContext context;
    context.data = &data;
    context.layerMask = light.GetCullingMask() & camera.GetCullingMask();
    context.excludeLightmapped = excludeLightmapped;
    context.lightPosition = light.GetWorldPosition();
    context.lightRange = light.GetRange();
    context.casters = &casters;
    context.subsets = &subsets;
    context.casterBounds = &casterBounds;
    if (data.shadowDistance > camera.GetNear() && context.layerMask != 0 && GetScenePtr() != nullptr)
    {
        ShadowCasterCullPlanes planes;
        // The far scale pulls the projection's far corners in to the shadow distance, which
        // matches the far plane in cullingPlanes.
        SetupShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction, type,
            light.GetLocalToWorldMatrixNoScale(), planes);
        SceneCullingParameters cull;
        for (int i = 0; i < planes.count; ++i)
            cull.cullingPlanes[i] = planes.planes[i];
        cull.cullingPlaneCount = planes.count;
        cull.cullingMask = context.layerMask;
        // An object hidden from the camera can still cast a shadow into view, so occlusion must
        // not remove it.
        cull.useOcclusionCulling = false;
        // Detail levels are chosen from the camera and not the light, so a shadow has the same
        // shape as the object seen on screen.
        cull.lodPosition = data.cameraPosition;
        cull.position = data.cameraPosition;
        cull.fieldOfView = camera.GetFov();
        cull.isOrthographic = camera.GetOrthographic();
        cull.orthoSize = camera.GetOrthographicSize();
        cull.viewportHeight = int(data.viewHeight);
        cull.worldToClipMatrix = data.cameraWorldToClip;
        CullingCallback callback = &CullDirectionalShadowCaster;
        if (type == kLightPoint)
            callback = &CullPointShadowCaster;
        else if (type == kLightSpot)
        {
            Matrix4x4f projection;
            // Same angle and axis as the drawn map, but with a much closer near plane, so culling
            // does not reject at the near side what drawing would show.
            projection.SetPerspective(light.GetSpotAngle(), 1.0f, 0.0001f, light.GetRange());
            context.spotClip = projection * FlipZ() * WorldToLightNoScale(light);
            ExtractProjectionPlanes(context.spotClip, context.spotPlanes);
            callback = &CullSpotShadowCaster;
        }
        // Has to precede CullRenderers, which receives the queue the trees are added to.
        QueueTerrainShadowCasters(light, camera);
        GetScene().CullRenderers(cull, callback, &context, &queued);
    }
    if (casters.empty())
    {
        CutIntermediateRenderers(&camera, queuedBefore);
        GetRenderBufferManager().ReleaseTempBuffer(map);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // Shadow maps need filled triangles; the previous state is restored after drawing.
    device.SetWireframe(false);
    // Happens when no recorded caster was allowed to grow the bounds, for example when they all
    // lie outside the view. The receivers' bounds, checked on entry, stand in.
    if (!casterBounds.IsValid())
        casterBounds = receiverBounds;
    if (type == kLightPoint)
        RenderPointShadowMap(*map, light, casters, subsets, data);
    else if (type == kLightSpot)
        RenderSpotShadowMap(*map, light, casters, subsets, data, outMatrices[0]);
    else
    {
        RenderTexture::SetActive(map);
        RenderDirectionalShadowCascades(data, light, casterBounds, receiverBounds, casters, subsets, width, height, outMatrices);
    }
    // Must wait until drawing is done, because caster records can point into the queued renderers.
    CutIntermediateRenderers(&camera, queuedBefore);
    device.SetWireframe(wireframe);
    return map;
}
