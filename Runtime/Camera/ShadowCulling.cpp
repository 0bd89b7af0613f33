/*
 * Derives from a camera the planes, matrices and sphere that bound its shadow work, and from a
 * light the screen rectangle it covers and the volume its casters can lie in. SetupShadowCullData
 * has to run first, since the range test and one of the rectangle functions read the
 * ShadowCullData it fills. The caster volume is built in two passes into one fixed array: frustum
 * planes the light does not shine in through, then silhouette planes along the edges where kept
 * and dropped planes meet. Plane normals point into the volume, so a positive signed distance
 * means inside.
 */
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
    // (0, 0, 0) when |w| is not above 1e-7.
    Vector3f ProjectWithDivision(const Matrix4x4f& m, const Vector3f& v)
    {
        Vector3f out;
        if (!m.PerspectiveMultiplyPoint3(v, out))
            return Vector3f(0, 0, 0);
        return out;
    }

    // Describes the light's volume as polygons, has them bounded in clip space on the far side of
    // a plane near the camera, and maps the result from -1..1 to 0..1. A point light is treated as
    // a cube and a spot as a pyramid, so the rectangle can be larger than the lit area but not
    // smaller.
    void LightScreenRect(const Vector3f& cameraPosition, const Vector3f& viewDirection, float cameraNear, const Matrix4x4f& worldToClip,
        const Light& light, const Matrix4x4f& lightToWorld, float rect[4])
    {
        const int type = light.GetType();
        if (type == kLightDirectional)
        {
            rect[0] = 0.0f; rect[1] = 0.0f; rect[2] = 1.0f; rect[3] = 1.0f;
            return;
        }
        // Sized for the point light's cube, 6 faces of 4 vertices. A spot uses 16 of them in 5
        // polygons: 4 for the base and 3 for each of the 4 sides.
        Vector3f vertices[24];
        uint8_t counts[6];
        int polygons = 0, used = 0;
        if (type == kLightPoint)
        {
            const Vector3f p = lightToWorld.GetPosition();
            const float r = light.GetRange();
            // The six faces of the cube of half size range around the light.
            for (int axis = 0; axis < 3; ++axis)
                for (int side = -1; side <= 1; side += 2)
                {
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
                    for (const float* c : corners)
                    {
                        Vector3f q = p;
                        // axis, u and v are cyclic, so u x v points along axis. Swapping the two
                        // corner components on the negative side reverses the order there, which
                        // makes the six faces wind alike when seen from outside.
                        q[axis] += side * r;
                        q[u] += c[side > 0 ? 0 : 1] * r;
                        q[v] += c[side > 0 ? 1 : 0] * r;
                        vertices[used++] = q;
                    }
                    counts[polygons++] = 4;
                }
        }
        else if (type == kLightSpot)
        {
            Vector3f points[5];
            CalculateSpotLightCorners(light, lightToWorld, points);
            for (int i = 1; i <= 4; ++i)
                vertices[used++] = points[i];
            counts[polygons++] = 4;
            for (int i = 1; i <= 4; ++i)
            {
                vertices[used++] = points[0];
                vertices[used++] = points[i];
                // The fourth side wraps from corner 4 back to corner 1 to close the pyramid.
                vertices[used++] = points[i == 4 ? 1 : i + 1];
                counts[polygons++] = 3;
            }
        }
        MinMaxAABB bounds;
        if (polygons > 0)
        {
            const Vector3f& n = viewDirection;
            const Vector3f q = cameraPosition + n * cameraNear;
            const float nq = Dot(n, q);
            // The lower distance moves the plane forward by a ten-thousandth of |nq|, so geometry
            // cut by it ends slightly beyond the near plane instead of exactly on it.
            const Plane front(n, -nq - 1e-4f * std::fabs(nq));
            CalculateProjectedBounds(vertices, counts, polygons, front, worldToClip, bounds);
        }
        const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
        // For example x bounds of -0.5 and 0.5 give a left edge of 0.25 and a width of 0.5.
        rect[0] = (lo.x + 1.0f) * 0.5f;
        rect[1] = (lo.y + 1.0f) * 0.5f;
        rect[2] = (hi.x - lo.x) * 0.5f;
        rect[3] = (hi.y - lo.y) * 0.5f;
    }

    // The NDC unit vectors of the frustum planes.
    const Vector3f kPlaneNDC[6] = { Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1),
        Vector3f(0, 0, 1) };

    // Appends silhouette planes behind the frustum planes already in out. The frustum, the matrix
    // and the output are borrowed by pointer and must outlive the builder.
    struct CasterPlaneBuilder
    {
        const Plane* frustum;
        const Matrix4x4f* clipToWorld;
        Vector3f cameraPosition;
        float nearScale, farScale;
        bool directional;
        Vector3f light;
        ShadowCasterCullPlanes* out;

        bool Full() const { return out->count >= kMaxShadowCullPlanes; }
        // A plane that no longer fits is dropped. That only loosens the volume, so extra casters
        // may be kept but none are lost.
        void Append(const Plane& plane)
        {
            if (!Full())
                out->planes[out->count++] = plane;
        }

        // The plane through the edge of planes i and j (ends on the sides of k) and the light.
        void AddSilhouette(int i, int j, int k)
        {
            if (Full())
                return;
            // For left, bottom and far this gives (-1, -1, -1) and (-1, -1, 1), the two ends of
            // the lower left edge. It relies on kPlaneNDC having the same order as the frustum
            // plane indices.
            Vector3f ends[2] = { kPlaneNDC[i] + kPlaneNDC[j] - kPlaneNDC[k], kPlaneNDC[i] + kPlaneNDC[j] + kPlaneNDC[k] };
            for (Vector3f& e : ends)
            {
                // Each end slides along its ray from the camera. With a farScale of 0.05 a corner
                // at depth 1000 comes in to depth 50, so the edge stops at the shadow distance and
                // not at the projection's far plane.
                const float scale = e.z < 0.0f ? nearScale : farScale;
                const Vector3f world = ProjectWithDivision(*clipToWorld, e);
                e = cameraPosition + (world - cameraPosition) * scale;
            }
            Vector3f n;
            if (directional)
            {
                n = Cross(ends[1] - ends[0], light);
                const float length = Magnitude(n);
                // An edge almost parallel to the light spans no plane with it, and dividing by
                // this length would blow up.
                if (length < 0.001f)
                    return;
                n = n / length;
            }
            else
                n = Normalize(Cross(ends[1] - ends[0], light - ends[0]));
            // The cross product's sign depends on the order of the ends, so the normal is turned
            // to the inner side of the two planes that share the edge.
            if (Dot(n, frustum[i].normal + frustum[j].normal) < 0.0f)
                n = -n;
            Append(Plane(n, -Dot(n, ends[0])));
        }
    };
}

