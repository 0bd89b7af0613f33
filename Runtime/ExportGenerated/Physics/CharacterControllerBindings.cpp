/*
 * Connects the managed CharacterController to the native one. Moves and collision flags have
 * functions of their own here, which resolve the receiver through Self, while plain properties use
 * the Get, Set, GetRecord and SetRecord templates with a member function as argument.
 * AddCharacterControllerBindingsRegistration adds the registration step, which passes the whole
 * table to the runtime.
 */
#include "Runtime/ExportGenerated/Physics/CharacterControllerBindings.h"

#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/CharacterController.h"

using namespace PropertyBindings;

namespace
{
// Gives null when the receiver does not resolve, so each caller tests the result before using it.
CharacterController* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<CharacterController>(self);
}

// The move's collision flags; the hits reach the scripts before the call returns.
int CharacterController_INTERNAL_CALL_Move(MonoObject* self, const Vector3f* motion)
{
    CharacterController* controller = Self(self);
    // The motion is read only after the controller has resolved. A missing controller reports 0, a
    // value with no flag set.
    return controller != nullptr ? int(controller->Move(*motion)) : 0;
}

MonoBoolean CharacterController_INTERNAL_CALL_SimpleMove(MonoObject* self, const Vector3f* speed)
{
    CharacterController* controller = Self(self);
    // The null test stops the expression early, so SimpleMove runs only on a resolved controller.
    return controller != nullptr && controller->SimpleMove(*speed) ? 1 : 0;
}

int CharacterController_get_collisionFlags(MonoObject* self)
{
    CharacterController* controller = Self(self);
    // Cast to int just as Move's result is, so scripts see the same bit values from both.
    return controller != nullptr ? int(controller->GetCollisionFlags()) : 0;
}

bool RegisterCharacterControllerBindings()
{
    // Vectors cross by pointer through the Record templates, scalars by value through Get and Set.
    // The stored addresses carry no type, so signatures must be kept in step with the managed
    // declarations by hand.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.CharacterController::INTERNAL_CALL_SimpleMove", (const void*)&CharacterController_INTERNAL_CALL_SimpleMove },
        { "KestoEngine.CharacterController::INTERNAL_CALL_Move", (const void*)&CharacterController_INTERNAL_CALL_Move },
        { "KestoEngine.CharacterController::get_isGrounded", (const void*)&Get<&CharacterController::IsGrounded> },
        { "KestoEngine.CharacterController::INTERNAL_get_velocity", (const void*)&GetRecord<&CharacterController::GetVelocity> },
        { "KestoEngine.CharacterController::get_collisionFlags", (const void*)&CharacterController_get_collisionFlags },
        { "KestoEngine.CharacterController::get_radius", (const void*)&Get<&CharacterController::GetRadius> },
        { "KestoEngine.CharacterController::set_radius", (const void*)&Set<&CharacterController::SetRadius> },
        { "KestoEngine.CharacterController::get_height", (const void*)&Get<&CharacterController::GetHeight> },
        { "KestoEngine.CharacterController::set_height", (const void*)&Set<&CharacterController::SetHeight> },
        { "KestoEngine.CharacterController::INTERNAL_get_center", (const void*)&GetRecord<&CharacterController::GetCenter> },
        { "KestoEngine.CharacterController::INTERNAL_set_center", (const void*)&SetRecord<&CharacterController::SetCenter> },
        { "KestoEngine.CharacterController::get_slopeLimit", (const void*)&Get<&CharacterController::GetSlopeLimit> },
        { "KestoEngine.CharacterController::set_slopeLimit", (const void*)&Set<&CharacterController::SetSlopeLimit> },
        { "KestoEngine.CharacterController::get_stepOffset", (const void*)&Get<&CharacterController::GetStepOffset> },
        { "KestoEngine.CharacterController::set_stepOffset", (const void*)&Set<&CharacterController::SetStepOffset> },
        { "KestoEngine.CharacterController::get_detectCollisions", (const void*)&Get<&CharacterController::GetDetectCollisions> },
        { "KestoEngine.CharacterController::set_detectCollisions", (const void*)&Set<&CharacterController::SetDetectCollisions> },
    };
    // Adding or dropping an entry without changing this number stops the build.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 17, "the managed CharacterController declares 17 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddCharacterControllerBindingsRegistration()
{
    static bool s_Added = false;
    // Keeps repeated calls from adding the registration again.
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterCharacterControllerBindings);
    }
}
