/*
 * Declares the camera component, which holds the settings, matrices and working state needed to
 * draw a scene from a game object's position. Culling fills m_VisibleNodes and rendering draws
 * from that list, so a cull has to come before each render. The matrices are cached behind dirty
 * flags, and the view and projection can either follow from other settings or be set explicitly.
 * The depth textures, the current target and the in-progress flag belong to a running render and
 * are not stored. The Transfer template at the end fixes which settings are stored and in what
 * order.
 */
#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/EngineString.h"

class CameraRenderLoop;
class RenderTexture;
class Shader;
namespace Kesto { class Material; }

// Kept as a plain integer in m_ClearFlags. ClearBuffers treats a value outside this list like
// kCameraClearSolidColor.
enum CameraClearFlags { kCameraClearSkybox = 1, kCameraClearSolidColor = 2, kCameraClearDepth = 3, kCameraClearNothing = 4 };
// kRenderPathUsePlayerSettings is a request, not a path: CalculateRenderingPath swaps it for the
// player setting and may then step down to forward or vertex when the device lacks features.
enum RenderingPath { kRenderPathUsePlayerSettings = -1, kRenderPathVertex = 0, kRenderPathForward = 1, kRenderPathPrePass = 2 };
// Bits, so both textures can be asked for at once with the value 3.
enum DepthTextureMode { kDepthTexDepthBit = 1, kDepthTexDepthNormalsBit = 2 };

// Bits of the render flags given to Render, RenderFromScript and SetupRender.
enum CameraRenderFlag
{
    kRenderFlagStandalone = 1,        // render although disabled; the after-scene steps run too
    kRenderFlagSetRenderTarget = 2,   // activate the target and set the viewport
    // Render adds this bit itself. SetupRender without it leaves the image filters as an earlier
    // call prepared them.
    kRenderFlagPrepareImageFilters = 4,
    // Read by RenderFromScript: without this bit the device state and current camera are saved
    // first and put back after the render.
    kRenderFlagDontRestoreRenderState = 8,
    // Makes SetupRender take the filters' source texture as the current target instead of their
    // first temporary.
    kRenderFlagSetRenderTargetFinal = 16,
};

