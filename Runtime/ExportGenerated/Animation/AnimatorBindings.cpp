/*
 * Exposes the native Animator to managed scripts as a table of internal calls. A call resolves its
 * component through Self, forwards the arguments and converts the result; with no animator,
 * getters answer a fixed fallback and setters do nothing. Parameters can be addressed by name or
 * by ID: names are hashed by ScriptingStringToHash, and a failed access goes to ReportByName or
 * ReportByID after it has run. Small structs cross as raw memory, which is why their sizes are
 * asserted, while clip arrays are built from a layout read from the runtime.
 * AddAnimatorBindingsRegistration queues the table and has to run before the start-up handles its
 * registrations.
 */
#include "Runtime/ExportGenerated/Animation/AnimatorBindings.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Tarvel/base/NameId.h"

// The records cross by value or by pointer as raw memory: plain, and as large as the managed ones.
static_assert(sizeof(AnimatorStateInfo) == 20 && std::is_trivially_copyable<AnimatorStateInfo>::value,
    "AnimatorStateInfo must match the managed layout");
// Returned by value from GetAnimatorTransitionInfo, which also clears it with memset; that is
// valid only while the type stays trivially copyable.
static_assert(sizeof(AnimatorTransitionInfo) == 12 && std::is_trivially_copyable<AnimatorTransitionInfo>::value,
    "AnimatorTransitionInfo must match the managed layout");
// MatchTarget reads this mask through a pointer to the managed struct, so a field added on one
// side only would shift or overrun the data.
static_assert(sizeof(MatchTargetWeightMask) == 16 && std::is_trivially_copyable<MatchTargetWeightMask>::value,
    "MatchTargetWeightMask must match the managed layout");
// Three and four packed floats. These types are returned by value and also read and written
// through pointers, so both directions depend on the sizes.
static_assert(sizeof(Vector3f) == 12 && sizeof(Quaternionf) == 16, "Vector3 and Quaternion must match the managed layout");

// Hashes a managed name to the signed ID that the parameter calls use. ASCII names take a route
// without allocation, since each character is one byte in UTF-8 and narrowing gives the same bytes
// as a conversion. Other names are converted and hashed by the animator. It lies outside the
// unnamed namespace, so other sources can link to it.
int32_t ScriptingStringToHash(MonoString* name)
{
    // A null name hashes to 0, so the lookup goes on with that ID and the animator's own result
    // decides what is reported.
    if (name == nullptr)
        return 0;
    // Counted in UTF-16 units and not in characters. That is the right bound for the unit array
    // below, which is read by length and not up to a terminator.
    const size_t length = size_t(mono_string_length(name));
    const uint16_t* units = reinterpret_cast<const uint16_t*>(mono_string_chars(name));
    if (IsAsciiString16(units, length))
    {
        // Narrowed a block at a time into the running CRC: no allocation for any length.
        uint32_t crc = 0;
        char block[64];
        for (size_t done = 0; done < length;)
        {
            // The last block takes what is left. A name of 150 units is handled as 64, 64 and 22.
            const size_t count = length - done < sizeof(block) ? length - done : sizeof(block);
            NarrowAsciiString16(block, units + done, count);
            // The previous result goes in as the seed, which makes the blocks count as one
            // continuous run of bytes. Starting each block from 0 would give a different hash for
            // names longer than 64.
            crc = tarvel::ComputeCRC32(block, count, crc);
            done += count;
        }
        // The managed side holds IDs as signed integers. The cast keeps the bits, so 0xFFFFFFFF
        // becomes -1.
        return int32_t(crc);
    }
    return Animator::StringToHash(ScriptingStringToStdString(name).c_str());
}

namespace
{
// The checked lookup that the calls start with. Its result can still be null, so each caller tests
// it before touching the animator.
Animator* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Animator>(self);
}

// Makes the result exactly 0 or 1 in the type that Mono expects for a returned bool.
MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// ---- Parameters

// A failed access is reported through the animator (warnings only with log warnings on); the
// component is looked up again, without raising, since the access already ran.
void ReportByName(MonoObject* self, ParameterAccessResult result, MonoString* name)
{
    // Success leaves before the name is converted, so the common case pays for no string.
    if (result == kParameterAccessOK)
        return;
    if (Animator* animator = ScriptingObjectToObject<Animator>(self))
        animator->ReportParameterResult(result, ScriptingStringToStdString(name).c_str());
}

// The counterpart for calls made with an ID. There is no name to show here, so the animator is
// given the number.
void ReportByID(MonoObject* self, ParameterAccessResult result, int id)
{
    if (result == kParameterAccessOK)
        return;
    if (Animator* animator = ScriptingObjectToObject<Animator>(self))
        animator->ReportParameterResultForID(result, id);
}

int32_t Animator_StringToHash(MonoString* name)
{
    return ScriptingStringToHash(name);
}

// The pattern of the calls by name: hash the name, run the access, then pass its result on with
// the original string. The name is kept for the report because the hash cannot be turned back into
// it.
void Animator_SetFloatString(MonoObject* self, MonoString* name, float value)
{
    if (Animator* animator = Self(self))
        ReportByName(self, animator->SetFloat(ScriptingStringToHash(name), value), name);
}

// Uses the caller's number as it is, so a script that hashed the name once with StringToHash skips
// the hashing on later calls.
void Animator_SetFloatID(MonoObject* self, int id, float value)
{
    if (Animator* animator = Self(self))
        ReportByID(self, animator->SetFloat(id, value), id);
}

float Animator_GetFloatString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0.0f;
    float value = 0.0f;
    ParameterAccessResult result = animator->GetFloat(ScriptingStringToHash(name), value);
    ReportByName(self, result, name);
    // A failed read answers 0 whatever the animator may have left in the variable. The script
    // cannot tell this from a stored 0 except by the warning.
    return result == kParameterAccessOK ? value : 0.0f;
}

float Animator_GetFloatID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0.0f;
    float value = 0.0f;
    ParameterAccessResult result = animator->GetFloat(id, value);
    ReportByID(self, result, id);
    return result == kParameterAccessOK ? value : 0.0f;
}

