/*
 * Exposes the native WheelCollider to managed code through a table of internal calls. Plain
 * properties use the shared templates of PropertyBindings, instantiated with the member function
 * to call, while the ground hit has its own function because its record holds a managed reference.
 * The table is not registered directly: AddWheelColliderBindingsRegistration queues the function
 * that registers it, and the start-up runs that later.
 */
#include "Runtime/ExportGenerated/Physics/WheelColliderBindings.h"

#include <cstddef>
#include <cstring>
#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/WheelCollider.h"

using namespace PropertyBindings;

// The managed WheelHit: fifteen values, then the reference to the collider's managed object.
static_assert(offsetof(WheelHit, sidewaysSlip) == 56 && offsetof(WheelHit, collider) == 64 && sizeof(WheelHit) == 72,
    "WheelHit has the managed layout");

namespace
{
// Fills the caller's record on contact; a miss leaves it as it was. The values are copied, the
// collider's managed object stored through the write barrier.
MonoBoolean WheelCollider_GetGroundHit(MonoObject* self, WheelHit* hitInfo)
{
    WheelCollider* wheel = ScriptingObjectToObjectChecked<WheelCollider>(self);
    // Without a native wheel the script is told there is no contact, and its record stays
    // untouched.
    if (wheel == nullptr)
        return 0;
    // The query fills a native record on the stack first, because the native collider pointer in
    // it must not be written into the caller's managed slot.
    WheelHit hit;
    if (!wheel->GetGroundHit(hit))
        return 0;
    // Resolved before the caller's record is written, since this call may create a managed object
    // and so allocate.
    ScriptingObjectPtr collider = ScriptingObjectOfObject(hit.collider);
    // Copies the 64 bytes before the collider slot: fifteen four-byte values take 60, and the
    // other 4 are padding that aligns the reference.
    memcpy(static_cast<void*>(hitInfo), &hit, offsetof(WheelHit, collider));
    mono_gc_wbarrier_generic_store(&hitInfo->collider, collider);
    return 1;
}

// Passed as a callback to AddInternalCallRegistration; its result tells the caller how the
// registration went.
bool RegisterWheelColliderBindings()
{
    // Each name must match the managed declaration exactly. The INTERNAL_ entries pass through
    // GetRecord and SetRecord, the other properties through Get and Set, so a new property needs
    // the template that fits its managed signature.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.WheelCollider::INTERNAL_get_center", (const void*)&GetRecord<&WheelCollider::GetCenter> },
        { "KestoEngine.WheelCollider::INTERNAL_set_center", (const void*)&SetRecord<&WheelCollider::SetCenter> },
        { "KestoEngine.WheelCollider::get_radius", (const void*)&Get<&WheelCollider::GetRadius> },
        { "KestoEngine.WheelCollider::set_radius", (const void*)&Set<&WheelCollider::SetRadius> },
        { "KestoEngine.WheelCollider::get_suspensionDistance", (const void*)&Get<&WheelCollider::GetSuspensionDistance> },
        { "KestoEngine.WheelCollider::set_suspensionDistance", (const void*)&Set<&WheelCollider::SetSuspensionDistance> },
        { "KestoEngine.WheelCollider::INTERNAL_get_suspensionSpring", (const void*)&GetRecord<&WheelCollider::GetSuspensionSpring> },
        { "KestoEngine.WheelCollider::INTERNAL_set_suspensionSpring", (const void*)&SetRecord<&WheelCollider::SetSuspensionSpring> },
        { "KestoEngine.WheelCollider::get_mass", (const void*)&Get<&WheelCollider::GetMass> },
        { "KestoEngine.WheelCollider::set_mass", (const void*)&Set<&WheelCollider::SetMass> },
        { "KestoEngine.WheelCollider::INTERNAL_get_forwardFriction", (const void*)&GetRecord<&WheelCollider::GetForwardFriction> },
        { "KestoEngine.WheelCollider::INTERNAL_set_forwardFriction", (const void*)&SetRecord<&WheelCollider::SetForwardFriction> },
        { "KestoEngine.WheelCollider::INTERNAL_get_sidewaysFriction", (const void*)&GetRecord<&WheelCollider::GetSidewaysFriction> },
        { "KestoEngine.WheelCollider::INTERNAL_set_sidewaysFriction", (const void*)&SetRecord<&WheelCollider::SetSidewaysFriction> },
        { "KestoEngine.WheelCollider::get_motorTorque", (const void*)&Get<&WheelCollider::GetMotorTorque> },
        { "KestoEngine.WheelCollider::set_motorTorque", (const void*)&Set<&WheelCollider::SetMotorTorque> },
        { "KestoEngine.WheelCollider::get_brakeTorque", (const void*)&Get<&WheelCollider::GetBrakeTorque> },
        { "KestoEngine.WheelCollider::set_brakeTorque", (const void*)&Set<&WheelCollider::SetBrakeTorque> },
        { "KestoEngine.WheelCollider::get_steerAngle", (const void*)&Get<&WheelCollider::GetSteerAngle> },
        { "KestoEngine.WheelCollider::set_steerAngle", (const void*)&Set<&WheelCollider::SetSteerAngle> },
        { "KestoEngine.WheelCollider::get_isGrounded", (const void*)&Get<&WheelCollider::IsGrounded> },
        { "KestoEngine.WheelCollider::get_rpm", (const void*)&Get<&WheelCollider::GetRpm> },
        { "KestoEngine.WheelCollider::GetGroundHit", (const void*)&WheelCollider_GetGroundHit },
    };
    // Ten getter and setter pairs make 20, and isGrounded, rpm and GetGroundHit bring it to 23.
    // Adding or removing an entry stops the build until this number is brought into line with the
    // managed class.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 23, "the managed WheelCollider declares 23 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddWheelColliderBindingsRegistration()
{
    // Kept for the life of the process, so a repeated call does not queue the same table twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterWheelColliderBindings);
    }
}
