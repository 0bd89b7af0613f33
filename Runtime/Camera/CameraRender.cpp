/*
 * Decides whether and how a camera can draw, culls the scene for it, and runs the render with its
 * clears, depth textures, cubemap faces and shader constants. A cull fills m_VisibleNodes; Render
 * then draws the depth textures, calls SetupRender and hands the list to the render loop.
 * SetupRender is the shared step that picks the target and loads matrices and built-in shader
 * values, and it also runs for depth textures and when state is put back. Script and cubemap
 * renders wrap this in a saved state and a device frame. Order matters throughout, because the
 * current camera, active target and matrices are shared state outside the camera.
 */
#include "Runtime/Camera/Camera.h"

#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    // The game object's first component of the class, when it is an enabled behaviour.
    bool IsEnabledComponent(Kesto::GameObject* go, int classID)
    {
        // The cast relies on the caller passing a class derived from Behaviour, since a plain
        // component has no enabled state to read. A null game object counts as not enabled.
        Kesto::Component* component = go != nullptr ? go->QueryComponentDerivedFrom(classID) : nullptr;
        return component != nullptr && static_cast<Behaviour*>(component)->GetEnabled();
    }

    int AntiAliasingOfQuality()
    {
        // Without quality settings this reports 0, which the callers take as no multisampling.
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    }

    bool IsLinearColorSpace()
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->GetActiveColorSpace() == 1;
    }

    float GammaToLinear(float c)
    {
        // The sRGB decoding curve, straight near black and a power above: 0.5 becomes about 0.214.
        // From 1 upwards a plain power of 2.4 takes over, so 1 stays 1 and brighter values keep
        // growing, 2 to about 5.28.
        if (c <= 0.04045f)
            return c / 12.92f;
        if (c < 1.0f)
            return std::pow((c + 0.055f) / 1.055f, 2.4f);
        return std::pow(c, 2.4f);
    }

    int BuiltinVector(const char* name)
    {
        // Starts at -1, the value SetVector takes as an unknown name; it then skips the write
        // instead of using a bad index.
        int index = -1;
        BuiltinShaderParamNames::FindVector(name, &index);
        return index;
    }

    int BuiltinMatrix(const char* name)
    {
        int index = -1;
        BuiltinShaderParamNames::FindMatrix(name, &index);
        return index;
    }

    void SetVector(BuiltinShaderParamValues& values, const char* name, float x, float y, float z, float w)
    {
        const int index = BuiltinVector(name);
        if (index < 0)
            return;
        BuiltinShaderVector& vector = values.GetWritableVector(index);
        vector.x = x;
        vector.y = y;
        vector.z = z;
        vector.w = w;
    }

    void SetMatrix(BuiltinShaderParamValues& values, const char* name, const Matrix4x4f& matrix)
    {
        const int index = BuiltinMatrix(name);
        if (index < 0)
            return;
        BuiltinShaderMatrix& target = values.GetWritableMatrix(index);
        for (int i = 0; i < 16; ++i)
            target.m[i] = matrix[i];
    }

    float Clamp(float value, float low, float high)
    {
        return value < low ? low : (value > high ? high : value);
    }

    Transform* TransformOf(Camera& camera)
    {
        Kesto::GameObject* gameObject = camera.GetGameObjectPtr();
        return gameObject != nullptr
            ? static_cast<Transform*>(gameObject->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    }

    void SetDeviceViewport(IntViewport viewport)
    {
        // The viewport comes by value because FlipViewportY changes it in place; the caller's
        // rectangle keeps its bottom-left origin.
        GfxDevice& device = GetGfxDevice();
        FlipViewportY(device, viewport);
        device.SetViewport(viewport.x, viewport.y, int(viewport.width), int(viewport.height));
    }

    // What a script render or a cubemap render puts back afterwards.
    struct SavedRenderState
    {
        int viewport[4];
        // IDs rather than pointers, because scripts run during a render can destroy the camera or
        // the texture. Restore looks both up again, and 0 stands for none.
        int cameraID;
        int renderTextureID;
        Matrix4x4f world, view, projection;

        void Save()
        {
            GfxDevice& device = GetGfxDevice();
            device.GetViewport(viewport);
            Camera* current = GetRenderManager().GetCurrentCamera();
            cameraID = current != nullptr ? current->GetInstanceID() : 0;
            RenderTexture* active = RenderTexture::GetActive();
            renderTextureID = active != nullptr ? active->GetInstanceID() : 0;
            world = Matrix4x4f(device.GetWorldMatrix());
            view = Matrix4x4f(device.GetViewMatrix());
            projection = Matrix4x4f(device.GetProjectionMatrix());
        }

        void Restore() const
        {
            // The earlier camera goes first, because SetupRender(0) loads that camera's matrices
            // and shader values. The saved target, viewport and matrices then overwrite what it
            // changed on the device.
            Camera* camera = PPtr<Camera>::FromInstanceID(cameraID).Get();
            GetRenderManager().SetCurrentCamera(camera);
            if (camera != nullptr)
                camera->SetupRender(0);
            RenderTexture::SetActive(PPtr<RenderTexture>::FromInstanceID(renderTextureID).Get());
            GfxDevice& device = GetGfxDevice();
            // Set after the target, so that binding the target cannot leave a different viewport
            // behind.
            device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            // Setting the view resets the world matrix: the view goes first.
            device.SetViewMatrix(view.GetPtr());
            device.SetWorldMatrix(world.GetPtr());
            device.SetProjectionMatrix(projection.GetPtr());
            // Comes last so that the clip planes belong to the matrices just restored.
            SetCameraWorldClipPlanes();
        }
    };

    // Opens a device frame when none is open; valid is false when the device cannot draw.
    class FrameScope
    {
    public:
        // Only a scope that opened the frame closes it, so a render started inside a running frame
        // leaves EndFrame to the outer owner. Validity is read after BeginFrame, when the device
        // has had its chance to get ready.
        FrameScope() : m_Began(false)
        {
            GfxDevice& device = GetGfxDevice();
            if (!device.IsInsideFrame())
            {
                device.BeginFrame();
                m_Began = true;
            }
            m_Valid = device.IsValidState();
        }
        ~FrameScope()
        {
            if (m_Began)
                GetGfxDevice().EndFrame();
        }
        bool IsValid() const { return m_Valid; }

    private:
        bool m_Began;
        bool m_Valid;
    };

    Shader* FindSupportedShader(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
        // A missing shader and an unsupported one look the same to the caller: RenderDepthTexture
        // does nothing when it gets null.
        return shader != nullptr && shader->IsSupported() ? shader : nullptr;
    }

    void FinishPendingRenderWork()
    {
        // Lets the renderers take in pending changes before a cull that scripts start outside the
        // regular frame flow.
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->UpdateAllRenderers();
    }

    const Matrix4x4f& CubemapFaceRotation(int face)
    {
        // Rows are the view's x, y and z axes. The view looks along negative z, so the third row
        // is the opposite of the viewing direction: face 0 has (-1, 0, 0) and looks along +x, and
        // the others follow with -x, +y, -y, +z and -z. On the four side faces the second row
        // negates y, which turns the picture upside down.
        static const float kRows[6][3][3] = {
            { { 0, 0, -1 }, { 0, -1, 0 }, { -1, 0, 0 } },
            { { 0, 0, 1 }, { 0, -1, 0 }, { 1, 0, 0 } },
            { { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } },
            { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
            { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },
            { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } },
        };
        static Matrix4x4f s_Faces[6];
        static bool s_Built = false;
        if (!s_Built)
        {
            // Built once, on first use. Just the rotation part is written; the fourth row and
            // column keep what the Matrix4x4f constructor gave them. The face index must be 0 to
            // 5.
            for (int f = 0; f < 6; ++f)
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column)
                        s_Faces[f].Get(row, column) = kRows[f][row][column];
            s_Built = true;
        }
        return s_Faces[face];
    }
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    // The comparisons are negated so that NaN fails as well: a NaN width is not greater than 1e-5,
    // and the camera is refused.
    if (!(r.width > 1e-5f) || !(r.height > 1e-5f))
        return false;
    // Some of the rectangle must overlap the target. x = 0.8 with width 0.5 passes although it
    // sticks out, while x = -0.5 with width 0.5 ends exactly at 0 and is refused.
    if (!(r.x < 1.0f) || !(r.x + r.width > 0.0f) || !(r.y < 1.0f) || !(r.y + r.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    // An orthographic camera may have its near plane at or behind its position. A perspective one
    // needs a near distance above 0, and SetCameraShaderProps divides by it. Negative sizes and
    // angles pass, because the magnitude is tested.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetRenderingPath() : kRenderPathForward;
    }
    if (path == kRenderPathVertex)
        return kRenderPathVertex;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A pre-pass request that fails one of these tests is no error and drops to the forward checks
    // below. An orthographic camera goes that way on every device.
    if (path == kRenderPathPrePass && caps.hasAdvancedRendering && !m_Orthographic && RenderTexture::IsEnabled())
        return kRenderPathPrePass;
    if (caps.shaderCaps < 20)
        return kRenderPathVertex;
    return caps.hasGLSL ? kRenderPathForward : kRenderPathVertex;
}