// The component that turns a game object's transform into a view of the scene: what it
// stores, its lazily rebuilt matrices, its viewport and the conversions between spaces, and
// how it culls and renders.
class Camera : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(Camera, Behaviour, 20, false)
public:
    // One layer for each bit of the 32-bit culling mask, and the length of m_LayerCullDistances.
    enum { kLayerCount = 32 };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    // Object and component hooks.
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void OnTransformChanged();
    static void InitializeClass();
    static void CleanupClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Matrices.
    const Matrix4x4f& GetWorldToCameraMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    Matrix4x4f GetImplicitProjectionMatrix(float zNear, float zFar) const;
    Matrix4x4f GetImplicitProjectionMatrix(float zNear) const { return GetImplicitProjectionMatrix(zNear, m_FarClip); }
    const Matrix4x4f& GetWorldToClipMatrix();
    // RenderToCubemap uses this to aim the camera at each face without turning the transform.
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    float GetProjectionNear();
    float GetProjectionFar();
    void ResetAspect();
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }

    // Viewport rectangles (pixels from the bottom-left of the target).
    Rectf GetScreenViewportRect(bool zeroOrigin = false) const;
    void SetScreenViewportRect(const Rectf& pixelRect);
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetPixelWidth() const { return GetScreenViewportRect(true).width; }
    float GetPixelHeight() const { return GetScreenViewportRect(true).height; }
    Rectf GetCurrentPixelRect() const;
    static Rectf GetRectOrWindowRect(const Camera* camera);

    // Space conversions; z is the distance in front of the camera.
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* success = nullptr);
    Vector3f ScreenToWorldPoint(const Vector3f& point);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Ray ScreenPointToRay(const Vector2f& point);
    Ray ViewportPointToRay(const Vector2f& point);
    Vector3f ViewportToCameraPoint(const Vector3f& point);
    float GetFarPlaneWidth();
    Vector3f GetPosition() const;

    // Setters.
    void SetFov(float fov);
    float GetFov() const { return m_FieldOfView; }
    void SetNear(float zNear);
    float GetNear() const { return m_NearClip; }
    void SetFar(float zFar);
    float GetFar() const { return m_FarClip; }
    void SetOrthographicSize(float size);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographic(bool orthographic);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetClearFlags(int flags) { m_ClearFlags = uint32_t(flags); }
    int GetClearFlags() const { return int(m_ClearFlags); }
    void SetBackgroundColor(const ColorRGBA& color) { m_BackGroundColor = color; }
    const ColorRGBA& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetDepth(float depth);
    float GetDepth() const { return m_Depth; }
    void SetReplacementShader(Shader* shader, const EngineString& tag);
    void ResetReplacementShader();
    Shader* GetReplacementShader() const;
    const EngineString& GetReplacementTag() const { return m_ReplacementTag; }
    void SetTargetTexture(RenderTexture* texture);
    RenderTexture* GetTargetTexture() const;
    void SetTargetBuffers(RenderTexture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner);
    RenderSurfaceHandle GetTargetColorBuffer() const { return m_TargetColorBuffer; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetHDR() const { return m_HDR; }
    // The outcome of IsHDRUsed at the latest SetupRender, whereas GetHDR is the wish. It can be
    // false with HDR switched on, when the device lacks the format or multisampling rules it out.
    bool GetUsingHDR() const { return m_UsingHDR; }
    void SetTransparencySortMode(int mode) { m_SortMode = mode; }
    int GetTransparencySortMode() const { return m_SortMode; }
    void SetUseOcclusionCulling(bool use) { m_UseOcclusionCulling = use; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    // A request made of DepthTextureMode bits. UpdateDepthTextures adds or drops bits in a copy to
    // suit the rendering path.
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    // Far distances per layer. With planar culling 0 means the far clip: with m_FarClip at 1000,
    // the entries 0 and 50 cull at 1000 and 50.
    void SetLayerCullDistances(const float distances[kLayerCount]);
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCurrentCubemapFace() const { return m_CurrentCubemapFace; }
    void CopyFrom(const Camera& other);

    // Rendering.
    bool IsValidToRender() const;
    int CalculateRenderingPath() const;
    bool IsHDRUsed() const;
    // Whether the camera renders into an intermediate texture before its target.
    bool NeedsIntermediateTarget() const;
    // Whether the camera draws straight into its final target (no intermediate, no target).
    bool RendersStraightToFinalTarget() const;
    void Cull();
    // parameterCamera supplies the frustum and culling settings, while the result lands in this
    // camera's m_VisibleNodes. force culls even when this camera is disabled or inactive.
    void CustomCull(Camera& parameterCamera, bool force, bool useOcclusionCulling);
    void CalculateCullingParameters(SceneCullingParameters& parameters, bool useOcclusionCulling);
    // Draws the list left by the last cull and does not cull by itself. A null replacementShader
    // falls back to the shader and tag stored on the camera.
    void Render(int renderFlags, Shader* replacementShader, const EngineString& replacementTag);
    // Unlike Render, this one culls first, opens a device frame if none is open and can put the
    // earlier state back.
    void RenderFromScript(int renderFlags, Shader* replacementShader, const EngineString& replacementTag);
    void SetupRender(int renderFlags);
    void SetupCurrent();
    void SetCameraShaderProps();
    // Clears the target, then draws the sky when the camera clears with one.
    void Clear();
    // The clear alone; the render loops draw the sky after the opaque objects.
    void ClearBuffers();
    // A camera that clears with a skybox gets its background colour here. colorOnly leaves nothing
    // to clear for a camera that keeps the colour.
    void ClearNoSkybox(bool colorOnly);
    void RenderSkybox();
    Kesto::Material* GetSkyboxMaterial() const;
    void UpdateDepthTextures();
    // A null shader leaves slot untouched. Otherwise the old buffer is released and slot ends up
    // with the new one, or null if none can be had.
    void RenderDepthTexture(RenderTexture** slot, int colorFormat, Shader* shader, const ColorRGBA& clearColor,
        const char* propertyName);
    // faceMask has one bit per face: 5, binary 101, renders faces 0 and 2.
    bool RenderToCubemap(RenderTexture* texture, int faceMask);
    bool RenderToCubemap(class Cubemap* cubemap, int faceMask);
    static void ClearRect(uint32_t clearMask, const Rectf& pixelRect, const ColorRGBA& color);

    VisibleNodes& GetVisibleNodes() { return m_VisibleNodes; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // m_RenderLoop must be non-null when this is called.
    CameraRenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    RenderTexture* GetResolvedTargetTexture() const { return ResolveTargetTexture(); }
    bool IsRendering() const { return m_IsRendering; }
    // Holds a texture while Render runs; ReleaseDepthTextures hands the buffer back and nulls the
    // pointer at the end.
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }

private:
    void DoRender(Shader* replacementShader, const EngineString& replacementTag, bool replacementPassed);
    void ReleaseDepthTextures();
    void DeleteIntermediateRenderers();
    // The clip matrix contains the projection, so it goes stale with it. The view matrix has its
    // own flag, which this leaves alone.
    void SetMatricesDirty() { m_DirtyProjectionMatrix = true; m_DirtyWorldToClipMatrix = true; }
    RenderTexture* ResolveTargetTexture() const;
    void CopyMatricesFrom(const Camera& other);

    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldToClipMatrix;
    // Null until a CustomCull first gets as far as culling the scene.
    CullResults* m_CullResults;
    CameraRenderLoop* m_RenderLoop;
    PPtr<RenderTexture> m_TargetTexture;
    // The surfaces that SetupRender binds when it has no texture to render into.
    RenderSurfaceHandle m_TargetColorBuffer;
    RenderSurfaceHandle m_TargetDepthBuffer;
    // When set, SetupRender reports this texture as the current target after binding the buffers,
    // so the viewport is not taken from the window.
    RenderTexture* m_TargetBuffersOriginatedFrom;
    RenderTexture* m_DepthTexture;
    RenderTexture* m_DepthNormalsTexture;
    // Rewritten by each SetupRender and possibly a filter's temporary; the lasting setting is
    // m_TargetTexture.
    RenderTexture* m_CurrentTargetTexture;
    PPtr<Shader> m_ReplacementShader;
    EngineString m_ReplacementTag;
    VisibleNodes m_VisibleNodes;
    IntermediateRenderers m_IntermediateRenderers;
    uint32_t m_ClearFlags;
    ColorRGBA m_BackGroundColor;
    // Fractions of the target. IsValidToRender demands that it overlaps the square from 0 to 1.
    Rectf m_NormalizedViewPortRect;
    BitField m_CullingMask;
    uint32_t m_EventMask;
    float m_Depth;
    Vector3f m_Velocity;
    // The position at the previous Render, from which the next one derives m_Velocity.
    Vector3f m_LastPosition;
    float m_OrthographicSize;
    float m_FieldOfView;
    float m_NearClip;
    float m_FarClip;
    int32_t m_RenderingPath;
    float m_LayerCullDistances[kLayerCount];
    float m_Aspect;
    int32_t m_SortMode;
    // SetupRender passes this on when the current target is a cubemap and passes -1 for other
    // textures.
    int32_t m_CurrentCubemapFace;
    uint32_t m_DepthTextureMode;
    bool m_DirtyWorldToCameraMatrix;
    bool m_DirtyProjectionMatrix;
    bool m_DirtyWorldToClipMatrix;
    // True while the view matrix follows from the transform. Culling then builds the near and far
    // planes from the camera's axis and clip distances.
    bool m_ImplicitWorldToCameraMatrix;
    bool m_ImplicitProjectionMatrix;
    bool m_ImplicitAspect;
    bool m_Orthographic;
    bool m_UseOcclusionCulling;
    bool m_LayerCullSpherical;
    bool m_HDR;
    bool m_UsingHDR;
    // Lets Render refuse a nested render of the same camera.
    bool m_IsRendering;
    bool m_ClearStencilAfterLightingPass;
};

void RegisterClass_Camera();
// The camera's class replaces the registry's entry (before the classes register).
void InstallCameraClassImplementation();

// Clears depth (when asked) and draws the skybox for the camera; nothing without a skybox.
void ClearWithSkybox(bool clearDepth, Camera* camera);

// The names and their order make up the stored layout, so renaming or moving a field affects saved
// data. Settings absent from the list, such as m_Aspect and m_LayerCullDistances, are not stored
// here.
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // A remap pass deals with object references, so plain values are skipped while m_TargetTexture
    // is still visited.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
        transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
        transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
        transfer.Transfer(m_NearClip, "near clip plane");
        transfer.Transfer(m_FarClip, "far clip plane");
        transfer.Transfer(m_FieldOfView, "field of view", 0x800);
        transfer.Transfer(m_Orthographic, "orthographic");
        // The bool before this takes one byte; the padding brings the next float back to its
        // boundary.
        transfer.Align();
        transfer.Transfer(m_OrthographicSize, "orthographic size");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(m_CullingMask, "m_CullingMask");
        transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    }
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    // Separate from the block above so that m_HDR follows m_TargetTexture in the stored order.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_HDR, "m_HDR");
}
