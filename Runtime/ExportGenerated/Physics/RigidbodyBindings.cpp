/*
 * Lets scripts drive rigid bodies and constant forces through internal calls. Plain properties use
 * the shared property templates, while methods with several arguments or special results have
 * their own functions. Those functions turn the managed receiver into a native body through one
 * helper and do nothing, or return a neutral value, when that fails. The sweeps also normalise
 * their direction first and convert the hits they find into managed form. The table at the end
 * lists the calls of both classes and is handed over by a function that is queued once.
 */
#include "Runtime/ExportGenerated/Physics/RigidbodyBindings.h"

#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/ExportGenerated/Physics/ScriptingRaycastHit.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Rigidbody.h"

using namespace PropertyBindings;

namespace
{
// The one place where the functions below convert their receiver. It can return null, with the
// exception already raised, so each caller has to test the pointer before using it.
Rigidbody* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Rigidbody>(self);
}

// The density passes through unchanged, and nothing is returned to tell the script whether it was
// applied.
void Rigidbody_INTERNAL_CALL_SetDensity(MonoObject* self, float density)
{
    if (Rigidbody* body = Self(self))
        body->SetDensity(density);
}

// The vector comes by pointer and is read only once the receiver is known to be valid. The mode
// stays a plain integer and is handed on without being checked or mapped here.
void Rigidbody_INTERNAL_CALL_AddForce(MonoObject* self, const Vector3f* force, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddForce(*force, mode);
}

// Has the same shape as AddForce and differs only in the body method it reaches. The two take
// identical arguments, so swapping their table rows would compile without a complaint.
void Rigidbody_INTERNAL_CALL_AddRelativeForce(MonoObject* self, const Vector3f* force, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddRelativeForce(*force, mode);
}

// Takes a torque vector in place of a force, with the mode handed on in the same way.
void Rigidbody_INTERNAL_CALL_AddTorque(MonoObject* self, const Vector3f* torque, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddTorque(*torque, mode);
}

void Rigidbody_INTERNAL_CALL_AddRelativeTorque(MonoObject* self, const Vector3f* torque, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddRelativeTorque(*torque, mode);
}

// Both vectors have the same type, so the order matters: the force comes first and the position
// second, here and in the managed declaration.
void Rigidbody_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddForceAtPosition(*force, *position, mode);
}

// Only the position comes by pointer; the three floats come by value. Their order is force,
// radius, upwards modifier, and the compiler can't catch two of them being swapped.
void Rigidbody_INTERNAL_CALL_AddExplosionForce(MonoObject* self, float explosionForce, const Vector3f* explosionPosition,
    float explosionRadius, float upwardsModifier, int mode)
{
    if (Rigidbody* body = Self(self))
        body->AddExplosionForce(explosionForce, *explosionPosition, explosionRadius, upwardsModifier, mode);
}

// The result is zeroed before the receiver is converted.
Vector3f Rigidbody_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position)
{
    // This is what the caller receives for a null or gone body, so the returned vector never holds
    // unset memory.
    Vector3f result = Vector3f::zero;
    if (Rigidbody* body = Self(self))
        result = body->ClosestPointOnBounds(*position);
    return result;
}

// The vector is the function's return value, unlike the record properties, which write into a
// variable of the caller. The managed declaration has to use the same form, or the arguments won't
// line up.
Vector3f Rigidbody_INTERNAL_CALL_GetPointVelocity(MonoObject* self, const Vector3f* worldPoint)
{
    Rigidbody* body = Self(self);
    return body != nullptr ? body->GetPointVelocity(*worldPoint) : Vector3f::zero;
}

// Differs from GetPointVelocity only in the body method called, and gives the same zero vector for
// a failed receiver.
Vector3f Rigidbody_INTERNAL_CALL_GetRelativePointVelocity(MonoObject* self, const Vector3f* relativePoint)
{
    Rigidbody* body = Self(self);
    return body != nullptr ? body->GetRelativePointVelocity(*relativePoint) : Vector3f::zero;
}

void Rigidbody_INTERNAL_CALL_MovePosition(MonoObject* self, const Vector3f* position)
{
    if (Rigidbody* body = Self(self))
        body->MovePosition(*position);
}

// Takes a quaternion by pointer, where MovePosition takes a vector. The value is passed on as it
// is, with no normalising here.
void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation)
{
    if (Rigidbody* body = Self(self))
        body->MoveRotation(*rotation);
}