void Animator_SetBoolString(MonoObject* self, MonoString* name, ScriptingBool value)
{
    // The incoming ScriptingBool is converted to a C++ bool before the animator sees it.
    if (Animator* animator = Self(self))
        ReportByName(self, animator->SetBool(ScriptingStringToHash(name), ScriptingBoolToBool(value)), name);
}

void Animator_SetBoolID(MonoObject* self, int id, ScriptingBool value)
{
    if (Animator* animator = Self(self))
        ReportByID(self, animator->SetBool(id, ScriptingBoolToBool(value)), id);
}

MonoBoolean Animator_GetBoolString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    bool value = false;
    ParameterAccessResult result = animator->GetBool(ScriptingStringToHash(name), value);
    ReportByName(self, result, name);
    // True needs both a successful access and a true value, so a missing parameter reads as false.
    return Bool(result == kParameterAccessOK && value);
}

MonoBoolean Animator_GetBoolID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    bool value = false;
    ParameterAccessResult result = animator->GetBool(id, value);
    ReportByID(self, result, id);
    return Bool(result == kParameterAccessOK && value);
}

// Differs from the float calls only in the type. The value goes to the animator without a range
// check here.
void Animator_SetIntegerString(MonoObject* self, MonoString* name, int value)
{
    if (Animator* animator = Self(self))
        ReportByName(self, animator->SetInteger(ScriptingStringToHash(name), value), name);
}

void Animator_SetIntegerID(MonoObject* self, int id, int value)
{
    if (Animator* animator = Self(self))
        ReportByID(self, animator->SetInteger(id, value), id);
}

int Animator_GetIntegerString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    int value = 0;
    ParameterAccessResult result = animator->GetInteger(ScriptingStringToHash(name), value);
    ReportByName(self, result, name);
    // Falls back to 0 on failure, in line with the float and bool reads.
    return result == kParameterAccessOK ? value : 0;
}

int Animator_GetIntegerID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    int value = 0;
    ParameterAccessResult result = animator->GetInteger(id, value);
    ReportByID(self, result, id);
    return result == kParameterAccessOK ? value : 0;
}

// Vectors are stored as four floats with w = 0.
ParameterAccessResult SetVector(Animator& animator, int id, const Vector3f& value)
{
    const float stored[4] = { value.x, value.y, value.z, 0.0f };
    return animator.SetVector(id, stored);
}

// Stored as given, without normalising; GetQuaternion does that on the way out. A value of (0, 0,
// 0, 2) is therefore stored as it is and read back as (0, 0, 0, 1). It uses the same animator call
// as vectors, so both share one kind of parameter.
ParameterAccessResult SetQuaternion(Animator& animator, int id, const Quaternionf& value)
{
    const float stored[4] = { value.x, value.y, value.z, value.w };
    return animator.SetVector(id, stored);
}

// Cleared first: a failed query answers the zero vector.
Vector3f GetVector(Animator& animator, int id, ParameterAccessResult& result)
{
    float stored[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    result = animator.GetVector(id, stored);
    if (result != kParameterAccessOK)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // The fourth float is dropped. If the parameter was written as a quaternion, its w does not
    // reach the script through this call.
    return Vector3f(stored[0], stored[1], stored[2]);
}

// The stored four floats normalised; a failed query (or a zero record) answers all zeros.
Quaternionf GetQuaternion(Animator& animator, int id, ParameterAccessResult& result)
{
    float stored[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    result = animator.GetVector(id, stored);
    Quaternionf value(0.0f, 0.0f, 0.0f, 0.0f);
    if (result != kParameterAccessOK)
        return value;
    // The length of the four stored floats. For (0, 0, 3, 4) it is 5, and the answer is (0, 0,
    // 0.6, 0.8).
    const float length = std::sqrt(stored[0] * stored[0] + stored[1] * stored[1] + stored[2] * stored[2] + stored[3] * stored[3]);
    // Written as a negated comparison so that a NaN length also ends here. It avoids dividing by
    // zero for a parameter that was never set to a rotation and still holds zeros.
    if (!(length > 0.0f))
        return value;
    return Quaternionf(stored[0] / length, stored[1] / length, stored[2] / length, stored[3] / length);
}

// Structs arrive by pointer from the managed wrapper, so the value is dereferenced here and must
// not be null.
void Animator_INTERNAL_CALL_SetVectorString(MonoObject* self, MonoString* name, const Vector3f* value)
{
    if (Animator* animator = Self(self))
        ReportByName(self, SetVector(*animator, ScriptingStringToHash(name), *value), name);
}

void Animator_INTERNAL_CALL_SetVectorID(MonoObject* self, int id, const Vector3f* value)
{
    if (Animator* animator = Self(self))
        ReportByID(self, SetVector(*animator, id, *value), id);
}

Vector3f Animator_GetVectorString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Left unset on purpose of the call below: GetVector assigns it before either of its returns,
    // so the report reads a defined result.
    ParameterAccessResult result;
    Vector3f value = GetVector(*animator, ScriptingStringToHash(name), result);
    ReportByName(self, result, name);
    // No second test of the result is needed, as GetVector has already replaced a failed read with
    // the zero vector.
    return value;
}

Vector3f Animator_GetVectorID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    ParameterAccessResult result;
    Vector3f value = GetVector(*animator, id, result);
    ReportByID(self, result, id);
    return value;
}

// Shares its storage form with the vector calls through SetQuaternion, which differs in keeping w.
void Animator_INTERNAL_CALL_SetQuaternionString(MonoObject* self, MonoString* name, const Quaternionf* value)
{
    if (Animator* animator = Self(self))
        ReportByName(self, SetQuaternion(*animator, ScriptingStringToHash(name), *value), name);
}

void Animator_INTERNAL_CALL_SetQuaternionID(MonoObject* self, int id, const Quaternionf* value)
{
    if (Animator* animator = Self(self))
        ReportByID(self, SetQuaternion(*animator, id, *value), id);
}

Quaternionf Animator_GetQuaternionString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    // All zeros, the same answer as a failed query, and not the identity that the body, root and
    // target rotations fall back to. A script can thus recognise that no rotation was read.
    if (animator == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    ParameterAccessResult result;
    Quaternionf value = GetQuaternion(*animator, ScriptingStringToHash(name), result);
    ReportByName(self, result, name);
    return value;
}

