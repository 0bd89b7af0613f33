/*
 * Turns rays, capsules and spheres into their kit forms, runs the queries on the dynamics scene
 * and turns the kit's hits back into RaycastHit values or colliders, which are found through the
 * shapes' userData. Without a scene a query reports nothing hit. The queries that return a list
 * hand out a reference to storage kept between calls, a function static or m_OverlapResults. Such
 * a list therefore holds only until the same query is called again, and a caller that needs it
 * longer must copy it.
 */
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
    // Both the length of CapsuleCastAll's stack array and the limit given to the kit with it, so
    // the two cannot drift apart. One call returns at most this many hits.
    const uint32_t kMaxCapsuleHits = 128;

    // Only positive infinity is replaced; any other value, zero and negative ones included, goes
    // on unchanged.
    float RayDistance(float distance)
    {
        return distance == std::numeric_limits<float>::infinity() ? kInfiniteRayDistance : distance;
    }

    // Has to run before a direction is multiplied by the distance: (0, -1, 0) times infinity would
    // give NaN in x and z, since zero times infinity is NaN.
    float SweepDistance(float distance)
    {
        return distance == std::numeric_limits<float>::infinity() ? kInfiniteSweepDistance : distance;
    }

    PhysicsKit::Ray KitRay(const Ray& ray)
    {
        PhysicsKit::Ray kit;
        kit.orig = ToKit(ray.GetOrigin());
        kit.dir = ToKit(ray.GetDirection());
        return kit;
    }

    // p1 and p2 are the ends of the inner segment, not the tips: the capsule reaches one radius
    // beyond each of them.
    PhysicsKit::Capsule KitCapsule(const Vector3f& p1, const Vector3f& p2, float radius)
    {
        PhysicsKit::Capsule capsule;
        capsule.segment.p0 = ToKit(p1);
        capsule.segment.p1 = ToKit(p2);
        capsule.radius = radius;
        return capsule;
    }

    // Converts each hit as it is reported and appends it in the kit's order; nothing here sorts by
    // distance. Holds a reference, so the array must outlive the collector.
    class RaycastCollector : public PhysicsKit::UserRaycastReport
    {
    public:
        explicit RaycastCollector(dynamic_array<RaycastHit>& hits) : m_Hits(hits) {}
        bool onHit(const PhysicsKit::RaycastHit& kitHit) override
        {
            RaycastHit hit;
            KitRaycastHitToRaycastHit(kitHit, hit);
            m_Hits.push_back(hit);
            // True lets the kit go on to the next hit.
            return true;
        }

    private:
        dynamic_array<RaycastHit>& m_Hits;
    };

    // Keeps the broad phase's candidates that truly overlap the sphere.
    class CollideShapesReport : public PhysicsKit::UserEntityReport<PhysicsKit::Shape*>
    {
    public:
        CollideShapesReport(const PhysicsKit::Sphere& sphere, dynamic_array<Collider*>& colliders) : m_Sphere(sphere), m_Colliders(colliders) {}
        bool onEvent(uint32_t count, PhysicsKit::Shape** shapes) override
        {
            // Appends to what is there, so candidates handed over in several batches add up. The
            // reserve covers the case that the whole batch passes the test.
            m_Colliders.reserve(m_Colliders.size() + count);
            for (uint32_t i = 0; i < count; ++i)
                if (shapes[i]->checkOverlapSphere(m_Sphere))
                    m_Colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
            return true;
        }

    private:
        PhysicsKit::Sphere m_Sphere;
        dynamic_array<Collider*>& m_Colliders;
    };
}

// A hit without a shape gets a null collider, so callers have to be ready for one.
void KitRaycastHitToRaycastHit(const PhysicsKit::RaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    // Kept for CalculateRaycastTexCoord, which takes them together with the point and the face.
    hit.barycentric = Vector2f(kitHit.u, kitHit.v);
    hit.SetCollider(kitHit.shape != nullptr ? static_cast<Collider*>(kitHit.shape->userData) : nullptr);
}

// kitHit.t is the fraction of the sweep covered at the hit, so sweepLength must be the length that
// scaled the motion: t 0.45 over a length of 10 gives a distance of 4.5.
void KitSweepHitToRaycastHit(const PhysicsKit::SweepQueryHit& kitHit, float sweepLength, RaycastHit& hit)
{
    hit.point = FromKit(kitHit.point);
    hit.normal = FromKit(kitHit.normal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.t * sweepLength;
    // Written all the same, so that a RaycastHit used before does not keep the values of an
    // earlier ray.
    hit.barycentric = Vector2f(0, 0);
    hit.SetCollider(kitHit.hitShape != nullptr ? static_cast<Collider*>(kitHit.hitShape->userData) : nullptr);
}

Vector2f RaycastHit::CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
    uint32_t faceID, int uvChannel)
{
    return collider != nullptr ? collider->GetHitTextureCoord(barycentric, point, faceID, uvChannel) : Vector2f(0, 0);
}

