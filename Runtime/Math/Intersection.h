#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector4.h"

// Boxes that touch intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Boxes that only touch do not intersect.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
// sphere = (x, y, z, radius); a sphere that only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Vector4f& sphere);

// False as soon as the box lies entirely behind one plane; count <= 0 gives true.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane frustum[6]);
// Tests plane k only when bit k of the mask is set.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);
// Masks the first count planes (all 6 of a frustum: 63) and tests them.
bool IntersectAABBPlaneSet(const Plane* planes, int count, const AABB& box);
uint32_t GetPlaneSetMask(int count);

bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int count);
bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane frustum[6]);

// Slab test. t0 is negative when the origin is inside the box.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* t0, float* t1);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* t0);

// False when the segment is parallel to the plane (within 1e-6) or does not reach it.
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f* result);
