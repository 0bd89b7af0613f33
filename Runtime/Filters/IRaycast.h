#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// Batched segment ray casts for systems below physics (particle collision). May be called from
// worker threads while the physics world is not being stepped.
class IRaycast
{
public:
    struct Segment
    {
        int identifier;
        Vector3f start;
        Vector3f end;
    };

    struct SegmentHit
    {
        int segmentIndex;
        Vector3f point;
        Vector3f normal;
        int colliderInstanceID;
        int rigidbodyOrColliderInstanceID;
    };

    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;
    virtual ~IRaycast() = default;

    // Writes at most one hit per segment (the caller provides the room); returns how many.
    virtual size_t Intersect(const dynamic_array<Segment>& segments, dynamic_array<SegmentHit>& hits, uint32_t layerMask,
        bool staticOnly) = 0;
};

static_assert(sizeof(IRaycast::Segment) == 28 && offsetof(IRaycast::Segment, start) == 4 &&
    offsetof(IRaycast::Segment, end) == 16, "segments are seven 32-bit words");
static_assert(sizeof(IRaycast::SegmentHit) == 36 && offsetof(IRaycast::SegmentHit, point) == 4 &&
    offsetof(IRaycast::SegmentHit, normal) == 16 && offsetof(IRaycast::SegmentHit, colliderInstanceID) == 28 &&
    offsetof(IRaycast::SegmentHit, rigidbodyOrColliderInstanceID) == 32, "segment hits are nine 32-bit words");

// GetRaycastInterface / SetRaycastInterface: the process-wide one, null while physics is down.
#include "Runtime/Filters/RendererBounds.h"