Quaternionf Animator_GetQuaternionID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    ParameterAccessResult result;
    Quaternionf value = GetQuaternion(*animator, id, result);
    ReportByID(self, result, id);
    return value;
}

// Controlled by a curve is the true answer, not a failure.
MonoBoolean Animator_IsParameterControlledByCurveString(MonoObject* self, MonoString* name)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    ParameterAccessResult result = animator->IsParameterControlledByCurve(ScriptingStringToHash(name));
    // Tested before the report because this code is not kParameterAccessOK: passing it on would
    // report a valid answer as a failed access.
    if (result == kParameterAccessControlledByCurve)
        return 1;
    ReportByName(self, result, name);
    // Reached both for a parameter that no curve controls and for a failed query. Only the second
    // one produces a report.
    return 0;
}

MonoBoolean Animator_IsParameterControlledByCurveID(MonoObject* self, int id)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    // Same order as the version by name: the curve result is taken out before the remaining codes
    // are reported by number.
    ParameterAccessResult result = animator->IsParameterControlledByCurve(id);
    if (result == kParameterAccessControlledByCurve)
        return 1;
    ReportByID(self, result, id);
    return 0;
}

// The damped form of SetFloat. The target value, damping time and time step go to the animator
// unchanged, and the smoothing is done there; a failure is reported like that of a plain set.
void Animator_SetFloatStringDamp(MonoObject* self, MonoString* name, float value, float dampTime, float deltaTime)
{
    if (Animator* animator = Self(self))
        ReportByName(self, animator->SetFloatDamp(ScriptingStringToHash(name), value, dampTime, deltaTime), name);
}

void Animator_SetFloatIDDamp(MonoObject* self, int id, float value, float dampTime, float deltaTime)
{
    if (Animator* animator = Self(self))
        ReportByID(self, animator->SetFloatDamp(id, value, dampTime, deltaTime), id);
}

// ---- Avatar and controller

MonoBoolean Animator_get_isHuman(MonoObject* self)
{
    Animator* animator = Self(self);
    // The null test comes first and short-circuits, so a missing animator answers false without
    // being used. The other bool getters rely on the same order.
    return Bool(animator != nullptr && animator->IsHuman());
}

float Animator_get_humanScale(MonoObject* self)
{
    Animator* animator = Self(self);
    // The fallback is 1 and not 0, so a script that multiplies by the scale leaves its value as it
    // was.
    return animator != nullptr ? animator->GetHumanScale() : 1.0f;
}

MonoObject* Animator_get_avatar(MonoObject* self)
{
    Animator* animator = Self(self);
    // The native object is turned into its managed wrapper, so scripts get an object reference and
    // not a native address.
    return animator != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(animator->GetAvatar())) : nullptr;
}

// Optional: null removes the avatar.
void Animator_set_avatar(MonoObject* self, MonoObject* avatar)
{
    if (Animator* animator = Self(self))
        animator->SetAvatar(ScriptingObjectToObject<Avatar>(avatar));
}

MonoObject* Animator_get_runtimeAnimatorController(MonoObject* self)
{
    Animator* animator = Self(self);
    // Answers whichever controller the animator holds. The restriction on kinds applies in the
    // setter only.
    return animator != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(animator->GetRuntimeAnimatorController())) : nullptr;
}

// Only an animator controller is taken: null or another kind of controller keeps the current one.
void Animator_set_runtimeAnimatorController(MonoObject* self, MonoObject* controller)
{
    Animator* animator = Self(self);
    if (animator == nullptr)
        return;
    RuntimeAnimatorController* converted = ScriptingObjectToObject<RuntimeAnimatorController>(controller);
    // The null test has to stay in front, since IsAnimatorController is given the converted
    // pointer. A refused controller is ignored without a message.
    if (converted != nullptr && IsAnimatorController(converted))
        animator->SetRuntimeAnimatorController(converted);
}

MonoBoolean Animator_get_isInManagerList(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->IsInManagerList());
}

// Lets a script advance the animator by its own time step. The step is not checked here, so a zero
// or negative one reaches the animator as given.
void Animator_Update(MonoObject* self, float deltaTime)
{
    if (Animator* animator = Self(self))
        animator->Update(deltaTime);
}

MonoBoolean Animator_get_logWarnings(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->GetLogWarnings());
}

void Animator_set_logWarnings(MonoObject* self, ScriptingBool value)
{
    // Decides whether failed parameter accesses show up as warnings. The accesses themselves
    // answer the same either way.
    if (Animator* animator = Self(self))
        animator->SetLogWarnings(ScriptingBoolToBool(value));
}

// ---- Root motion and body