// hit is written only when the result is true; after a miss it still holds what the caller had in
// it.
bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return false;
    PhysicsKit::RaycastHit kitHit;
    if (scene->raycastClosestShape(KitRay(ray), PhysicsKit::kAllShapes, kitHit, layerMask, RayDistance(distance)) == nullptr)
        return false;
    KitRaycastHitToRaycastHit(kitHit, hit);
    return true;
}

// Any shape will do, as no hit data is returned, so the closest one is not searched for.
bool PhysicsManager::RaycastTest(const Ray& ray, float distance, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    return scene != nullptr && scene->raycastAnyShape(KitRay(ray), PhysicsKit::kAllShapes, layerMask, RayDistance(distance));
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, uint32_t layerMask)
{
    static dynamic_array<RaycastHit> s_Hits(kMemPhysics);
    // Cleared before the scene is looked up: with no scene the caller gets an empty list, not the
    // hits of the last call.
    s_Hits.clear();
    if (PhysicsKit::Scene* scene = GetDynamicsScene())
    {
        RaycastCollector collector(s_Hits);
        scene->raycastAllShapes(KitRay(ray), collector, PhysicsKit::kAllShapes, layerMask, RayDistance(distance));
    }
    return s_Hits;
}

// direction should have unit length, because the motion is direction * distance while the reported
// distance is worked out from distance alone. With a direction of length 2 and a distance of 10, a
// hit halfway has moved the capsule by 10 but reports 5.
bool PhysicsManager::CapsuleCast(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction, RaycastHit& hit,
    float distance, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return false;
    distance = SweepDistance(distance);
    PhysicsKit::SweepQueryHit kitHit;
    // Without kSweepAllHits and with room for one result; a return value of 0 means that kitHit
    // was not filled.
    if (scene->linearCapsuleSweep(KitCapsule(p1, p2, radius), ToKit(direction * distance),
            PhysicsKit::kSweepStatics | PhysicsKit::kSweepDynamics, nullptr, 1, &kitHit, nullptr, layerMask) == 0)
        return false;
    KitSweepHitToRaycastHit(kitHit, distance, hit);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius,
    const Vector3f& direction, float distance, uint32_t layerMask)
{
    static dynamic_array<RaycastHit> s_Hits(kMemPhysics);
    s_Hits.clear();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return s_Hits;
    distance = SweepDistance(distance);
    PhysicsKit::SweepQueryHit kitHits[kMaxCapsuleHits];
    const uint32_t count = scene->linearCapsuleSweep(KitCapsule(p1, p2, radius), ToKit(direction * distance),
        PhysicsKit::kSweepStatics | PhysicsKit::kSweepDynamics | PhysicsKit::kSweepAllHits, nullptr, kMaxCapsuleHits, kitHits,
        nullptr, layerMask);
    // The loop below fills each of these entries, so they need no initial values.
    s_Hits.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        KitSweepHitToRaycastHit(kitHits[i], distance, s_Hits[i]);
    return s_Hits;
}

bool PhysicsManager::CheckSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    PhysicsKit::Sphere sphere;
    sphere.center = ToKit(center);
    sphere.radius = radius;
    return scene != nullptr && scene->checkOverlapSphere(sphere, PhysicsKit::kAllShapes, layerMask);
}

bool PhysicsManager::CheckCapsule(const Vector3f& p1, const Vector3f& p2, float radius, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    return scene != nullptr && scene->checkOverlapCapsule(KitCapsule(p1, p2, radius), PhysicsKit::kAllShapes, layerMask);
}

const dynamic_array<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    m_OverlapResults.clear();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return m_OverlapResults;
    PhysicsKit::Sphere sphere;
    sphere.center = ToKit(center);
    sphere.radius = radius;
    CollideShapesReport report(sphere, m_OverlapResults);
    // The kit gets no result array (0 and null) and passes its candidates to the report instead,
    // which puts those that pass into m_OverlapResults.
    scene->overlapSphereShapes(sphere, PhysicsKit::kAllShapes, 0, nullptr, &report, layerMask);
    return m_OverlapResults;
}