void Rigidbody_INTERNAL_CALL_Sleep(MonoObject* self)
{
    if (Rigidbody* body = Self(self))
        body->Sleep();
}

MonoBoolean Rigidbody_INTERNAL_CALL_IsSleeping(MonoObject* self)
{
    Rigidbody* body = Self(self);
    // The && binds tighter than the ?:, so this reads as (body is valid and asleep) ? 1 : 0. A
    // gone body therefore answers 0, along with the exception from the conversion.
    return body != nullptr && body->IsSleeping() ? 1 : 0;
}

void Rigidbody_INTERNAL_CALL_WakeUp(MonoObject* self)
{
    if (Rigidbody* body = Self(self))
        body->WakeUp();
}

// The direction is tested before the receiver: a rejected one answers no hit even for a gone body.
MonoBoolean Rigidbody_INTERNAL_CALL_SweepTest(MonoObject* self, const Vector3f* direction, RaycastHit* hitInfo, float distance)
{
    // Clearing comes before each of the three ways to fail below, so a record reused from an
    // earlier sweep can't keep its old collider.
    ClearScriptingRaycastHitCollider(hitInfo);
    Vector3f unit;
    if (!NormalizeCastDirection(*direction, unit))
        return 0;
    // Reached only with a usable direction. This is the failure that also raises an exception,
    // while a rejected direction or a miss returns 0 quietly.
    Rigidbody* body = Self(self);
    if (body == nullptr)
        return 0;
    // A local record takes the native result, so the script's own record is changed past the
    // cleared collider only when there is a hit.
    RaycastHit hit;
    if (!body->SweepTest(unit, hit, distance))
        return 0;
    RaycastHitToScripting(hit, hitInfo);
    return 1;
}

// Has three outcomes. A rejected direction gives the converted empty list, a null or gone body
// gives null with the exception raised, and otherwise the hits found are converted, even if there
// are none.
MonoArray* Rigidbody_INTERNAL_CALL_SweepTestAll(MonoObject* self, const Vector3f* direction, float distance)
{
    Vector3f unit;
    // As in SweepTest, the direction is tested first, so a zero-length one that is rejected
    // doesn't raise an exception for a gone body.
    if (!NormalizeCastDirection(*direction, unit))
        return ConvertNativeRaycastHitsToManaged(dynamic_array<RaycastHit>(kMemTempAlloc));
    Rigidbody* body = Self(self);
    if (body == nullptr)
        return nullptr;
    // The distance goes to the body as given. Only the direction has been changed, to unit length.
    return ConvertNativeRaycastHitsToManaged(body->SweepTestAll(unit, distance));
}

