/*
 * Native functions that managed Transform scripts call, and the tables that bind them to their
 * managed names. Each function first turns the managed object into a native Transform, then reads,
 * writes or converts through it. Apart from the two Try functions they use Self, the checked
 * lookup, and do nothing or return a zero or null default when it finds no transform. The Try
 * functions use a lookup that does not raise and report the failure instead. Vectors, quaternions
 * and matrices come in, and property values go out, through pointers; the direction and point
 * conversions return their vector by value.
 */
#include "Runtime/ExportGenerated/TransformBindings.h"

#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The checked lookup raises the managed exception itself for a dead object, so a caller that gets
// null only has to return and must not raise again.
Transform* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Transform>(self);
}

// Turns a missing transform into a managed null, so a root's absent parent or a path that matches
// nothing never enters the component lookup.
MonoObject* WrapperOf(Transform* transform)
{
    return transform != nullptr ? ScriptingObjectOfComponent(transform) : nullptr;
}

// When the lookup fails, *value is left unwritten. The same holds for the other getters here that
// fill a pointer, so the managed caller keeps whatever it passed in.
void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self(self))
        transform->SetPosition(*value);
}

// Raw calls: a bound transform answers at once; false sends the caller to the full call, which
// raises for a dead one.
MonoBoolean Transform_INTERNAL_TryGetPosition(MonoObject* self, Vector3f* value)
{
    // This lookup does not raise; null is an ordinary answer here. On that path *value stays as it
    // was, so the caller must test the result before using the vector.
    Transform* transform = BoundObjectOfScriptingObject<Transform>(self);
    if (transform == nullptr)
        return 0;
    *value = transform->GetPosition();
    return 1;
}

// The answer says only whether a transform was bound to receive the value. After a 0 nothing has
// been written, and the caller can repeat the whole set through the full call.
MonoBoolean Transform_INTERNAL_TrySetPosition(MonoObject* self, const Vector3f* value)
{
    Transform* transform = BoundObjectOfScriptingObject<Transform>(self);
    if (transform == nullptr)
        return 0;
    transform->SetPosition(*value);
    return 1;
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self(self))
        transform->SetLocalPosition(*value);
}

void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self(self))
        transform->SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetRotation();
}

// World rotation goes in through SetRotationSafe, the same entry LookAt ends in, while the local
// setter below uses SetLocalRotation.
void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = Self(self))
        transform->SetRotationSafe(*value);
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetLocalRotation();
}

// Stored normalised; a rotation too short to normalise becomes the identity.
void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = Self(self))
        transform->SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self(self))
        transform->SetLocalScale(*value);
}

// Null has two meanings here: the transform is a root, or the lookup failed and an exception is on
// its way to the script.
MonoObject* Transform_get_parent(MonoObject* self)
{
    Transform* transform = Self(self);
    return transform != nullptr ? WrapperOf(transform->GetParent()) : nullptr;
}

// A null or destroyed parent makes the transform a root; refusals are the hierarchy's.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return;
    // The parent goes through the lookup that does not raise, because null is a valid request
    // here; using Self for it would turn "make this a root" into an error. With kWorldValuesStay
    // the transform keeps its place in the world and its local values are what change.
    transform->SetParent(ScriptingObjectToObject<Transform>(parent), kWorldValuesStay);
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->CalculateWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetLocalToWorldMatrix();
}

// The angle is in radians. The axis is passed on as given, without the length test that the local
// variant makes first.
void Transform_INTERNAL_CALL_RotateAround(MonoObject* self, const Vector3f* axis, float radians)
{
    if (Transform* transform = Self(self))
        transform->RotateAround(*axis, radians);
}

// The axis is local: the rotation is applied after the local rotation.
void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float radians)
{
    Transform* transform = Self(self);
    // The test is on the squared length, so the limit is a length of about 0.00316: an axis of
    // (0.003, 0, 0) gives 0.000009 and is ignored, while (0.004, 0, 0) gives 0.000016 and turns
    // the transform. Writing it as a negated "greater than" also refuses a NaN axis, since any
    // comparison with NaN is false.
    if (transform == nullptr || !(SqrMagnitude(*axis) > 0.00001f))
        return;
    // Dividing by the length is possible here because the test above has ruled out an axis near
    // zero.
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(*axis), radians);
    // The turn stands on the right of the product, which is what makes the axis local; swapping
    // the factors would turn about the parent's axes. Normalising the product keeps rounding
    // errors from building up when a script does this every frame.
    transform->SetLocalRotation(Transform::NormalizeSafe(transform->GetLocalRotation() * turn));
}