bool Camera::IsHDRUsed() const
{
    // Without a device there is no HDR format to ask about, so this test has to come before
    // GetGfxDevice.
    if (!m_HDR || !HasGfxDevice())
        return false;
    if (!GetGraphicsCaps().SupportsRenderTextureFormat(GetGfxDevice().GetDefaultHDRRTFormat()))
        return false;
    // Multisampling rules HDR out except in the pre-pass path, for which SetupRender asks the
    // filters for a single sample.
    return AntiAliasingOfQuality() == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

// Culling.

void Camera::Cull()
{
    // Not forced, so a disabled or inactive camera ends up with an empty list.
    CustomCull(*this, false, m_UseOcclusionCulling);
}

void Camera::CalculateCullingParameters(SceneCullingParameters& parameters, bool useOcclusionCulling)
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    const Vector3f position = GetPosition();
    parameters.worldToClipMatrix = worldToClip;
    parameters.position = position;

    Plane planes[kPlaneFrustumCount];
    // With an explicit view matrix all planes come from the clip matrix. With an implicit one the
    // near and far planes are replaced below by ones built from the clip distances.
    ExtractProjectionPlanes(worldToClip, planes);
    float farPlaneOffset;
    if (m_ImplicitWorldToCameraMatrix)
    {
        // Axis z points backwards, away from the view. For a camera at (0, 0, 10) with axis (0, 0,
        // 1), near 0.3 and far 1000, zc is 10: the near plane gets normal (0, 0, -1) and distance
        // 9.7, the far plane (0, 0, 1) and 990. The world origin lies 10 units in front and gives
        // 9.7 and 990, both positive, so it is inside.
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        Vector3f z = cameraToWorld.GetAxisZ();
        const float length = Magnitude(z);
        // An axis collapsed by scale becomes zero, which avoids dividing by almost nothing.
        z = length > 1e-5f ? z / length : Vector3f::zero;
        const float zc = Dot(z, position);
        planes[kPlaneFrustumNear] = Plane(-z, zc - m_NearClip);
        planes[kPlaneFrustumFar] = Plane(z, m_FarClip - zc);
        // The part of the far plane's distance that does not depend on the far clip. Adding a
        // layer's own distance gives that layer's plane: in the example above, a layer distance of
        // 50 becomes 40.
        farPlaneOffset = -zc;
    }
    else
        farPlaneOffset = planes[kPlaneFrustumFar].distance - m_FarClip;
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        parameters.cullingPlanes[i] = planes[i];

    parameters.lodPosition = position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthoSize = m_OrthographicSize;
    parameters.viewportHeight = int(GetScreenViewportRect(false).height);
    parameters.cullingPlaneCount = kPlaneFrustumCount;
    parameters.cullingMask = m_CullingMask.m_Bits;
    parameters.isOrthographic = m_Orthographic;
    parameters.useOcclusionCulling = useOcclusionCulling;
    parameters.layerCull = kLayerCullNone;
    parameters.lodMasks = nullptr;
    parameters.lodMaskCount = 0;
    parameters.occlusionWorkMemory = nullptr;

    if (m_LayerCullSpherical)
    {
        // Spherical distances are radii around the camera, so they are passed on without the plane
        // offset, and a 0 stays 0.
        for (int i = 0; i < kLayerCount; ++i)
            parameters.layerFarCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCull = kLayerCullSpherical;
    }
    else
    {
        for (int i = 0; i < kLayerCount; ++i)
        {
            const float distance = m_LayerCullDistances[i] == 0.0f ? m_FarClip : m_LayerCullDistances[i];
            parameters.layerFarCullDistances[i] = distance + farPlaneOffset;
        }
        parameters.layerCull = kLayerCullPlanar;
    }
}

