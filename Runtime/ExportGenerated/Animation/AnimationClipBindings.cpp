/*
 * Backs the managed AnimationEvent and AnimationClip with native functions that the Mono runtime
 * calls by name. An event is a managed holder with a native record in a slot. Getters reach the
 * record through Event, while setters go through WritableEvent, which first tests the holder's
 * source mark. Create fills the slot, and Destroy hands it over for release. Clip functions
 * resolve their native object through Clip and do nothing, or answer a zero value, when there is
 * none. AddAnimationClipBindingsRegistration queues the table that ties the managed names to these
 * functions, so it has to run before the start-up processes its registrations.
 */
#include "Runtime/ExportGenerated/Animation/AnimationClipBindings.h"

#include <atomic>
#include <cstring>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/ExportGenerated/AnimationCurveBindings.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// The localBounds accessors copy an AABB straight through a pointer to the managed struct, so a
// native size other than 24 bytes would read or write past it or leave part of it unset.
static_assert(sizeof(AABB) == 24, "Bounds must match the managed layout");

// SetCurve compares against this ID because script classes share it, so the ID alone cannot say
// which script a curve is for.
const int kMonoBehaviourClassID = 114;
const char* const kOutOfScope = "Animation Event is out of scope";

// ---- AnimationEvent

NativeRecordFieldCache s_EventField;
// Byte offset of m_Source within the managed object, or -1 until it has been looked up. Relaxed
// ordering is enough: the number stands alone, and a thread that misses the store just looks the
// field up again.
std::atomic<int> s_SourceOffset{-1};

// The source mark: 1 for events made by scripts, 0 for the ones the engine hands to handlers.
int32_t SourceMark(MonoObject* self)
{
    // A null holder counts as an engine event, so a setter called on it takes the refusing branch
    // in WritableEvent and does not get as far as the record lookup.
    if (self == nullptr)
        return 0;
    int offset = s_SourceOffset.load(std::memory_order_relaxed);
    if (offset < 0)
    {
        // A missing field answers 0 and leaves the cached offset at -1, so the next call searches
        // again.
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Source");
        if (field == nullptr)
            return 0;
        // Mono counts the object header in this offset, so it is added to the object's own
        // address. With a 16-byte header and the 8-byte record pointer after it, the mark lies at
        // 24.
        offset = int(mono_field_get_offset(field));
        s_SourceOffset.store(offset, std::memory_order_relaxed);
    }
    int32_t mark = 0;
    // Copied as bytes because no C++ type describes the managed object here.
    memcpy(&mark, reinterpret_cast<const char*>(self) + offset, sizeof(mark));
    return mark;
}

// The quiet lookup: it raises nothing for a missing record, which leaves the message to the
// caller. Event reports the event as out of scope, and AddEvent raises its own null reference.
AnimationEvent* EventOf(MonoObject* self)
{
    return GetNativeRecord<AnimationEvent>(self, s_EventField);
}

AnimationEvent* Event(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    if (event == nullptr)
        RaiseNullReferenceException("%s", kOutOfScope);
    // Null is still returned after the raise, so callers have to test the result before they use
    // it.
    return event;
}

