#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// Union of two corner boxes; empty inputs are ignored, two empty inputs give an empty box.
void CombineMinMaxAABB(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b);

// Squared distance from the point to the box; 0 inside or on a face.
float CalculateSqrDistance(const Vector3f& point, const AABB& box);
// Nearest point of the box and the squared distance to it; a point inside returns itself.
void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);

// Centre transformed as a point, extent by the absolute upper 3x3.
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
// Bounds of the eight transformed corners (affine part only).
void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Box in the space whose origin is position with the given rotation.
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