void Camera::CustomCull(Camera& parameterCamera, bool force, bool useOcclusionCulling)
{
    // Emptied before the validity check, so a camera that cannot render does not keep the nodes of
    // an earlier cull.
    m_VisibleNodes.clear();
    if (!IsValidToRender())
        return;
    // Sent before the parameters are worked out, so a script that moves the camera or changes its
    // settings in this callback still affects the cull.
    SendMessage(kOnPreCull);

    SceneCullingParameters parameters;
    parameterCamera.CalculateCullingParameters(parameters, useOcclusionCulling);

    // Terrains are culled through a script method, which gets this camera's mask even when the
    // other parameters come from parameterCamera. An empty mask has no layers to draw, so the call
    // is spared.
    if (m_CullingMask.m_Bits != 0)
    {
        ScriptingManager* scripting = GetScriptingManagerPtr();
        if (ScriptingMethodPtr cullAllTerrains = scripting != nullptr ? scripting->GetCommonClasses().cullAllTerrains : nullptr)
        {
            ScriptingInvocation invocation(cullAllTerrains);
            invocation.Arguments().AddInt(int(m_CullingMask.m_Bits));
            invocation.objectInstanceIDContextForException = GetInstanceID();
            invocation.InvokeSimple();
        }
    }

    const bool active = IsActive();
    // Comes down to force, or active and enabled. Script and cubemap renders depend on the forced
    // case, because their camera is often disabled.
    if ((active && (GetEnabled() || force)) || (!active && force))
    {
        if (m_CullResults == nullptr)
            m_CullResults = KESTO_NEW(CullResults, kMemRenderer)();
        // Intermediate renderers are culled together with the scene. They have to live until
        // Render has drawn them, and it deletes them at its end.
        m_CullResults->CullScene(parameters, &m_IntermediateRenderers, m_VisibleNodes);
    }
}

// Rendering.