// Setters refuse the engine's events before looking for the record.
AnimationEvent* WritableEvent(MonoObject* self)
{
    // Only a mark of exactly 1 allows writing. A mark of 0, a null holder and a class without the
    // field all end in the refusal.
    if (SourceMark(self) != 1)
    {
        RaiseKestoException("%s", "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
        return nullptr;
    }
    return Event(self);
}

// Has the untyped signature that the release call takes. The cast back to AnimationEvent is needed
// for the right destructor to run, and the memory label must stay the one Create allocates with.
void DeleteEventRecord(void* record)
{
    AnimationEvent* event = static_cast<AnimationEvent*>(record);
    KESTO_DELETE(event, kMemAnimation);
}

// Gives a holder its own record. The holder's slot owns it from here until Destroy passes the slot
// on for release.
void AnimationEvent_Create(MonoObject* self)
{
    void** slot = GetNativeRecordSlot(self, s_EventField);
    if (slot == nullptr)
    {
        RaiseNullReferenceException("%s", kOutOfScope);
        return;
    }
    // A slot that is already filled is kept, so a second Create neither leaks the first record nor
    // loses its values.
    if (*slot == nullptr)
        *slot = KESTO_NEW(AnimationEvent, kMemAnimation)();
}

// Runs on the finalizer thread; the record is freed on the main thread.
void AnimationEvent_Destroy(MonoObject* self)
{
    ReleaseNativeRecordOnMainThread(GetNativeRecordSlot(self, s_EventField), &DeleteEventRecord);
}

// Registered under two managed names, data and stringParameter, so both properties read the same
// native string.
MonoString* AnimationEvent_get_data(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? CreateScriptingStringFromStdString(event->data) : nullptr;
}

// Also serves both data and stringParameter: a write through one is seen through the other.
void AnimationEvent_set_data(MonoObject* self, MonoString* value)
{
    // The managed string is converted only after the mark and the record have been accepted, so a
    // refused write leaves the record as it was.
    if (AnimationEvent* event = WritableEvent(self))
        event->data = ScriptingStringToStdString(value);
}

MonoString* AnimationEvent_get_functionName(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? CreateScriptingStringFromStdString(event->functionName) : nullptr;
}

void AnimationEvent_set_functionName(MonoObject* self, MonoString* value)
{
    if (AnimationEvent* event = WritableEvent(self))
        event->functionName = ScriptingStringToStdString(value);
}

float AnimationEvent_get_floatParameter(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? event->floatParameter : 0.0f;
}

void AnimationEvent_set_floatParameter(MonoObject* self, float value)
{
    if (AnimationEvent* event = WritableEvent(self))
        event->floatParameter = value;
}

int AnimationEvent_get_intParameter(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? event->intParameter : 0;
}

void AnimationEvent_set_intParameter(MonoObject* self, int value)
{
    if (AnimationEvent* event = WritableEvent(self))
        event->intParameter = value;
}

float AnimationEvent_get_time(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? event->time : 0.0f;
}

void AnimationEvent_set_time(MonoObject* self, float value)
{
    if (AnimationEvent* event = WritableEvent(self))
        event->time = value;
}

int AnimationEvent_get_messageOptions(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    return event != nullptr ? event->messageOptions : 0;
}

void AnimationEvent_set_messageOptions(MonoObject* self, int value)
{
    if (AnimationEvent* event = WritableEvent(self))
        event->messageOptions = value;
}

MonoObject* AnimationEvent_get_objectReferenceParameter(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    // The record keeps a PPtr and not a managed reference, so the object is resolved at each read
    // and then turned into its wrapper.
    return event != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(event->objectReferenceParameter.Get())) : nullptr;
}

void AnimationEvent_set_objectReferenceParameter(MonoObject* self, MonoObject* value)
{
    // Uses the unchecked conversion, in contrast to Clip, since the reference is an optional part
    // of the event.
    if (AnimationEvent* event = WritableEvent(self))
        event->objectReferenceParameter = PPtr<Object>(ScriptingObjectToObject<Object>(value));
}

MonoObject* AnimationEvent_get_animationState(MonoObject* self)
{
    AnimationEvent* event = Event(self);
    // An event fired without a state has none to show, and the script sees null.
    if (event == nullptr || event->animationState == nullptr)
        return nullptr;
    // The wrapper is the state's tracked reference, so reading the property repeatedly gives the
    // same managed object while the state lives.
    return static_cast<MonoObject*>(GetTrackedReferenceScriptingObject(event->animationState, GetCommonEngineClass("AnimationState")));
}

// ---- AnimationClip

AnimationClip* Clip(MonoObject* self)
{
    // The checked conversion deals with an object that has no native clip. Callers still test for
    // null and fall back to zero or to doing nothing.
    return ScriptingObjectToObjectChecked<AnimationClip>(self);
}

