#pragma once

#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Threads/CountingLock.h"

// The engine's segment ray casts over the physics kit's main scene. The kit's box query and
// its one-shape ray casts keep scratch state in the scene, so both run under the lock.
class KitRaycast : public IRaycast
{
public:
    static const int kMaxShapes = 256;

    size_t Intersect(const dynamic_array<Segment>& segments, dynamic_array<SegmentHit>& hits, uint32_t layerMask,
        bool staticOnly) override;

private:
    CountingLock m_Lock;
};
