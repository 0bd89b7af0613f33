#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Light;
struct LightCullingParameters;

// What one camera's frame of shadow work reads of the camera: its matrices, the culling planes
// out to the shadow distance, the stable-shadow sphere, and the cascade split data the shadow
// maps fill in.
struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingMatrix;
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    Vector3f viewDirection = Vector3f(0, 0, 1);
    float viewWidth = 0.0f, viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float farPlaneBase = 0.0f;
    // Left, right, bottom, top, near, far; the camera's own far plane.
    Plane cameraFrustumPlanes[6];
    // The same with the far plane at the shadow distance.
    Plane cullingPlanes[6];
    Vector3f shadowCullCenter = Vector3f(0, 0, 0);
    float shadowCullRadius = 1e15f;
    float shadowCullSquareRadius = 1e30f;
    bool useSphereCulling = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
    float shadowRangeFraction = 0.0f;
    int reserved = 0;
    // Filled by the shadow maps.
    int cascadeCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    Vector4f splitSphereCentersAndSquaredRadii[4];
    int resolutionShift = 0;
};

// Planes that bound where casters of a light can shade what the camera sees.
enum { kMaxShadowCullPlanes = 10 };
struct ShadowCasterCullPlanes
{
    Plane planes[kMaxShadowCullPlanes];
    int count = 0;
};

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out);
// min(the quality level's shadow distance, the camera's far plane).
float GetShadowDistance(Camera& camera);
// 0.4 x clamp(1 - field of view / 180, 0, 1).
float GetShadowSphereOffsetFactor(Camera& camera);
// The stable-shadow sphere; false (nothing changed) with close-fit shadows.
bool CalculateShadowSphere(Camera& camera, Vector3f& centre, float& radius);
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& bounds);

// The apex and the four corners at range along the light's forward axis.
void CalculateSpotLightCorners(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5]);
// The viewport-normalised rectangle (x, y, width, height) the light volume covers in front of
// the camera: (0, 0, 1, 1) for directional lights; nothing left gives a negative size, as do
// light types other than spot, directional and point.
void CalculateLightScreenRect(const ShadowCullData& data, const Light& light, const Matrix4x4f& lightToWorld, float rect[4]);
// The same from a light culling request.
void CalculateLightScreenRect(const LightCullingParameters& params, const Light& light, const Matrix4x4f& lightToWorld, float rect[4]);

// The frustum's planes (left, right, bottom, top, near, far) facing the light, moved through a
// local light, and the silhouette planes along its edges; at most 10.
void SetupShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    float nearScale, float farScale, int lightType, const Matrix4x4f& lightToWorld, ShadowCasterCullPlanes& out);
// lightVector: a directional light's forward axis, else the light's position.
void CalculateShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    float nearScale, float farScale, int lightType, const Vector3f& lightVector, const bool excluded[6], ShadowCasterCullPlanes& out);