// Turns the transform to face a world position. The usual path builds a full basis from the
// direction and the up vector; if those two give no basis, a plain turn from +Z onto the direction
// is used and worldUp has no say in the roll.
void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return;
    // The direction is not normalised, so its length is the distance to the target. The fallback
    // below relies on that.
    const Vector3f forward = *worldPosition - transform->GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    Matrix3x3f basis;
    if (LookRotationToMatrix(forward, *worldUp, &basis))
        MatrixToQuaternion(basis, rotation);
    else
    {
        // Here the plain length is tested, not its square: a target within 0.00001 units gives no
        // direction, and the transform keeps its rotation. A NaN length ends here too.
        const float length = Magnitude(forward);
        if (!(length > 0.00001f))
            return;
        Matrix3x3f turn;
        // The turn needs a unit vector, hence the division: a forward of (0, 5, 0) has length 5
        // and becomes (0, 1, 0), so +Z is turned onto +Y.
        turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
        MatrixToQuaternion(turn, rotation);
    }
    // The rotation was worked out from world positions, so it must be set as a world rotation;
    // setting it as the local one would be wrong under a rotated parent.
    transform->SetRotationSafe(rotation);
}

// The zero vector only fills the return value after a failed lookup, when Self has already raised.
// The three conversions below do the same.
Vector3f Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->TransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->InverseTransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* point)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->TransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* point)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->InverseTransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

MonoObject* Transform_get_root(MonoObject* self)
{
    Transform* transform = Self(self);
    return transform != nullptr ? WrapperOf(transform->GetRoot()) : nullptr;
}

// Bound under two managed names, the childCount property and GetChildCount, so a change here shows
// in both.
int Transform_get_childCount(MonoObject* self)
{
    Transform* transform = Self(self);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

// Each child in turn becomes a root keeping its world values; a refused child (or one that no
// longer resolves) ends the walk with the rest still attached.
void Transform_DetachChildren(MonoObject* self)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return;
    // This is a reference to the live list, not a copy: a child that leaves its parent also leaves
    // this list.
    Transform::Children& children = transform->GetChildrenInternal();
    // The starting count bounds the walk, so it ends even if the list does not shrink as expected,
    // and the empty test covers a list that shrinks faster. With three children, left runs 3, 2, 1
    // while index 0 names the next child each time.
    for (size_t left = children.size(); left > 0 && !children.empty(); left--)
    {
        Transform* child = children[0].Resolve();
        // Going on after a refusal would be pointless, since the refused child is still at index 0
        // and would be tried again.
        if (child == nullptr || !child->SetParent(nullptr, kWorldValuesStay))
            return;
    }
}

MonoObject* Transform_Find(MonoObject* self, MonoString* name)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return nullptr;
    // The local string must outlive the call below, which is handed only a pointer into it.
    EngineString path = ScriptingStringToStdString(name);
    return WrapperOf(transform->FindByPath(path.c_str()));
}

void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self(self))
        *value = transform->GetWorldScaleLossy();
}

MonoBoolean Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return 0;
    // Unlike in Transform_set_parent, the other transform goes through the checked lookup, because
    // "child of nothing" is not a question this call answers. A 0 can therefore mean "not a child"
    // or a failed lookup.
    Transform* other = ScriptingObjectToObjectChecked<Transform>(parent);
    if (other == nullptr)
        return 0;
    return transform->IsChildOf(*other) ? 1 : 0;
}

MonoBoolean Transform_get_hasChanged(MonoObject* self)
{
    Transform* transform = Self(self);
    // The conditional binds more loosely than &&, so this reads as (transform found and flag set)
    // ? 1 : 0.
    return transform != nullptr && transform->GetHasChanged() ? 1 : 0;
}

void Transform_set_hasChanged(MonoObject* self, MonoBoolean value)
{
    // MonoBoolean is an integer type, so comparing with 0 turns any nonzero value into true.
    if (Transform* transform = Self(self))
        transform->SetHasChanged(value != 0);
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform* transform = Self(self);
    if (transform == nullptr)
        return nullptr;
    // Valid indices run from 0 to the count minus 1: with three children, 2 is the last one, and
    // both -1 and 3 raise. A transform with no children refuses every index.
    if (index < 0 || index >= transform->GetChildrenCount())
    {
        RaiseKestoException("Transform child out of bounds");
        return nullptr;
    }
    return WrapperOf(transform->GetChild(index));
}
}

