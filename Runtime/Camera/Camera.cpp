/*
 * Keeps a camera's view, projection and combined matrices, converts points between world, screen,
 * viewport and camera space, and manages its viewport, render target and place in the render
 * manager. Matrices are cached: setters and transform messages mark them dirty, and the getters
 * rebuild them on demand. A matrix or aspect given by a caller turns off its implicit flag and
 * stays until the matching reset. The conversions start from the pixel viewport, which comes from
 * the normalized rectangle and the current target.
 */
#include "Runtime/Camera/Camera.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // Smallest |w| that a conversion divides by; below it the point has no usable projection.
    const float kConversionEpsilon = 1e-7f;

    // Null when the camera has no game object or that object has no Transform; callers have to
    // handle both.
    Transform* GetTransformOf(Camera& camera)
    {
        Kesto::GameObject* gameObject = camera.GetGameObjectPtr();
        if (gameObject == nullptr)
            return nullptr;
        return static_cast<Transform*>(gameObject->QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // The cast relies on the registration in InitializeClass, which ties this callback to the
    // Camera class ID.
    void OnTransformChangedMessage(Object* receiver, int, MessageData&)
    {
        static_cast<Camera*>(receiver)->OnTransformChanged();
    }

    // Treats v as a column vector, so in a product of matrices the rightmost one applies first.
    Vector4f Multiply(const Matrix4x4f& m, const Vector4f& v)
    {
        Vector4f r;
        for (int row = 0; row < 4; ++row)
            r[row] = m.Get(row, 0) * v.x + m.Get(row, 1) * v.y + m.Get(row, 2) * v.z + m.Get(row, 3) * v.w;
        return r;
    }
}

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CullResults(nullptr), m_RenderLoop(nullptr), m_TargetColorBuffer(nullptr),
    m_TargetDepthBuffer(nullptr), m_TargetBuffersOriginatedFrom(nullptr), m_DepthTexture(nullptr),
    m_DepthNormalsTexture(nullptr), m_CurrentTargetTexture(nullptr), m_VisibleNodes(kMemRenderer),
    m_IntermediateRenderers(kMemRenderer), m_NormalizedViewPortRect(0.0f, 0.0f, 0.0f, 0.0f), m_CullingMask(~0u),
    m_EventMask(~0u), m_SortMode(0), m_CurrentCubemapFace(-1), m_DepthTextureMode(0), m_ImplicitWorldToCameraMatrix(true),
    m_ImplicitProjectionMatrix(true), m_ImplicitAspect(true), m_UseOcclusionCulling(true), m_LayerCullSpherical(false),
    m_UsingHDR(false), m_IsRendering(false), m_ClearStencilAfterLightingPass(false)
{
    m_RenderLoop = CreateRenderLoop(*this);
    m_VisibleNodes.reserve(200);
    for (float& distance : m_LayerCullDistances)
        distance = 0.0f;
    // Fills in the lens values, clear settings and dirty flags that the initializer list leaves
    // out, so it has to run before any of them is read.
    Reset();
    // Reset has just set the full 0..1 rectangle, so the empty one must be put back after it. A
    // later Reset leaves the full rectangle in place.
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

// The cull results, the render loop, the depth textures and the intermediate renderers belong to
// the camera and are released here; the target texture and buffers are not.
Camera::~Camera()
{
    ReleaseDepthTextures();
    DeleteIntermediateRenderers();
    if (m_CullResults != nullptr)
        KESTO_DELETE(m_CullResults, kMemRenderer);
    DeleteRenderLoop(m_RenderLoop);
    m_RenderLoop = nullptr;
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = ColorRGBA(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_OrthographicSize = 100.0f;
    m_Orthographic = false;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_SortMode = 0;
    m_HDR = false;
    // The implicit flags are not touched here, so a matrix given by a caller stays in force even
    // though the caches are marked dirty.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

// Brings loaded values into range. The near plane goes first because the far limit is measured
// from it: near 0.3 with far 0.2 gives far 0.31.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_RenderingPath < kRenderPathUsePlayerSettings)
        m_RenderingPath = kRenderPathUsePlayerSettings;
    if (m_RenderingPath > kRenderPathPrePass)
        m_RenderingPath = kRenderPathPrePass;
    // The comparison is negated so that NaN, which fails every comparison, is replaced too. An
    // orthographic camera may keep a near plane of zero or below.
    if (!m_Orthographic && !(m_NearClip >= 0.01f))
        m_NearClip = 0.01f;
    if (!(m_FarClip >= m_NearClip + 0.01f))
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Removing and adding again lets the manager take the camera in with the values just loaded.
    if ((mode & 1) == 0 && IsAddedToManager())
    {
        GetRenderManager().RemoveCamera(this);
        GetRenderManager().AddCamera(this);
    }
    // Loading writes the fields without going through the setters, so the caches must be marked by
    // hand.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
    // These checks only warn; m_HDR keeps its value.
    if (m_HDR)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        if (quality != nullptr && quality->GetCurrent().antiAliasing > 0 && CalculateRenderingPath() == kRenderPathForward)
            WarningStringWithInstanceID("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.", GetInstanceID());
        // The device test comes first so that the device is not asked for its format when there is
        // none.
        if (!HasGfxDevice() || !GetGraphicsCaps().SupportsRenderTextureFormat(GetGfxDevice().GetDefaultHDRRTFormat()))
            WarningStringWithInstanceID("HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.", GetInstanceID());
    }
}

void Camera::AddToManager()
{
    GetRenderManager().AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Velocity and last position start together, so that time spent outside the manager does not
    // count as movement.
    m_Velocity = Vector3f::zero;
    m_LastPosition = GetPosition();
}

void Camera::RemoveFromManager()
{
    m_VisibleNodes.clear();
    GetRenderManager().RemoveCamera(this);
}

// The combined matrix needs its own mark because GetWorldToClipMatrix tests only that flag. The
// projection does not depend on the transform and stays valid.
void Camera::OnTransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::InitializeClass()
{
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    // Without this callback a moved camera would go on using its cached view matrix.
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChangedMessage, 0);
}

void Camera::CleanupClass()
{
}

// Matrices.

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    // With a matrix from the caller the dirty flag may stay set; the implicit flag then keeps it
    // from being overwritten.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f flip;
        // View space looks along negative z while the transform looks along positive z: a point 5
        // units ahead, (0, 0, 5) in local space, becomes (0, 0, -5).
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Transform* transform = GetTransformOf(*this);
        // Leaves the object's scale out, so scaling the object does not stretch the view. Without
        // a transform the camera sits at the origin.
        m_WorldToCameraMatrix = transform != nullptr ? flip * transform->GetWorldToLocalMatrixNoScale() : flip;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// Inverts the view matrix rather than reading the transform, so it also follows a matrix set by
// the caller.
Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertFull(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

// Takes the planes as arguments, so a projection for another depth range can be built without
// touching the cache. The orthographic size is half the height: size 100 with aspect 2 spans
// -200..200 across and -100..100 up.
Matrix4x4f Camera::GetImplicitProjectionMatrix(float zNear, float zFar) const
{
    Matrix4x4f projection;
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
            m_OrthographicSize, zNear, zFar);
    else
        projection.SetPerspective(m_FieldOfView, m_Aspect, zNear, zFar);
    return projection;
}

const Matrix4x4f& Camera::GetProjectionMatrix()
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        m_ProjectionMatrix = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    if (m_DirtyWorldToClipMatrix)
    {
        // The view applies first and the projection second. Both getters refresh their own caches,
        // so this one flag is enough to bring the result up to date.
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

// The combined matrix is marked because it was built from the previous view. Later transform
// changes have no effect on the view until ResetWorldToCameraMatrix.
void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

// The view must be marked dirty as well, or the getter would keep returning the caller's matrix.
void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    SetMatricesDirty();
}

namespace
{
    // A custom projection without skew or off-centre terms carries its own planes.
    bool HasPlainUpperBlock(const Matrix4x4f& m)
    {
        // Tests the upper 3 x 3 block only. An off-centre perspective has its terms in column 2
        // and is turned down; column 3 and row 3 are not looked at.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (row != column && m.Get(row, column) != 0.0f)
                    return false;
        return true;
    }
}

// Returns the distance of the near plane. For a plain custom projection it comes from the matrix,
// otherwise from m_NearClip.
float Camera::GetProjectionNear()
{
    if (m_ImplicitProjectionMatrix || !HasPlainUpperBlock(m_ProjectionMatrix))
        return m_NearClip;
    const Vector4f r2 = m_ProjectionMatrix.GetRow(2), r3 = m_ProjectionMatrix.GetRow(3);
    const Vector3f n(r2.x + r3.x, r2.y + r3.y, r2.z + r3.z);
    // The near plane is where clip z = -w, so it is the sum of rows 2 and 3. For near 1 and far 3
    // the rows are (0, 0, -2, -3) and (0, 0, -1, 0), their sum is (0, 0, -3, -3), and 3 / 3 gives
    // 1.
    return -(r2.w + r3.w) / Magnitude(n);
}

float Camera::GetProjectionFar()
{
    if (m_ImplicitProjectionMatrix || !HasPlainUpperBlock(m_ProjectionMatrix))
        return m_FarClip;
    const Vector4f r2 = m_ProjectionMatrix.GetRow(2), r3 = m_ProjectionMatrix.GetRow(3);
    const Vector3f n(r3.x - r2.x, r3.y - r2.y, r3.z - r2.z);
    // The far plane is where clip z = w, so it is row 3 minus row 2. The same matrix gives (0, 0,
    // 1, 3), so the distance is 3.
    return (r3.w - r2.w) / Magnitude(n);
}

void Camera::ResetAspect()
{
    const Rectf rect = GetScreenViewportRect(true);
    // A viewport of 1920 x 1080 gives about 1.78. A height of zero gives 1 instead of a division
    // by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    SetMatricesDirty();
    m_ImplicitAspect = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetMatricesDirty();
    // From here on viewport changes leave the aspect alone, until ResetAspect turns the implicit
    // flag back on.
    m_ImplicitAspect = false;
}

// Viewport rectangles.

RenderTexture* Camera::ResolveTargetTexture() const
{
    return m_TargetTexture.Get();
}

RenderTexture* Camera::GetTargetTexture() const
{
    return ResolveTargetTexture();
}

namespace
{
    // Picks the area the camera draws to: the target texture first, then a color buffer set
    // directly, then the window. Only the window can have an origin other than zero, so zeroOrigin
    // matters for that case alone.
    Rectf TargetRect(const Camera& camera, const RenderTexture* target, bool zeroOrigin)
    {
        if (target != nullptr)
            return Rectf(0.0f, 0.0f, float(target->GetWidth()), float(target->GetHeight()));
        if (camera.GetTargetColorBuffer() != nullptr && HasGfxDevice())
        {
            int width = 0, height = 0;
            GetGfxDevice().GetRenderSurfaceSize(camera.GetTargetColorBuffer(), &width, &height);
            return Rectf(0.0f, 0.0f, float(width), float(height));
        }
        Rectf window = GetRenderManager().GetWindowRect();
        if (zeroOrigin)
            window.x = window.y = 0.0f;
        return window;
    }
}

// Scales the normalized rectangle to pixels: (0.5, 0, 0.5, 1) on an 800 x 600 target gives (400,
// 0, 400, 600). The clamp cuts off what reaches beyond the target.
Rectf Camera::GetScreenViewportRect(bool zeroOrigin) const
{
    const Rectf target = TargetRect(*this, ResolveTargetTexture(), zeroOrigin);
    const Rectf& n = m_NormalizedViewPortRect;
    Rectf rect(n.x * target.width + target.x, n.y * target.height + target.y, n.width * target.width,
        n.height * target.height);
    rect.Clamp(target);
    return rect;
}

// The reverse of GetScreenViewportRect with a zero origin. An empty target would mean dividing by
// zero, so it stores an empty rectangle.
void Camera::SetScreenViewportRect(const Rectf& pixelRect)
{
    const Rectf target = TargetRect(*this, ResolveTargetTexture(), true);
    if (target.width > 0.0f && target.height > 0.0f)
        m_NormalizedViewPortRect = Rectf(pixelRect.x / target.width, pixelRect.y / target.height,
            pixelRect.width / target.width, pixelRect.height / target.height);
    else
        m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // The shape of the viewport may have changed, so an implicit aspect has to be measured again.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

Rectf Camera::GetCurrentPixelRect() const
{
    const RenderTexture* current = m_CurrentTargetTexture;
    // While drawing into a texture other than the camera's own target, all of that texture is used
    // and the normalized rectangle is ignored.
    if (current != nullptr && current != ResolveTargetTexture())
        return Rectf(0.0f, 0.0f, float(current->GetWidth()), float(current->GetHeight()));
    return GetScreenViewportRect(false);
}

Rectf Camera::GetRectOrWindowRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetScreenViewportRect(true);
    const Rectf& window = GetRenderManager().GetWindowRect();
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

// Space conversions.

Vector3f Camera::GetPosition() const
{
    Transform* transform = GetTransformOf(const_cast<Camera&>(*this));
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

// Returns pixels in x and y and, in z, the distance in front of the camera in world units, not a
// depth buffer value. A point behind the camera still succeeds, with a negative z.
Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* success)
{
    const IntViewport viewport = RectfToViewport(GetScreenViewportRect(true));
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector4f clip = Multiply(GetWorldToClipMatrix(), Vector4f(point, 1.0f));
    // A w near zero means that the point lies in the plane of the eye, where the division has no
    // result. The zero vector is returned, and only success tells it from a real point.
    if (std::fabs(clip.w) <= kConversionEpsilon)
    {
        if (success != nullptr)
            *success = false;
        return Vector3f::zero;
    }
    if (success != nullptr)
        *success = true;
    // Moves -1..1 to the viewport: 0 in an 800 wide viewport starting at 0 gives pixel 400.
    const float x = float(viewport.x) + (clip.x / clip.w + 1.0f) * float(viewport.width) * 0.5f;
    const float y = float(viewport.y) + (clip.y / clip.w + 1.0f) * float(viewport.height) * 0.5f;
    // The camera's z axis in world space points backward, hence the minus.
    const float z = -Dot(cameraToWorld.GetAxisZ(), point - cameraToWorld.GetPosition());
    return Vector3f(x, y, z);
}

// Takes pixels in x and y and a distance in front of the camera in z. It finds some point on the
// pixel's line of sight and then moves it to the wanted distance; a conversion that fails gives
// the zero vector.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point)
{
    const IntViewport viewport = RectfToViewport(GetScreenViewportRect(true));
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertFull(GetWorldToClipMatrix(), clipToWorld);
    const float nx = (point.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f;
    const float ny = (point.y - float(viewport.y)) * 2.0f / float(viewport.height) - 1.0f;
    // The depth 0.95 is only a helper: any depth inside the clip range gives a point on the same
    // line, and the steps below correct the distance.
    const Vector4f p4 = Multiply(clipToWorld, Vector4f(nx, ny, 0.95f, 1.0f));
    if (std::fabs(p4.w) <= kConversionEpsilon)
        return Vector3f::zero;
    const Vector3f p = p4.xyz() / p4.w;
    const Vector3f c = cameraToWorld.GetPosition();
    const Vector3f zc = cameraToWorld.GetAxisZ();
    const float d = -Dot(zc, p - c);
    // The perspective case divides by d, so a point level with the camera cannot be used.
    if (std::fabs(d) < 1e-6f)
        return Vector3f::zero;
    const Vector4f lastRow = clipToWorld.GetRow(3);
    // A last row of (0, 0, 0, 1) means there is no perspective, so the lines of sight are
    // parallel. The point slides along the z axis: with d = 10 and a wanted distance of 4 it moves
    // back by 6.
    if (lastRow.x == 0.0f && lastRow.y == 0.0f && lastRow.z == 0.0f && lastRow.w == 1.0f)
        return p + zc * (d - point.z);
    // With perspective the lines meet at the camera, so the offset from it is scaled: d = 10 and a
    // wanted distance of 5 halve it.
    return c + (p - c) * (point.z / d);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point)
{
    const Vector3f s = WorldToScreenPoint(point);
    const Rectf r = GetScreenViewportRect(true);
    // Only x and y become fractions of the viewport; z stays the distance in world units. The
    // viewport must not be empty, as its size is the divisor.
    return Vector3f((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetScreenViewportRect(true);
    return Vector3f((point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf r = GetScreenViewportRect(true);
    return Vector3f(r.width * point.x + r.x, r.height * point.y + r.y, point.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point)
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

// Starts on the near plane and runs through two points one unit apart in depth, which gives the
// right direction with and without perspective.
Ray Camera::ScreenPointToRay(const Vector2f& point)
{
    const Vector3f p1 = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip));
    const Vector3f p2 = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip + 1.0f));
    const Vector3f direction = p2 - p1;
    const float length = Magnitude(direction);
    // ScreenToWorldPoint reports failure as the zero vector, so a zero point is treated as one.
    // The negated length test also catches NaN. The fallback starts at the camera and points along
    // world z.
    if (p1 == Vector3f::zero || p2 == Vector3f::zero || !(length > 1e-6f) || !IsFinite(direction))
        return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    return Ray(p1, direction / length);
}

Ray Camera::ViewportPointToRay(const Vector2f& point)
{
    const Rectf r = GetScreenViewportRect(true);
    return ScreenPointToRay(Vector2f(point.x * r.width + r.x, point.y * r.height + r.y));
}

// Only x and y are worked out through the inverse projection; z is handed back as it came in.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point)
{
    Matrix4x4f inverseProjection;
    Matrix4x4f::InvertFull(GetProjectionMatrix(), inverseProjection);
    const float dz = (point.z - m_NearClip) / m_FarClip;
    const Vector4f v = Multiply(inverseProjection, Vector4f(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, 2.0f * dz - 1.0f, 1.0f));
    if (std::fabs(v.w) <= kConversionEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(v.x / v.w, v.y / v.w, point.z);
}

// Measures the world distance between the two lower viewport corners at m_FarClip, so it follows
// the field of view, the aspect and the viewport.
float Camera::GetFarPlaneWidth()
{
    const Rectf r = GetScreenViewportRect(true);
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(a - b);
}

// Setters.

void Camera::SetFov(float fov)
{
    m_FieldOfView = fov;
    // As in the other lens setters, the cached projection would keep the old value without this.
    // With a projection set by the caller, the new value shows only after ResetProjectionMatrix.
    SetMatricesDirty();
}

void Camera::SetNear(float zNear)
{
    m_NearClip = zNear;
    SetMatricesDirty();
}

void Camera::SetFar(float zFar)
{
    m_FarClip = zFar;
    SetMatricesDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetMatricesDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetMatricesDirty();
}

// An enabled, active camera is taken out and added again so that the manager sees the new depth.
// This also sets its velocity to zero. Any other camera just stores the value.
void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsActive() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetReplacementShader(Shader* shader, const EngineString& tag)
{
    m_ReplacementShader = PPtr<Shader>(shader);
    m_ReplacementTag = tag;
}

void Camera::ResetReplacementShader()
{
    m_ReplacementShader = PPtr<Shader>();
    m_ReplacementTag.clear();
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCullDistances[i] = distances[i];
}

// Passing null buffers also drops any color and depth buffers set before.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    SetTargetBuffers(texture, nullptr, nullptr, nullptr);
}

// Points the camera at a texture or, with a null texture, at separate buffers; owner is the
// texture the buffers come from. All null means the screen.
void Camera::SetTargetBuffers(RenderTexture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner)
{
    const int32_t id = texture != nullptr ? texture->GetInstanceID() : 0;
    // Targets are compared by instance ID, so the texture need not be resolved. The buffers count
    // only when there is no texture, since both kinds of screen and buffer targets share the ID 0.
    if (id == m_TargetTexture.GetInstanceID()
        && (texture != nullptr || (color == m_TargetColorBuffer && depth == m_TargetDepthBuffer)))
        return;
    // This and the current camera are read before the fields and the manager change, because the
    // decision at the end needs the earlier state.
    const bool wasRenderingToScreen = ResolveTargetTexture() == nullptr && m_TargetBuffersOriginatedFrom == nullptr;
    RenderManager& manager = GetRenderManager();
    const bool wasCurrent = manager.GetCurrentCamera() == this;
    m_TargetTexture = PPtr<RenderTexture>::FromInstanceID(id);
    m_TargetColorBuffer = color;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOriginatedFrom = owner;
    if (IsAddedToManager())
    {
        manager.RemoveCamera(this);
        manager.AddCamera(this);
    }
    // A current camera that goes from one off-screen target to another is made current again after
    // having been removed and added.
    if (wasCurrent && !wasRenderingToScreen && (texture != nullptr || owner != nullptr))
        manager.SetCurrentCamera(this);
}

// The matrices travel with their dirty and implicit flags. Copying only some of them could mark an
// outdated matrix as valid or replace a custom one.
void Camera::CopyMatricesFrom(const Camera& other)
{
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
}

// Copies placement, layer and settings by assigning the fields directly, so neither the target nor
// the depth makes the manager take this camera in again.
void Camera::CopyFrom(const Camera& other)
{
    Camera& source = const_cast<Camera&>(other);
    Transform* mine = GetTransformOf(*this);
    Transform* theirs = GetTransformOf(source);
    // Comes before the matrices are copied, because moving the transform can mark this camera's
    // caches dirty and CopyMatricesFrom then sets the final flags.
    if (mine != nullptr && theirs != nullptr)
    {
        mine->SetLocalScale(theirs->GetLocalScale());
        mine->SetPosition(theirs->GetPosition());
        // Normalized so that rounding drift in the source rotation is not carried over.
        mine->SetRotation(Normalize(theirs->GetRotation()));
    }
    Kesto::GameObject* myObject = GetGameObjectPtr();
    Kesto::GameObject* theirObject = source.GetGameObjectPtr();
    if (myObject != nullptr && theirObject != nullptr)
        myObject->SetLayer(theirObject->GetLayer());

    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    CopyMatricesFrom(other);
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_TargetColorBuffer = other.m_TargetColorBuffer;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_TargetBuffersOriginatedFrom = other.m_TargetBuffersOriginatedFrom;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_RenderingPath = other.m_RenderingPath;
    SetLayerCullDistances(other.m_LayerCullDistances);
    m_SortMode = other.m_SortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_UseOcclusionCulling = other.m_UseOcclusionCulling;
}

// Hands over InitializeClass, through which the transform callback is registered, and
// CleanupClass, which has nothing to undo.
KESTO_IMPLEMENT_OBJECT_CLASS(Camera)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Camera, &Camera::InitializeClass, nullptr, &Camera::CleanupClass)

void InstallCameraClassImplementation()
{
    InstallEngineClassImplementation(Camera::GetClassIDStatic(), &RegisterClass_Camera, &Camera::RegisterClassStatic);
}
