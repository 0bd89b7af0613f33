/*
 * Connects the managed AnimationCurve to a native curve whose pointer is kept in a field of the
 * managed object. Init creates the native curve if there is none, and Cleanup hands it over for
 * deletion. In between, the calls fetch it through Self, and those that take a key index check it
 * before touching a key. Keyframes cross as raw bytes, so their managed size is compared with the
 * native one wherever arrays are exchanged. Native code reaches the same curve through the two
 * getters near the end.
 */
#include "Runtime/ExportGenerated/AnimationCurveBindings.h"

#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
// Shared by every lookup of the curve field in this file, so it must be used with managed
// AnimationCurve objects and no other class.
NativeRecordFieldCache s_CurveField;

AnimationCurve* NewCurve()
{
    // The memory label must match the one in DeleteCurveRecord, which frees these curves.
    return KESTO_NEW(AnimationCurve, kMemAnimation)();
}

// The curve of the managed this; raises a null reference (empty message) when there is none.
AnimationCurve* Self(MonoObject* self)
{
    AnimationCurve* curve = GetAnimationCurveOfScriptingObject(self);
    if (curve == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    // Null is still returned after the raise. Callers test for it and give back a neutral value
    // such as 0 or -1.
    return curve;
}

bool CheckIndex(const AnimationCurve& curve, int index)
{
    // With three keys, 0 to 2 pass while -1 and 3 raise. A curve without keys has no valid index.
    if (index >= 0 && index < curve.GetKeyCount())
        return true;
    RaiseIndexOutOfRangeException("%s", "");
    return false;
}

// The keys of a managed Keyframe[]; false (nothing) when its elements are not 16 bytes.
bool ArrayKeys(MonoArray* keys, const Keyframe*& data, size_t& count)
{
    // Set first, so a null array succeeds as an empty list and a failure leaves no stale pointer
    // behind.
    data = nullptr;
    count = 0;
    if (keys == nullptr)
        return true;
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(keys));
    // The elements are about to be read in place as native keyframes, so a different size would
    // misread the keys.
    if (mono_array_element_size(arrayClass) != int(sizeof(Keyframe)))
    {
        ErrorString("AnimationCurve: the managed Keyframe is not four floats");
        return false;
    }
    count = mono_array_length(keys);
    // Points into the managed array, not at a copy, so it is meant for immediate use. An empty
    // array has no first element to address.
    data = count > 0 ? reinterpret_cast<const Keyframe*>(mono_array_addr_with_size(keys, int(sizeof(Keyframe)), 0)) : nullptr;
    return true;
}

void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    void** slot = GetNativeRecordSlot(self, s_CurveField);
    if (slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // A curve already in the slot is reused, so a second Init doesn't lose the first one.
    AnimationCurve* curve = static_cast<AnimationCurve*>(*slot);
    if (curve == nullptr)
    {
        curve = NewCurve();
        *slot = curve;
    }
    const Keyframe* data;
    size_t count;
    // Null keys leave the curve as it is, whereas an empty array sets zero keys. This differs from
    // SetKeys below, where null also sets zero keys.
    if (keys != nullptr && ArrayKeys(keys, data, count))
        curve->SetKeys(data, count);
}

static void DeleteCurveRecord(void* record)
{
    // The cast back to the real type is needed for the curve's destructor to run; the release
    // queue knows the record as void.
    AnimationCurve* curve = static_cast<AnimationCurve*>(record);
    KESTO_DELETE(curve, kMemAnimation);
}

// Runs on the finalizer thread; the record is freed on the main thread.
void AnimationCurve_Cleanup(MonoObject* self)
{
    // Looks up the slot directly instead of using Self, which would raise an exception for an
    // object that has no curve.
    ReleaseNativeRecordOnMainThread(GetNativeRecordSlot(self, s_CurveField), &DeleteCurveRecord);
}

float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    AnimationCurve* curve = Self(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    AnimationCurve* curve = Self(self);
    return curve != nullptr ? curve->AddKeyWithSmoothTangents(time, value) : -1;
}

int AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    AnimationCurve* curve = Self(self);
    // -1 stands for "no key added"; a null key gives it without an exception.
    return curve != nullptr && key != nullptr ? curve->AddKey(*key) : -1;
}

int AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    AnimationCurve* curve = Self(self);
    // The index is checked before the key, so a bad index raises even when the key is null. A null
    // key with a good index just returns -1.
    if (curve == nullptr || !CheckIndex(*curve, index) || key == nullptr)
        return -1;
    return curve->MoveKey(index, *key);
}

void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    AnimationCurve* curve = Self(self);
    // The range's end is exclusive: index 2 removes keys from 2 up to but not including 3, which
    // is one key.
    if (curve != nullptr && CheckIndex(*curve, index))
        curve->RemoveKeys(index, index + 1);
}

