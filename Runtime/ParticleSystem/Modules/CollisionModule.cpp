/*
 * Bounces particles off a set of planes or off world geometry. Update runs one detection pass that
 * writes a HitRecord per particle, then a response pass that moves, slows, ages or removes the
 * particles that were hit. Plane mode reads the planes PreparePlanes left in the state, so that
 * has to run first. World mode spends a ray budget on a window of particles that advances from
 * update to update, and serves the others from a voxel cache filled by earlier rays. Detection
 * results and the response are in the system's simulation space; rays and collision events are in
 * world space.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
    const MemoryLabel kMemParticlesTemp = MemoryLabel(kMemParticles + kMemTempOffset);
    const float kNoHit = FLT_MAX;
    const float kContactOffset = 1e-5f;
}

// Surface found for one particle, stored as the plane Dot(normal, x) + distance = 0. The distance
// is therefore the plane's offset and not a length along the ray, and kNoHit in it marks a
// particle without a hit.
struct CollisionModule::HitRecord
{
    Vector3f normal;
    float distance;
    // True when the ray covered just this step's path, so the hit stands as it is. False for
    // planes from lengthened rays or the cache, which the response must first test against the
    // step.
    bool exact;
    int identifier1;
    int identifier2;

    void Clear(bool exactHit, int identifier)
    {
        normal = Vector3f::zero;
        distance = kNoHit;
        exact = exactHit;
        identifier1 = identifier2 = identifier;
    }
};

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), m_Type(kPlanes), m_Dampen(0.0f), m_Bounce(1.0f), m_EnergyLossOnCollision(0.0f),
      m_MinKillSpeed(0.0f), m_ParticleRadius(0.01f), m_CollidesWith(0xFFFFFFFFu), m_Quality(0), m_VoxelSize(0.5f),
      m_CollisionMessages(false)
{
}

// The negated comparisons also catch values that are not a number and turn them into the lower
// limit. A bounce may go up to 2, which returns more normal speed than came in.
void CollisionModule::CheckConsistency()
{
    m_Dampen = !(m_Dampen >= 0.0f) ? 0.0f : std::min(m_Dampen, 1.0f);
    m_Bounce = !(m_Bounce >= 0.0f) ? 0.0f : std::min(m_Bounce, 2.0f);
    m_EnergyLossOnCollision = !(m_EnergyLossOnCollision >= 0.0f) ? 0.0f : std::min(m_EnergyLossOnCollision, 1.0f);
    m_ParticleRadius = !(m_ParticleRadius >= 0.01f) ? 0.01f : m_ParticleRadius;
}

void CollisionModule::PreparePlanes(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state) const
{
    Transform* transforms[kMaxPlanes];
    int resolved = 0;
    // Empty slots are skipped and the rest packed together, so an index in collisionPlanes need
    // not match the slot in m_Planes.
    for (int i = 0; i < kMaxPlanes; ++i)
        if (Transform* transform = m_Planes[i])
            transforms[resolved++] = transform;
    state.collisionPlanes.clear();
    state.collisionPlanes.reserve(size_t(resolved));
    const Matrix4x4f toSystem = roState.moveWithTransform ? state.worldToLocal : Matrix4x4f();
    for (int i = 0; i < resolved; ++i)
    {
        const Vector3f n = toSystem.MultiplyVector3(RotateVectorByQuat(transforms[i]->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f)));
        const Vector3f p = toSystem.MultiplyPoint3(transforms[i]->GetPosition());
        float invLength = 0.0f;
        const Vector3f unit = NormalizeRobust(n, invLength);
        // n can lose unit length through the matrix, so the offset is scaled along with it: n =
        // (0, 2, 0) through p = (0, 3, 0) gives -6 * 0.5 = -3, which is zero at y = 3.
        state.collisionPlanes.push_back(Plane(unit, -Dot(n, p) * invLength));
    }
    state.numCollisionPlanes = resolved;
}

void CollisionModule::ReleasePlanes(ParticleSystemState& state)
{
    state.collisionPlanes.clear_dealloc();
    state.numCollisionPlanes = 0;
}

bool CollisionModule::DetectPlanes(const ParticleSystemState& state, const ParticleSystemParticles& ps, int first, HitRecord* hits) const
{
    bool hitAny = false;
    const int count = ps.GetParticleCount();
    const int planes = std::min<int>(state.numCollisionPlanes, int(state.collisionPlanes.size()));
    for (int i = first; i < count; ++i)
    {
        HitRecord& hit = hits[i];
        hit.Clear(false, 0);
        for (int k = 0; k < planes; ++k)
        {
            const Plane& plane = state.collisionPlanes[size_t(k)];
            // The test is on the signed distance, so a particle anywhere behind the plane counts
            // as touching too. The first plane in order wins, even if a later one is nearer or
            // deeper.
            if (Dot(plane.normal, ps.position[i]) + plane.distance <= m_ParticleRadius)
            {
                hit.normal = plane.normal;
                hit.distance = plane.distance;
                hitAny = true;
                break;
            }
        }
    }
    return hitAny;
}

// Fills hits from raycasts and, with m_Quality above 0, from the voxel cache. The return value
// tells whether anything was cast or looked up, not whether something was hit; raycasts receives
// the number of rays used.
bool CollisionModule::DetectWorld(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, const ParticleSystemParticles& ps,
    int first, int windowStart, int budget, float dt, HitRecord* hits, int& raycasts)
{
    IRaycast* raycast = GetRaycastInterface();
    const int count = ps.GetParticleCount();
    const bool useCache = m_Quality > 0;
    for (int i = first; i < count; ++i)
        hits[i].Clear(!useCache, -1);
    if (raycast == nullptr)
        return false;

    // Without the cache every particle is cast; with it only the window of the budget.
    if (!useCache)
        windowStart = first;
    // The sum is taken in 64 bits because a large budget would overflow an int.
    const int windowEnd = useCache ? int(std::min<int64_t>(count, int64_t(windowStart) + budget)) : count;
    const bool toWorld = roState.moveWithTransform;
    const float lengthened = std::max(m_VoxelSize, 4.0f * m_VoxelSize);

    // Rebuilds the particle's path over this step by going back from its current position. A
    // lengthened segment keeps the start and direction but reaches four voxels, 2 units at a voxel
    // size of 0.5, so one ray can find a surface that later steps will reach. A particle that did
    // not move gets a segment of zero length.
    const auto segmentOf = [&](int i, bool lengthen, Vector3f& start, Vector3f& end) {
        end = ps.position[i];
        start = end - (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
        if (lengthen)
        {
            const Vector3f delta = end - start;
            const float length = Magnitude(delta);
            end = length > 0.0f ? start + delta * (lengthened / length) : start;
        }
        if (toWorld)
        {
            start = state.localToWorld.MultiplyPoint3(start);
            end = state.localToWorld.MultiplyPoint3(end);
        }
    };

    bool tested = false;
    if (windowEnd > windowStart)
    {
        dynamic_array<IRaycast::Segment> segments(kMemParticlesTemp);
        segments.resize_uninitialized(size_t(windowEnd - windowStart));
        for (int i = windowStart; i < windowEnd; ++i)
        {
            IRaycast::Segment& segment = segments[size_t(i - windowStart)];
            // The identifier leads from a segment back to its particle, as segment indices start
            // at windowStart.
            segment.identifier = i;
            segmentOf(i, useCache, segment.start, segment.end);
        }
        dynamic_array<IRaycast::SegmentHit> results(kMemParticlesTemp);
        results.resize_uninitialized(segments.size());
        const size_t found = std::min(raycast->Intersect(segments, results, m_CollidesWith.m_Bits, useCache), results.size());
        raycasts = int(segments.size());
        tested = true;
        for (size_t r = 0; r < found; ++r)
        {
            const IRaycast::SegmentHit& result = results[r];
            if (result.segmentIndex < 0 || size_t(result.segmentIndex) >= segments.size())
                continue;
            const IRaycast::Segment& segment = segments[size_t(result.segmentIndex)];
            Vector3f point = result.point, normal = result.normal;
            // The ray hit comes back in world space, while the response works on ps.position, so
            // the plane is built only after converting point and normal.
            if (toWorld)
            {
                point = state.worldToLocal.MultiplyPoint3(point);
                normal = state.worldToLocal.MultiplyVector3(normal);
            }
            HitRecord& hit = hits[segment.identifier];
            hit.normal = normal;
            hit.distance = -Dot(normal, point);
            hit.identifier1 = result.colliderInstanceID;
            hit.identifier2 = result.rigidbodyOrColliderInstanceID;
            if (useCache)
                m_VoxelCache.Insert(segment.start, segment.end - segment.start, Plane(hit.normal, hit.distance), hit.identifier1, hit.identifier2,
                    m_VoxelSize);
        }
    }
    if (!useCache)
        return tested;
    const auto lookUp = [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
        {
            Vector3f start, stop;
            segmentOf(i, false, start, stop);
            Plane plane;
            int a = -1, b = -1;
            // A position the cache refuses (not finite, or outside the int voxels) is not cached.
            if (m_VoxelCache.Find(start, stop - start, plane, a, b, m_VoxelSize))
            {
                hits[i].normal = plane.normal;
                hits[i].distance = plane.distance;
                hits[i].identifier1 = a;
                hits[i].identifier2 = b;
            }
            tested = true;
        }
    };
    // The particles on both sides of the window had no ray this time, so they look up their
    // unlengthened step in the cache.
    lookUp(first, windowStart);
    lookUp(windowEnd, count);
    return tested;
}

void CollisionModule::Update(ParticleSystem& system, const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
    ParticleSystemParticles& ps, int first, float dt)
{
    int count = ps.GetParticleCount();
    if (first >= count)
        return;
    ps.SetUsesCollisionEvents(m_CollisionMessages);
    const int budget = std::max(0, state.rayBudget);
    // The window continues where the last one ended and wraps once it passes the particles. With
    // 1000 particles, first = 0 and a budget of 300, it starts at 0, 300, 600, 900 and then 0
    // again.
    const int windowStart = state.rayWindowStart >= count ? first : std::max(state.rayWindowStart, first);

    dynamic_array<HitRecord> hits(kMemParticlesTemp);
    hits.resize_uninitialized(size_t(count));
    int raycasts = 0;
    bool tested;
    if (m_Type == kWorld)
        tested = DetectWorld(roState, state, ps, first, windowStart, budget, dt, hits.data(), raycasts);
    else
        tested = DetectPlanes(state, ps, first, hits.data());
    state.rayWindowStart = int(std::min<int64_t>(int64_t(windowStart) + budget, INT32_MAX));
    // Without the cache every particle is cast whatever the budget, so raycasts can exceed it and
    // the rest is held at zero.
    state.rayBudget = std::max(0, budget - raycasts);
    if (!tested)
        return;

    // This is the share of the reflected normal speed that gets taken away: 0 at a bounce of 1,
    // everything at 0, and negative above 1, which adds speed.
    const float keepNormal = 1.0f - m_Bounce;
    const float keep = 1.0f - m_Dampen;
    const float minKillSpeed2 = m_MinKillSpeed * m_MinKillSpeed;
    dynamic_array<SubEmitterEmissionData>& collisions = state.subEmitters[SubModule::kCollision];
    for (int i = first; i < count;)
    {
        const HitRecord& hit = hits[i];
        if (hit.distance == kNoHit)
        {
            ++i;
            continue;
        }
        const Vector3f p = ps.position[i];
        const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        const Vector3f n = hit.normal;
        Vector3f c;
        if (m_Type == kWorld)
        {
            const Vector3f delta = v * dt;
            const float h = Dot(n, delta);
            // A cached or lengthened hit counts only if the particle moves against the normal;
            // this also keeps h from being zero in the division below.
            if (!hit.exact && h >= 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f from = p - delta;
            // Fraction of the step at which the path meets the plane. Falling from y = 1 to y = -1
            // onto a floor at 0 gives -(0 + 1) / -2 = 0.5. For an inexact hit, a value outside 0
            // to 1 means the plane is not crossed in this step.
            const float f = -(hit.distance + Dot(n, from)) / h;
            if (!hit.exact && (f < 0.0f || f > 1.0f))
            {
                ++i;
                continue;
            }
            // The small push along the normal puts the contact just in front of the surface
            // instead of on it.
            c = from + delta * f + n * kContactOffset;
        }
        else
        {
            const float s = Dot(n, p) + hit.distance;
            const float h = Dot(n, v);
            if (s > m_ParticleRadius || h == 0.0f)
            {
                ++i;
                continue;
            }
            // Slides the particle along its velocity to where its centre is one radius from the
            // plane. With radius 0.5, s = 0.1 and h = -4 the factor is -0.1, a tenth of a second
            // back.
            c = p + v * (-(s - m_ParticleRadius) / h);
        }
        // The part of the path beyond the contact is mirrored and damped in the same way as the
        // velocity. For v = (3, -4) on a floor with dampen and bounce both 0.5, mirroring and
        // damping give (1.5, 2), and the bounce leaves (1.5, 1).
        const Vector3f r = p - c;
        const Vector3f rr = (r - n * (2.0f * Dot(r, n))) * keep;
        ps.position[i] = c + rr - n * (keepNormal * Dot(n, rr));
        const Vector3f w = (v - n * (2.0f * Dot(v, n))) * keep;
        const Vector3f ww = w - n * (keepNormal * Dot(n, w));
        // Only the particle's own velocity is stored, so that adding animatedVelocity again yields
        // the bounced total.
        ps.velocity[i] = ww - ps.animatedVelocity[i];

        for (size_t k = 0; k < collisions.size(); ++k)
        {
            ParticleSystemEmissionState fresh;
            ParticleSystem::TriggerSubEmitter(fresh, collisions[k], roState, state, ps, SubModule::kCollision, int(k), i, 0.0f, 1e-4f, 1.0f);
        }
        // The loss is a share of the starting lifetime, not of what remains: at 0.2 a particle
        // born with 5 seconds loses 1 second per hit.
        ps.lifetime[i] -= ps.startLifetime[i] * m_EnergyLossOnCollision;
        // Plane hits carry identifier 0 and so raise no event. The event holds the velocity before
        // the bounce, and it is added before the removal below so that a particle killed by this
        // hit still reports it.
        if (ps.GetUsesCollisionEvents() && hit.identifier1 != 0)
        {
            ParticleCollisionEvent event;
            event.intersection = c;
            event.normal = n;
            event.velocity = v;
            if (roState.moveWithTransform)
            {
                event.intersection = state.localToWorld.MultiplyPoint3(c);
                event.normal = state.localToWorld.MultiplyVector3(n);
                event.velocity = state.localToWorld.MultiplyVector3(v);
            }
            event.colliderInstanceID = hit.identifier1;
            event.componentInstanceID = hit.identifier2;
            ps.collisionEvents.Add(event);
        }
        if (ps.lifetime[i] < 0.0f || SqrMagnitude(ps.velocity[i] + ps.animatedVelocity[i]) < minKillSpeed2)
        {
            // hits must stay parallel to the particles, so the last record is copied into slot i
            // while count still includes it. The index then stays put, and the particle now in
            // this slot gets its own response.
            hits[i] = hits[count - 1];
            system.RemoveParticle(ps, i, count);
            continue;
        }
        ++i;
    }
    ps.Resize(count);
    if (ps.GetUsesCollisionEvents())
        ps.collisionEvents.SortCurrent();
}
