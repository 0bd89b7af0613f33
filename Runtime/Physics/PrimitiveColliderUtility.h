#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

namespace PhysicsKit
{
    class CCDSkeleton;
}

static const float kMinimumColliderSize = 1e-5f;

// A CCD skeleton from vertices and triangles (three indices each); null without an SDK.
PhysicsKit::CCDSkeleton* CreateSkeleton(const Vector3f* vertices, uint32_t vertexCount, const uint32_t* triangles,
    uint32_t triangleCount);
