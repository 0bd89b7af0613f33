/*
 * Filters contacts as the kit reports them and queues a record of each one that a game object
 * wants to hear about. Nothing is delivered from inside the kit's callback; the queue waits for
 * TakeHits.
 */
#include "Runtime/Physics/ControllerHitReport.h"

#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Physics/CharacterController.h"

ControllerHitReport::ControllerHitReport() : m_Hits(kMemPhysics)
{
}

PhysicsKit::ControllerAction ControllerHitReport::onShapeHit(const PhysicsKit::ControllerShapeHit& hit)
{
    CharacterController* controller = hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->userData) : nullptr;
    Kesto::GameObject* go = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
    // Asked before the record is built, so contacts nobody listens for cost no memory.
    if (go == nullptr || !go->WillHandleMessage(kOnControllerColliderHit))
        return PhysicsKit::kActionNone;
    ControllerHitRecord record;
    record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = Vector3f(hit.worldNormal.x, hit.worldNormal.y, hit.worldNormal.z);
    record.direction = Vector3f(hit.dir.x, hit.dir.y, hit.dir.z);
    record.length = hit.length;
    m_Hits.push_back(record);
    return PhysicsKit::kActionNone;
}

// Contacts between two controllers are not recorded.
PhysicsKit::ControllerAction ControllerHitReport::onControllerHit(const PhysicsKit::ControllersHit&)
{
    return PhysicsKit::kActionNone;
}

void ControllerHitReport::TakeHits(dynamic_array<ControllerHitRecord>& out)
{
    // Emptied first, because the swap hands the old contents of out to m_Hits, where they would
    // pass for new hits.
    out.clear();
    out.swap(m_Hits);
}

ControllerHitReport& GetControllerHitReport()
{
    // One report shared by all callers, built on the first call.
    static ControllerHitReport s_Report;
    return s_Report;
}
