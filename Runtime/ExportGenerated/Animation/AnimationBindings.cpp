/*
 * Gives managed code access to animation components and their states through plain functions
 * registered by name. An Animation call turns its managed object into the native component with
 * Self, an AnimationState call uses State, and the rest of the function converts arguments,
 * forwards to the native method and converts the result back. When the lookup gives null, a setter
 * does nothing and a function with a return value gives 0, false or null. States leave for managed
 * code through StateObject and come back in through State. AddAnimationBindingsRegistration is the
 * only function visible outside; it submits RegisterAnimationBindings, which holds the name table.
 */
#include "Runtime/ExportGenerated/Animation/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The localBounds functions read and write a managed struct directly through an AABB pointer. 24
// bytes are six 4-byte floats; with a different size the copies would run past the struct or miss
// part of it.
static_assert(sizeof(AABB) == 24, "Bounds must match the managed layout");

// ---- Animation

Animation* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Animation>(self);
}

// Wraps a native state for managed code. A null state becomes a null object rather than a wrapper
// around nothing, so callers can pass a lookup result straight in. States take the
// tracked-reference path, while clips are wrapped with ScriptingObjectOfObject.
MonoObject* StateObject(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    return static_cast<MonoObject*>(GetTrackedReferenceScriptingObject(state, GetCommonEngineClass("AnimationState")));
}

MonoObject* Animation_get_clip(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(animation->GetClip())) : nullptr;
}

// The clip is converted without the checked variant that AddClip and RemoveClip use, and the
// result is not tested, so a conversion that gives null reaches SetClip as a null clip.
void Animation_set_clip(MonoObject* self, MonoObject* clip)
{
    if (Animation* animation = Self(self))
        animation->SetClip(ScriptingObjectToObject<AnimationClip>(clip));
}

// The conditional covers the whole && expression, so a missing component and a false flag both
// come back as 0. The flag is turned into an explicit 1 or 0 because the return type is
// MonoBoolean, not bool.
MonoBoolean Animation_get_playAutomatically(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetPlayAutomatically() ? 1 : 0;
}

void Animation_set_playAutomatically(MonoObject* self, ScriptingBool value)
{
    if (Animation* animation = Self(self))
        animation->SetPlayAutomatically(ScriptingBoolToBool(value));
}

// The mode crosses as a bare int. A missing component reads as 0, which the return value alone
// cannot tell from a stored mode of 0.
int Animation_get_wrapMode(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

void Animation_set_wrapMode(MonoObject* self, int mode)
{
    if (Animation* animation = Self(self))
        animation->SetWrapMode(mode);
}

// Stops without a name; the by-name version below has its own entry, and both end in an overload
// of Animation::Stop. Rewind is split in the same way.
void Animation_INTERNAL_CALL_Stop(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Stop();
}

void Animation_Internal_StopByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->Stop(ScriptingStringToStdString(name));
}

void Animation_Internal_RewindByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->Rewind(ScriptingStringToStdString(name));
}

void Animation_INTERNAL_CALL_Rewind(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Rewind();
}

void Animation_INTERNAL_CALL_Sample(MonoObject* self)
{
    if (Animation* animation = Self(self))
        animation->Sample();
}

MonoBoolean Animation_get_isPlaying(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->IsPlaying() ? 1 : 0;
}

// Asks about one named animation, while get_isPlaying above calls the overload without a name.
MonoBoolean Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->IsPlaying(ScriptingStringToStdString(name)) ? 1 : 0;
}

// Unlike CrossFade and Blend, which return nothing, Play hands the native result back, so managed
// code can see a false; a missing component gives the same 0.
MonoBoolean Animation_Play(MonoObject* self, MonoString* name, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->Play(ScriptingStringToStdString(name), mode) ? 1 : 0;
}

void Animation_CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    if (Animation* animation = Self(self))
        animation->CrossFade(ScriptingStringToStdString(name), fadeLength, mode);
}

void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = Self(self))
        animation->Blend(ScriptingStringToStdString(name), targetWeight, fadeLength);
}