int AnimationCurve_get_length(MonoObject* self)
{
    AnimationCurve* curve = Self(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = Self(self);
    const Keyframe* data;
    size_t count;
    // A null array counts as no keys here, so it replaces the curve's keys with an empty list.
    if (curve != nullptr && ArrayKeys(keys, data, count))
        curve->SetKeys(data, count);
}

Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    AnimationCurve* curve = Self(self);
    // The default keyframe is a placeholder result that goes with the exception already raised.
    if (curve == nullptr || !CheckIndex(*curve, index))
        return Keyframe();
    return curve->GetKey(index);
}

// Always a new array (empty for a curve without keys) of the common Keyframe class.
MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve* curve = Self(self);
    if (curve == nullptr)
        return nullptr;
    MonoClass* keyClass = EngineValueClass(GetCommonScriptingClasses().keyframe, "Keyframe");
    uint32_t alignment = 0;
    // The keys are handed over as a block of bytes, so the managed value must be exactly as large
    // as the native one.
    if (keyClass == nullptr || mono_class_value_size(keyClass, &alignment) != int(sizeof(Keyframe)))
    {
        ErrorString("AnimationCurve: the managed Keyframe is not four floats");
        return nullptr;
    }
    const size_t count = size_t(curve->GetKeyCount());
    // The keys lie one after another, so the first one's address stands for the whole block: three
    // keys are 48 bytes. Without keys there is no first one, hence the null.
    return CreateValueArray(keyClass, count != 0 ? &curve->GetKey(0) : nullptr, count, sizeof(Keyframe));
}

void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve* curve = Self(self);
    if (curve != nullptr && CheckIndex(*curve, index))
        curve->SmoothTangents(index, weight);
}

int AnimationCurve_get_preWrapMode(MonoObject* self)
{
    AnimationCurve* curve = Self(self);
    // The wrap mode crosses as a plain integer, in both directions and for both ends of the curve,
    // with no conversion here.
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

void AnimationCurve_set_preWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = Self(self))
        curve->SetPreInfinity(mode);
}

int AnimationCurve_get_postWrapMode(MonoObject* self)
{
    AnimationCurve* curve = Self(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

void AnimationCurve_set_postWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = Self(self))
        curve->SetPostInfinity(mode);
}
} // namespace

AnimationCurve* GetAnimationCurveOfScriptingObject(MonoObject* object)
{
    // Gives null without raising, which lets native callers treat a missing curve as an ordinary
    // case; Self adds the exception for managed calls.
    return GetNativeRecord<AnimationCurve>(object, s_CurveField);
}

AnimationCurve* GetOrCreateAnimationCurveOfScriptingObject(MonoObject* object)
{
    void** slot = GetNativeRecordSlot(object, s_CurveField);
    if (slot == nullptr)
        return nullptr;
    // The new curve is stored in the managed object's slot, so that object's Cleanup releases it
    // and the caller must not delete it.
    if (*slot == nullptr)
        *slot = NewCurve();
    return static_cast<AnimationCurve*>(*slot);
}

bool RegisterAnimationCurveBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    const Entry entries[] = {
        { "KestoEngine.AnimationCurve::Init", (const void*)&AnimationCurve_Init },
        { "KestoEngine.AnimationCurve::Cleanup", (const void*)&AnimationCurve_Cleanup },
        { "KestoEngine.AnimationCurve::Evaluate", (const void*)&AnimationCurve_Evaluate },
        { "KestoEngine.AnimationCurve::AddKey", (const void*)&AnimationCurve_AddKey },
        { "KestoEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", (const void*)&AnimationCurve_INTERNAL_CALL_AddKey_Internal },
        { "KestoEngine.AnimationCurve::INTERNAL_CALL_MoveKey", (const void*)&AnimationCurve_INTERNAL_CALL_MoveKey },
        { "KestoEngine.AnimationCurve::RemoveKey", (const void*)&AnimationCurve_RemoveKey },
        { "KestoEngine.AnimationCurve::get_length", (const void*)&AnimationCurve_get_length },
        { "KestoEngine.AnimationCurve::SetKeys", (const void*)&AnimationCurve_SetKeys },
        { "KestoEngine.AnimationCurve::GetKey_Internal", (const void*)&AnimationCurve_GetKey_Internal },
        { "KestoEngine.AnimationCurve::GetKeys", (const void*)&AnimationCurve_GetKeys },
        { "KestoEngine.AnimationCurve::SmoothTangents", (const void*)&AnimationCurve_SmoothTangents },
        { "KestoEngine.AnimationCurve::get_preWrapMode", (const void*)&AnimationCurve_get_preWrapMode },
        { "KestoEngine.AnimationCurve::set_preWrapMode", (const void*)&AnimationCurve_set_preWrapMode },
        { "KestoEngine.AnimationCurve::get_postWrapMode", (const void*)&AnimationCurve_get_postWrapMode },
        { "KestoEngine.AnimationCurve::set_postWrapMode", (const void*)&AnimationCurve_set_postWrapMode },
    };
    bool succeeded = true;
    // The call stands to the left of && so that it runs for every entry. The other way round, the
    // first failure would skip all later registrations.
    for (const Entry& entry : entries)
        succeeded = RegisterInternalCall(entry.name, entry.function) && succeeded;
    return succeeded;
}