void AnimationClip_Internal_CreateAnimationClip(MonoObject* self)
{
    // The managed object exists already when this runs; attaching ties the new native clip to it.
    // If creation fails, nothing is attached.
    if (AnimationClip* clip = CreateObjectFromCode<AnimationClip>(4, kMemAnimation))
        AttachScriptingObject(self, clip);
}

float AnimationClip_get_length(MonoObject* self)
{
    AnimationClip* clip = Clip(self);
    // The answer is the end of the clip's range, the same number as stopTime, and not the distance
    // between its ends: a range of 0.5 to 2 gives 2.
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

float AnimationClip_get_startTime(MonoObject* self)
{
    AnimationClip* clip = Clip(self);
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

float AnimationClip_get_stopTime(MonoObject* self)
{
    AnimationClip* clip = Clip(self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

float AnimationClip_get_frameRate(MonoObject* self)
{
    AnimationClip* clip = Clip(self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

int AnimationClip_get_wrapMode(MonoObject* self)
{
    AnimationClip* clip = Clip(self);
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

void AnimationClip_set_wrapMode(MonoObject* self, int mode)
{
    if (AnimationClip* clip = Clip(self))
        clip->SetWrapMode(mode);
}

// The bounds go back through a pointer to the caller's struct. When there is no clip nothing is
// written, and the struct keeps what it held.
void AnimationClip_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    if (AnimationClip* clip = Clip(self))
        *value = clip->GetBounds();
}

void AnimationClip_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    if (AnimationClip* clip = Clip(self))
        clip->SetBounds(*value);
}

// Turns the managed type into a class ID, plus a script reference for script classes, and passes
// both to the clip. The type and the script are settled before the clip is looked up, so their
// errors come first.
void AnimationClip_SetCurve(MonoObject* self, MonoString* relativePath, MonoReflectionType* type, MonoString* propertyName, MonoObject* curve)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("%s", "(null)");
        return;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetScriptingTypeTable().GetTypeOfSystemType(type) : nullptr;
    // A type that maps to no known class, or a missing manager, becomes -1. That value is passed
    // on to the clip and not rejected here.
    const int classID = klass != nullptr ? GetClassIDOfScriptingClass(klass) : -1;
    PPtr<MonoScript> script;
    if (classID == kMonoBehaviourClassID)
    {
        MonoScript* found = FindMonoScriptForClass(klass);
        if (found == nullptr)
        {
            // Logged and not raised: the script's call returns normally, and the clip is left
            // unchanged.
            ErrorString("The script class couldn't be found");
            return;
        }
        script = PPtr<MonoScript>(found);
    }
    AnimationClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    const EngineString path = ScriptingStringToStdString(relativePath);
    const EngineString attribute = ScriptingStringToStdString(propertyName);
    // For a class that is not a script the script reference is still the empty one declared above.
    clip->SetCurve(path, classID, script, attribute, GetAnimationCurveOfScriptingObject(curve));
}

void AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity(MonoObject* self)
{
    if (AnimationClip* clip = Clip(self))
        clip->EnsureQuaternionContinuity();
}

void AnimationClip_INTERNAL_CALL_ClearCurves(MonoObject* self)
{
    if (AnimationClip* clip = Clip(self))
        clip->ClearCurves();
}

void AnimationClip_AddEvent(MonoObject* self, MonoObject* event)
{
    // Read without testing the source mark, so a handler may also add an event that the engine
    // sent it.
    AnimationEvent* record = EventOf(event);
    if (record == nullptr)
    {
        RaiseNullReferenceException("%s", "(null)");
        return;
    }
    AnimationClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    // The clip gets its own copy because the record belongs to the holder, or to the engine for
    // the length of a call, and can go away before the clip does.
    AnimationEvent copy = *record;
    // The state belongs to one firing of the event. A pointer kept in the clip could outlive the
    // state it names.
    copy.animationState = nullptr;
    clip->AddEvent(copy);
}

bool RegisterAnimationClipBindings()
{
    // The names must match the managed declarations exactly. The casts to const void* drop the
    // signatures, so the compiler cannot notice a parameter list that differs from the managed
    // side; change both together.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.AnimationEvent::Create", (const void*)&AnimationEvent_Create },
        { "KestoEngine.AnimationEvent::Destroy", (const void*)&AnimationEvent_Destroy },
        { "KestoEngine.AnimationEvent::get_data", (const void*)&AnimationEvent_get_data },
        { "KestoEngine.AnimationEvent::set_data", (const void*)&AnimationEvent_set_data },
        { "KestoEngine.AnimationEvent::get_stringParameter", (const void*)&AnimationEvent_get_data },
        { "KestoEngine.AnimationEvent::set_stringParameter", (const void*)&AnimationEvent_set_data },
        { "KestoEngine.AnimationEvent::get_floatParameter", (const void*)&AnimationEvent_get_floatParameter },
        { "KestoEngine.AnimationEvent::set_floatParameter", (const void*)&AnimationEvent_set_floatParameter },
        { "KestoEngine.AnimationEvent::get_intParameter", (const void*)&AnimationEvent_get_intParameter },
        { "KestoEngine.AnimationEvent::set_intParameter", (const void*)&AnimationEvent_set_intParameter },
        { "KestoEngine.AnimationEvent::get_objectReferenceParameter", (const void*)&AnimationEvent_get_objectReferenceParameter },
        { "KestoEngine.AnimationEvent::set_objectReferenceParameter", (const void*)&AnimationEvent_set_objectReferenceParameter },
        { "KestoEngine.AnimationEvent::get_functionName", (const void*)&AnimationEvent_get_functionName },
        { "KestoEngine.AnimationEvent::set_functionName", (const void*)&AnimationEvent_set_functionName },
        { "KestoEngine.AnimationEvent::get_time", (const void*)&AnimationEvent_get_time },
        { "KestoEngine.AnimationEvent::set_time", (const void*)&AnimationEvent_set_time },
        { "KestoEngine.AnimationEvent::get_messageOptions", (const void*)&AnimationEvent_get_messageOptions },
        { "KestoEngine.AnimationEvent::set_messageOptions", (const void*)&AnimationEvent_set_messageOptions },
        { "KestoEngine.AnimationEvent::get_animationState", (const void*)&AnimationEvent_get_animationState },
        { "KestoEngine.AnimationClip::Internal_CreateAnimationClip", (const void*)&AnimationClip_Internal_CreateAnimationClip },
        { "KestoEngine.AnimationClip::get_length", (const void*)&AnimationClip_get_length },
        { "KestoEngine.AnimationClip::get_startTime", (const void*)&AnimationClip_get_startTime },
        { "KestoEngine.AnimationClip::get_stopTime", (const void*)&AnimationClip_get_stopTime },
        { "KestoEngine.AnimationClip::get_frameRate", (const void*)&AnimationClip_get_frameRate },
        { "KestoEngine.AnimationClip::get_wrapMode", (const void*)&AnimationClip_get_wrapMode },
        { "KestoEngine.AnimationClip::set_wrapMode", (const void*)&AnimationClip_set_wrapMode },
        { "KestoEngine.AnimationClip::INTERNAL_get_localBounds", (const void*)&AnimationClip_INTERNAL_get_localBounds },
        { "KestoEngine.AnimationClip::INTERNAL_set_localBounds", (const void*)&AnimationClip_INTERNAL_set_localBounds },
        { "KestoEngine.AnimationClip::SetCurve", (const void*)&AnimationClip_SetCurve },
        { "KestoEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity", (const void*)&AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity },
        { "KestoEngine.AnimationClip::INTERNAL_CALL_ClearCurves", (const void*)&AnimationClip_INTERNAL_CALL_ClearCurves },
        { "KestoEngine.AnimationClip::AddEvent", (const void*)&AnimationClip_AddEvent },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddAnimationClipBindingsRegistration()
{
    // The flag needs no run-time initialisation, so the guard also holds when this is called from
    // another file's static initialiser, as the tests do. Later calls add nothing.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterAnimationClipBindings);
    }
}