// Without quality settings the distance is 0, which makes RenderShadowMap collect no casters.
float GetShadowDistance(Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float distance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    return std::min(distance, camera.GetFar());
}

// A 60 degree field of view gives 0.4 x (1 - 60 / 180), about 0.267; a wider view moves the sphere
// back towards the camera.
float GetShadowSphereOffsetFactor(Camera& camera)
{
    return 0.4f * std::clamp(1.0f - camera.GetFov() / 180.0f, 0.0f, 1.0f);
}

// The centre lies f x D ahead and the radius is (1 - f) x D, so the sphere's front touches the
// shadow distance exactly. With a 90 degree view and D = 100, f is 0.2, the centre 20 ahead and
// the radius 80.
bool CalculateShadowSphere(Camera& camera, Vector3f& centre, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetCurrent().shadowProjection == 0)
        return false;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks down its negative Z axis, hence the negated third column.
    Vector3f forward = -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    forward = length > 1e-5f ? forward / length : Vector3f(0, 0, 0);
    const float D = GetShadowDistance(camera);
    const float f = GetShadowSphereOffsetFactor(camera);
    centre = camera.GetPosition() + forward * (f * D);
    radius = (1.0f - f) * D;
    return true;
}

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out)
{
    const Rectf viewport = camera.GetScreenViewportRect();
    const float shadowDistance = GetShadowDistance(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f zAxis(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float zLength = Magnitude(zAxis);
    const Vector3f viewDirection = zLength < 1e-5f ? Vector3f(0, 0, 0) : -(zAxis / zLength);

    out.camera = &camera;
    out.cameraPosition = cameraPosition;
    out.viewDirection = viewDirection;
    out.shadowDistance = shadowDistance;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.shadowRangeFraction = out.projectionFar > 0.0f ? shadowDistance / out.projectionFar : 0.0f;
    out.viewWidth = viewport.width;
    out.viewHeight = viewport.height;

    out.cameraWorldToClip = camera.GetWorldToClipMatrix();
    Matrix4x4f::InvertFull(out.cameraWorldToClip, out.clipToWorld);
    // cameraWorldToClip keeps the camera's real matrix, while cullingMatrix and its inverse
    // clipToWorld may be replaced together below.
    out.cullingMatrix = out.cameraWorldToClip;
    // A frustum whose apex is not at the camera (an oblique or shifted projection) is culled with
    // the camera's standard projection instead.
    Vector3f corners[8];
    GetFrustumCorners(out.clipToWorld, corners);
    // In a perspective frustum with its apex at the camera, a near corner scaled by far / near
    // about the camera lands on the matching far corner.
    const float k = out.projectionNear > 0.0f ? out.projectionFar / out.projectionNear : 0.0f;
    bool regular = true;
    for (int i = 0; i < 4 && regular; ++i)
    {
        const Vector3f P = cameraPosition + (corners[i] - cameraPosition) * k;
        // Both sides are squared, so 0.01 allows a miss of up to a tenth of the near-to-far edge
        // length.
        regular = SqrMagnitude(P - corners[i + 4]) <= 0.01f * SqrMagnitude(corners[i + 4] - corners[i]);
    }
    if (!regular)
    {
        out.cullingMatrix = camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar()) * camera.GetWorldToCameraMatrix();
        // clipToWorld must stay the inverse of cullingMatrix, because the silhouette edges are
        // unprojected with it and have to fit the planes.
        Matrix4x4f::InvertFull(out.cullingMatrix, out.clipToWorld);
    }

    ExtractProjectionPlanes(out.cullingMatrix, out.cullingPlanes);
    // This equals the camera position's component along the view direction. Adding a depth to it
    // gives the distance of a backward-facing plane at that depth, which the layer distance test
    // in Shadows.cpp also relies on.
    out.farPlaneBase = zLength < 1e-5f ? 0.0f : -Dot(zAxis / zLength, cameraPosition);
    out.cullingPlanes[kPlaneFrustumNear].SetNormalAndPosition(viewDirection, cameraPosition + viewDirection * camera.GetNear());
    out.cullingPlanes[kPlaneFrustumFar] = Plane(-viewDirection, out.farPlaneBase + shadowDistance);
    // Copied after the near and far planes are replaced, so the two sets differ just in the far
    // distance set next.
    for (int i = 0; i < 6; ++i)
        out.cameraFrustumPlanes[i] = out.cullingPlanes[i];
    out.cameraFrustumPlanes[kPlaneFrustumFar].distance = out.farPlaneBase + camera.GetFar();

    out.shadowCullCenter = Vector3f(0, 0, 0);
    // Stays in place when there is no sphere; its square of 1e30 still fits in a float.
    float radius = 1e15f;
    out.useSphereCulling = CalculateShadowSphere(camera, out.shadowCullCenter, radius);
    out.shadowCullRadius = radius;
    out.shadowCullSquareRadius = radius * radius;

    const float* distances = camera.GetLayerCullDistances();
    std::copy(distances, distances + 32, out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.reserved = 0;
}

bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (data.useSphereCulling)
    {
        // A centre inside the sphere settles the question cheaply; otherwise the box may still
        // reach in, so the full test follows.
        if (SqrMagnitude(bounds.GetCenter() - data.shadowCullCenter) < data.shadowCullSquareRadius)
            return true;
        const Vector3f& c = data.shadowCullCenter;
        return IntersectAABBSphere(bounds, Vector4f(c.x, c.y, c.z, data.shadowCullRadius));
    }
    // Only the far plane at the shadow distance is tested, so objects beside or behind the camera
    // pass.
    return IntersectAABBPlanes(bounds, &data.cullingPlanes[kPlaneFrustumFar], 1);
}

void CalculateSpotLightCorners(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5])
{
    const float range = light.GetRange();
    // Dividing by the cotangent multiplies by the tangent of the half angle: a 90 degree spot with
    // range 10 has t = 10. The corners run around the base in order, which LightScreenRect needs
    // to form the side triangles.
    const float t = range / light.GetCotanHalfSpotAngle();
    const Vector3f position = lightToWorld.GetPosition();
    const Vector3f X = lightToWorld.GetAxisX(), Y = lightToWorld.GetAxisY(), Z = lightToWorld.GetAxisZ();
    const Vector3f F = position + Z * range;
    points[0] = position;
    points[1] = F - X * t - Y * t;
    points[2] = F + X * t - Y * t;
    points[3] = F + X * t + Y * t;
    points[4] = F - X * t + Y * t;
}

