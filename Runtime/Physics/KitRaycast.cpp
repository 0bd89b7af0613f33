/*
 * Casts a batch of segments against the scene and writes the nearest hit of a segment, if it has
 * one. One box query around the whole batch collects up to kMaxShapes candidates with their
 * bounds; a segment is then checked against those bounds first, and only shapes it may touch get
 * the costlier ray cast. The caller sizes hits beforehand: its size is the capacity, and the
 * result is how many entries from the front were filled.
 */
#include "Runtime/Physics/KitRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Gives a segment parallel to an axis a box with some thickness.
    const float kWiden = 0.00001f;
    const MemoryLabel kMemParticlesTemp = MemoryLabel(kMemParticles + kMemTempOffset);

    struct Box
    {
        Vector3f center;
        Vector3f extent;
    };

    bool Overlaps(const Box& a, const Box& b)
    {
        // The boxes miss each other as soon as one axis separates them; touching counts as
        // overlap.
        return std::fabs(a.center.x - b.center.x) <= a.extent.x + b.extent.x &&
            std::fabs(a.center.y - b.center.y) <= a.extent.y + b.extent.y &&
            std::fabs(a.center.z - b.center.z) <= a.extent.z + b.extent.z;
    }

    

    struct ScopedLock
    {
        explicit ScopedLock(CountingLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~ScopedLock() { m_Lock.Unlock(); }
        CountingLock& m_Lock;
    };
}

size_t KitRaycast::Intersect(const dynamic_array<Segment>& segments, dynamic_array<SegmentHit>& hits, uint32_t layerMask, bool staticOnly)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr || segments.size() == 0)
        return 0;
    Vector3f low = segments[0].start, high = segments[0].start;
    for (const Segment& segment : segments)
    {
        low = Vector3f(std::min({ low.x, segment.start.x, segment.end.x }), std::min({ low.y, segment.start.y, segment.end.y }),
            std::min({ low.z, segment.start.z, segment.end.z }));
        high = Vector3f(std::max({ high.x, segment.start.x, segment.end.x }), std::max({ high.y, segment.start.y, segment.end.y }),
            std::max({ high.z, segment.start.z, segment.end.z }));
    }
    PhysicsKit::Bounds3 query;
    query.min = ToKit(low - Vector3f(kWiden, kWiden, kWiden));
    query.max = ToKit(high + Vector3f(kWiden, kWiden, kWiden));

    // Both arrays are freed at the end; nothing in between returns early, which must stay so.
    PhysicsKit::Shape** shapes = static_cast<PhysicsKit::Shape**>(KESTO_MALLOC(kMemParticlesTemp, kMaxShapes * sizeof(PhysicsKit::Shape*)));
    Box* bounds = static_cast<Box*>(KESTO_MALLOC(kMemParticlesTemp, kMaxShapes * sizeof(Box)));
    uint32_t found;
    {
        ScopedLock lock(m_Lock);
        found = scene->overlapAABBShapes(query, staticOnly ? PhysicsKit::kStaticShapes : PhysicsKit::kAllShapes, kMaxShapes, shapes,
            nullptr, layerMask);
        // Bounds the loops by the array length whatever number the query returns.
        found = std::min<uint32_t>(found, kMaxShapes);
        for (uint32_t i = 0; i < found; ++i)
        {
            PhysicsKit::Bounds3 world;
            shapes[i]->getWorldBounds(world);
            const Vector3f a = FromKit(world.min), b = FromKit(world.max);
            bounds[i].center = (a + b) * 0.5f;
            bounds[i].extent = (b - a) * 0.5f + Vector3f(kWiden, kWiden, kWiden);
        }
    }
    size_t written = 0;
    // Segments are taken in order, so hits come out in rising segmentIndex. Once hits is full, the
    // remaining segments are not cast.
    for (size_t s = 0; s < segments.size() && found > 0 && written < hits.size(); ++s)
    {
        const Segment& segment = segments[s];
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Too short to give a direction; dividing by a length of 0 would yield NaN.
        if (length <= 0.000001f)
            continue;
        Box box;
        box.center = segment.start + delta * 0.5f;
        // For a segment from (0, 0, 0) to (4, 0, 0) the centre is (2, 0, 0) and the half sizes are
        // 2, 0 and 0 plus the widening.
        box.extent = Abs(delta * 0.5f) + Vector3f(kWiden, kWiden, kWiden);
        PhysicsKit::Ray ray;
        ray.orig = ToKit(segment.start);
        ray.dir = ToKit(delta / length);
        float best = std::numeric_limits<float>::infinity();
        PhysicsKit::RaycastHit bestHit;
        Collider* bestCollider = nullptr;
        for (uint32_t i = 0; i < found; ++i)
        {
            if (!Overlaps(box, bounds[i]))
                continue;
            Collider* collider = static_cast<Collider*>(shapes[i]->userData);
            if (collider == nullptr || collider->GetIsTrigger())
                continue;
            PhysicsKit::RaycastHit hit;
            bool didHit;
            {
                // Held for the single cast, so other threads can get their turn between two
                // shapes.
                ScopedLock lock(m_Lock);
                didHit = shapes[i]->raycast(ray, length, 6, hit, true);
            }
            if (!didHit)
                continue;
            // Squared distances order the same way as distances and need no root. On a tie the
            // shape found first stays.
            const float distance = SqrMagnitude(FromKit(hit.worldImpact) - segment.start);
            if (distance < best)
            {
                best = distance;
                bestHit = hit;
                bestCollider = collider;
            }
        }
        if (bestCollider == nullptr)
            continue;
        Rigidbody* body = bestCollider->GetAttachedRigidbody();
        SegmentHit& out = hits[written++];
        out.segmentIndex = int(s);
        out.point = FromKit(bestHit.worldImpact);
        out.normal = FromKit(bestHit.worldNormal);
        out.colliderInstanceID = bestCollider->GetInstanceID();
        // Without a rigidbody the field repeats the collider's id.
        out.rigidbodyOrColliderInstanceID = body != nullptr ? body->GetInstanceID() : bestCollider->GetInstanceID();
    }
    FreeWithLabel(shapes, kMemParticlesTemp);
    FreeWithLabel(bounds, kMemParticlesTemp);
    return written;
}
