#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;
namespace PhysicsKit
{
    struct RaycastHit;
    struct SweepQueryHit;
}

// The hit of ray casts and sweeps. Scripts copy these as blocks into their own structure of
// the same layout; the collider slot is where the script object goes.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f barycentric;
    Collider* collider;

    // Every writer of the collider slot goes through here: the record may be scanned by the
    // managed collector once it has been copied into a script array.
    void SetCollider(Collider* value)
    {
        reinterpret_cast<std::atomic<Collider*>*>(&collider)->store(value, std::memory_order_release);
    }

    // The texture coordinate at the hit: (0, 0) for primitive colliders.
    static Vector2f CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
        uint32_t faceID, int uvChannel);
};

static_assert(sizeof(Collider*) == 8, "the managed record holds an 8-byte reference");
static_assert(offsetof(RaycastHit, normal) == 12 && offsetof(RaycastHit, faceID) == 24 &&
    offsetof(RaycastHit, distance) == 28 && offsetof(RaycastHit, barycentric) == 32 &&
    offsetof(RaycastHit, collider) == 40 && sizeof(RaycastHit) == 48, "RaycastHit has the managed layout");

void KitRaycastHitToRaycastHit(const PhysicsKit::RaycastHit& kitHit, RaycastHit& hit);
void KitSweepHitToRaycastHit(const PhysicsKit::SweepQueryHit& kitHit, float sweepLength, RaycastHit& hit);