void CalculateLightScreenRect(const ShadowCullData& data, const Light& light, const Matrix4x4f& lightToWorld, float rect[4])
{
    // Uses the real camera matrix and not cullingMatrix, so the rectangle fits the rendered image
    // even when culling fell back to the standard projection.
    LightScreenRect(data.cameraPosition, data.viewDirection, data.projectionNear, data.cameraWorldToClip, light, lightToWorld, rect);
}

void CalculateLightScreenRect(const LightCullingParameters& params, const Light& light, const Matrix4x4f& lightToWorld, float rect[4])
{
    LightScreenRect(params.cameraPosition, params.viewDirection, params.nearClipPlane, Matrix4x4f(params.worldToClip), light,
        lightToWorld, rect);
}

void SetupShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    float nearScale, float farScale, int lightType, const Matrix4x4f& lightToWorld, ShadowCasterCullPlanes& out)
{
    const Vector3f lightVector = lightType == kLightDirectional ? lightToWorld.MultiplyVector3(Vector3f(0, 0, 1)) : lightToWorld.GetPosition();
    const bool none[6] = { false, false, false, false, false, false };
    CalculateShadowCasterCullPlanes(frustumPlanes, clipToWorld, cameraPosition, nearScale, farScale, lightType, lightVector, none, out);
}

