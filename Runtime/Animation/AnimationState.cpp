/*
 * Advances a clip's playback time with the global time, derives the time its pose is sampled at,
 * fires the events passed on the way and fades the weight. UpdateAnimationState drives this: it
 * moves the running clock m_Time, gives the spans covered to FireEvents, stores the position in
 * the clip as m_WrappedTime and ends in UpdateFading, which may call Stop. Handlers can change the
 * state or its clip in the middle of an update, so m_Clip and the cursor bits in m_Flags are
 * checked again after a handler has run. Init comes first, as the other steps rely on the range it
 * reads.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

    double CurrentTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }

    // The half-cycle a time lies in, for ping-pong.
    int HalfCycle(double t, float start, float length)
    {
        if (length <= 0.0f)
            return 0;
        float q = float((t - start) / length);
        // The cast below truncates towards zero, so negative values are shifted to make it round
        // down: -0.25 becomes about -1.25 and gives half-cycle -1, not 0.
        if (q < 0.0f)
            q += -0.99999994f;
        // Times from stored data may be anything: only the parity matters.
        if (!(std::fabs(q) < 1e9f))
            return 0;
        // NaN and magnitudes from 1e9 up have left above, so the value fits an int.
        return int(q);
    }
}

// The range is half open: a loop at exactly stop gives start, while once and clamp give stop.
// Modes without a case of their own return t unchanged.
float WrapAnimationTime(float t, float start, float stop, int wrapMode)
{
    if (t >= start && t < stop)
        return t;
    const float length = stop - start;
    switch (wrapMode)
    {
    case kScriptingWrapOnce:
    case kScriptingWrapClampForever:
        return t < start ? start : stop;
    case kScriptingWrapLoop:
        if (!(length > 0.0f))
            return start;
        // Whole lengths are taken off with floor, which also works below the range: -0.25 in [0,
        // 1] has floor -1 and gives 0.75.
        return (t - start) - std::floor((t - start) / length) * length + start;
    case kScriptingWrapPingPong:
    {
        if (!(length > 0.0f))
            return start;
        // x runs from -length to length over one trip there and back, so length - |x| rises and
        // then falls. For 1.25 in [0, 1], x is 0.25 and the result 0.75.
        const float x = (t - start) - std::floor((t - start) / (2.0f * length)) * (2.0f * length) - length;
        return start + (length - std::fabs(x));
    }
    default:
        return t;
    }
}

// The link carries this state, which is how DidModifyClipCallback gets from a clip's list back to
// the state.
AnimationState::AnimationState()
    : m_Curves(nullptr), m_Weight(0), m_WrappedTime(0), m_Time(0), m_LastGlobalTime(0), m_Layer(0),
      m_Speed(1), m_SyncedSpeed(1), m_StopTime(kInfinity), m_FadeOutLength(0), m_FadeTarget(0), m_Flags(0), m_EventCursor(-1),
      m_DirtyMask(0), m_WrapMode(0), m_BlendMode(kBlend), m_FadeSpeed(0), m_SavedWrappedTime(0), m_SavedWeight(0),
      m_RangeStart(0), m_RangeStop(0), m_Clip(nullptr), m_ClipLink(this)
{
}

AnimationState::~AnimationState()
{
    // A script that kept the state's wrapper finds it empty from now on.
    DetachTrackedReference(this);
    m_Clip = nullptr;
    ReleaseCurves();
    // Leaving the clip's list keeps a later clip change from reaching a destroyed state.
    m_ClipLink.RemoveFromList();
}

void AnimationState::Init(const EngineString& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    m_Clip = clip;
    m_Flags &= ~kHasEvents;
    SetFlag(kIsClone, isClone);
    if (clip != nullptr)
    {
        ReadClipRange();
        clip->GetStateList().push_back(m_ClipLink);
        m_Name = name;
        SetFlag(kHasEvents, !clip->GetEvents().empty());
    }
    m_BlendMode = kBlend;
    m_Weight = 0;
    m_FadeOutLength = 0;
    m_WrappedTime = 0;
    m_EventCursor = -1;
    m_Time = 0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1;
    m_SyncedSpeed = 1;
    // kOwnsCurves is not among the cleared bits, so an array allocated earlier is still freed by
    // ReleaseCurves.
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kFadeOutStarted | kMarkedForDestruction | kCursorMask);
    m_Flags |= kCursorResync;
    // Comes after the range and the speed are set, because the stop time is worked out from both.
    SetWrapMode(wrapMode);
    m_Time = 0;
    m_WrappedTime = WrapAnimationTime(0, m_RangeStart, m_RangeStop, m_WrapMode);
    m_DirtyMask = kRebuildCurves | kResortStates;
}

// Needs a clip: Init calls it after its null test, and the clip-change callback only for a clip
// that still exists.
void AnimationState::ReadClipRange()
{
    const std::pair<float, float> range = m_Clip->GetRange();
    m_RangeStart = range.first;
    m_RangeStop = range.second;
}

void AnimationState::AllocateCurves(size_t count)
{
    ReleaseCurves();
    m_Flags |= kOwnsCurves;
    m_Curves = new BoundCurves(count, nullptr, kMemAnimation);
}

// Deletes the array only when this state allocated it; a borrowed one is just forgotten. Either
// way the pointer ends up null, so a second call does nothing.
void AnimationState::ReleaseCurves()
{
    if ((m_Flags & kOwnsCurves) != 0)
        delete m_Curves;
    m_Flags &= ~kOwnsCurves;
    m_Curves = nullptr;
}

// Borrows the array without taking kOwnsCurves. The owner's array must stay in place for as long
// as this state reads it.
void AnimationState::ShareCurves(AnimationState& other)
{
    ReleaseCurves();
    m_Curves = other.m_Curves;
}

// Marks the cursor as unknown, so the next FireEvents searches for it from m_WrappedTime. With
// both cursor bits clear, m_EventCursor is the next event to fire.
void AnimationState::SetCursorResync()
{
    m_Flags = (m_Flags & ~kCursorMask) | kCursorResync;
}

void AnimationState::SetTime(double t)
{
    m_Time = t;
    m_WrappedTime = WrapAnimationTime(float(t), m_RangeStart, m_RangeStop, m_WrapMode);
    SetCursorResync();
}

// The divisor is the end of the range, not its length: a clip over [1, 2] at time 1 is at 0.5.
float AnimationState::GetNormalizedTime() const
{
    return m_RangeStop != 0.0f ? float(m_Time / m_RangeStop) : 0.0f;
}

float AnimationState::GetNormalizedSpeed() const
{
    return m_RangeStop != 0.0f ? m_Speed / m_RangeStop : 0.0f;
}

// Scales by the end of the range, the inverse of GetNormalizedSpeed. Unlike SetSpeed, it touches
// neither the stop time nor the event cursor.
void AnimationState::SetNormalizedSpeed(float value)
{
    m_Speed = m_SyncedSpeed = value * m_RangeStop;
}

// Once and default end at the side of the range the speed leads to, with zero speed counted as
// forward. The other modes get an infinity, a time that is not reached.
void AnimationState::RecomputeStopTime()
{
    if (m_WrapMode == kScriptingWrapDefault || m_WrapMode == kScriptingWrapOnce)
        m_StopTime = m_Speed >= 0.0f ? m_RangeStop : m_RangeStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kInfinity : -kInfinity;
}

void AnimationState::SetSpeed(float speed)
{
    // The event under the cursor fired before the state came to rest there, so moving on must
    // first step past it or it would fire again.
    if ((m_Flags & kCursorMask) == kCursorStoppedAtEvent && speed != 0.0f)
    {
        int direction = speed > 0.0f ? 1 : -1;
        // In an odd half-cycle a ping-pong runs through the clip against its speed. At time 1.25
        // in [0, 1] with speed 1 the next event is the one before the cursor.
        if (m_WrapMode == kScriptingWrapPingPong && (HalfCycle(m_Time, m_RangeStart, m_RangeStop - m_RangeStart) & 1) != 0)
            direction = -direction;
        m_Flags &= ~kCursorMask;
        m_EventCursor += direction;
    }
    else if (Sign(m_Speed) != Sign(speed))
        SetCursorResync();
    // m_SyncedSpeed is what moves the time; m_Speed decides the stop time and on which side the
    // fade-out lies.
    m_Speed = m_SyncedSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapAnimationTime(float(m_Time), m_RangeStart, m_RangeStop, mode);
    RecomputeStopTime();
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    // The rate is weight per second: from 0 to 1 in 0.5 seconds gives 2. Very short lengths get a
    // rate so high that an ordinary step overshoots and is clamped to the target.
    const float rate = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    const bool sameTarget = (m_Flags & kFading) != 0 && std::fabs(m_FadeTarget - target) < 0.0001f;
    // A repeated request for the same target may speed up the running fade but not slow it down.
    if (!(sameTarget && std::fabs(m_FadeSpeed) > std::fabs(rate)))
        m_FadeSpeed = rate;
    // With no speed the weight would not pass its target and the fade would not end. This happens
    // when the weight is already there; the large step overshoots and is set back to the target.
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    m_Flags &= ~(kFading | kStopWhenFaded | kFadeOutStarted);
    m_Flags |= kFading;
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kFadeOutStarted);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

// The target counts as reached once the weight has gone beyond it, so a step landing exactly on it
// keeps fading until the next one. immediate skips that test.
bool AnimationState::UpdateFadeWeight(float dt, bool immediate)
{
    m_Weight += m_FadeSpeed * dt;
    const bool reached = immediate || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!reached)
        return false;
    m_Weight = m_FadeTarget;
    const bool stop = (m_Flags & kStopWhenFaded) != 0;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if (!stop)
        return false;
    // Stop puts the time back to the beginning, so the last position is kept first for
    // SetupUnstoppedState to sample.
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float dt)
{
    bool stopped = false;
    if ((m_Flags & kFadeOutStarted) == 0 && (m_WrapMode == kScriptingWrapDefault || m_WrapMode == kScriptingWrapOnce))
    {
        // d is how far the time has run past the point where the fade-out begins. With stop time
        // 1, fade-out length 0.25 and time 0.85 it is 0.1, and the fade catches up by that much at
        // once.
        const float d = m_Speed >= 0.0f ? float(m_Time - (double(m_StopTime) - m_FadeOutLength))
                                        : float((double(m_StopTime) + m_FadeOutLength) - m_Time);
        if (d > 0.0f)
        {
            SetWeightTarget(0.0f, m_FadeOutLength, true);
            // Set after SetWeightTarget, which clears this bit; without it the fade-out would be
            // started anew at the next update.
            m_Flags |= kFadeOutStarted;
            stopped = UpdateFadeWeight(d, m_FadeOutLength == 0.0f);
        }
    }
    if ((m_Flags & kFading) != 0)
        stopped = UpdateFadeWeight(dt, false) || stopped;
    return stopped;
}

void AnimationState::SetEnabled(bool enabled)
{
    // Time spent disabled must not be played in one jump at the next update. A state already
    // enabled keeps its last time, so no playback is lost.
    if (enabled && !GetEnabled())
        m_LastGlobalTime = CurrentTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared, so that stopping a state which was not playing does not
    // mark it.
    if (GetEnabled() && (m_Flags & kAutoCleanup) != 0)
        m_Flags |= kMarkedForDestruction;
    m_Flags &= ~kEnabled;
    m_Time = 0;
    m_WrappedTime = WrapAnimationTime(0, m_RangeStart, m_RangeStop, m_WrapMode);
    m_Flags &= ~(kFading | kStopWhenFaded);
    SetCursorResync();
}

// Brings a just stopped state back for one more sample at the position it stopped at.
// CleanupUnstoppedState must follow, as the swap is undone by swapping again and the real weight
// waits in m_SavedWeight.
void AnimationState::SetupUnstoppedState()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    // Just above the 0.0001 that IsActive asks for, so the pose is sampled with almost no
    // influence.
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::CleanupUnstoppedState()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

bool AnimationState::FireEvents(float to, bool forward, Animation* animation, float remaining, bool unwrapped)
{
    if (m_Clip == nullptr)
        return true;
    int count = int(m_Clip->GetEvents().size());
    const AnimationClip::Events& events = m_Clip->GetEvents();
    if ((m_Flags & kCursorMask) == kCursorResync)
    {
        // Takes the first event at or after the position going forward, or the last at or before
        // it going back, which relies on events sorted by time. With events at 0.2, 0.5 and 0.8
        // and position 0.6, forward gives index 2 and backward index 1.
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if (events[size_t(i)].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if (events[size_t(i)].time <= m_WrappedTime)
                    found = i;
        }
        m_Flags &= ~kCursorMask;
        if (found >= 0)
            m_EventCursor = found;
        else
            m_Flags |= kCursorNoEvent;
    }
    // Kept from before the first handler runs, to tell below whether one moved the time or changed
    // the direction.
    const float startWrapped = m_WrappedTime;
    const int startSign = Sign(m_SyncedSpeed);
    while (m_EventCursor >= 0 && m_EventCursor < count)
    {
        const float eventTime = m_Clip->GetEvents()[size_t(m_EventCursor)].time;
        // The span includes its end: an event exactly at `to` fires now, and the cursor then moves
        // beyond it. A later event leaves the cursor waiting for the next update.
        if (forward ? eventTime > to : eventTime < to)
            return true;
        // A copy: the handler may change the clip's events or destroy the clip.
        AnimationEvent event = m_Clip->GetEvents()[size_t(m_EventCursor)];
        FireEvent(event, this, animation);
        if (m_Clip == nullptr)
            return false;
        count = int(m_Clip->GetEvents().size());
        if ((m_Flags & kCursorMask) == kCursorResync)
        {
            // The rest of the span belongs to a position that no longer holds, so it is dropped;
            // the resync bit stays and the next update searches anew.
            if (Sign(m_SyncedSpeed) == startSign || m_WrappedTime != startWrapped)
                return false;
            // The handler turned the speed round or stopped it without moving the time: the
            // state stays at the event, its time where the update passed it (the time ran by the
            // old speed's sign over the clip time played after the event).
            m_WrappedTime = eventTime;
            if (unwrapped)
                m_Time = eventTime;
            else
                m_Time -= double(startSign) * double((forward ? to - eventTime : eventTime - to) + remaining);
            m_Flags &= ~kCursorMask;
            if (m_SyncedSpeed == 0.0f)
                m_Flags |= kCursorStoppedAtEvent;
            else
                m_EventCursor += forward ? -1 : 1;
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
    }
    return true;
}

bool AnimationState::UpdateAnimationState(double globalTime, Animation* animation)
{
    const float dt = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    // A zero advance skips time and events, but the fades at the end still run.
    const float advance = dt * m_SyncedSpeed;
    if (advance != 0.0f)
    {
        m_Time += advance;
        const float w0 = m_WrappedTime;
        const float w1 = w0 + advance;
        const bool events = (m_Flags & kHasEvents) != 0 && m_Clip != nullptr;
        const float start = m_RangeStart, stop = m_RangeStop;
        float wrapped = w0;
        bool known = true;
        switch (m_WrapMode)
        {
        case kScriptingWrapDefault:
            wrapped = w1;
            if (events)
                FireEvents(w1, advance > 0.0f, animation, 0.0f, true);
            break;
        case kScriptingWrapOnce:
        case kScriptingWrapClampForever:
            // Only the position is held in the range. m_Time runs on, and UpdateFading measures it
            // against the stop time.
            wrapped = std::min(std::max(float(m_Time), start), stop);
            if (events)
                FireEvents(float(m_Time), advance > 0.0f, animation, 0.0f, true);
            break;
        case kScriptingWrapLoop:
            wrapped = WrapAnimationTime(float(m_Time), start, stop, kScriptingWrapLoop);
            // The float sum and the double time can fall on two sides of the range's end; the
            // events follow the sum, so the pose does too, or the loop's first events would
            // fire twice.
            if (std::fabs(advance) < stop - start &&
                (advance > 0.0f ? (w1 >= stop) != (wrapped < w0) : (w1 < start) != (wrapped > w0)))
                wrapped = WrapAnimationTime(w1, start, stop, kScriptingWrapLoop);
            if (events)
            {
                if (w1 >= stop)
                {
                    // Going from 0.9 to 1.1 in [0, 1] fires the events up to 1, then those from 0
                    // to 0.1. A longer advance makes the same two spans, however many loops it
                    // covers.
                    if (FireEvents(stop, true, animation, wrapped - start) && m_Clip != nullptr)
                    {
                        m_EventCursor = 0;
                        m_Flags &= ~kCursorMask;
                        const float saved = m_WrappedTime;
                        // The second span starts here, so FireEvents can notice a handler that
                        // moves the time. If none did, the old position returns and the check
                        // after the switch accepts the new one.
                        m_WrappedTime = start;
                        FireEvents(wrapped, true, animation);
                        if (m_WrappedTime == start)
                            m_WrappedTime = saved;
                    }
                }
                else if (w1 < start)
                {
                    // The mirror image: from 0.1 to -0.1 the events down to 0 fire, then those
                    // from 1 down to 0.9.
                    if (FireEvents(start, false, animation, stop - wrapped) && m_Clip != nullptr)
                    {
                        m_EventCursor = int(m_Clip->GetEvents().size()) - 1;
                        m_Flags &= ~kCursorMask;
                        const float saved = m_WrappedTime;
                        m_WrappedTime = stop;
                        FireEvents(wrapped, false, animation);
                        if (m_WrappedTime == stop)
                            m_WrappedTime = saved;
                    }
                }
                else
                    FireEvents(w1, advance > 0.0f, animation);
            }
            break;
        case kScriptingWrapPingPong:
        {
            wrapped = WrapAnimationTime(float(m_Time), start, stop, kScriptingWrapPingPong);
            if (events)
            {
                const float length = stop - start;
                const int oldCycle = HalfCycle(m_Time - advance, start, length);
                const int newCycle = HalfCycle(m_Time, start, length);
                bool forward = m_SyncedSpeed >= 0.0f;
                // The direction is the one after any turn. Ending forward therefore means the turn
                // was at the start of the range, and ending backward that it was at the stop.
                if ((newCycle & 1) != 0)
                    forward = !forward;
                if (oldCycle == newCycle)
                    FireEvents(wrapped, forward, animation);
                else if (forward)
                {
                    if (FireEvents(start, false, animation, wrapped - start) && m_Clip != nullptr)
                    {
                        const AnimationClip::Events& list = m_Clip->GetEvents();
                        // An event exactly at the turning point fired at the end of the first
                        // span, so the way back begins with its neighbour.
                        m_EventCursor = !list.empty() && list.front().time == start ? 1 : 0;
                        m_Flags &= ~kCursorMask;
                        FireEvents(wrapped, true, animation);
                    }
                }
                else if (FireEvents(stop, true, animation, stop - wrapped) && m_Clip != nullptr)
                {
                    const AnimationClip::Events& list = m_Clip->GetEvents();
                    const int last = int(list.size()) - 1;
                    m_EventCursor = last >= 0 && list.back().time == stop ? last - 1 : last;
                    m_Flags &= ~kCursorMask;
                    FireEvents(wrapped, false, animation);
                }
            }
            break;
        }
        default:
            ErrorString("Unknown wrapMode");
            // The position stays as it was although m_Time has already advanced.
            known = false;
            break;
        }
        // A handler that moved the time keeps its time.
        if (known && m_WrappedTime == w0)
            m_WrappedTime = wrapped;
    }
    // Runs after the time has moved, so a once state that passes its end can stop in this same
    // update.
    return UpdateFading(dt);
}

// insert keeps an existing entry, so adding a transform again does not change its recursive flag;
// it has to be removed first. A null transform is stored under id 0.
void AnimationState::AddMixingTransform(Transform* transform, bool recursive)
{
    m_MixingTransforms.insert(std::make_pair(transform != nullptr ? transform->GetInstanceID() : 0, recursive));
    m_DirtyMask |= kRebuildCurves;
}

void AnimationState::RemoveMixingTransform(Transform* transform)
{
    const int32_t id = transform != nullptr ? transform->GetInstanceID() : 0;
    if (m_MixingTransforms.erase(id) == 0)
        ErrorString(FormatString("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You can only remove transforms that have been added through AddMixingTransform",
            transform != nullptr ? transform->GetName() : "").c_str());
    m_DirtyMask |= kRebuildCurves;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    // An empty list means no restriction, not that nothing is mixed.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& entry : m_MixingTransforms)
    {
        if (entry.second)
        {
            // Entries hold ids instead of pointers, so a transform destroyed since is not found
            // and its entry simply matches nothing.
            Object* found = Object::FindByInstanceID(entry.first);
            Transform* mix = found != nullptr && found->IsDerivedFrom(Transform::GetClassIDStatic()) ? static_cast<Transform*>(found) : nullptr;
            if (mix != nullptr && (mix == &transform || transform.IsChildOf(*mix)))
                return true;
        }
        else if (entry.first == transform.GetInstanceID())
            return true;
    }
    return false;
}

// A null clip means the clip is going away: the states drop their pointer to it, and the list is
// emptied after the walk is done.
void AnimationState::DidModifyClipCallback(AnimationClip* clip, AnimationStateList& states)
{
    states.ForEach([clip](AnimationStateLink& link) {
        AnimationState& state = *link.GetData();
        if (clip != nullptr)
        {
            state.ReadClipRange();
            state.SetFlag(kHasEvents, !clip->GetEvents().empty());
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_Flags &= ~kHasEvents;
        }
        state.m_DirtyMask |= kRebuildCurves;
    });
    if (clip == nullptr)
        states.clear();
}