Vector3f Animator_get_deltaPosition(MonoObject* self)
{
    Animator* animator = Self(self);
    // Returned by value, unlike the root and body positions, which are written through a pointer.
    // The two forms have to match how the managed side declares each call.
    return animator != nullptr ? animator->GetDeltaPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Animator_get_deltaRotation(MonoObject* self)
{
    Animator* animator = Self(self);
    // The identity rotation: applying it for a missing animator turns nothing, whereas four zeros
    // would not be a valid rotation.
    return animator != nullptr ? animator->GetDeltaRotation() : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Animator_INTERNAL_get_rootPosition(MonoObject* self, Vector3f* value)
{
    *value = Vector3f(0.0f, 0.0f, 0.0f);
    // The caller's struct was filled with zeros before this lookup, so it holds a defined value
    // even when no animator is found.
    if (Animator* animator = Self(self))
        *value = animator->GetRootPosition();
}

void Animator_INTERNAL_set_rootPosition(MonoObject* self, const Vector3f* value)
{
    // The pointer is read only after the animator has been found.
    if (Animator* animator = Self(self))
        animator->SetRootPosition(*value);
}

void Animator_INTERNAL_get_rootRotation(MonoObject* self, Quaternionf* value)
{
    *value = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // The identity is already in place here, so a missing animator leaves a usable rotation in the
    // caller's struct.
    if (Animator* animator = Self(self))
        *value = animator->GetRootRotation();
}

void Animator_INTERNAL_set_rootRotation(MonoObject* self, const Quaternionf* value)
{
    if (Animator* animator = Self(self))
        animator->SetRootRotation(*value);
}

MonoBoolean Animator_get_applyRootMotion(MonoObject* self)
{
    Animator* animator = Self(self);
    // Reads the setting from the animator at each call; nothing is cached on this side.
    return Bool(animator != nullptr && animator->GetApplyRootMotion());
}

void Animator_set_applyRootMotion(MonoObject* self, ScriptingBool value)
{
    if (Animator* animator = Self(self))
        animator->SetApplyRootMotion(ScriptingBoolToBool(value));
}

MonoBoolean Animator_get_animatePhysics(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->GetAnimatePhysics());
}

void Animator_set_animatePhysics(MonoObject* self, ScriptingBool value)
{
    if (Animator* animator = Self(self))
        animator->SetAnimatePhysics(ScriptingBoolToBool(value));
}

// Read-only for scripts: the table below has no setter for it.
float Animator_get_gravityWeight(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetGravityWeight() : 0.0f;
}

void Animator_INTERNAL_get_bodyPosition(MonoObject* self, Vector3f* value)
{
    *value = Vector3f(0.0f, 0.0f, 0.0f);
    // Follows the root position getter: the default is stored first and replaced only when an
    // animator exists.
    if (Animator* animator = Self(self))
        *value = animator->GetBodyPosition();
}

void Animator_INTERNAL_set_bodyPosition(MonoObject* self, const Vector3f* value)
{
    if (Animator* animator = Self(self))
        animator->SetBodyPosition(*value);
}

void Animator_INTERNAL_get_bodyRotation(MonoObject* self, Quaternionf* value)
{
    *value = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    if (Animator* animator = Self(self))
        *value = animator->GetBodyRotation();
}

void Animator_INTERNAL_set_bodyRotation(MonoObject* self, const Quaternionf* value)
{
    // Passed on as given. Unlike the quaternion parameter getter, nothing is normalised on this
    // path.
    if (Animator* animator = Self(self))
        animator->SetBodyRotation(*value);
}

MonoBoolean Animator_get_layersAffectMassCenter(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->GetLayersAffectMassCenter());
}

void Animator_set_layersAffectMassCenter(MonoObject* self, ScriptingBool value)
{
    if (Animator* animator = Self(self))
        animator->SetLayersAffectMassCenter(ScriptingBoolToBool(value));
}

float Animator_get_speed(MonoObject* self)
{
    Animator* animator = Self(self);
    // A missing animator answers 0, the speed of something that does not advance, and not a normal
    // speed of 1.
    return animator != nullptr ? animator->GetSpeed() : 0.0f;
}

void Animator_set_speed(MonoObject* self, float value)
{
    if (Animator* animator = Self(self))
        animator->SetSpeed(value);
}

// The mode crosses as a plain integer. Neither this getter nor the setter checks it against a list
// of modes.
int Animator_get_cullingMode(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetCullingMode() : 0;
}

void Animator_set_cullingMode(MonoObject* self, int mode)
{
    if (Animator* animator = Self(self))
        animator->SetCullingMode(mode);
}

// ---- IK goals and look-at (the animator checks the goal index)

Vector3f Animator_GetIKPosition(MonoObject* self, int goal)
{
    Animator* animator = Self(self);
    // The goal is forwarded as it came; an index outside the range is for the animator to handle.
    // The zero vector here covers only the missing animator.
    return animator != nullptr ? animator->GetIKPosition(goal) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator_INTERNAL_CALL_SetIKPosition(MonoObject* self, int goal, const Vector3f* position)
{
    if (Animator* animator = Self(self))
        animator->SetIKPosition(goal, *position);
}

Quaternionf Animator_GetIKRotation(MonoObject* self, int goal)
{
    Animator* animator = Self(self);
    // Identity is the fallback here, as for the other rotations that are not parameters.
    return animator != nullptr ? animator->GetIKRotation(goal) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Animator_INTERNAL_CALL_SetIKRotation(MonoObject* self, int goal, const Quaternionf* rotation)
{
    if (Animator* animator = Self(self))
        animator->SetIKRotation(goal, *rotation);
}

float Animator_GetIKPositionWeight(MonoObject* self, int goal)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetIKPositionWeight(goal) : 0.0f;
}

void Animator_SetIKPositionWeight(MonoObject* self, int goal, float value)
{
    // The weight is not clamped at this level, so what the script passes is what the animator
    // receives.
    if (Animator* animator = Self(self))
        animator->SetIKPositionWeight(goal, value);
}

float Animator_GetIKRotationWeight(MonoObject* self, int goal)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetIKRotationWeight(goal) : 0.0f;
}

void Animator_SetIKRotationWeight(MonoObject* self, int goal, float value)
{
    if (Animator* animator = Self(self))
        animator->SetIKRotationWeight(goal, value);
}

void Animator_INTERNAL_CALL_SetLookAtPosition(MonoObject* self, const Vector3f* position)
{
    // Sets the point only. How strongly it is followed comes from the separate SetLookAtWeight
    // call.
    if (Animator* animator = Self(self))
        animator->SetLookAtPosition(*position);
}

// The animator forms the weight products: the script's values pass unchanged.
void Animator_SetLookAtWeight(MonoObject* self, float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    if (Animator* animator = Self(self))
        animator->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}

// ---- Feet

MonoBoolean Animator_get_stabilizeFeet(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->GetStabilizeFeet());
}

void Animator_set_stabilizeFeet(MonoObject* self, ScriptingBool value)
{
    if (Animator* animator = Self(self))
        animator->SetStabilizeFeet(ScriptingBoolToBool(value));
}

float Animator_get_feetPivotActive(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetFeetPivotActive() : 0.0f;
}

// A float and not a flag, in spite of its name, so it needs no bool conversion on either side.
void Animator_set_feetPivotActive(MonoObject* self, float value)
{
    if (Animator* animator = Self(self))
        animator->SetFeetPivotActive(value);
}

