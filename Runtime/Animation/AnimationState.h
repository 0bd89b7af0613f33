#pragma once

// The playback state of one clip inside one Animation component: time, speed, weight, wrap
// mode, layer, blend mode, fading and the cursor of the clip's events.
#include <cstdint>
#include <map>
#include <utility>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animation;
class Transform;

// t mapped into [start, stop] by a wrap mode; the start for a range of zero length.
float WrapAnimationTime(float t, float start, float stop, int wrapMode);

// The handle of its managed wrapper comes first: scripts reach a state as a tracked reference.
class AnimationState : public TrackedReferenceBase
{
public:
    enum Flags
    {
        kFading = 0x001,
        kEnabled = 0x002,
        kStopWhenFaded = 0x004,
        kAutoCleanup = 0x008,
        kOwnsCurves = 0x010,
        kFadeOutStarted = 0x020,
        kMarkedForDestruction = 0x040,
        kHasEvents = 0x080,
        kIsClone = 0x100,
        kCursorMask = 0x600,
        kCursorResync = 0x200,
        kCursorNoEvent = 0x400,
        kCursorStoppedAtEvent = 0x600,
    };
    enum DirtyMask
    {
        kRebuildCurves = 1,
        kResortStates = 2,
    };
    enum BlendMode
    {
        kBlend = 0,
        kAdditive = 1,
    };
    // Curves of the owning component's bindings, by binding index; null where this clip has none.
    typedef dynamic_array<void*> BoundCurves;
    typedef std::map<int32_t, bool> MixingTransforms;

    static constexpr float kFinalSampleWeight = 0.0001001f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const EngineString& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    void AllocateCurves(size_t count);
    void ReleaseCurves();
    void ShareCurves(AnimationState& other);
    BoundCurves* GetCurves() const { return m_Curves; }
    void* GetCurve(size_t binding) const { return m_Curves != nullptr && binding < m_Curves->size() ? (*m_Curves)[binding] : nullptr; }

    void SetTime(double t);
    float GetTime() const { return float(m_Time); }
    double GetTimeDouble() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetNormalizedTime() const;
    void SetNormalizedTime(float value) { SetTime(double(value) * m_RangeStop); }
    float GetLength() const { return m_RangeStop; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetSyncedSpeed() const { return m_SyncedSpeed; }
    void SetSyncedSpeed(float speed) { m_SyncedSpeed = speed; }
    float GetNormalizedSpeed() const;
    void SetNormalizedSpeed(float value);
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    float GetStopTime() const { return m_StopTime; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeStop() const { return m_RangeStop; }

    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetFadeTarget() const { return m_FadeTarget; }
    // Moves the weight by one step of the running fade; true when that stopped the state.
    bool UpdateFadeWeight(float dt, bool immediate);
    bool UpdateFading(float dt);

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
    void Stop();
    void SetupUnstoppedState();
    void CleanupUnstoppedState();

    // Advances to the global time, firing the events passed; true when its fade stopped it.
    bool UpdateAnimationState(double globalTime, Animation* animation);

    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; m_DirtyMask |= kResortStates; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    void SetName(const EngineString& name) { m_Name = name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    void SetParentName(const EngineString& name) { m_ParentName = name; }

    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    uint32_t TakeDirtyMask() { const uint32_t mask = m_DirtyMask; m_DirtyMask = 0; return mask; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    int GetEventCursor() const { return m_EventCursor; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }
    void SetLastGlobalTime(double t) { m_LastGlobalTime = t; }

    // Blending takes part only above this weight.
    bool IsActive() const { return m_Clip != nullptr && GetEnabled() && m_Weight > 0.0001f; }

    void AddMixingTransform(Transform* transform, bool recursive);
    void RemoveMixingTransform(Transform* transform);
    bool ShouldMixTransform(Transform& transform) const;

    // Installed as the clip-change hook: ranges and event flags re-read, bindings rebuilt.
    static void DidModifyClipCallback(AnimationClip* clip, AnimationStateList& states);

private:
    void ReadClipRange();
    void SetCursorResync();
    void RecomputeStopTime();
    // Fires the events from the wrapped time up or down to `to`; true when the span completed.
    // `remaining` is the clip time the update still plays after the span (a wrap's second span);
    // spans without a wrap pass their events at their clip times (`unwrapped`).
    bool FireEvents(float to, bool forward, Animation* animation, float remaining = 0.0f, bool unwrapped = false);

    BoundCurves* m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int32_t m_Layer;
    float m_Speed;
    float m_SyncedSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_FadeTarget;
    uint32_t m_Flags;
    int32_t m_EventCursor;
    uint32_t m_DirtyMask;
    int32_t m_WrapMode;
    int32_t m_BlendMode;
    float m_FadeSpeed;
    float m_SavedWrappedTime;
    float m_SavedWeight;
    float m_RangeStart;
    float m_RangeStop;
    AnimationClip* m_Clip;
    AnimationStateLink m_ClipLink;
    EngineString m_Name;
    EngineString m_ParentName;
    MixingTransforms m_MixingTransforms;
};