bool RegisterRigidbodyBindings()
{
    // Names with get_ or set_ pass simple values and use Get and Set. Those with INTERNAL_get_ or
    // INTERNAL_set_ pass vectors or quaternions through a pointer and use GetRecord and SetRecord.
    // Mixing the two kinds would compile, because of the untyped casts, but the arguments would be
    // misread. The world centre of mass has a getter row only.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Rigidbody::INTERNAL_get_velocity", (const void*)&GetRecord<&Rigidbody::GetVelocity> },
        { "KestoEngine.Rigidbody::INTERNAL_set_velocity", (const void*)&SetRecord<&Rigidbody::SetVelocity> },
        { "KestoEngine.Rigidbody::INTERNAL_get_angularVelocity", (const void*)&GetRecord<&Rigidbody::GetAngularVelocity> },
        { "KestoEngine.Rigidbody::INTERNAL_set_angularVelocity", (const void*)&SetRecord<&Rigidbody::SetAngularVelocity> },
        { "KestoEngine.Rigidbody::get_drag", (const void*)&Get<&Rigidbody::GetDrag> },
        { "KestoEngine.Rigidbody::set_drag", (const void*)&Set<&Rigidbody::SetDrag> },
        { "KestoEngine.Rigidbody::get_angularDrag", (const void*)&Get<&Rigidbody::GetAngularDrag> },
        { "KestoEngine.Rigidbody::set_angularDrag", (const void*)&Set<&Rigidbody::SetAngularDrag> },
        { "KestoEngine.Rigidbody::get_mass", (const void*)&Get<&Rigidbody::GetMass> },
        { "KestoEngine.Rigidbody::set_mass", (const void*)&Set<&Rigidbody::SetMass> },
        { "KestoEngine.Rigidbody::get_useGravity", (const void*)&Get<&Rigidbody::GetUseGravity> },
        { "KestoEngine.Rigidbody::set_useGravity", (const void*)&Set<&Rigidbody::SetUseGravity> },
        { "KestoEngine.Rigidbody::get_isKinematic", (const void*)&Get<&Rigidbody::GetIsKinematic> },
        { "KestoEngine.Rigidbody::set_isKinematic", (const void*)&Set<&Rigidbody::SetIsKinematic> },
        { "KestoEngine.Rigidbody::get_freezeRotation", (const void*)&Get<&Rigidbody::GetFreezeRotation> },
        { "KestoEngine.Rigidbody::set_freezeRotation", (const void*)&Set<&Rigidbody::SetFreezeRotation> },
        { "KestoEngine.Rigidbody::get_constraints", (const void*)&Get<&Rigidbody::GetConstraints> },
        { "KestoEngine.Rigidbody::set_constraints", (const void*)&Set<&Rigidbody::SetConstraints> },
        { "KestoEngine.Rigidbody::get_collisionDetectionMode", (const void*)&Get<&Rigidbody::GetCollisionDetectionMode> },
        { "KestoEngine.Rigidbody::set_collisionDetectionMode", (const void*)&Set<&Rigidbody::SetCollisionDetectionMode> },
        { "KestoEngine.Rigidbody::INTERNAL_get_centerOfMass", (const void*)&GetRecord<&Rigidbody::GetCenterOfMass> },
        { "KestoEngine.Rigidbody::INTERNAL_set_centerOfMass", (const void*)&SetRecord<&Rigidbody::SetCenterOfMass> },
        { "KestoEngine.Rigidbody::INTERNAL_get_worldCenterOfMass", (const void*)&GetRecord<&Rigidbody::GetWorldCenterOfMass> },
        { "KestoEngine.Rigidbody::INTERNAL_get_inertiaTensorRotation", (const void*)&GetRecord<&Rigidbody::GetInertiaTensorRotation> },
        { "KestoEngine.Rigidbody::INTERNAL_set_inertiaTensorRotation", (const void*)&SetRecord<&Rigidbody::SetInertiaTensorRotation> },
        { "KestoEngine.Rigidbody::INTERNAL_get_inertiaTensor", (const void*)&GetRecord<&Rigidbody::GetInertiaTensor> },
        { "KestoEngine.Rigidbody::INTERNAL_set_inertiaTensor", (const void*)&SetRecord<&Rigidbody::SetInertiaTensor> },
        { "KestoEngine.Rigidbody::get_detectCollisions", (const void*)&Get<&Rigidbody::GetDetectCollisions> },
        { "KestoEngine.Rigidbody::set_detectCollisions", (const void*)&Set<&Rigidbody::SetDetectCollisions> },
        { "KestoEngine.Rigidbody::get_useConeFriction", (const void*)&Get<&Rigidbody::GetUseConeFriction> },
        { "KestoEngine.Rigidbody::set_useConeFriction", (const void*)&Set<&Rigidbody::SetUseConeFriction> },
        { "KestoEngine.Rigidbody::INTERNAL_get_position", (const void*)&GetRecord<&Rigidbody::GetPosition> },
        { "KestoEngine.Rigidbody::INTERNAL_set_position", (const void*)&SetRecord<&Rigidbody::SetPosition> },
        { "KestoEngine.Rigidbody::INTERNAL_get_rotation", (const void*)&GetRecord<&Rigidbody::GetRotation> },
        { "KestoEngine.Rigidbody::INTERNAL_set_rotation", (const void*)&SetRecord<&Rigidbody::SetRotation> },
        { "KestoEngine.Rigidbody::get_interpolation", (const void*)&Get<&Rigidbody::GetInterpolation> },
        { "KestoEngine.Rigidbody::set_interpolation", (const void*)&Set<&Rigidbody::SetInterpolation> },
        { "KestoEngine.Rigidbody::get_solverIterationCount", (const void*)&Get<&Rigidbody::GetSolverIterationCount> },
        { "KestoEngine.Rigidbody::set_solverIterationCount", (const void*)&Set<&Rigidbody::SetSolverIterationCount> },
        { "KestoEngine.Rigidbody::get_sleepVelocity", (const void*)&Get<&Rigidbody::GetSleepVelocity> },
        { "KestoEngine.Rigidbody::set_sleepVelocity", (const void*)&Set<&Rigidbody::SetSleepVelocity> },
        { "KestoEngine.Rigidbody::get_sleepAngularVelocity", (const void*)&Get<&Rigidbody::GetSleepAngularVelocity> },
        { "KestoEngine.Rigidbody::set_sleepAngularVelocity", (const void*)&Set<&Rigidbody::SetSleepAngularVelocity> },
        { "KestoEngine.Rigidbody::get_maxAngularVelocity", (const void*)&Get<&Rigidbody::GetMaxAngularVelocity> },
        { "KestoEngine.Rigidbody::set_maxAngularVelocity", (const void*)&Set<&Rigidbody::SetMaxAngularVelocity> },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_SetDensity", (const void*)&Rigidbody_INTERNAL_CALL_SetDensity },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddForce", (const void*)&Rigidbody_INTERNAL_CALL_AddForce },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddRelativeForce", (const void*)&Rigidbody_INTERNAL_CALL_AddRelativeForce },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddTorque", (const void*)&Rigidbody_INTERNAL_CALL_AddTorque },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque", (const void*)&Rigidbody_INTERNAL_CALL_AddRelativeTorque },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition", (const void*)&Rigidbody_INTERNAL_CALL_AddForceAtPosition },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce", (const void*)&Rigidbody_INTERNAL_CALL_AddExplosionForce },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_ClosestPointOnBounds", (const void*)&Rigidbody_INTERNAL_CALL_ClosestPointOnBounds },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_GetPointVelocity", (const void*)&Rigidbody_INTERNAL_CALL_GetPointVelocity },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_GetRelativePointVelocity", (const void*)&Rigidbody_INTERNAL_CALL_GetRelativePointVelocity },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_MovePosition", (const void*)&Rigidbody_INTERNAL_CALL_MovePosition },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_MoveRotation", (const void*)&Rigidbody_INTERNAL_CALL_MoveRotation },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_Sleep", (const void*)&Rigidbody_INTERNAL_CALL_Sleep },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_IsSleeping", (const void*)&Rigidbody_INTERNAL_CALL_IsSleeping },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_WakeUp", (const void*)&Rigidbody_INTERNAL_CALL_WakeUp },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_SweepTest", (const void*)&Rigidbody_INTERNAL_CALL_SweepTest },
        { "KestoEngine.Rigidbody::INTERNAL_CALL_SweepTestAll", (const void*)&Rigidbody_INTERNAL_CALL_SweepTestAll },
        { "KestoEngine.ConstantForce::INTERNAL_get_force", (const void*)&GetRecord<&ConstantForce::GetForce> },
        { "KestoEngine.ConstantForce::INTERNAL_set_force", (const void*)&SetRecord<&ConstantForce::SetForce> },
        { "KestoEngine.ConstantForce::INTERNAL_get_relativeForce", (const void*)&GetRecord<&ConstantForce::GetRelativeForce> },
        { "KestoEngine.ConstantForce::INTERNAL_set_relativeForce", (const void*)&SetRecord<&ConstantForce::SetRelativeForce> },
        { "KestoEngine.ConstantForce::INTERNAL_get_torque", (const void*)&GetRecord<&ConstantForce::GetTorque> },
        { "KestoEngine.ConstantForce::INTERNAL_set_torque", (const void*)&SetRecord<&ConstantForce::SetTorque> },
        { "KestoEngine.ConstantForce::INTERNAL_get_relativeTorque", (const void*)&GetRecord<&ConstantForce::GetRelativeTorque> },
        { "KestoEngine.ConstantForce::INTERNAL_set_relativeTorque", (const void*)&SetRecord<&ConstantForce::SetRelativeTorque> },
    };
    // For Rigidbody, 22 properties with both calls, one that can only be read and 17 methods give
    // 44 + 1 + 17 = 62. ConstantForce has four properties with both calls, which makes 8.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 70, "the managed Rigidbody and ConstantForce declare 62 and 8 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddRigidbodyBindingsRegistration()
{
    // Starts false and stays true after the first call, so the table's function is queued a single
    // time however often this runs. The flag is a plain bool with no locking of its own.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterRigidbodyBindings);
    }
}
