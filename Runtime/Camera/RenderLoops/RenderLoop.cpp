/*
 * Renders one camera's visible nodes from start to finish. DoRenderLoop fills a RenderLoopContext
 * from the camera, opens light culling and lets BuildRenderItems turn nodes into opaque and
 * transparent items, one for each usable material slot. The opaque items go to the pre-pass,
 * forward or vertex-lit renderer, then come the skybox, the opaque stage of the image filters and
 * the transparent items. The order matters, since later steps draw over the results of earlier
 * ones. CameraRenderLoop owns the renderers' states and holds temporary textures until
 * ReleasePendingTextures.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cmath>

// The subshader of the replacement shader for the material's value of the tag; -1 when none.
int FindReplacementSubShader(Shader& replacement, Shader* materialShader, int tagID)
{
    // All three are dereferenced below; without parsed shader data there is no tag to compare, so
    // the material counts as unmatched.
    if (materialShader == nullptr || materialShader->GetShaderLangShader() == nullptr || replacement.GetShaderLangShader() == nullptr)
        return -1;
    const int value = materialShader->GetShaderLangShader()->GetTag(tagID, true);
    if (value < 0)
        return -1;
    const ShaderLang::IntShader& parsed = *replacement.GetShaderLangShader();
    // The first match wins. If the material's value is 3 and the subshaders carry 7, 3 and 3, the
    // result is 1.
    for (size_t i = 0; i < parsed.GetSubShaders().size(); ++i)
    {
        const ShaderLang::ShaderTagMap& tags = parsed.GetSubShader(int(i)).GetTags();
        auto found = tags.find(tagID);
        if (found != tags.end() && found->second == value)
            return int(i);
    }
    return -1;
}

// The items point into the node list, so the nodes must stay alive and unmoved until the items are
// drawn. Items are appended in node order; sorting is left to the renderers.
void BuildRenderItems(const RenderLoopContext& context, const VisibleNodes& nodes, Shader* replacementShader,
    const char* replacementTag, RenderItems& opaque, RenderItems& transparent)
{
    const bool hasTag = replacementTag != nullptr && replacementTag[0] != '\0';
    const int tagID = replacementShader != nullptr && hasTag ? ShaderLang::GetTagID(replacementTag) : -1;
    for (const VisibleNode& node : nodes)
    {
        // An infinite or NaN inverse scale would spread into later calculations, so such a node
        // gives no items at all.
        if (!std::isfinite(node.transformInfo.invScale) || node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f center = node.transformInfo.worldAABB.GetCenter();
        // Only the third row of the matrix is needed for the view-space z of the bounds' centre.
        // The camera looks down negative z, so a centre 5 units ahead gives -5.
        const float z = context.worldToCamera.Get(2, 0) * center.x + context.worldToCamera.Get(2, 1) * center.y +
            context.worldToCamera.Get(2, 2) * center.z + context.worldToCamera.Get(2, 3);
        // Both forms grow towards the camera: -5 for a centre 5 units ahead in orthographic
        // sorting, -25 for one 5 units away in perspective sorting. Squaring avoids a root and
        // keeps the order.
        const float v = context.sortOrthographic ? z : -SqrMagnitude(context.cameraPosition - center);
        // A positive fudge makes the object sort as if it were farther away: -25 with a fudge of 2
        // becomes -27. In perspective mode the fudge is therefore in squared units.
        const float sortDistance = v - renderer.GetSortingFudge();

        const int materialCount = renderer.GetMaterialCount();
        for (int i = 0; i < materialCount; ++i)
        {
            Kesto::Material* material = renderer.GetMaterial(i);
            // An empty slot is drawn with the default material; the slot is dropped only when that
            // is missing too.
            if (material == nullptr)
                material = Kesto::Material::GetDefault();
            if (material == nullptr)
                continue;
            Shader* materialShader = material->GetShader();
            int subShader = -1;
            if (replacementShader != nullptr)
            {
                // Without a tag the first subshader is taken for every material. With one, a
                // material whose tag value has no counterpart loses this slot, while the
                // renderer's other slots are still tried.
                subShader = hasTag ? FindReplacementSubShader(*replacementShader, materialShader, tagID) : 0;
                if (subShader < 0)
                    continue;
            }
            Shader* shader = replacementShader != nullptr ? replacementShader : materialShader;
            if (shader == nullptr)
                continue;

            // The queue picks the list at the end of the loop: 2500 still goes to opaque and 2501
            // to transparent, in step with kQueueOpaqueEnd.
            int queue = material->GetActualRenderQueue();
            // A queue set on the material itself survives replacement. Otherwise the replacement's
            // queue counts: the chosen subshader's own, or the shader's when that is negative.
            // With -1 on the subshader and 2000 on the shader, the item gets 2000 and is opaque.
            if (replacementShader != nullptr && (uint32_t(material->GetRenderQueueWord()) & Kesto::Material::kScriptQueueBit) == 0 && shader->GetShaderLangShader() != nullptr)
            {
                const int own = shader->GetShaderLangShader()->GetSubShaderRenderQueue(subShader);
                queue = own >= 0 ? own : shader->GetShaderLangShader()->GetRenderQueue();
            }

            RenderItem item;
            item.material = material;
            item.queue = int16_t(queue);
            item.subsetIndex = uint16_t(renderer.GetSubsetIndex(i));
            item.subShaderIndex = int16_t(subShader);
            item.materialIndex = uint16_t(i);
            item.lightmapIndex = uint16_t(renderer.GetLightmapIndex());
            item.staticBatchIndex = renderer.GetStaticBatchIndex();
            item.sortDistance = sortDistance;
            // Negated so that depth is positive in front of the camera, the opposite sign to
            // sortDistance. The fudge is not part of it.
            item.viewDepth = -z;
            item.node = &node;
            item.shader = shader;
            (queue > 2500 ? transparent : opaque).push_back(item);
        }
    }
}

ColorRGBA RenderLoopAmbientColor()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetAmbientInActiveColorSpace() : ColorRGBA(0, 0, 0, 0);
}

// sRGB writing is turned on only in linear colour space with a target texture that is itself sRGB;
// without a target texture it is off. This state is set before the clear, so the clear runs under
// it.
void BeginSubLoopDrawing(const RenderLoopContext& context, bool clearCamera)
{
    GfxDevice& device = GetGfxDevice();
    const RenderTexture* target = context.camera != nullptr ? context.camera->GetTargetTexture() : nullptr;
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    device.SetSRGBWrite(context.linear && target != nullptr && target->GetSRGBReadWrite());
    if (clearCamera && context.camera != nullptr)
        context.camera->ClearBuffers();
}

void AddItemToBatch(BatchRenderer& batcher, const RenderItem& item, const ChannelAssigns* channels)
{
    batcher.Add(item.node->renderer, item.subsetIndex, channels, item.node->transformInfo.worldMatrix,
        item.node->transformInfo.transformType);
}

CameraRenderLoop::CameraRenderLoop(Camera& camera)
    : m_Camera(camera), m_ForwardState(KESTO_NEW(ForwardLoopState, kMemRenderer)()),
      m_VertexLitState(KESTO_NEW(VertexLitLoopState, kMemRenderer)()),
      m_PrePassState(KESTO_NEW(PrePassLoopState, kMemRenderer)()), m_PendingTextures(), m_PendingTextureCount(0)
{
}

// Frees the three states under the memory label they were allocated with. Held textures are not
// touched here; they go back through ReleasePendingTextures.
CameraRenderLoop::~CameraRenderLoop()
{
    KESTO_DELETE(m_PrePassState, kMemRenderer);
    KESTO_DELETE(m_VertexLitState, kMemRenderer);
    KESTO_DELETE(m_ForwardState, kMemRenderer);
}

void CameraRenderLoop::AddPendingTexture(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // The count is also the next free index, so it stays within 0 to 8 and the ninth texture takes
    // the path below.
    if (m_PendingTextureCount < kMaxPendingTextures)
    {
        m_PendingTextures[m_PendingTextureCount++] = texture;
        return;
    }
    ErrorString("A camera's render holds more than eight temporary textures; the texture is released now");
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
        buffers->ReleaseTempBuffer(texture);
}

// The count returns to zero even without a buffer manager, so the next render starts with an empty
// list. Grab textures are released here as well, whether or not any texture was pending.
void CameraRenderLoop::ReleasePendingTextures()
{
    RenderBufferManager* buffers = GetRenderBufferManagerPtr();
    for (int i = 0; i < m_PendingTextureCount; ++i)
        if (buffers != nullptr)
            buffers->ReleaseTempBuffer(m_PendingTextures[i]);
    m_PendingTextureCount = 0;
    ShaderLang::ReleaseGrabTextures();
}

void RenderImageFilters(CameraRenderLoop& loop, RenderTexture* destination, bool opaqueStage)
{
    Camera& camera = loop.GetCamera();
    ImageFilters& filters = loop.GetImageFilters();
    const bool intermediate = camera.NeedsIntermediateTarget();
    // A camera drawing straight to its final target leaves no texture for the filters to read, so
    // the image has to be copied out of the target first.
    const bool straight = filters.HasFilters() && camera.RendersStraightToFinalTarget();
    if (straight)
    {
        // The copy must land in the texture that the stage will read: the first temporary for the
        // opaque stage, the filters' source texture for the final one.
        RenderTexture* source = opaqueStage ? filters.GetFirstTemporary() : filters.GetSourceTexture(intermediate, 1);
        if (source != nullptr && HasGfxDevice())
        {
            GetGfxDevice().BeforeGrabIntoTexture();
            const IntViewport rect = RectfToViewport(camera.GetScreenViewportRect(false));
            source->GrabPixels(rect.x, rect.y, int(rect.width), int(rect.height));
            source->CorrectVerticalTexelSize(false);
        }
    }
    filters.DoRender(destination, intermediate, opaqueStage, straight, camera.GetUsingHDR());
    // A camera that draws straight keeps its target, because its next stage grabs the pixels
    // again.
    if (opaqueStage && !straight)
        if (RenderTexture* next = filters.GetSourceTexture(intermediate, 0))
            camera.SetCurrentTargetTexture(next);
}

CameraRenderLoop* CreateRenderLoop(Camera& camera)
{
    return KESTO_NEW(CameraRenderLoop, kMemRenderer)(camera);
}

// Accepts null. The memory label must match the one in CreateRenderLoop.
void DeleteRenderLoop(CameraRenderLoop* loop)
{
    if (loop != nullptr)
        KESTO_DELETE(loop, kMemRenderer);
}

void DoRenderLoop(CameraRenderLoop& loop, int renderingPath, VisibleNodes& visibleNodes, Shader* replacementShader,
    const EngineString& replacementTag)
{
    GfxDevice& device = GetGfxDevice();
    // Remembered here and set again at the end, so changes made by the passes do not outlast this
    // render.
    const bool wireframe = device.GetWireframe();
    Camera& camera = loop.GetCamera();

    RenderLoopContext context;
    context.camera = &camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    const int sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces orthographic sorting and mode 1 perspective sorting; other values follow the
    // camera's projection.
    context.sortOrthographic = sortMode == 2 ? true : (sortMode == 1 ? false : camera.GetOrthographic());
    context.replacementInUse = replacementShader != nullptr;
    context.pixelRect = camera.GetCurrentPixelRect();
    context.linear = ActiveColorSpaceIsLinear();

    LightCullingParameters& lightParams = context.lightParams;
    lightParams.cameraPosition = context.cameraPosition;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The third column of the camera-to-world matrix is the camera's backward axis, hence the
    // minus sign.
    lightParams.viewDirection = -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    ExtractProjectionPlanes(worldToClip, lightParams.planes);
    lightParams.farClipPlane = camera.GetFar();
    lightParams.nearClipPlane = camera.GetProjectionNear();
    SetupShadowCullData(camera, context.cameraPosition, lightParams.shadowCull);
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the shadow distance is zero.
    lightParams.shadowDistance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    for (int i = 0; i < 16; ++i)
        lightParams.worldToClip[i] = worldToClip.m_Data[i];
    LightManager* lights = GetLightManagerPtr();
    // Opened before any items are drawn and closed by EndLightCulling after the last ones. Both
    // calls depend on the same pointer, so they stay paired.
    if (lights != nullptr)
        lights->BeginLightCulling(lightParams, renderingPath == kRenderPathPrePass);

    RenderItems opaque(kMemTempAlloc);
    RenderItems transparent(kMemTempAlloc);
    BuildRenderItems(context, visibleNodes, replacementShader, replacementTag.c_str(), opaque, transparent);

    // Any path value other than forward or pre-pass falls back to vertex lit.
    const bool vertexLit = renderingPath != kRenderPathForward && renderingPath != kRenderPathPrePass;
    // The range is half open: 0 up to but not including 2501 now, then 2501 up to 5000 for the
    // transparent run. RenderableWalker uses it so that a renderable is not drawn in both.
    context.queueRangeStart = 0;
    context.queueRangeEnd = kQueueOpaqueEnd;
    RenderTexture* normals = nullptr;
    RenderTexture* depthNormals = nullptr;
    RenderTexture* mainShadow = nullptr;
    if (renderingPath == kRenderPathPrePass)
    {
        RenderItems leftovers(kMemTempAlloc);
        RenderPrePass(loop.GetPrePassState(), context, opaque, leftovers, normals, depthNormals, mainShadow);
        if (!leftovers.empty())
        {
            // The pre-pass has already drawn into the target, so the camera is not cleared again.
            // The main light's shadow texture is handed on for these items to use.
            RenderForward(loop.GetForwardState(), context, leftovers, true, true, false, mainShadow);
            RenderForwardObjectsIntoCameraTextures(camera, normals, depthNormals, leftovers, true);
        }
    }
    else if (vertexLit)
        RenderVertexLit(loop.GetVertexLitState(), context, opaque, true, true);
    else
        RenderForward(loop.GetForwardState(), context, opaque, true, false, true);

    // The sky behind the opaque objects, at the far end of the depth range.
    device.SetSRGBWrite(context.linear);
    camera.RenderSkybox();
    device.SetSRGBWrite(false);
    // Filters of the opaque stage run before the transparent items are drawn, so they work on an
    // image without them.
    RenderImageFilters(loop, camera.GetResolvedTargetTexture(), true);

    context.queueRangeStart = kQueueOpaqueEnd;
    context.queueRangeEnd = kQueueTransparentEnd;
    if (vertexLit)
        RenderVertexLit(loop.GetVertexLitState(), context, transparent, false, false);
    else
        RenderForward(loop.GetForwardState(), context, transparent, false, false, false);
    // The two textures are still null on the forward and vertex-lit paths, where this call returns
    // at once.
    RenderForwardObjectsIntoCameraTextures(camera, normals, depthNormals, transparent, false);

    if (lights != nullptr)
        lights->EndLightCulling();
    device.SetWireframe(wireframe);
}
