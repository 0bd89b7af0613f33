/*
 * Exposes the native joints to managed code: the shared Joint properties, then those of the hinge,
 * spring, character and configurable joints. Most entries are template instantiations that forward
 * to one native getter or setter. Hand-written functions cover the two cases that do not fit that
 * pattern: the connected body, which is an object reference, and the configurable joint's motions,
 * which share one indexed native accessor. AddJointBindingsRegistration queues
 * RegisterJointBindings as a callback, and running that callback submits the whole table. No joint
 * state is kept here; reads and writes go straight to the native joint.
 */
#include "Runtime/ExportGenerated/Physics/JointBindings.h"

#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"

using namespace PropertyBindings;
using Kesto::CharacterJoint;
using Kesto::ConfigurableJoint;
using Kesto::HingeJoint;
using Kesto::Joint;
using Kesto::SpringJoint;

namespace
{
// Null when the reference names nothing or a body that is gone.
MonoObject* Joint_get_connectedBody(MonoObject* self)
{
    // Converting to the base Joint type lets this one function serve the hinge, spring, character
    // and configurable joints, which is why the property appears in the table once, under Joint.
    // The checked conversion can yield null, so the pointer is tested before it is used.
    Joint* joint = ScriptingObjectToObjectChecked<Joint>(self);
    if (joint == nullptr)
        return nullptr;
    // The native joint hands back a plain pointer, which is turned into its managed object on the
    // next line. Nothing is cached between calls, so a script that reads the property again after
    // changing it sees the joint's current body.
    Rigidbody* body = joint->GetConnectedBody();
    return ScriptingObjectOfObject(body);
}

// Null and destroyed bodies are taken by their instance id: the joint connects to the world.
void Joint_set_connectedBody(MonoObject* self, MonoObject* body)
{
    // Only the joint is converted to a native pointer; the body stays an instance id wrapped in a
    // PPtr. Converting the body with the checked call as well would add a second null case to
    // handle, whereas the id lets null, destroyed and live bodies take the same path into
    // SetConnectedBody. If the joint itself converts to null, the assignment is dropped without
    // touching anything.
    if (Joint* joint = ScriptingObjectToObjectChecked<Joint>(self))
        joint->SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(GetInstanceIDOfScriptingObject(body)));
}

// The six motions by index: 0..2 linear x, y, z, 3..5 angular x, y, z.
template<int Index>
int ConfigurableJoint_GetMotion(MonoObject* self)
{
    // Index is a template argument because the managed getter passes nothing but the receiver, so
    // there is no parameter that could say which motion is wanted. Each index used in the table
    // therefore produces its own function with its own address. For example, get_angularYMotion is
    // bound to the instantiation for 4 and ends up calling GetMotion(4).
    ConfigurableJoint* joint = ScriptingObjectToObjectChecked<ConfigurableJoint>(self);
    // The motion crosses to managed code as a plain int. A null receiver gives 0, and the function
    // reports nothing else to tell that case apart from a joint whose motion reads 0.
    return joint != nullptr ? joint->GetMotion(Index) : 0;
}

// Setter counterpart of ConfigurableJoint_GetMotion. A property's getter and setter must be
// instantiated with the same index, or a script would write one motion and read back another:
// set_zMotion and get_zMotion both use 2, while set_angularXMotion and get_angularXMotion both use
// 3. The compiler cannot notice a mismatch, since all the instantiations of one template have the
// same signature.
template<int Index>
void ConfigurableJoint_SetMotion(MonoObject* self, int motion)
{
    // The value is forwarded exactly as the script gave it, with no range check at this level. A
    // null receiver makes the call a no-op.
    if (ConfigurableJoint* joint = ScriptingObjectToObjectChecked<ConfigurableJoint>(self))
        joint->SetMotion(Index, motion);
}

