/*
 * Turns pixel rectangles into device viewports and projections, and derives world-space clip
 * planes from the matrices the device holds. A rectangle is rounded, mirrored where the back
 * buffer needs it, and only then sent to the device. The mirroring and the half-texel shift both
 * depend on the render texture active at the time of the call, so the target has to be set first.
 * The matrix loaders do not call SetCameraWorldClipPlanes(); the Restore() methods do, once their
 * matrices are back.
 */
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Nearest integer, halves up. Below zero this is the floor of value + 0.5: subtracting just
    // under one before truncating would round an exact negative integer down once more.
    int RoundHalfUp(float value)
    {
        const float shifted = value + 0.5f;
        // Truncation equals the floor from zero up, so only negative values need std::floor: -0.6
        // shifts to -0.1 and gives -1, where truncation would give 0.
        return shifted >= 0.0f ? int(shifted) : int(std::floor(shifted));
    }

    unsigned RoundSize(float value)
    {
        // The test comes before the cast because converting a negative float to unsigned is
        // undefined: -3 gives 0, 960.5 gives 961.
        const float shifted = value + 0.5f;
        return shifted > 0.0f ? unsigned(shifted) : 0u;
    }

    bool RenderTextureActive(const GfxDevice& device) { return device.GetActiveRenderTexture() != nullptr; }

    void SetDeviceViewport(GfxDevice& device, const IntViewport& viewport)
    {
        device.SetViewport(viewport.x, viewport.y, int(viewport.width), int(viewport.height));
    }
}

IntViewport RectfToViewport(const Rectf& rect)
{
    IntViewport viewport;
    viewport.x = RoundHalfUp(rect.x);
    viewport.y = RoundHalfUp(rect.y);
    viewport.width = RoundSize(rect.width);
    viewport.height = RoundSize(rect.height);
    return viewport;
}

void FlipViewportY(const GfxDevice& device, IntViewport& viewport)
{
    // An OpenGL-style device still needs the mirroring while its projection is inverted.
    if (device.UsesOpenGLTextureCoords() && !device.GetInvertProjectionMatrix())
        return;
    if (RenderTextureActive(device))
        return;
    const int screenHeight = GetScreenManager().GetHeight();
    const int top = screenHeight - viewport.y;
    const int bottom = top - int(viewport.height);
    // On a screen 200 high, y 10 and height 30 give top 190 and bottom 160, so y becomes 160. A
    // bottom edge below zero is cut off and shortens the height: on 100 rows, y 80 and height 40
    // become y 0 and height 20.
    viewport.y = std::max(0, std::min(bottom, top));
    viewport.height = unsigned(std::max(bottom, top) - viewport.y);
}

void SetGLViewport(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    IntViewport viewport = RectfToViewport(rect);
    FlipViewportY(device, viewport);
    SetDeviceViewport(device, viewport);
}

void ApplyHalfTexelOffset(int flip, Matrix4x4f& projection)
{
    const GfxDevice& device = GetGfxDevice();
    if (!device.UsesHalfTexelOffset())
        return;
    const float ox = 0.5f;
    float oy = RenderTextureActive(device) ? 0.5f : -0.5f;
    if (flip == 1)
        oy = -oy;
    // Elements 0 and 5 are the x and y scales, 12 and 13 the translation. Scaling turns half a
    // pixel into clip units: over 4 pixels the scale is 0.5 and the shift 0.25.
    projection[12] -= ox * projection[0];
    projection[13] -= oy * projection[5];
}

Matrix4x4f CalcPixelOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, int flip)
{
    Matrix4x4f projection = CalcPixelOrthoMatrix(rect);
    // The offset is decided by GetGfxDevice(), while the matrices go to the device passed in, so
    // the two should be the same.
    ApplyHalfTexelOffset(flip, projection);
    device.SetProjectionMatrix(projection.GetPtr());
    if (setViewIdentity)
        device.SetViewMatrix(Matrix4x4f().GetPtr());
}

