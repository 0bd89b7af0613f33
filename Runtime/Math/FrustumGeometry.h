#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;

// Corners of the clip-space cube in the order of MinMaxAABB::GetVertices: 0..3 on the near
// plane, corner k + 4 behind corner k. m maps clip space to world space; a corner whose
// |w| is not above 1e-7 becomes (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);
// Depth slice between the fractions a (near) and b (far) of the corners' depth.
void GetFrustumSlice(const Vector3f corners[8], float a, float b, Vector3f outCorners[8]);
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f* outCenter, float* outRadius);
// Sphere through four points; coplanar points give a non-finite result.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f* outCenter, float* outRadius);

// Keeps the part of a convex polygon in front of the plane. The output starts at v1 when
// nothing is cut. Crossing points are also appended to cutPoints at cutCount. Output
// vertices beyond outCapacity and cut points beyond cutCapacity are dropped.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane,
    uint8_t* outCount, Vector3f* outVertices, uint8_t* cutCount, Vector3f* cutPoints,
    int outCapacity = 255, int cutCapacity = 255);

const int kProjectedBoundsMaxPolygons = 64;
const int kProjectedBoundsMaxVertices = 128;
// Grows bounds by the projected vertices of the polygons clipped by the plane; x and y end
// clamped into [-1, 1]. Polygons past 64, and vertices past the 128 the clip buffers hold,
// are left out.
void CalculateProjectedBounds(const Vector3f* vertices, const uint8_t* polygonCounts, int polygonCount,
    const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds);

const int kLightHullMaxPolygons = 128;
const int kLightHullMaxVertices = 256;
// Appends the points of the frustum part inside the scene box, each followed by its
// extrusion against the light direction to the box's far side when the extrusion meets it.
void CalculateLightHull(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
    dynamic_array<Vector3f>& outPoints);
