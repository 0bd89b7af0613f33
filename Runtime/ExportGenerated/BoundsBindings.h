#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Ray.h"

// The native side of the managed Bounds' internal calls.
// Faces count as inside; tested x, then y, then z, so a NaN coordinate is outside.
bool BoundsContainsPoint(const AABB& box, const Vector3f& point);
// Slab test; the distance is negative when the origin lies inside the box.
bool BoundsIntersectRay(const Ray& ray, const AABB& box, float& distance);

bool RegisterBoundsBindings();