void Camera::Render(int renderFlags, Shader* replacementShader, const EngineString& replacementTag)
{
    if (!IsValidToRender())
        return;
    // Messages and callbacks sent during a render can run scripts that call Render on this camera
    // again, which would replace the targets and textures in use.
    if (m_IsRendering)
    {
        WarningStringWithInstanceID("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camear.CopyFrom) if you wish to do this.", GetInstanceID());
        return;
    }
    m_IsRendering = true;

    // Remembered separately, because a shader passed by the caller and one stored on the camera
    // differ in effect: the passed one also silences the pre-render and post-render messages and
    // the GUI layer.
    const bool replacementPassed = replacementShader != nullptr;
    Shader* shader = replacementShader;
    EngineString tag = replacementTag;
    if (!replacementPassed)
    {
        shader = m_ReplacementShader.Get();
        tag = m_ReplacementTag;
    }

    // A first or paused frame has no time step: no velocity then.
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Moving from x = 1 to x = 2 in a step of 0.02 seconds gives a velocity of 50 units per
    // second.
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f::zero;
    m_LastPosition = position;

    GetRenderManager().SetCurrentCamera(this);
    // Drawing the depth textures changes the active target and runs SetupRender(0), so the main
    // set-up has to follow it.
    UpdateDepthTextures();
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(shader, tag, replacementPassed);

    const bool standaloneOrEnabled = (renderFlags & kRenderFlagStandalone) != 0 || GetEnabled();
    // shader may also be the camera's stored replacement, so flares, callbacks and image filters
    // are skipped for both kinds.
    if (standaloneOrEnabled && shader == nullptr)
    {
        if (IsEnabledComponent(GetGameObjectPtr(), FlareLayer::GetClassIDStatic()))
            FlareManager::Get().RenderFlares();
        GetRenderManager().InvokeOnRenderObjectCallbacks();
        RenderImageFilters(*m_RenderLoop, ResolveTargetTexture(), false);
    }

    // The filters are done with their temporaries, so the current target goes back to the camera's
    // own. The rendering flag drops before the GUI layer draws, and the nested-render check no
    // longer applies there.
    m_CurrentTargetTexture = ResolveTargetTexture();
    m_IsRendering = false;

    if (standaloneOrEnabled && (!replacementPassed || shader == nullptr))
    {
        Kesto::GameObject* go = GetGameObjectPtr();
        if (IsEnabledComponent(go, GUILayer::GetClassIDStatic()))
            static_cast<GUILayer*>(go->QueryComponentDerivedFrom(GUILayer::GetClassIDStatic()))->RenderGUILayer();
    }

    // Clean-up comes last, because the scene, the filters and the GUI above may still use these
    // renderers and textures. The next render needs a fresh cull and builds its own depth
    // textures.
    DeleteIntermediateRenderers();
    m_RenderLoop->ReleasePendingTextures();
    ReleaseDepthTextures();
}

void Camera::DoRender(Shader* replacementShader, const EngineString& replacementTag, bool replacementPassed)
{
    if (!replacementPassed)
        SendMessage(kOnPreRender);
    DoRenderLoop(*m_RenderLoop, CalculateRenderingPath(), m_VisibleNodes, replacementShader, replacementTag);
    if (!replacementPassed)
        SendMessage(kOnPostRender);
    // Switches normalization off after the loop, so a mode chosen for the last objects does not
    // carry over to later drawing.
    if (HasGfxDevice())
        GetGfxDevice().SetNormalizationMode(kNormalizationDisabled, false);
}