// Builds no state of its own: it passes the static table to RegisterInternalCallEntries and
// returns that call's result unchanged. It has the shape AddInternalCallRegistration accepts,
// taking no arguments and returning bool, so it can be handed over as a plain function pointer.
bool RegisterJointBindings()
{
    // In this table the INTERNAL_ names go with GetRecord and SetRecord, and the names without
    // that prefix with Get, Set or a hand-written function. Choose by the type of the property,
    // not by its name: spring is a record on HingeJoint but a plain value on SpringJoint. Members
    // of the base Joint, such as axis and anchor, are listed once under Joint and not repeated for
    // the derived joints. The hinge's velocity and angle have getters only. The function addresses
    // are cast to const void*, so a signature that disagrees with the managed declaration still
    // compiles.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Joint::get_connectedBody", (const void*)&Joint_get_connectedBody },
        { "KestoEngine.Joint::set_connectedBody", (const void*)&Joint_set_connectedBody },
        { "KestoEngine.Joint::INTERNAL_get_axis", (const void*)&GetRecord<&Joint::GetAxis> },
        { "KestoEngine.Joint::INTERNAL_set_axis", (const void*)&SetRecord<&Joint::SetAxis> },
        { "KestoEngine.Joint::INTERNAL_get_anchor", (const void*)&GetRecord<&Joint::GetAnchor> },
        { "KestoEngine.Joint::INTERNAL_set_anchor", (const void*)&SetRecord<&Joint::SetAnchor> },
        { "KestoEngine.Joint::get_breakForce", (const void*)&Get<&Joint::GetBreakForce> },
        { "KestoEngine.Joint::set_breakForce", (const void*)&Set<&Joint::SetBreakForce> },
        { "KestoEngine.Joint::get_breakTorque", (const void*)&Get<&Joint::GetBreakTorque> },
        { "KestoEngine.Joint::set_breakTorque", (const void*)&Set<&Joint::SetBreakTorque> },

        { "KestoEngine.HingeJoint::INTERNAL_get_motor", (const void*)&GetRecord<&HingeJoint::GetMotor> },
        { "KestoEngine.HingeJoint::INTERNAL_set_motor", (const void*)&SetRecord<&HingeJoint::SetMotor> },
        { "KestoEngine.HingeJoint::INTERNAL_get_limits", (const void*)&GetRecord<&HingeJoint::GetLimits> },
        { "KestoEngine.HingeJoint::INTERNAL_set_limits", (const void*)&SetRecord<&HingeJoint::SetLimits> },
        { "KestoEngine.HingeJoint::INTERNAL_get_spring", (const void*)&GetRecord<&HingeJoint::GetSpring> },
        { "KestoEngine.HingeJoint::INTERNAL_set_spring", (const void*)&SetRecord<&HingeJoint::SetSpring> },
        { "KestoEngine.HingeJoint::get_useMotor", (const void*)&Get<&HingeJoint::GetUseMotor> },
        { "KestoEngine.HingeJoint::set_useMotor", (const void*)&Set<&HingeJoint::SetUseMotor> },
        { "KestoEngine.HingeJoint::get_useLimits", (const void*)&Get<&HingeJoint::GetUseLimits> },
        { "KestoEngine.HingeJoint::set_useLimits", (const void*)&Set<&HingeJoint::SetUseLimits> },
        { "KestoEngine.HingeJoint::get_useSpring", (const void*)&Get<&HingeJoint::GetUseSpring> },
        { "KestoEngine.HingeJoint::set_useSpring", (const void*)&Set<&HingeJoint::SetUseSpring> },
        { "KestoEngine.HingeJoint::get_velocity", (const void*)&Get<&HingeJoint::GetVelocity> },
        { "KestoEngine.HingeJoint::get_angle", (const void*)&Get<&HingeJoint::GetAngle> },

        { "KestoEngine.SpringJoint::get_spring", (const void*)&Get<&SpringJoint::GetSpring> },
        { "KestoEngine.SpringJoint::set_spring", (const void*)&Set<&SpringJoint::SetSpring> },
        { "KestoEngine.SpringJoint::get_damper", (const void*)&Get<&SpringJoint::GetDamper> },
        { "KestoEngine.SpringJoint::set_damper", (const void*)&Set<&SpringJoint::SetDamper> },
        { "KestoEngine.SpringJoint::get_minDistance", (const void*)&Get<&SpringJoint::GetMinDistance> },
        { "KestoEngine.SpringJoint::set_minDistance", (const void*)&Set<&SpringJoint::SetMinDistance> },
        { "KestoEngine.SpringJoint::get_maxDistance", (const void*)&Get<&SpringJoint::GetMaxDistance> },
        { "KestoEngine.SpringJoint::set_maxDistance", (const void*)&Set<&SpringJoint::SetMaxDistance> },

        { "KestoEngine.CharacterJoint::INTERNAL_get_swingAxis", (const void*)&GetRecord<&CharacterJoint::GetSwingAxis> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_swingAxis", (const void*)&SetRecord<&CharacterJoint::SetSwingAxis> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_lowTwistLimit", (const void*)&GetRecord<&CharacterJoint::GetLowTwistLimit> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_lowTwistLimit", (const void*)&SetRecord<&CharacterJoint::SetLowTwistLimit> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_highTwistLimit", (const void*)&GetRecord<&CharacterJoint::GetHighTwistLimit> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_highTwistLimit", (const void*)&SetRecord<&CharacterJoint::SetHighTwistLimit> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_swing1Limit", (const void*)&GetRecord<&CharacterJoint::GetSwing1Limit> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_swing1Limit", (const void*)&SetRecord<&CharacterJoint::SetSwing1Limit> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_swing2Limit", (const void*)&GetRecord<&CharacterJoint::GetSwing2Limit> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_swing2Limit", (const void*)&SetRecord<&CharacterJoint::SetSwing2Limit> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_targetRotation", (const void*)&GetRecord<&CharacterJoint::GetTargetRotation> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_targetRotation", (const void*)&SetRecord<&CharacterJoint::SetTargetRotation> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_targetAngularVelocity", (const void*)&GetRecord<&CharacterJoint::GetTargetAngularVelocity> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_targetAngularVelocity", (const void*)&SetRecord<&CharacterJoint::SetTargetAngularVelocity> },
        { "KestoEngine.CharacterJoint::INTERNAL_get_rotationDrive", (const void*)&GetRecord<&CharacterJoint::GetRotationDrive> },
        { "KestoEngine.CharacterJoint::INTERNAL_set_rotationDrive", (const void*)&SetRecord<&CharacterJoint::SetRotationDrive> },

        { "KestoEngine.ConfigurableJoint::INTERNAL_get_secondaryAxis", (const void*)&GetRecord<&ConfigurableJoint::GetSecondaryAxis> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_secondaryAxis", (const void*)&SetRecord<&ConfigurableJoint::SetSecondaryAxis> },
        { "KestoEngine.ConfigurableJoint::get_xMotion", (const void*)&ConfigurableJoint_GetMotion<0> },
        { "KestoEngine.ConfigurableJoint::set_xMotion", (const void*)&ConfigurableJoint_SetMotion<0> },
        { "KestoEngine.ConfigurableJoint::get_yMotion", (const void*)&ConfigurableJoint_GetMotion<1> },
        { "KestoEngine.ConfigurableJoint::set_yMotion", (const void*)&ConfigurableJoint_SetMotion<1> },
        { "KestoEngine.ConfigurableJoint::get_zMotion", (const void*)&ConfigurableJoint_GetMotion<2> },
        { "KestoEngine.ConfigurableJoint::set_zMotion", (const void*)&ConfigurableJoint_SetMotion<2> },
        { "KestoEngine.ConfigurableJoint::get_angularXMotion", (const void*)&ConfigurableJoint_GetMotion<3> },
        { "KestoEngine.ConfigurableJoint::set_angularXMotion", (const void*)&ConfigurableJoint_SetMotion<3> },
        { "KestoEngine.ConfigurableJoint::get_angularYMotion", (const void*)&ConfigurableJoint_GetMotion<4> },
        { "KestoEngine.ConfigurableJoint::set_angularYMotion", (const void*)&ConfigurableJoint_SetMotion<4> },
        { "KestoEngine.ConfigurableJoint::get_angularZMotion", (const void*)&ConfigurableJoint_GetMotion<5> },
        { "KestoEngine.ConfigurableJoint::set_angularZMotion", (const void*)&ConfigurableJoint_SetMotion<5> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_linearLimit", (const void*)&GetRecord<&ConfigurableJoint::GetLinearLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_linearLimit", (const void*)&SetRecord<&ConfigurableJoint::SetLinearLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_lowAngularXLimit", (const void*)&GetRecord<&ConfigurableJoint::GetLowAngularXLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_lowAngularXLimit", (const void*)&SetRecord<&ConfigurableJoint::SetLowAngularXLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_highAngularXLimit", (const void*)&GetRecord<&ConfigurableJoint::GetHighAngularXLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_highAngularXLimit", (const void*)&SetRecord<&ConfigurableJoint::SetHighAngularXLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_angularYLimit", (const void*)&GetRecord<&ConfigurableJoint::GetAngularYLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_angularYLimit", (const void*)&SetRecord<&ConfigurableJoint::SetAngularYLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_angularZLimit", (const void*)&GetRecord<&ConfigurableJoint::GetAngularZLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_angularZLimit", (const void*)&SetRecord<&ConfigurableJoint::SetAngularZLimit> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_targetPosition", (const void*)&GetRecord<&ConfigurableJoint::GetTargetPosition> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_targetPosition", (const void*)&SetRecord<&ConfigurableJoint::SetTargetPosition> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_targetVelocity", (const void*)&GetRecord<&ConfigurableJoint::GetTargetVelocity> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_targetVelocity", (const void*)&SetRecord<&ConfigurableJoint::SetTargetVelocity> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_xDrive", (const void*)&GetRecord<&ConfigurableJoint::GetXDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_xDrive", (const void*)&SetRecord<&ConfigurableJoint::SetXDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_yDrive", (const void*)&GetRecord<&ConfigurableJoint::GetYDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_yDrive", (const void*)&SetRecord<&ConfigurableJoint::SetYDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_zDrive", (const void*)&GetRecord<&ConfigurableJoint::GetZDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_zDrive", (const void*)&SetRecord<&ConfigurableJoint::SetZDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_targetRotation", (const void*)&GetRecord<&ConfigurableJoint::GetTargetRotation> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_targetRotation", (const void*)&SetRecord<&ConfigurableJoint::SetTargetRotation> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_targetAngularVelocity", (const void*)&GetRecord<&ConfigurableJoint::GetTargetAngularVelocity> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_targetAngularVelocity", (const void*)&SetRecord<&ConfigurableJoint::SetTargetAngularVelocity> },
        { "KestoEngine.ConfigurableJoint::get_rotationDriveMode", (const void*)&Get<&ConfigurableJoint::GetRotationDriveMode> },
        { "KestoEngine.ConfigurableJoint::set_rotationDriveMode", (const void*)&Set<&ConfigurableJoint::SetRotationDriveMode> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_angularXDrive", (const void*)&GetRecord<&ConfigurableJoint::GetAngularXDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_angularXDrive", (const void*)&SetRecord<&ConfigurableJoint::SetAngularXDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_angularYZDrive", (const void*)&GetRecord<&ConfigurableJoint::GetAngularYZDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_angularYZDrive", (const void*)&SetRecord<&ConfigurableJoint::SetAngularYZDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_get_slerpDrive", (const void*)&GetRecord<&ConfigurableJoint::GetSlerpDrive> },
        { "KestoEngine.ConfigurableJoint::INTERNAL_set_slerpDrive", (const void*)&SetRecord<&ConfigurableJoint::SetSlerpDrive> },
        { "KestoEngine.ConfigurableJoint::get_projectionMode", (const void*)&Get<&ConfigurableJoint::GetProjectionMode> },
        { "KestoEngine.ConfigurableJoint::set_projectionMode", (const void*)&Set<&ConfigurableJoint::SetProjectionMode> },
        { "KestoEngine.ConfigurableJoint::get_projectionDistance", (const void*)&Get<&ConfigurableJoint::GetProjectionDistance> },
        { "KestoEngine.ConfigurableJoint::set_projectionDistance", (const void*)&Set<&ConfigurableJoint::SetProjectionDistance> },
        { "KestoEngine.ConfigurableJoint::get_projectionAngle", (const void*)&Get<&ConfigurableJoint::GetProjectionAngle> },
        { "KestoEngine.ConfigurableJoint::set_projectionAngle", (const void*)&Set<&ConfigurableJoint::SetProjectionAngle> },
        { "KestoEngine.ConfigurableJoint::get_configuredInWorldSpace", (const void*)&Get<&ConfigurableJoint::GetConfiguredInWorldSpace> },
        { "KestoEngine.ConfigurableJoint::set_configuredInWorldSpace", (const void*)&Set<&ConfigurableJoint::SetConfiguredInWorldSpace> },
        { "KestoEngine.ConfigurableJoint::get_swapBodies", (const void*)&Get<&ConfigurableJoint::GetSwapBodies> },
        { "KestoEngine.ConfigurableJoint::set_swapBodies", (const void*)&Set<&ConfigurableJoint::SetSwapBodies> },
    };
    // The total is 10 for Joint, 14 hinge, 8 spring, 16 character and 56 configurable, of which 12
    // are the motion accessors. Adding or removing an entry stops the build until the number is
    // changed too, so adding a property with both accessors means raising it by 2. Replacing one
    // entry with another goes unnoticed, because only the count is compared.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 104, "the managed joints declare 104 internal calls");
    // The length is computed from the array itself, so it follows the table without a separate
    // constant. This works only while kEntries is a real array in scope; through a pointer the
    // division would give a wrong count.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// The entry point for start-up code, and the only function here with external linkage; everything
// else sits in the unnamed namespace. It may be called repeatedly, since only the first call has
// an effect. The flag is an ordinary bool without a lock, so calls must not overlap on different
// threads.
void AddJointBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Raised before the hand-over, so even a nested call arriving during the next line would
        // find it set and add nothing. It is never lowered again, which limits the joints to one
        // registration for the life of the process.
        s_Added = true;
        // Passes the function itself, not its result. The table is submitted only when the
        // callback is invoked, so calling AddJointBindingsRegistration does not by itself mean
        // that the joint calls are already bound.
        AddInternalCallRegistration(RegisterJointBindings);
    }
}