float Animator_get_pivotWeight(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetPivotWeight() : 0.0f;
}

// Together with the pivot weight this is output only: the table registers no setter for either.
Vector3f Animator_get_pivotPosition(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetPivotPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

float Animator_get_leftFeetBottomHeight(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetLeftFeetBottomHeight() : 0.0f;
}

float Animator_get_rightFeetBottomHeight(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetRightFeetBottomHeight() : 0.0f;
}

// ---- Layers and states

int Animator_get_layerCount(MonoObject* self)
{
    Animator* animator = Self(self);
    // With no animator the count is 0, so a script that loops over the layers makes no further
    // calls.
    return animator != nullptr ? animator->GetLayerCount() : 0;
}

MonoString* Animator_GetLayerName(MonoObject* self, int layer)
{
    Animator* animator = Self(self);
    // The answer for a missing animator is a null string. A script that uses the name directly has
    // to allow for that.
    return animator != nullptr ? CreateScriptingStringFromStdString(animator->GetLayerName(layer)) : nullptr;
}

float Animator_GetLayerWeight(MonoObject* self, int layer)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetLayerWeight(layer) : 0.0f;
}

void Animator_SetLayerWeight(MonoObject* self, int layer, float weight)
{
    // The layer index and the weight are forwarded without a check here.
    if (Animator* animator = Self(self))
        animator->SetLayerWeight(layer, weight);
}

// Cleared first: a query that fails answers all zeros.
AnimatorStateInfo StateInfo(MonoObject* self, int layer, bool currentState)
{
    AnimatorStateInfo info;
    // Clears padding as well as fields, so the bytes copied to the managed side are defined
    // throughout.
    memset(&info, 0, sizeof(info));
    if (Animator* animator = Self(self))
        animator->GetAnimatorStateInfo(layer, currentState, info);
    return info;
}

// Current and next differ only in the flag given to StateInfo, so a change to the query or to its
// fallback is made once, there.
AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(MonoObject* self, int layer)
{
    return StateInfo(self, layer, true);
}

AnimatorStateInfo Animator_GetNextAnimatorStateInfo(MonoObject* self, int layer)
{
    return StateInfo(self, layer, false);
}

AnimatorTransitionInfo Animator_GetAnimatorTransitionInfo(MonoObject* self, int layer)
{
    AnimatorTransitionInfo info;
    memset(&info, 0, sizeof(info));
    // The record was cleared above, so with no animator the script receives zeros and not stale
    // stack memory.
    if (Animator* animator = Self(self))
        animator->GetAnimatorTransitionInfo(layer, info);
    return info;
}

// The managed AnimationInfo holds a reference: its size and field offsets are the runtime's,
// read from the class the first time (and again when the class changes with the domain).
struct AnimationInfoLayout
{
    // The class this layout was read from. It is the cache key, and null means that nothing has
    // been read yet.
    MonoClass* klass = nullptr;
    // Distance in bytes from one array element to the next, without an object header.
    int elementSize = 0;
    // Offsets from the start of an element; -1 marks a field that was not found.
    int clip = -1;
    int weight = -1;
};

// Fills in the layout and answers whether it can be used. A single layout is cached, so asking for
// another class replaces it.
bool GetAnimationInfoLayout(MonoClass* klass, AnimationInfoLayout& layout)
{
    static AnimationInfoLayout s_Layout;
    if (s_Layout.klass != klass)
    {
        AnimationInfoLayout read;
        // Stored even if the fields are then missing. A class that does not fit is thus remembered
        // as unusable and not searched again on each call.
        read.klass = klass;
        MonoClassField* clip = mono_class_get_field_from_name(klass, "m_Clip");
        MonoClassField* weight = mono_class_get_field_from_name(klass, "m_Weight");
        if (clip != nullptr && weight != nullptr)
        {
            uint32_t alignment = 0;
            read.elementSize = mono_class_value_size(klass, &alignment);
            // Mono gives the offsets as they are in a boxed object, header included, but array
            // elements have no header. With a 16-byte header, a reported 16 becomes 0 and a
            // reported 24 becomes 8.
            read.clip = int(mono_field_get_offset(clip)) - int(sizeof(MonoObject));
            read.weight = int(mono_field_get_offset(weight)) - int(sizeof(MonoObject));
        }
        s_Layout = read;
    }
    layout = s_Layout;
    // Both fields must have been found and must lie wholly inside an element, or the copying in
    // ClipState would write into the next element or past the array. With 8-byte pointers, offsets
    // 0 and 8 in a 16-byte element pass: 0 + 8 and 8 + 4 both stay within 16.
    return layout.clip >= 0 && layout.weight >= 0 && layout.clip + int(sizeof(void*)) <= layout.elementSize &&
        layout.weight + int(sizeof(float)) <= layout.elementSize;
}

// A new array of exactly as many elements as the state blends clips (empty for an invalid
// layer); a clip that does not resolve stays null. References go in through the write barrier.
MonoArray* ClipState(MonoObject* self, int layer, bool currentState)
{
    Animator* animator = Self(self);
    // No animator gives a null array, which is different from the empty one for a layer without
    // clips.
    if (animator == nullptr)
        return nullptr;
    dynamic_array<AnimationInfo> clips;
    // The native list is gathered before the managed array is made, because the array's length is
    // fixed when it is created.
    animator->GetAnimationClipState(layer, currentState, clips);
    MonoClass* klass = EngineValueClass(GetCommonScriptingClasses().animationInfo, "AnimationInfo");
    AnimationInfoLayout layout;
    // Without a usable layout there is no way to place the fields, so the call answers null and
    // writes nothing.
    if (klass == nullptr || !GetAnimationInfoLayout(klass, layout))
        return nullptr;
    // Mono hands out the array zeroed. The loop relies on this: an element whose clip is skipped
    // already holds a null reference.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, clips.size());
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < clips.size(); ++i)
    {
        // The address is worked out from the runtime's element size, since no C++ struct stands
        // for the managed one.
        char* element = mono_array_addr_with_size(array, layout.elementSize, i);
        // A plain float needs no write barrier. It is written before the clip is resolved, so the
        // weight is kept even if the clip turns out to be missing.
        memcpy(element + layout.weight, &clips[i].weight, sizeof(float));
        AnimationClip* clip = PPtr<AnimationClip>::FromInstanceID(clips[i].clipInstanceID);
        // The store has to go through the barrier because the collector must learn of a reference
        // written into a heap object. A plain copy could leave the wrapper unseen by a
        // generational collection.
        if (clip != nullptr)
            mono_gc_wbarrier_generic_store(element + layout.clip, static_cast<MonoObject*>(ScriptingObjectOfObject(clip)));
    }
    return array;
}

