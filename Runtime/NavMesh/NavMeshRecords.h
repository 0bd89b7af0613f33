#pragma once

#include <cstdint>
#include <type_traits>
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"

// What a navigation query reports to scripts; the managed value type has the same layout and is
// written in place.
struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    int32_t mask;
    int32_t hit;
};
static_assert(sizeof(NavMeshHit) == 36, "NavMeshHit crosses to managed code as 36 bytes");
static_assert(std::is_trivially_copyable_v<NavMeshHit>, "NavMeshHit is copied as bytes");

// The native record behind a managed path: the polygons from start to end.
struct NavMeshPathData
{
    enum { kMaxPolygons = 256 };
    uint32_t changeStamp = 0;
    int32_t status = 2;
    dtPolyHandle polygons[kMaxPolygons] = {};
    int32_t polygonCount = 0;
    Vector3f startPosition = Vector3f(0, 0, 0);
    Vector3f endPosition = Vector3f(0, 0, 0);
};

enum NavMeshPathStatus
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2,
};

// An off-mesh link as scripts see it; all zeros describes nothing.
struct OffMeshLinkData
{
    int32_t valid;
    int32_t activated;
    int32_t owner;
    int32_t linkType;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(OffMeshLinkData) == 40, "OffMeshLinkData crosses to managed code as 40 bytes");
static_assert(std::is_trivially_copyable_v<OffMeshLinkData>, "OffMeshLinkData is copied as bytes");