bool Camera::NeedsIntermediateTarget() const
{
    // The order of the tests decides. Pre-pass needs an intermediate in any case; with
    // multisampling the answer is no even if there are image filters; otherwise the filters
    // decide.
    if (CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    if (GetGraphicsCaps().hasMultiSampleRT && AntiAliasingOfQuality() > 1)
        return false;
    return m_RenderLoop->HasImageFilters();
}

bool Camera::RendersStraightToFinalTarget() const
{
    const bool multisampled = GetGraphicsCaps().hasMultiSampleRT && AntiAliasingOfQuality() > 1;
    // Take a forward camera with no filters, target texture or target buffer. It counts as
    // straight when it clears just depth, but not when it clears to a colour, unless quality asks
    // for more than 1 sample and the device supports multisampled textures.
    return !NeedsIntermediateTarget() && ResolveTargetTexture() == nullptr && m_TargetColorBuffer == nullptr &&
        (multisampled || (m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor));
}

void Camera::SetupRender(int renderFlags)
{
    m_UsingHDR = IsHDRUsed();
    const int path = CalculateRenderingPath();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool needsIntermediate = NeedsIntermediateTarget();

    RenderTexture* target = ResolveTargetTexture();
    // The sample count comes from the target texture. It is 1 without a target, on devices lacking
    // multisampled textures and in the pre-pass path.
    const int targetAntiAliasing = target != nullptr && caps.hasMultiSampleRT && path != kRenderPathPrePass ? target->GetAntiAliasing() : 1;
    ImageFilters& filters = m_RenderLoop->GetImageFilters();
    // Has to precede the queries below, which ask the filters for the textures prepared here.
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(needsIntermediate, m_UsingHDR, targetAntiAliasing);

    m_CurrentTargetTexture = nullptr;
    if (!RendersStraightToFinalTarget())
    {
        RenderTexture* fromFilters = (renderFlags & kRenderFlagSetRenderTargetFinal) != 0
            ? filters.GetSourceTexture(needsIntermediate, 0) : filters.GetFirstTemporary();
        // Null from the filters means there is no intermediate, and the camera's own target takes
        // its place. That can be null too, which leads to the target buffers or the window.
        m_CurrentTargetTexture = fromFilters != nullptr ? fromFilters : target;
    }

    RenderManager& manager = GetRenderManager();
    const IntViewport windowViewport = RectfToViewport(GetScreenViewportRect(false));
    const int viewport[4] = { windowViewport.x, windowViewport.y, int(windowViewport.width), int(windowViewport.height) };
    // Set before the device check, so the manager knows the viewport even when there is nothing to
    // draw on.
    manager.SetCurrentViewport(viewport);

    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        RenderTexture* current = m_CurrentTargetTexture;
        // The texture is created on first use. If that fails it is dropped, and the second branch
        // binds the camera's target buffers instead.
        if (current != nullptr && (!RenderTexture::IsEnabled() || (!current->IsCreated() && !current->Create())))
            current = nullptr;
        m_CurrentTargetTexture = current;
        if (current != nullptr)
        {
            RenderSurfaceHandle colors[1] = { current->GetColorSurfaceHandle() };
            const int face = current->GetDimension() == kTexDimCUBE ? m_CurrentCubemapFace : -1;
            RenderTexture::SetActiveSurfaces(1, colors, current->GetDepthSurfaceHandle(), current, current->GetWidth(),
                current->GetHeight(), face, 0);
        }
        else
        {
            RenderSurfaceHandle colors[1] = { m_TargetColorBuffer };
            int width = 0, height = 0;
            if (m_TargetColorBuffer != nullptr)
                device.GetRenderSurfaceSize(m_TargetColorBuffer, &width, &height);
            if (m_TargetBuffersOriginatedFrom != nullptr)
                m_CurrentTargetTexture = m_TargetBuffersOriginatedFrom;
            RenderTexture::SetActiveSurfaces(1, colors, m_TargetDepthBuffer, m_TargetBuffersOriginatedFrom, width, height, -1, 0);
        }
        // Both branches above may have changed m_CurrentTargetTexture, so it has to be settled
        // before this test chooses between the window rectangle and one for the texture.
        if (m_CurrentTargetTexture == nullptr)
            SetDeviceViewport(windowViewport);
        else
            SetDeviceViewport(RectfToViewport(GetCurrentPixelRect()));
    }
    // Reached whatever the flags are: SetupRender(0) is how the depth pass and Restore reload a
    // camera's matrices without touching the bound target.
    device.SetProjectionMatrix(GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraShaderProps();
}

void Camera::SetupCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(kRenderFlagStandalone | kRenderFlagSetRenderTarget);
}

void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    Transform* transform = TransformOf(*this);
    const Vector3f position = GetPosition();
    SetVector(values, "_WorldSpaceCameraPos", position.x, position.y, position.z, 0.0f);
    Matrix4x4f worldToCamera, cameraToWorld;
    // Both matrices come from the transform, not from m_WorldToCameraMatrix. An explicit view
    // matrix, such as the one for a cubemap face, therefore does not show in them.
    if (transform != nullptr)
    {
        worldToCamera = transform->GetWorldToLocalMatrixNoScale();
        cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
    }
    SetMatrix(values, "_WorldToCamera", worldToCamera);
    SetMatrix(values, "_CameraToWorld", cameraToWorld);

    // The camera's rotation with its y axis negated. The position is removed first, so the matrix
    // turns directions without shifting them.
    Matrix4x4f reflection = cameraToWorld;
    reflection.SetPosition(Vector3f::zero);
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    reflection = reflection * flipY;
    static FastPropertyName s_Reflection;
    // A negative index means the name has not been looked up yet; the static keeps the result for
    // later calls.
    if (s_Reflection.index < 0)
        s_Reflection.Init("_Reflection");
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        globals->SetMatrix(s_Reflection, 1, reflection.GetPtr());

    SetCameraWorldClipPlanes();

    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    // Both steps are held between 0.005 and 0.2, so the reciprocals below stay between 5 and 200.
    // A paused frame with a step of 0 gives 0.005 and 200 instead of a division by zero.
    const float dt = Clamp(time != nullptr ? time->GetDeltaTime() : 0.0f, 0.005f, 0.2f);
    const float sdt = Clamp(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f, 0.005f, 0.2f);
    const float pi = 3.14159265358979f;
    // At t = 20 this is (1, 20, 40, 60).
    SetVector(values, "_Time", t / 20.0f, t, t * 2.0f, t * 3.0f);
    SetVector(values, "_SinTime", std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetVector(values, "_CosTime", std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    SetVector(values, "_PiTime", std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi));
    SetVector(values, "kesto_DeltaTime", dt, 1.0f / dt, sdt, 1.0f / sdt);

    const float zNear = GetProjectionNear();
    const float zFar = GetProjectionFar();
    // The sign follows the device's projection flip at the time of this call, so shaders can tell
    // whether the picture is turned over.
    SetVector(values, "_ProjectionParams", device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, zNear, zFar, 1.0f / zFar);
    const Rectf screen = GetScreenViewportRect(true);
    // A view 800 pixels wide and 600 high gives (800, 600, 1.00125, 1.00167).
    SetVector(values, "_ScreenParams", screen.width, screen.height, 1.0f + 1.0f / screen.width, 1.0f + 1.0f / screen.height);
    // With near 1 and far 100 the ratio is 100 and the vector is (-99, 100, -0.99, 1). For a depth
    // d, 1 / (x * d + y) then gives 0.01 at d = 0 and 1 at d = 1, the distance as a fraction of
    // the far plane.
    const double ratio = double(zFar) / double(zNear);
    SetVector(values, "_ZBufferParams", float(1.0 - ratio), float(ratio), float((1.0 - ratio) / double(zFar)),
        float(ratio / double(zFar)));
    // Middle grey in the active colour space: about 0.214 when linear, 0.5 otherwise. Alpha stays
    // at 0.5 in both cases.
    const float grey = IsLinearColorSpace() ? std::pow((0.5f + 0.055f) / 1.055f, 2.4f) : 0.5f;
    SetVector(values, "kesto_ColorSpaceGrey", grey, grey, grey, 0.5f);
}

