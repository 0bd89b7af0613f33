#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"

class GfxDevice;

// A device viewport in pixels from the bottom-left corner.
struct IntViewport
{
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
};

enum { kPlaneFrustumLeft = 0, kPlaneFrustumRight, kPlaneFrustumBottom, kPlaneFrustumTop, kPlaneFrustumNear,
    kPlaneFrustumFar, kPlaneFrustumCount };

// x and y to the nearest integer (halves up), the sizes rounded, negative sizes 0.
IntViewport RectfToViewport(const Rectf& rect);
// Mirrors the viewport vertically on devices that store the back buffer upside down.
void FlipViewportY(const GfxDevice& device, IntViewport& viewport);
void SetGLViewport(const Rectf& rect);
void ApplyHalfTexelOffset(int flip, Matrix4x4f& projection);

// Orthographic over the rectangle, near -1 and far 100.
Matrix4x4f CalcPixelOrthoMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, int flip);
// Orthographic over [0,1]^2 as the projection, the view the identity.
void LoadFullScreenOrthoMatrix(float zNear, float zFar, bool noHalfTexelOffset);
// The whole window rectangle as viewport and pixel matrix.
void SetupPixelCorrectWindow();

// Left, right, bottom, top, near and far planes of the matrix, normalized.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kPlaneFrustumCount]);
// The frustum of the device's projection and view as the built-in clip-plane vectors.
void SetCameraWorldClipPlanes();

// The device's world, view and projection matrices, saved and put back.
class DeviceMVPMatricesState
{
public:
    DeviceMVPMatricesState() { Save(); }
    void Save();
    void Restore() const;

private:
    Matrix4x4f m_World, m_View, m_Projection;
};

class DeviceViewProjMatricesState
{
public:
    DeviceViewProjMatricesState() { Save(); }
    void Save();
    void Restore() const;

private:
    Matrix4x4f m_View, m_Projection;
};