// Fills two tables, one for ordinary calls and one for raw calls, and answers true only when both
// were registered in full.
bool RegisterTransformBindings()
{
    // The cast to const void* drops the signature, so the compiler cannot check a function against
    // its managed declaration; parameters must be changed on both sides together. RotateAround
    // also serves RotateAroundInternal, and get_childCount also serves GetChildCount.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Transform::INTERNAL_get_position", (const void*)&Transform_INTERNAL_get_position },
        { "KestoEngine.Transform::INTERNAL_set_position", (const void*)&Transform_INTERNAL_set_position },
        { "KestoEngine.Transform::INTERNAL_get_localPosition", (const void*)&Transform_INTERNAL_get_localPosition },
        { "KestoEngine.Transform::INTERNAL_set_localPosition", (const void*)&Transform_INTERNAL_set_localPosition },
        { "KestoEngine.Transform::INTERNAL_get_localEulerAngles", (const void*)&Transform_INTERNAL_get_localEulerAngles },
        { "KestoEngine.Transform::INTERNAL_set_localEulerAngles", (const void*)&Transform_INTERNAL_set_localEulerAngles },
        { "KestoEngine.Transform::INTERNAL_get_rotation", (const void*)&Transform_INTERNAL_get_rotation },
        { "KestoEngine.Transform::INTERNAL_set_rotation", (const void*)&Transform_INTERNAL_set_rotation },
        { "KestoEngine.Transform::INTERNAL_get_localRotation", (const void*)&Transform_INTERNAL_get_localRotation },
        { "KestoEngine.Transform::INTERNAL_set_localRotation", (const void*)&Transform_INTERNAL_set_localRotation },
        { "KestoEngine.Transform::INTERNAL_get_localScale", (const void*)&Transform_INTERNAL_get_localScale },
        { "KestoEngine.Transform::INTERNAL_set_localScale", (const void*)&Transform_INTERNAL_set_localScale },
        { "KestoEngine.Transform::get_parent", (const void*)&Transform_get_parent },
        { "KestoEngine.Transform::set_parent", (const void*)&Transform_set_parent },
        { "KestoEngine.Transform::INTERNAL_get_worldToLocalMatrix", (const void*)&Transform_INTERNAL_get_worldToLocalMatrix },
        { "KestoEngine.Transform::INTERNAL_get_localToWorldMatrix", (const void*)&Transform_INTERNAL_get_localToWorldMatrix },
        { "KestoEngine.Transform::INTERNAL_CALL_RotateAroundInternal", (const void*)&Transform_INTERNAL_CALL_RotateAround },
        { "KestoEngine.Transform::INTERNAL_CALL_LookAt", (const void*)&Transform_INTERNAL_CALL_LookAt },
        { "KestoEngine.Transform::INTERNAL_CALL_TransformDirection", (const void*)&Transform_INTERNAL_CALL_TransformDirection },
        { "KestoEngine.Transform::INTERNAL_CALL_InverseTransformDirection", (const void*)&Transform_INTERNAL_CALL_InverseTransformDirection },
        { "KestoEngine.Transform::INTERNAL_CALL_TransformPoint", (const void*)&Transform_INTERNAL_CALL_TransformPoint },
        { "KestoEngine.Transform::INTERNAL_CALL_InverseTransformPoint", (const void*)&Transform_INTERNAL_CALL_InverseTransformPoint },
        { "KestoEngine.Transform::get_root", (const void*)&Transform_get_root },
        { "KestoEngine.Transform::get_childCount", (const void*)&Transform_get_childCount },
        { "KestoEngine.Transform::DetachChildren", (const void*)&Transform_DetachChildren },
        { "KestoEngine.Transform::Find", (const void*)&Transform_Find },
        { "KestoEngine.Transform::INTERNAL_get_lossyScale", (const void*)&Transform_INTERNAL_get_lossyScale },
        { "KestoEngine.Transform::IsChildOf", (const void*)&Transform_IsChildOf },
        { "KestoEngine.Transform::get_hasChanged", (const void*)&Transform_get_hasChanged },
        { "KestoEngine.Transform::set_hasChanged", (const void*)&Transform_set_hasChanged },
        { "KestoEngine.Transform::INTERNAL_CALL_RotateAround", (const void*)&Transform_INTERNAL_CALL_RotateAround },
        { "KestoEngine.Transform::INTERNAL_CALL_RotateAroundLocal", (const void*)&Transform_INTERNAL_CALL_RotateAroundLocal },
        { "KestoEngine.Transform::GetChild", (const void*)&Transform_GetChild },
        { "KestoEngine.Transform::GetChildCount", (const void*)&Transform_get_childCount },
    };
    // Raw calls skip the runtime's GC-safe transition, so functions listed here must be short and
    // must not block or call back into managed code. That is why they report a dead transform with
    // 0 rather than raising.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.Transform::INTERNAL_TryGetPosition", (const void*)&Transform_INTERNAL_TryGetPosition },
        { "KestoEngine.Transform::INTERNAL_TrySetPosition", (const void*)&Transform_INTERNAL_TrySetPosition },
    };
    // The result is kept in a variable and tested last, so a failure among the raw entries does
    // not stop the main table from being registered.
    bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