// As with the state records, the flag alone selects between the current and the next state.
MonoArray* Animator_GetCurrentAnimationClipState(MonoObject* self, int layer)
{
    return ClipState(self, layer, true);
}

MonoArray* Animator_GetNextAnimationClipState(MonoObject* self, int layer)
{
    return ClipState(self, layer, false);
}

MonoBoolean Animator_IsInTransition(MonoObject* self, int layer)
{
    Animator* animator = Self(self);
    // Answers false for a missing animator, the same as for a layer that is not in transition.
    return Bool(animator != nullptr && animator->IsInTransition(layer));
}

// Takes no layer, unlike the queries above; the time is handed on without wrapping or clamping.
void Animator_ForceStateNormalizedTime(MonoObject* self, float normalizedTime)
{
    if (Animator* animator = Self(self))
        animator->ForceStateNormalizedTime(normalizedTime);
}

// ---- Target matching and bones (the animator checks the target index)

void Animator_INTERNAL_CALL_MatchTarget(MonoObject* self, const Vector3f* position, const Quaternionf* rotation, int target,
    const MatchTargetWeightMask* weightMask, float startNormalizedTime, float targetNormalizedTime)
{
    // The position, rotation and mask are all dereferenced here, so each must point to a complete
    // struct. The two times are passed on in the order start, then target, and are not compared.
    if (Animator* animator = Self(self))
        animator->MatchTarget(*position, *rotation, target, *weightMask, startNormalizedTime, targetNormalizedTime);
}

void Animator_InterruptMatchTarget(MonoObject* self, ScriptingBool completeMatch)
{
    // The flag goes to the animator, which decides how the match ends; nothing is finished on this
    // side.
    if (Animator* animator = Self(self))
        animator->InterruptMatchTarget(ScriptingBoolToBool(completeMatch));
}

MonoBoolean Animator_get_isMatchingTarget(MonoObject* self)
{
    Animator* animator = Self(self);
    return Bool(animator != nullptr && animator->IsMatchingTarget());
}

// Chooses what targetPosition and targetRotation describe, so a script calls it before it reads
// them.
void Animator_SetTarget(MonoObject* self, int target, float targetNormalizedTime)
{
    if (Animator* animator = Self(self))
        animator->SetTarget(target, targetNormalizedTime);
}

