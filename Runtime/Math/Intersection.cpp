/*
 * Gives yes-or-no overlap answers for boxes, spheres, planes, rays and segments. Box culling goes
 * through IsBehind, shared by a counted loop and a masked loop; the frustum form fixes the count
 * at 6 and the plane-set form first turns its count into a mask. Culling is conservative: a box
 * outside the planes' common volume still passes unless it is wholly behind one plane. The ray and
 * segment tests write their outputs only on a hit.
 */
#include "Runtime/Math/Intersection.h"

#include <cmath>
#include <limits>
#include "Runtime/Math/AABBUtility.h"

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // The negated comparison makes a NaN centre or extent count as a miss.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Vector4f& sphere)
{
    return CalculateSqrDistance(Vector3f(sphere.x, sphere.y, sphere.z), box) < sphere.w * sphere.w;
}

namespace
{
// True when the box's farthest corner along the normal is behind the plane.
inline bool IsBehind(const AABB& box, const Plane& p)
{
    const Vector3f& n = p.normal;
    const Vector3f& e = box.m_Extent;
    float dist = Dot(n, box.m_Center) + p.distance;
    // Projects the extents onto the normal: normal (0.6, 0.8, 0) and extents (1, 1, 1) give 1.4.
    // The absolute values pick the farthest corner without visiting all eight.
    float radius = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    return dist + radius < 0.0f;
}
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsBehind(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane frustum[6])
{
    return IntersectAABBPlanes(box, frustum, 6);
}

bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    // k < 32 must be checked before the shift, which is undefined at 32. Planes whose bit is clear
    // are never read, so the array need only reach the highest set bit.
    for (int k = 0; k < 32 && (mask >> k) != 0; ++k)
        if (((mask >> k) & 1u) && IsBehind(box, planes[k]))
            return false;
    return true;
}

uint32_t GetPlaneSetMask(int count)
{
    if (count == 6)
        return 63;
    if (count <= 0)
        return 0;
    if (count >= 32)
        return 0xFFFFFFFFu;
    return (1u << count) - 1u;
}

bool IntersectAABBPlaneSet(const Plane* planes, int count, const AABB& box)
{
    return IntersectAABBPlanesMasked(box, planes, GetPlaneSetMask(count));
}

bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (Dot(planes[i].normal, center) + planes[i].distance + radius < 0.0f)
            return false;
    return true;
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane frustum[6])
{
    return IntersectSpherePlanes(center, radius, frustum, 6);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* t0, float* t1)
{
    Vector3f d = box.m_Center - ray.m_Origin;
    float tmax = std::numeric_limits<float>::infinity();
    float tmin = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gives an infinite r: inside the slab the bounds become -inf and +inf
        // and restrict nothing, while outside both get the same sign and the ray misses.
        float r = 1.0f / ray.m_Direction[i];
        float a = (d[i] - box.m_Extent[i]) * r;
        float b = (d[i] + box.m_Extent[i]) * r;
        if (b < a)
        {
            tmax = a < tmax ? a : tmax;
            tmin = b > tmin ? b : tmin;
        }
        else
        {
            tmax = b < tmax ? b : tmax;
            tmin = a > tmin ? a : tmin;
        }
        if (tmin > tmax || tmax < 0.0f)
            return false;
    }
    *t0 = tmin;
    *t1 = tmax;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* t0)
{
    float t1;
    return IntersectRayAABB(ray, box, t0, &t1);
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f* result)
{
    Vector3f d = p1 - p0;
    float k = Dot(plane.normal, d);
    if (std::fabs(k) < 1e-6f)
        return false;
    // Solves normal · (p0 + d * t) + distance = 0, so t in 0..1 lies on the segment, ends
    // included.
    float t = (-Dot(plane.normal, p0) - plane.distance) / k;
    if (t < 0.0f || t > 1.0f)
        return false;
    *result = p0 + d * t;
    return true;
}