// Clearing.

Kesto::Material* Camera::GetSkyboxMaterial() const
{
    Kesto::GameObject* go = const_cast<Camera*>(this)->GetGameObjectPtr();
    if (go != nullptr)
        if (Kesto::Component* component = go->QueryComponentExactClass(Skybox::GetClassIDStatic()))
        {
            Skybox& skybox = *static_cast<Skybox*>(component);
            // An enabled Skybox with a material wins. A disabled or empty one falls through to the
            // render settings, and the result can still be null.
            if (skybox.GetEnabled())
                if (Kesto::Material* material = skybox.GetMaterial())
                    return material;
        }
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::ClearRect(uint32_t clearMask, const Rectf& pixelRect, const ColorRGBA& color)
{
    GfxDevice& device = GetGfxDevice();
    IntViewport viewport = RectfToViewport(pixelRect);
    FlipViewportY(device, viewport);
    // The scissor confines the clear to the camera's rectangle, so cameras sharing the target keep
    // their pixels. It is switched off afterwards, or later drawing would be cut to the same
    // rectangle.
    device.SetScissorRect(viewport.x, viewport.y, int(viewport.width), int(viewport.height));
    device.Clear(clearMask, color.GetPtr(), 1.0f, 0);
    device.DisableScissor();
}

void Camera::Clear()
{
    ClearBuffers();
    RenderSkybox();
}

void Camera::ClearBuffers()
{
    uint32_t mask;
    switch (m_ClearFlags)
    {
    // Bit 1 is the colour. With a sky to draw the colour is left alone, since the sky will cover
    // it; without a material the background colour is cleared instead.
    case kCameraClearSkybox: mask = GetSkyboxMaterial() != nullptr ? 6u : 7u; break;
    case kCameraClearDepth: mask = 6u; break;
    case kCameraClearNothing: mask = 0u; break;
    default: mask = 7u; break;
    }
    if (mask != 0 && HasGfxDevice())
        ClearRect(mask, GetCurrentPixelRect(), m_BackGroundColor);
}

void Camera::ClearNoSkybox(bool colorOnly)
{
    // With colorOnly a mask of 7 becomes 1 and a mask of 6 becomes 0, so a depth-only camera
    // returns below without touching the device.
    uint32_t mask = m_ClearFlags == kCameraClearDepth ? 6u : (m_ClearFlags == kCameraClearNothing ? 0u : 7u);
    if (colorOnly)
        mask &= 1u;
    if (mask == 0 || !HasGfxDevice())
        return;
    ColorRGBA color = m_BackGroundColor;
    // The colour channels are decoded for the linear target, 0.5 becoming about 0.214. Alpha is
    // not a colour and passes unchanged.
    if (IsLinearColorSpace())
        color = ColorRGBA(GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b), color.a);
    ClearRect(mask, GetCurrentPixelRect(), color);
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    if (Kesto::Material* material = GetSkyboxMaterial())
        ::RenderSkybox(material, *this);
}