Vector3f Animator_get_targetPosition(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetTargetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Animator_get_targetRotation(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetTargetRotation() : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// The transform is required.
MonoBoolean Animator_IsControlled(MonoObject* self, MonoObject* transform)
{
    // The animator is resolved before the transform, so when both are invalid the error concerns
    // the animator.
    Animator* animator = Self(self);
    if (animator == nullptr)
        return 0;
    // The checked conversion is used because the argument is required, in contrast to set_avatar,
    // where null has a meaning.
    Transform* converted = ScriptingObjectToObjectChecked<Transform>(transform);
    return Bool(converted != nullptr && animator->IsControlled(converted));
}

MonoObject* Animator_GetBoneTransform(MonoObject* self, int humanBoneId)
{
    Animator* animator = Self(self);
    // The bone index is forwarded as it came, and the transform found is returned as its managed
    // wrapper.
    return animator != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(animator->GetBoneTransform(humanBoneId))) : nullptr;
}

// ---- Recording and playback

void Animator_StartPlayback(MonoObject* self)
{
    if (Animator* animator = Self(self))
        animator->StartPlayback();
}

void Animator_StopPlayback(MonoObject* self)
{
    if (Animator* animator = Self(self))
        animator->StopPlayback();
}

float Animator_get_playbackTime(MonoObject* self)
{
    Animator* animator = Self(self);
    // The fallback is -1 and not the 0 used for the recorder times, so it cannot be mistaken for
    // the beginning of a recording.
    return animator != nullptr ? animator->GetPlaybackTime() : -1.0f;
}

void Animator_set_playbackTime(MonoObject* self, float time)
{
    if (Animator* animator = Self(self))
        animator->SetPlaybackTime(time);
}

// The frame count is passed on without interpretation, so the meaning of 0 or of a negative count
// is up to the animator.
void Animator_StartRecording(MonoObject* self, int frameCount)
{
    if (Animator* animator = Self(self))
        animator->StartRecording(frameCount);
}

void Animator_StopRecording(MonoObject* self)
{
    if (Animator* animator = Self(self))
        animator->StopRecording();
}

float Animator_get_recorderStartTime(MonoObject* self)
{
    Animator* animator = Self(self);
    // A missing animator gives 0 for both the start and the stop time, which reads as a recording
    // of no length.
    return animator != nullptr ? animator->GetRecorderStartTime() : 0.0f;
}

void Animator_set_recorderStartTime(MonoObject* self, float time)
{
    if (Animator* animator = Self(self))
        animator->SetRecorderStartTime(time);
}

float Animator_get_recorderStopTime(MonoObject* self)
{
    Animator* animator = Self(self);
    return animator != nullptr ? animator->GetRecorderStopTime() : 0.0f;
}

void Animator_set_recorderStopTime(MonoObject* self, float time)
{
    if (Animator* animator = Self(self))
        animator->SetRecorderStopTime(time);
}

bool RegisterAnimatorBindings()
{
    // Ties each managed name to its function. The names must match the managed declarations letter
    // for letter, and since the casts drop the signatures, a wrong parameter or return type is not
    // caught by the compiler. The String and ID variants are separate entries because a lookup by
    // name alone cannot choose between overloads.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Animator::get_isHuman", (const void*)&Animator_get_isHuman },
        { "KestoEngine.Animator::get_humanScale", (const void*)&Animator_get_humanScale },
        { "KestoEngine.Animator::get_avatar", (const void*)&Animator_get_avatar },
        { "KestoEngine.Animator::set_avatar", (const void*)&Animator_set_avatar },
        { "KestoEngine.Animator::get_runtimeAnimatorController", (const void*)&Animator_get_runtimeAnimatorController },
        { "KestoEngine.Animator::set_runtimeAnimatorController", (const void*)&Animator_set_runtimeAnimatorController },
        { "KestoEngine.Animator::get_isInManagerList", (const void*)&Animator_get_isInManagerList },
        { "KestoEngine.Animator::Update", (const void*)&Animator_Update },
        { "KestoEngine.Animator::get_logWarnings", (const void*)&Animator_get_logWarnings },
        { "KestoEngine.Animator::set_logWarnings", (const void*)&Animator_set_logWarnings },
        { "KestoEngine.Animator::get_deltaPosition", (const void*)&Animator_get_deltaPosition },
        { "KestoEngine.Animator::get_deltaRotation", (const void*)&Animator_get_deltaRotation },
        { "KestoEngine.Animator::INTERNAL_get_rootPosition", (const void*)&Animator_INTERNAL_get_rootPosition },
        { "KestoEngine.Animator::INTERNAL_set_rootPosition", (const void*)&Animator_INTERNAL_set_rootPosition },
        { "KestoEngine.Animator::INTERNAL_get_rootRotation", (const void*)&Animator_INTERNAL_get_rootRotation },
        { "KestoEngine.Animator::INTERNAL_set_rootRotation", (const void*)&Animator_INTERNAL_set_rootRotation },
        { "KestoEngine.Animator::get_applyRootMotion", (const void*)&Animator_get_applyRootMotion },
        { "KestoEngine.Animator::set_applyRootMotion", (const void*)&Animator_set_applyRootMotion },
        { "KestoEngine.Animator::get_animatePhysics", (const void*)&Animator_get_animatePhysics },
        { "KestoEngine.Animator::set_animatePhysics", (const void*)&Animator_set_animatePhysics },
        { "KestoEngine.Animator::get_gravityWeight", (const void*)&Animator_get_gravityWeight },
        { "KestoEngine.Animator::INTERNAL_get_bodyPosition", (const void*)&Animator_INTERNAL_get_bodyPosition },
        { "KestoEngine.Animator::INTERNAL_set_bodyPosition", (const void*)&Animator_INTERNAL_set_bodyPosition },
        { "KestoEngine.Animator::INTERNAL_get_bodyRotation", (const void*)&Animator_INTERNAL_get_bodyRotation },
        { "KestoEngine.Animator::INTERNAL_set_bodyRotation", (const void*)&Animator_INTERNAL_set_bodyRotation },
        { "KestoEngine.Animator::get_layersAffectMassCenter", (const void*)&Animator_get_layersAffectMassCenter },
        { "KestoEngine.Animator::set_layersAffectMassCenter", (const void*)&Animator_set_layersAffectMassCenter },
        { "KestoEngine.Animator::get_speed", (const void*)&Animator_get_speed },
        { "KestoEngine.Animator::set_speed", (const void*)&Animator_set_speed },
        { "KestoEngine.Animator::get_cullingMode", (const void*)&Animator_get_cullingMode },
        { "KestoEngine.Animator::set_cullingMode", (const void*)&Animator_set_cullingMode },
        { "KestoEngine.Animator::GetIKPosition", (const void*)&Animator_GetIKPosition },
        { "KestoEngine.Animator::INTERNAL_CALL_SetIKPosition", (const void*)&Animator_INTERNAL_CALL_SetIKPosition },
        { "KestoEngine.Animator::GetIKRotation", (const void*)&Animator_GetIKRotation },
        { "KestoEngine.Animator::INTERNAL_CALL_SetIKRotation", (const void*)&Animator_INTERNAL_CALL_SetIKRotation },
        { "KestoEngine.Animator::GetIKPositionWeight", (const void*)&Animator_GetIKPositionWeight },
        { "KestoEngine.Animator::SetIKPositionWeight", (const void*)&Animator_SetIKPositionWeight },
        { "KestoEngine.Animator::GetIKRotationWeight", (const void*)&Animator_GetIKRotationWeight },
        { "KestoEngine.Animator::SetIKRotationWeight", (const void*)&Animator_SetIKRotationWeight },
        { "KestoEngine.Animator::INTERNAL_CALL_SetLookAtPosition", (const void*)&Animator_INTERNAL_CALL_SetLookAtPosition },
        { "KestoEngine.Animator::SetLookAtWeight", (const void*)&Animator_SetLookAtWeight },
        { "KestoEngine.Animator::get_stabilizeFeet", (const void*)&Animator_get_stabilizeFeet },
        { "KestoEngine.Animator::set_stabilizeFeet", (const void*)&Animator_set_stabilizeFeet },
        { "KestoEngine.Animator::get_feetPivotActive", (const void*)&Animator_get_feetPivotActive },
        { "KestoEngine.Animator::set_feetPivotActive", (const void*)&Animator_set_feetPivotActive },
        { "KestoEngine.Animator::get_pivotWeight", (const void*)&Animator_get_pivotWeight },
        { "KestoEngine.Animator::get_pivotPosition", (const void*)&Animator_get_pivotPosition },
        { "KestoEngine.Animator::get_leftFeetBottomHeight", (const void*)&Animator_get_leftFeetBottomHeight },
        { "KestoEngine.Animator::get_rightFeetBottomHeight", (const void*)&Animator_get_rightFeetBottomHeight },
        { "KestoEngine.Animator::get_layerCount", (const void*)&Animator_get_layerCount },
        { "KestoEngine.Animator::GetLayerName", (const void*)&Animator_GetLayerName },
        { "KestoEngine.Animator::GetLayerWeight", (const void*)&Animator_GetLayerWeight },
        { "KestoEngine.Animator::SetLayerWeight", (const void*)&Animator_SetLayerWeight },
        { "KestoEngine.Animator::GetCurrentAnimatorStateInfo", (const void*)&Animator_GetCurrentAnimatorStateInfo },
        { "KestoEngine.Animator::GetNextAnimatorStateInfo", (const void*)&Animator_GetNextAnimatorStateInfo },
        { "KestoEngine.Animator::GetAnimatorTransitionInfo", (const void*)&Animator_GetAnimatorTransitionInfo },
        { "KestoEngine.Animator::GetCurrentAnimationClipState", (const void*)&Animator_GetCurrentAnimationClipState },
        { "KestoEngine.Animator::GetNextAnimationClipState", (const void*)&Animator_GetNextAnimationClipState },
        { "KestoEngine.Animator::IsInTransition", (const void*)&Animator_IsInTransition },
        { "KestoEngine.Animator::ForceStateNormalizedTime", (const void*)&Animator_ForceStateNormalizedTime },
        { "KestoEngine.Animator::INTERNAL_CALL_MatchTarget", (const void*)&Animator_INTERNAL_CALL_MatchTarget },
        { "KestoEngine.Animator::InterruptMatchTarget", (const void*)&Animator_InterruptMatchTarget },
        { "KestoEngine.Animator::get_isMatchingTarget", (const void*)&Animator_get_isMatchingTarget },
        { "KestoEngine.Animator::SetTarget", (const void*)&Animator_SetTarget },
        { "KestoEngine.Animator::get_targetPosition", (const void*)&Animator_get_targetPosition },
        { "KestoEngine.Animator::get_targetRotation", (const void*)&Animator_get_targetRotation },
        { "KestoEngine.Animator::IsControlled", (const void*)&Animator_IsControlled },
        { "KestoEngine.Animator::GetBoneTransform", (const void*)&Animator_GetBoneTransform },
        { "KestoEngine.Animator::StartPlayback", (const void*)&Animator_StartPlayback },
        { "KestoEngine.Animator::StopPlayback", (const void*)&Animator_StopPlayback },
        { "KestoEngine.Animator::get_playbackTime", (const void*)&Animator_get_playbackTime },
        { "KestoEngine.Animator::set_playbackTime", (const void*)&Animator_set_playbackTime },
        { "KestoEngine.Animator::StartRecording", (const void*)&Animator_StartRecording },
        { "KestoEngine.Animator::StopRecording", (const void*)&Animator_StopRecording },
        { "KestoEngine.Animator::get_recorderStartTime", (const void*)&Animator_get_recorderStartTime },
        { "KestoEngine.Animator::set_recorderStartTime", (const void*)&Animator_set_recorderStartTime },
        { "KestoEngine.Animator::get_recorderStopTime", (const void*)&Animator_get_recorderStopTime },
        { "KestoEngine.Animator::set_recorderStopTime", (const void*)&Animator_set_recorderStopTime },
        { "KestoEngine.Animator::StringToHash", (const void*)&Animator_StringToHash },
        { "KestoEngine.Animator::SetFloatString", (const void*)&Animator_SetFloatString },
        { "KestoEngine.Animator::SetFloatID", (const void*)&Animator_SetFloatID },
        { "KestoEngine.Animator::GetFloatString", (const void*)&Animator_GetFloatString },
        { "KestoEngine.Animator::GetFloatID", (const void*)&Animator_GetFloatID },
        { "KestoEngine.Animator::SetBoolString", (const void*)&Animator_SetBoolString },
        { "KestoEngine.Animator::SetBoolID", (const void*)&Animator_SetBoolID },
        { "KestoEngine.Animator::GetBoolString", (const void*)&Animator_GetBoolString },
        { "KestoEngine.Animator::GetBoolID", (const void*)&Animator_GetBoolID },
        { "KestoEngine.Animator::SetIntegerString", (const void*)&Animator_SetIntegerString },
        { "KestoEngine.Animator::SetIntegerID", (const void*)&Animator_SetIntegerID },
        { "KestoEngine.Animator::GetIntegerString", (const void*)&Animator_GetIntegerString },
        { "KestoEngine.Animator::GetIntegerID", (const void*)&Animator_GetIntegerID },
        { "KestoEngine.Animator::INTERNAL_CALL_SetVectorString", (const void*)&Animator_INTERNAL_CALL_SetVectorString },
        { "KestoEngine.Animator::INTERNAL_CALL_SetVectorID", (const void*)&Animator_INTERNAL_CALL_SetVectorID },
        { "KestoEngine.Animator::GetVectorString", (const void*)&Animator_GetVectorString },
        { "KestoEngine.Animator::GetVectorID", (const void*)&Animator_GetVectorID },
        { "KestoEngine.Animator::INTERNAL_CALL_SetQuaternionString", (const void*)&Animator_INTERNAL_CALL_SetQuaternionString },
        { "KestoEngine.Animator::INTERNAL_CALL_SetQuaternionID", (const void*)&Animator_INTERNAL_CALL_SetQuaternionID },
        { "KestoEngine.Animator::GetQuaternionString", (const void*)&Animator_GetQuaternionString },
        { "KestoEngine.Animator::GetQuaternionID", (const void*)&Animator_GetQuaternionID },
        { "KestoEngine.Animator::IsParameterControlledByCurveString", (const void*)&Animator_IsParameterControlledByCurveString },
        { "KestoEngine.Animator::IsParameterControlledByCurveID", (const void*)&Animator_IsParameterControlledByCurveID },
        { "KestoEngine.Animator::SetFloatStringDamp", (const void*)&Animator_SetFloatStringDamp },
        { "KestoEngine.Animator::SetFloatIDDamp", (const void*)&Animator_SetFloatIDDamp },
    };
    // Stops the build when a line is added or lost without the count being changed too. It checks
    // the number only: a misspelt name or a function paired with the wrong name still compiles.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 103, "the managed Animator declares 103 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddAnimatorBindingsRegistration()
{
    // Makes repeated calls harmless, so the table is queued once. The flag is set before the add
    // and is a plain bool without a lock, so calls are expected one after another and not from
    // several threads at once.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        // Only hands over the function; the table itself is registered when the start-up calls it.
        AddInternalCallRegistration(RegisterAnimatorBindings);
    }
}