// A frustum plane is kept when light cannot enter through it, since a caster beyond it would throw
// its shadow away from the view. For a level camera under a light pointing straight down, the
// bottom plane is kept and the top one dropped, leaving room for casters overhead.
void CalculateShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
    float nearScale, float farScale, int lightType, const Vector3f& lightVector, const bool excluded[6], ShadowCasterCullPlanes& out)
{
    out.count = 0;
    const bool directional = lightType == kLightDirectional;
    bool usable[6], facing[6];
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = frustumPlanes[i];
        if (directional)
        {
            usable[i] = true;
            facing[i] = Dot(plane.normal, lightVector) < 0.0f;
        }
        else
        {
            const float e = Dot(plane.normal, lightVector) + plane.distance;
            // The light is clearly outside this plane, so casters beyond it can shade the view and
            // the plane is not kept.
            if (e <= -0.01f)
            {
                usable[i] = true;
                facing[i] = false;
            }
            else
            {
                facing[i] = true;
                // Within 0.01 of the plane the light is too close to give a stable silhouette, so
                // edges of this plane are skipped while the plane itself is kept.
                usable[i] = e >= 0.01f;
                if (e < 0.0f)
                    plane.distance -= e;
            }
        }
        if (facing[i] && !excluded[i] && out.count < kMaxShadowCullPlanes)
            out.planes[out.count++] = plane;
    }

    CasterPlaneBuilder builder { frustumPlanes, &clipToWorld, cameraPosition, nearScale, farScale, directional, lightVector, &out };
    // The side edges, for the plane pairs of the cycle left, bottom, right, top.
    const int cycle[4] = { kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop };
    for (int s = 0; s < 4; ++s)
    {
        const int A = cycle[s], B = cycle[(s + 1) % 4];
        // The volume is open where a kept plane meets a dropped one. The plane through that edge
        // and the light closes it.
        if (!excluded[A] && facing[A] != facing[B] && usable[A] && usable[B])
            builder.AddSilhouette(A, B, kPlaneFrustumFar);
    }
    // The edges of the near face, then of the far face.
    for (int face : { int(kPlaneFrustumNear), int(kPlaneFrustumFar) })
    {
        if (excluded[face])
            continue;
        for (int s = 0; s < 4; ++s)
        {
            const int A = cycle[s], B = cycle[(s + 1) % 4];
            // B follows A in the cycle and so is adjacent to it, which makes B's side and the
            // opposite one the two ends of this edge.
            if (facing[face] != facing[A] && usable[face] && usable[A])
                builder.AddSilhouette(face, A, B);
        }
    }
}