void LoadFullScreenOrthoMatrix(float zNear, float zFar, bool noHalfTexelOffset)
{
    GfxDevice& device = GetGfxDevice();
    float ox = 0.0f, oy = 0.0f;
    if (device.UsesHalfTexelOffset() && !noHalfTexelOffset)
    {
        int viewport[4] = { 0, 0, 0, 0 };
        device.GetViewport(viewport);
        // Here one unit spans the whole viewport, so half a texel is 0.5 / size: 0.125 for 4
        // pixels. An empty viewport gets no offset instead of a division by zero.
        ox = viewport[2] != 0 ? 0.5f / float(viewport[2]) : 0.0f;
        oy = viewport[3] != 0 ? 0.5f / float(viewport[3]) : 0.0f;
        if (!RenderTextureActive(device))
            oy = -oy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(ox, ox + 1.0f, oy, oy + 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(Matrix4x4f().GetPtr());
}

void SetupPixelCorrectWindow()
{
    GfxDevice& device = GetGfxDevice();
    const Rectf window = GetRenderManager().GetWindowRect();
    IntViewport viewport = RectfToViewport(window);
    FlipViewportY(device, viewport);
    SetDeviceViewport(device, viewport);
    LoadPixelMatrix(window, device, true, 0);
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[kPlaneFrustumCount])
{
    const Vector4f r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x, y, z <= w in clip space; each row sum or difference is one
    // of these six tests, in the order of the kPlaneFrustum values.
    const Vector4f rows[kPlaneFrustumCount] = { r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2 };
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        const Vector4f& p = rows[i];
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A plane without a normal becomes all zeros rather than infinities.
        const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
        planes[i] = Plane(p.x * inverse, p.y * inverse, p.z * inverse, p.w * inverse);
    }
}

void SetCameraWorldClipPlanes()
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f projection(device.GetProjectionMatrix());
    const Matrix4x4f view(device.GetViewMatrix());
    Plane planes[kPlaneFrustumCount];
    // With the view multiplied in, the planes come out in world space; the projection alone would
    // give them in view space.
    ExtractProjectionPlanes(projection * view, planes);
    int first = 0;
    BuiltinShaderParamNames::FindVector("kesto_CameraWorldClipPlanes0", &first);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        BuiltinShaderVector& vector = values.GetWritableVector(first + i);
        vector.x = planes[i].normal.x;
        vector.y = planes[i].normal.y;
        vector.z = planes[i].normal.z;
        vector.w = planes[i].distance;
    }
}

void DeviceMVPMatricesState::Save()
{
    const GfxDevice& device = GetGfxDevice();
    m_World = Matrix4x4f(device.GetWorldMatrix());
    m_View = Matrix4x4f(device.GetViewMatrix());
    m_Projection = Matrix4x4f(device.GetProjectionMatrix());
}

void DeviceMVPMatricesState::Restore() const
{
    GfxDevice& device = GetGfxDevice();
    // Setting the view resets the world matrix: the view goes first.
    device.SetViewMatrix(m_View.GetPtr());
    device.SetWorldMatrix(m_World.GetPtr());
    device.SetProjectionMatrix(m_Projection.GetPtr());
    // The clip planes are derived from view and projection, so they are published after both are
    // back.
    SetCameraWorldClipPlanes();
}

void DeviceViewProjMatricesState::Save()
{
    const GfxDevice& device = GetGfxDevice();
    m_View = Matrix4x4f(device.GetViewMatrix());
    m_Projection = Matrix4x4f(device.GetProjectionMatrix());
}

// The world matrix is not saved here, and setting the view resets it: callers that need their
// world matrix afterwards must set it again or use DeviceMVPMatricesState.
void DeviceViewProjMatricesState::Restore() const
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_View.GetPtr());
    device.SetProjectionMatrix(m_Projection.GetPtr());
    SetCameraWorldClipPlanes();
}