// The state from QueueCrossFade is returned through StateObject, so managed code can go on to
// adjust it; a null state stays null. Queue and mode are passed on as plain ints.
MonoObject* Animation_CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr ? StateObject(animation->QueueCrossFade(ScriptingStringToStdString(name), fadeLength, queue, mode)) : nullptr;
}

// Queued play is a queued cross-fade with a fade length of 0, so both functions share
// QueueCrossFade and a change there affects both.
MonoObject* Animation_PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr ? StateObject(animation->QueueCrossFade(ScriptingStringToStdString(name), 0.0f, queue, mode)) : nullptr;
}

// Both objects must resolve before anything is added: first the component, then the clip, which is
// dereferenced for the native call and so cannot be null. The frame range and the loop flag are
// forwarded without checks here.
void Animation_AddClip(MonoObject* self, MonoObject* clip, MonoString* newName, int firstFrame, int lastFrame, ScriptingBool addLoopFrame)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return;
    AnimationClip* added = ScriptingObjectToObjectChecked<AnimationClip>(clip);
    if (added == nullptr)
        return;
    animation->AddClip(*added, ScriptingStringToStdString(newName), firstFrame, lastFrame, ScriptingBoolToBool(addLoopFrame));
}

void Animation_RemoveClip(MonoObject* self, MonoObject* clip)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return;
    if (AnimationClip* removed = ScriptingObjectToObjectChecked<AnimationClip>(clip))
        animation->RemoveClip(*removed);
}

// Removes by name. The registration table carries no parameter types, so this overload needs an
// entry name of its own, the one ending in 2, and the managed declaration has to use it too.
void Animation_RemoveClip2(MonoObject* self, MonoString* name)
{
    if (Animation* animation = Self(self))
        animation->RemoveClip(ScriptingStringToStdString(name));
}

int Animation_GetClipCount(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

MonoBoolean Animation_PlayDefaultAnimation(MonoObject* self, int mode)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->PlayDefaultAnimation(mode) ? 1 : 0;
}

void Animation_INTERNAL_CALL_SyncLayer(MonoObject* self, int layer)
{
    if (Animation* animation = Self(self))
        animation->SyncLayer(layer);
}

// A name that yields no state gives managed code a null object and raises nothing here, unlike the
// index lookup below.
MonoObject* Animation_GetState(MonoObject* self, MonoString* name)
{
    Animation* animation = Self(self);
    return animation != nullptr ? StateObject(animation->GetState(ScriptingStringToStdString(name))) : nullptr;
}

MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    Animation* animation = Self(self);
    if (animation == nullptr)
        return nullptr;
    // The valid range is 0 to count - 1: with 3 states, 2 passes while 3 and -1 raise. The
    // component's GetStateAtIndex is therefore reached only with an index in range. The return
    // after the raise gives a defined result and keeps the bad index from being used.
    if (index < 0 || index >= animation->GetStateCount())
    {
        RaiseKestoException("%s", "Animation State out of bounds!");
        return nullptr;
    }
    return StateObject(animation->GetStateAtIndex(index));
}

// The upper bound for GetStateAtIndex; a missing component counts as 0 states, so a loop over the
// count runs no rounds.
int Animation_GetStateCount(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetStateCount() : 0;
}

MonoBoolean Animation_get_animatePhysics(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetAnimatePhysics() ? 1 : 0;
}

void Animation_set_animatePhysics(MonoObject* self, ScriptingBool value)
{
    if (Animation* animation = Self(self))
        animation->SetAnimatePhysics(ScriptingBoolToBool(value));
}

// A yes/no view of the culling type: true only for kCullingBasedOnRenderers. Any other value, not
// just kCullingAlwaysAnimate, reads as false.
MonoBoolean Animation_get_animateOnlyIfVisible(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr && animation->GetCullingType() == Animation::kCullingBasedOnRenderers ? 1 : 0;
}