void ClearWithSkybox(bool clearDepth, Camera* camera)
{
    Kesto::Material* sky = camera != nullptr ? camera->GetSkyboxMaterial() : nullptr;
    if (sky == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Loads the camera's own matrices and planes, so the sky does not depend on what an earlier
    // pass left in the device.
    device.SetProjectionMatrix(camera->GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    SetCameraWorldClipPlanes();
    if (clearDepth)
    {
        const float black[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        device.Clear(6, black, 1.0f, 0);
    }
    RenderSkybox(sky, *camera);
}

// Depth textures.

void Camera::ReleaseDepthTextures()
{
    RenderBufferManager* buffers = GetRenderBufferManagerPtr();
    if (buffers != nullptr)
    {
        buffers->ReleaseTempBuffer(m_DepthTexture);
        buffers->ReleaseTempBuffer(m_DepthNormalsTexture);
    }
    // Cleared even when the manager is gone. RenderDepthTexture releases a non-null slot before
    // refilling it, so a leftover pointer would be released twice.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader.Get();
}

void Camera::DeleteIntermediateRenderers()
{
    // The renderers come from their own pool: only their clean-up may free them.
    ClearIntermediateRenderers(m_IntermediateRenderers, 0);
}

void Camera::UpdateDepthTextures()
{
    static const int kSoftParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    // Switched off for each render and on again just below when depth is expected, so the keyword
    // does not leak from one camera to the next.
    GlobalShaderKeywords().Disable(kSoftParticles);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = quality != nullptr && quality->GetCurrent().softParticles;
    const int path = CalculateRenderingPath();
    if (soft && path == kRenderPathPrePass)
        GlobalShaderKeywords().Enable(kSoftParticles);

    const GraphicsCaps& caps = GetGraphicsCaps();
    uint32_t mode = m_DepthTextureMode;
    if (path == kRenderPathPrePass)
    {
        // In the pre-pass path the separate depth texture is forced on where the device has no
        // native one and dropped where it has. mode is a local copy, so the camera's own setting
        // is unchanged.
        if (!caps.hasNativeDepthTexture)
            mode |= kDepthTexDepthBit;
        else
            mode &= ~uint32_t(kDepthTexDepthBit);
        mode &= ~uint32_t(kDepthTexDepthNormalsBit);
    }
    if (mode == 0 || !RenderTexture::IsEnabled() || caps.shaderCaps < 20 || !caps.SupportsRenderTextureFormat(kRTFormatDepth))
        return;
    if (soft && (mode & kDepthTexDepthBit) != 0)
        GlobalShaderKeywords().Enable(kSoftParticles);
    if (!IsValidToRender())
        return;
    if ((mode & kDepthTexDepthBit) != 0)
        RenderDepthTexture(&m_DepthTexture, kRTFormatDepth, FindSupportedShader("Hidden/Camera-DepthTexture"),
            ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), "_CameraDepthTexture");
    if ((mode & kDepthTexDepthNormalsBit) != 0)
        RenderDepthTexture(&m_DepthNormalsTexture, kRTFormatARGB32, FindSupportedShader("Hidden/Camera-DepthNormalTexture"),
            ColorRGBA(0.5f, 0.5f, 1.0f, 1.0f), "_CameraDepthNormalsTexture");
    // Drawing the textures moved the active target. This binds the one that SetupRender(0)
    // recorded on the way.
    if ((mode & (kDepthTexDepthBit | kDepthTexDepthNormalsBit)) != 0)
        RenderTexture::SetActive(m_CurrentTargetTexture);
}

void Camera::RenderDepthTexture(RenderTexture** slot, int colorFormat, Shader* shader, const ColorRGBA& clearColor,
    const char* propertyName)
{
    if (shader == nullptr)
        return;
    RenderBufferManager& buffers = GetRenderBufferManager();
    if (*slot != nullptr)
    {
        // The slot is nulled before a new buffer is requested, so a failed request leaves null
        // rather than a released texture.
        buffers.ReleaseTempBuffer(*slot);
        *slot = nullptr;
    }
    RenderTexture* texture = buffers.GetTempBuffer(-1, -1, 1, colorFormat, 0, 1, 1);
    if (texture == nullptr)
        return;
    *slot = texture;
    RenderTexture::SetActive(texture);
    GetGfxDevice().Clear(7, clearColor.GetPtr(), 1.0f, 0);
    // Loads the camera's matrices but keeps the texture bound above, because the flag that binds a
    // target is missing.
    SetupRender(0);
    // Draws the list of the last cull, matching replacement passes by the RenderType tag. Without
    // a cull first there would be nothing in the texture but the clear colour.
    RenderNodesWithShaderReplacement(m_VisibleNodes, *shader, "RenderType");
    GetGfxDevice().SetNormalizationMode(kNormalizationDisabled, false);
    texture->SetGlobalShaderProperty(propertyName);
}

// Cubemaps and script renders.

bool Camera::RenderToCubemap(RenderTexture* texture, int faceMask)
{
    if (texture == nullptr)
        return false;
    if (texture->GetDimension() != kTexDimCUBE)
    {
        ErrorString("Render texture must be a cubemap");
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToCubemap || !caps.hasRenderToTexture || !RenderTexture::IsEnabled() || caps.cubemapRenderingBroken
        || !HasGfxDevice())
        return false;

    SavedRenderState saved;
    saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    const PPtr<RenderTexture> oldTarget = m_TargetTexture;
    const int oldPath = m_RenderingPath;
    const float oldFov = m_FieldOfView, oldAspect = m_Aspect;
    const bool oldImplicitAspect = m_ImplicitAspect;
    m_TargetTexture = PPtr<RenderTexture>(texture);
    // These fields are written without their setters, so SetMatricesDirty must follow or the
    // cached projection would keep the old angle. A 90 degree view with a square aspect lets the
    // six faces meet without gaps.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    SetMatricesDirty();
    // The resolved path is tested, not m_RenderingPath, so a camera that takes pre-pass from the
    // player settings is moved to forward as well.
    if (CalculateRenderingPath() == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;

    bool valid;
    {
        FrameScope frame;
        valid = frame.IsValid();
        if (valid)
        {
            const Vector3f position = GetPosition();
            Matrix4x4f translation;
            // Moves the camera's position to the origin. The face rotation is applied after it, so
            // the world turns around the camera and not around the world's origin.
            translation.SetTranslate(-position);
            for (int face = 0; face < 6; ++face)
            {
                if ((faceMask & (1 << face)) == 0)
                    continue;
                m_CurrentCubemapFace = face;
                // The face is bound here because Render gets no kRenderFlagSetRenderTarget, and
                // SetupRender then leaves the target alone.
                RenderTexture::SetActive(texture, face);
                // The face matrices mirror the picture compared with a normal view, which reverses
                // the winding of triangles. Without this, back-face culling would remove the front
                // sides.
                GetGfxDevice().SetRevertBackfacing(true);
                SetWorldToCameraMatrix(CubemapFaceRotation(face) * translation);
                // Each face looks at another part of the scene and needs its own cull. It is
                // forced so that a disabled camera can render too.
                CustomCull(*this, true, m_UseOcclusionCulling);
                Render(kRenderFlagStandalone, nullptr, EngineString());
            }
        }
        // The view follows the transform again and is rebuilt the next time it is asked for.
        m_ImplicitWorldToCameraMatrix = true;
        m_DirtyWorldToCameraMatrix = true;
        m_RenderingPath = oldPath;
        m_FieldOfView = oldFov;
        m_Aspect = oldAspect;
        m_ImplicitAspect = oldImplicitAspect;
        SetMatricesDirty();
        m_TargetTexture = oldTarget;
        // Comes after the camera's fields are back, because Restore runs SetupRender on the
        // earlier current camera, which may be this one.
        saved.Restore();
        GetGfxDevice().SetRevertBackfacing(false);
    }
    return valid;
}

bool Camera::RenderToCubemap(Cubemap* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    if (cubemap->GetTextureFormat() != 3 && cubemap->GetTextureFormat() != 5)
    {
        ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToCubemap || !caps.hasRenderToTexture || !RenderTexture::IsEnabled() || !HasGfxDevice())
        return false;
    FinishPendingRenderWork();
    const int size = cubemap->GetDataWidth();
    // One square texture with the cubemap's edge length serves the requested faces in turn.
    RenderTexture* temporary = GetRenderBufferManager().GetTempBuffer(size, size, 1, kRTFormatARGB32, 0, 0, 1);
    if (temporary == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }

    SavedRenderState saved;
    saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    const PPtr<RenderTexture> oldTarget = m_TargetTexture;
    const int oldPath = m_RenderingPath;
    const float oldFov = m_FieldOfView, oldAspect = m_Aspect;
    const bool oldImplicitAspect = m_ImplicitAspect;
    m_TargetTexture = PPtr<RenderTexture>(temporary);
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    SetMatricesDirty();
    if (CalculateRenderingPath() == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;

    {
        FrameScope frame;
        if (frame.IsValid())
        {
            RenderTexture::SetActive(temporary);
            GetGfxDevice().SetRevertBackfacing(true);
            const Vector3f position = GetPosition();
            Matrix4x4f translation;
            translation.SetTranslate(-position);
            for (int face = 0; face < 6; ++face)
            {
                if ((faceMask & (1 << face)) == 0)
                    continue;
                m_CurrentCubemapFace = face;
                SetWorldToCameraMatrix(CubemapFaceRotation(face) * translation);
                CustomCull(*this, true, m_UseOcclusionCulling);
                Render(kRenderFlagStandalone, nullptr, EngineString());
                // Each face is copied out before the next turn of the loop draws over the shared
                // texture.
                cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, GetGfxDevice().GetInvertProjectionMatrix(), false);
            }
        }
        m_ImplicitWorldToCameraMatrix = true;
        m_DirtyWorldToCameraMatrix = true;
        m_RenderingPath = oldPath;
        m_FieldOfView = oldFov;
        m_Aspect = oldAspect;
        m_ImplicitAspect = oldImplicitAspect;
        SetMatricesDirty();
        m_TargetTexture = oldTarget;
        saved.Restore();
        GetGfxDevice().SetRevertBackfacing(false);
    }
    // Released after m_TargetTexture has its old value back, so the camera does not keep a buffer
    // that has returned to the pool.
    GetRenderBufferManager().ReleaseTempBuffer(temporary);
    cubemap->SetStoredColorSpace(1);
    // The smaller levels are built from the faces just read, and must be ready before the image
    // data is updated without touching them.
    cubemap->RebuildMipMap();
    cubemap->UpdateImageDataDontTouchMipmap();
    return true;
}

void Camera::RenderFromScript(int renderFlags, Shader* replacementShader, const EngineString& replacementTag)
{
    if (!HasGfxDevice())
        return;
    FinishPendingRenderWork();
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0;
    SavedRenderState saved;
    // saved stays unfilled when nothing is to be restored, so Save and Restore hang on the same
    // flag.
    if (restore)
        saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    // An implicit aspect is refreshed before the cull, because the frustum built there depends on
    // it.
    if (m_ImplicitAspect)
        ResetAspect();
    CustomCull(*this, true, m_UseOcclusionCulling);
    FrameScope frame;
    if (frame.IsValid())
    {
        // Standalone is added so that a disabled camera also gets flares, callbacks, image filters
        // and its GUI layer, as far as the replacement shader allows them.
        Render(renderFlags | kRenderFlagStandalone, replacementShader, replacementTag);
        // Runs before frame goes out of scope, so the old state is put back while the device frame
        // is still open.
        if (restore)
            saved.Restore();
    }
}