// Writes one of two types, so setting false replaces whatever other culling type was stored with
// kCullingAlwaysAnimate. Writing back a value just read can therefore change the type; the
// cullingType pair below carries the number itself.
void Animation_set_animateOnlyIfVisible(MonoObject* self, ScriptingBool value)
{
    if (Animation* animation = Self(self))
        animation->SetCullingType(ScriptingBoolToBool(value) ? Animation::kCullingBasedOnRenderers : Animation::kCullingAlwaysAnimate);
}

int Animation_get_cullingType(MonoObject* self)
{
    Animation* animation = Self(self);
    return animation != nullptr ? animation->GetCullingType() : 0;
}

void Animation_set_cullingType(MonoObject* self, int type)
{
    if (Animation* animation = Self(self))
        animation->SetCullingType(type);
}

// The bounds go out through the caller's pointer instead of a return value. When the component is
// missing, *value is left as the caller had it.
void Animation_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    if (Animation* animation = Self(self))
        *value = animation->GetLocalBounds();
}

void Animation_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    if (Animation* animation = Self(self))
        animation->SetLocalBounds(*value);
}

// ---- AnimationState

NativeRecordFieldCache s_StateField;

// The record is fetched as TrackedReferenceBase and cast down afterwards. static_cast does no
// runtime check, so the managed object must really wrap an AnimationState. With no record this
// raises a managed null reference exception and still returns null, so the callers below test the
// result as well; their zero values are what they return after the raise.
AnimationState* State(MonoObject* self)
{
    AnimationState* state = static_cast<AnimationState*>(GetNativeRecord<TrackedReferenceBase>(self, s_StateField));
    if (state == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return state;
}

MonoBoolean AnimationState_get_enabled(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr && state->GetEnabled() ? 1 : 0;
}

void AnimationState_set_enabled(MonoObject* self, ScriptingBool value)
{
    if (AnimationState* state = State(self))
        state->SetEnabled(ScriptingBoolToBool(value));
}

float AnimationState_get_weight(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetWeight() : 0.0f;
}

void AnimationState_set_weight(MonoObject* self, float value)
{
    if (AnimationState* state = State(self))
        state->SetWeight(value);
}

int AnimationState_get_wrapMode(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetWrapMode() : 0;
}

void AnimationState_set_wrapMode(MonoObject* self, int mode)
{
    if (AnimationState* state = State(self))
        state->SetWrapMode(mode);
}

float AnimationState_get_time(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetTime() : 0.0f;
}

void AnimationState_set_time(MonoObject* self, float value)
{
    if (AnimationState* state = State(self))
        state->SetTime(value);
}

// Time and normalized time are separate native accessors; no conversion between them is done here.
float AnimationState_get_normalizedTime(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetNormalizedTime() : 0.0f;
}

void AnimationState_set_normalizedTime(MonoObject* self, float value)
{
    if (AnimationState* state = State(self))
        state->SetNormalizedTime(value);
}

float AnimationState_get_speed(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetSpeed() : 0.0f;
}

void AnimationState_set_speed(MonoObject* self, float value)
{
    if (AnimationState* state = State(self))
        state->SetSpeed(value);
}

float AnimationState_get_normalizedSpeed(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetNormalizedSpeed() : 0.0f;
}

void AnimationState_set_normalizedSpeed(MonoObject* self, float value)
{
    if (AnimationState* state = State(self))
        state->SetNormalizedSpeed(value);
}

// Length has no setter here: the name table offers it for reading only, as it does the clip.
float AnimationState_get_length(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetLength() : 0.0f;
}

int AnimationState_get_layer(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetLayer() : 0;
}

void AnimationState_set_layer(MonoObject* self, int layer)
{
    if (AnimationState* state = State(self))
        state->SetLayer(layer);
}

MonoObject* AnimationState_get_clip(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? static_cast<MonoObject*>(ScriptingObjectOfObject(state->GetClip())) : nullptr;
}

// The state is resolved first, so a missing state raises before the transform is looked at. When
// mix does not resolve to a Transform, the state is left unchanged.
void AnimationState_AddMixingTransform(MonoObject* self, MonoObject* mix, ScriptingBool recursive)
{
    AnimationState* state = State(self);
    if (state == nullptr)
        return;
    if (Transform* transform = ScriptingObjectToObjectChecked<Transform>(mix))
        state->AddMixingTransform(transform, ScriptingBoolToBool(recursive));
}

void AnimationState_RemoveMixingTransform(MonoObject* self, MonoObject* mix)
{
    AnimationState* state = State(self);
    if (state == nullptr)
        return;
    if (Transform* transform = ScriptingObjectToObjectChecked<Transform>(mix))
        state->RemoveMixingTransform(transform);
}

// The string is created from the native name for the return value; a missing state gives a null
// string, not an empty one.
MonoString* AnimationState_get_name(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? CreateScriptingStringFromStdString(state->GetName()) : nullptr;
}

void AnimationState_set_name(MonoObject* self, MonoString* name)
{
    if (AnimationState* state = State(self))
        state->SetName(ScriptingStringToStdString(name));
}

int AnimationState_get_blendMode(MonoObject* self)
{
    AnimationState* state = State(self);
    return state != nullptr ? state->GetBlendMode() : 0;
}

void AnimationState_set_blendMode(MonoObject* self, int mode)
{
    if (AnimationState* state = State(self))
        state->SetBlendMode(mode);
}

// The names must equal the managed declarations character for character, prefixes such as
// INTERNAL_CALL_ included. The cast to const void* drops the function type, so the compiler cannot
// notice a parameter list that differs from the managed one; both sides have to be changed
// together.
bool RegisterAnimationBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Animation::get_clip", (const void*)&Animation_get_clip },
        { "KestoEngine.Animation::set_clip", (const void*)&Animation_set_clip },
        { "KestoEngine.Animation::get_playAutomatically", (const void*)&Animation_get_playAutomatically },
        { "KestoEngine.Animation::set_playAutomatically", (const void*)&Animation_set_playAutomatically },
        { "KestoEngine.Animation::get_wrapMode", (const void*)&Animation_get_wrapMode },
        { "KestoEngine.Animation::set_wrapMode", (const void*)&Animation_set_wrapMode },
        { "KestoEngine.Animation::INTERNAL_CALL_Stop", (const void*)&Animation_INTERNAL_CALL_Stop },
        { "KestoEngine.Animation::Internal_StopByName", (const void*)&Animation_Internal_StopByName },
        { "KestoEngine.Animation::Internal_RewindByName", (const void*)&Animation_Internal_RewindByName },
        { "KestoEngine.Animation::INTERNAL_CALL_Rewind", (const void*)&Animation_INTERNAL_CALL_Rewind },
        { "KestoEngine.Animation::INTERNAL_CALL_Sample", (const void*)&Animation_INTERNAL_CALL_Sample },
        { "KestoEngine.Animation::get_isPlaying", (const void*)&Animation_get_isPlaying },
        { "KestoEngine.Animation::IsPlaying", (const void*)&Animation_IsPlaying },
        { "KestoEngine.Animation::Play", (const void*)&Animation_Play },
        { "KestoEngine.Animation::CrossFade", (const void*)&Animation_CrossFade },
        { "KestoEngine.Animation::Blend", (const void*)&Animation_Blend },
        { "KestoEngine.Animation::CrossFadeQueued", (const void*)&Animation_CrossFadeQueued },
        { "KestoEngine.Animation::PlayQueued", (const void*)&Animation_PlayQueued },
        { "KestoEngine.Animation::AddClip", (const void*)&Animation_AddClip },
        { "KestoEngine.Animation::RemoveClip", (const void*)&Animation_RemoveClip },
        { "KestoEngine.Animation::RemoveClip2", (const void*)&Animation_RemoveClip2 },
        { "KestoEngine.Animation::GetClipCount", (const void*)&Animation_GetClipCount },
        { "KestoEngine.Animation::PlayDefaultAnimation", (const void*)&Animation_PlayDefaultAnimation },
        { "KestoEngine.Animation::INTERNAL_CALL_SyncLayer", (const void*)&Animation_INTERNAL_CALL_SyncLayer },
        { "KestoEngine.Animation::GetState", (const void*)&Animation_GetState },
        { "KestoEngine.Animation::GetStateAtIndex", (const void*)&Animation_GetStateAtIndex },
        { "KestoEngine.Animation::GetStateCount", (const void*)&Animation_GetStateCount },
        { "KestoEngine.Animation::get_animatePhysics", (const void*)&Animation_get_animatePhysics },
        { "KestoEngine.Animation::set_animatePhysics", (const void*)&Animation_set_animatePhysics },
        { "KestoEngine.Animation::get_animateOnlyIfVisible", (const void*)&Animation_get_animateOnlyIfVisible },
        { "KestoEngine.Animation::set_animateOnlyIfVisible", (const void*)&Animation_set_animateOnlyIfVisible },
        { "KestoEngine.Animation::get_cullingType", (const void*)&Animation_get_cullingType },
        { "KestoEngine.Animation::set_cullingType", (const void*)&Animation_set_cullingType },
        { "KestoEngine.Animation::INTERNAL_get_localBounds", (const void*)&Animation_INTERNAL_get_localBounds },
        { "KestoEngine.Animation::INTERNAL_set_localBounds", (const void*)&Animation_INTERNAL_set_localBounds },
        { "KestoEngine.AnimationState::get_enabled", (const void*)&AnimationState_get_enabled },
        { "KestoEngine.AnimationState::set_enabled", (const void*)&AnimationState_set_enabled },
        { "KestoEngine.AnimationState::get_weight", (const void*)&AnimationState_get_weight },
        { "KestoEngine.AnimationState::set_weight", (const void*)&AnimationState_set_weight },
        { "KestoEngine.AnimationState::get_wrapMode", (const void*)&AnimationState_get_wrapMode },
        { "KestoEngine.AnimationState::set_wrapMode", (const void*)&AnimationState_set_wrapMode },
        { "KestoEngine.AnimationState::get_time", (const void*)&AnimationState_get_time },
        { "KestoEngine.AnimationState::set_time", (const void*)&AnimationState_set_time },
        { "KestoEngine.AnimationState::get_normalizedTime", (const void*)&AnimationState_get_normalizedTime },
        { "KestoEngine.AnimationState::set_normalizedTime", (const void*)&AnimationState_set_normalizedTime },
        { "KestoEngine.AnimationState::get_speed", (const void*)&AnimationState_get_speed },
        { "KestoEngine.AnimationState::set_speed", (const void*)&AnimationState_set_speed },
        { "KestoEngine.AnimationState::get_normalizedSpeed", (const void*)&AnimationState_get_normalizedSpeed },
        { "KestoEngine.AnimationState::set_normalizedSpeed", (const void*)&AnimationState_set_normalizedSpeed },
        { "KestoEngine.AnimationState::get_length", (const void*)&AnimationState_get_length },
        { "KestoEngine.AnimationState::get_layer", (const void*)&AnimationState_get_layer },
        { "KestoEngine.AnimationState::set_layer", (const void*)&AnimationState_set_layer },
        { "KestoEngine.AnimationState::get_clip", (const void*)&AnimationState_get_clip },
        { "KestoEngine.AnimationState::AddMixingTransform", (const void*)&AnimationState_AddMixingTransform },
        { "KestoEngine.AnimationState::RemoveMixingTransform", (const void*)&AnimationState_RemoveMixingTransform },
        { "KestoEngine.AnimationState::get_name", (const void*)&AnimationState_get_name },
        { "KestoEngine.AnimationState::set_name", (const void*)&AnimationState_set_name },
        { "KestoEngine.AnimationState::get_blendMode", (const void*)&AnimationState_get_blendMode },
        { "KestoEngine.AnimationState::set_blendMode", (const void*)&AnimationState_set_blendMode },
    };
    // The count comes from the array itself, so a new row needs no other edit.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// May be called repeatedly: the static flag lets only the first call add the registration, so the
// same names are not submitted again by a later call.
void AddAnimationBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterAnimationBindings);
    }
}
