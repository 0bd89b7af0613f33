/*
 * Turns a real clock into game time. Update advances the frame clock once per frame, then the
 * caller repeats StepFixedTime until it returns false, which lets the fixed clock catch up in
 * equal steps. GetCurTime and the delta getters read a third, active clock, a copy of whichever of
 * the two is in charge, so each change of the frame clock has to be copied there. m_ZeroTime is
 * the real time at which game time would be 0, and SetTime shifts it whenever game time departs
 * from the real clock.
 */
#include "Runtime/Input/TimeManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kMinimumFixedStep = 0.0001f;
const float kMaximumFixedStep = 10.0f;
const float kNominalFrame = 0.02f;
const double kMinimumFrameDelta = 1e-5;
const float kMaximumTimeScale = 100.0f;
// More fixed steps than this in one frame means the fixed clock cannot catch up: the rest of
// the backlog is dropped.
const int kMaximumFixedStepsPerFrame = 10000;

double SystemRealTime()
{
    // Fixed on the first call, so the clock counts from there.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

RealTimeFunction* s_RealTime = &SystemRealTime;

// Reads the active clock, so during a fixed step input gets the fixed delta. Without a time
// manager the delta is 0.
float InputDeltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetDeltaTime() : 0.0f;
}

// A step that is not a number passes every clamp and keeps the fixed-step loop running for
// ever: it falls back to the default step.
float ClampFixedStep(float step)
{
    if (std::isnan(step))
        return kNominalFrame;
    return std::min(std::max(step, kMinimumFixedStep), kMaximumFixedStep);
}

// The maximum step is never below the fixed step; one that is not a number becomes it.
float AtLeastFixedStep(float maximum, float step)
{
    return maximum >= step ? maximum : step;
}

// Advances a clock to cur and recomputes its delta, inverse and smoothed delta.
void Advance(TimeHolder& clock, double cur)
{
    clock.m_LastFrameTime = clock.m_CurFrameTime;
    clock.m_CurFrameTime = cur;
    clock.m_DeltaTime = float(clock.m_CurFrameTime - clock.m_LastFrameTime);
    // A delta near 0, as with time scale 0, gives an inverse of 1 instead of a huge or infinite
    // one.
    clock.m_InvDeltaTime = clock.m_DeltaTime > 1e-5f ? 1.0f / clock.m_DeltaTime : 1.0f;
    // The weight climbs from 0 towards 1, so the newest delta counts for less as history builds
    // up. From weight 0 the first call gives 0.2 and factor 1, which takes the delta as it is; the
    // second gives 0.36 and a factor of about 0.56; in the long run the factor nears 0.2.
    clock.m_SmoothingWeight = clock.m_SmoothingWeight * 0.8f + 0.2f;
    float factor = 0.2f / clock.m_SmoothingWeight;
    clock.m_SmoothDeltaTime = clock.m_DeltaTime * factor + (1.0f - factor) * clock.m_SmoothDeltaTime;
}
} // namespace

void TimeManager::SetRealTimeFunction(RealTimeFunction* function)
{
    s_RealTime = function != nullptr ? function : &SystemRealTime;
}

double TimeManager::GetRealTime()
{
    return s_RealTime();
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_FixedTime(), m_DynamicTime(), m_ActiveTime(), m_FirstFrameAfterReset(false),
      m_FirstFrameAfterPause(false), m_FirstFixedFrameAfterReset(false), m_FrameCount(0), m_RenderFrameCount(0),
      m_CaptureFramerate(0), m_ZeroTime(0), m_RealZeroTime(0), m_LevelLoadOffset(0), m_IsInFixedTimeStep(false),
      m_TimeScale(1.0f), m_MaximumTimestep(1.0f / 3.0f), m_FixedStepsThisFrame(0)
{
    // Set before ResetTime, which divides by the fixed step but never assigns it.
    m_FixedTime.m_DeltaTime = kNominalFrame;
    m_FixedTime.m_InvDeltaTime = 1.0f / kNominalFrame;
    ResetTime();
    SetInputDeltaTimeFunction(&InputDeltaTime);
}

TimeManager::~TimeManager() = default;

void TimeManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Stored settings get the setters' limits: a zero, negative or NaN step or a NaN scale
    // would keep the fixed-step loop running.
    m_FixedTime.m_DeltaTime = ClampFixedStep(m_FixedTime.m_DeltaTime);
    // Needs the step already clamped, since the maximum is compared with it.
    m_MaximumTimestep = AtLeastFixedStep(m_MaximumTimestep, m_FixedTime.m_DeltaTime);
    // Written as a negated range so that NaN, which fails every comparison, enters the branch too.
    // Infinities are clamped to 0 or 100, and NaN becomes 1.
    if (!(m_TimeScale >= 0.0f && m_TimeScale <= kMaximumTimeScale))
    {
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
        m_TimeScale = std::isnan(m_TimeScale) ? 1.0f : std::min(std::max(m_TimeScale, 0.0f), kMaximumTimeScale);
    }
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    m_FixedTime.m_DeltaTime = ClampFixedStep(m_FixedTime.m_DeltaTime);
    m_MaximumTimestep = AtLeastFixedStep(m_MaximumTimestep, m_FixedTime.m_DeltaTime);
}

void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurFrameTime = m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = kNominalFrame;
    m_DynamicTime.m_InvDeltaTime = 1.0f / kNominalFrame;
    // With a weight of 0 the next Advance takes over its delta unsmoothed.
    m_DynamicTime.m_SmoothDeltaTime = m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = m_FixedTime.m_LastFrameTime = 0.0;
    // The fixed step, the maximum step and the time scale are settings and survive the reset.
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;
    m_IsInFixedTimeStep = false;

    m_FirstFrameAfterReset = m_FirstFrameAfterPause = m_FirstFixedFrameAfterReset = true;
    m_FrameCount = m_RenderFrameCount = 0;

    // Both start from the same reading. m_ZeroTime moves later with SetTime, m_RealZeroTime only
    // with the next reset.
    m_ZeroTime = m_RealZeroTime = GetRealTime();
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::DidFinishLoadingLevel()
{
    // Game time runs on; only the offset changes. A level loaded at 12.5 gets -12.5 and so starts
    // at 0. The two flags keep the loading time itself out of the following frames.
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = m_FirstFrameAfterPause = true;
}

void TimeManager::SetTime(double time)
{
    Advance(m_DynamicTime, time);
    m_ActiveTime = m_DynamicTime;
    m_IsInFixedTimeStep = false;
    // Ties the real clock to the new time, so the next frame measures only what passes from here
    // on. At real time 110 and game time 4 the zero time becomes 106.
    m_ZeroTime = GetRealTime() - m_DynamicTime.m_CurFrameTime;
}

void TimeManager::Update()
{
    m_FixedStepsThisFrame = 0;
    ++m_FrameCount;
    ++m_RenderFrameCount;
    double cur = m_DynamicTime.m_CurFrameTime;

    // Comes before the first-frame rules, so their flags stay pending while capturing. A rate of
    // 25 at scale 1 adds 0.04 per frame.
    if (m_CaptureFramerate >= 1)
    {
        SetTime(cur + (1.0 / m_CaptureFramerate) * m_TimeScale);
        return;
    }
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(cur + m_TimeScale * kNominalFrame);
        // Makes the first real delta after the pause replace the smoothed one. SetTime has already
        // made the active copy, so both clocks need it.
        m_DynamicTime.m_SmoothingWeight = 0.0f;
        m_ActiveTime.m_SmoothingWeight = 0.0f;
        return;
    }

    double now = GetRealTime() - m_ZeroTime;
    double diff = now - cur;
    // The limits apply to real time, before scaling. A stall of 2 s counts as the maximum step,
    // and a difference that is tiny, zero or negative counts as 0.00001 s, so the clock moves on
    // at any scale above 0.
    if (diff > m_MaximumTimestep)
        SetTime(cur + double(m_MaximumTimestep) * m_TimeScale);
    else if (diff < kMinimumFrameDelta)
        SetTime(cur + m_TimeScale * kMinimumFrameDelta);
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
    {
        // Real time at scale 1: follow the real clock exactly, keep the zero time.
        Advance(m_DynamicTime, now);
        m_ActiveTime = m_DynamicTime;
        m_IsInFixedTimeStep = false;
    }
    else
        SetTime(cur + m_TimeScale * diff);
}

bool TimeManager::StepFixedTime()
{
    // With a step of 0.02 and a frame clock going from 0 to 0.05, the steps to 0.02 and 0.04 are
    // granted and 0.06 is refused; the remaining 0.01 carries over to the next frame. The first
    // call after a reset is granted without moving the clock, so one step runs at time 0.
    double next = m_FixedTime.m_CurFrameTime + double(m_FixedTime.m_DeltaTime);
    const bool tooMany = m_FixedStepsThisFrame >= kMaximumFixedStepsPerFrame;
    if ((next > m_DynamicTime.m_CurFrameTime || tooMany) && !m_FirstFixedFrameAfterReset)
    {
        // Reaching the limit exactly as the clock catches up is no backlog and gives no warning.
        if (tooMany && next <= m_DynamicTime.m_CurFrameTime)
        {
            WarningString("Too many fixed steps in one frame: the fixed clock skips ahead.");
            m_FixedTime.m_CurFrameTime = m_DynamicTime.m_CurFrameTime;
        }
        // Only the refusal hands the getters back to the frame clock, so callers have to loop
        // until they get false.
        m_ActiveTime = m_DynamicTime;
        m_IsInFixedTimeStep = false;
        return false;
    }
    ++m_FixedStepsThisFrame;
    m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    if (!m_FirstFixedFrameAfterReset)
        m_FixedTime.m_CurFrameTime = next;
    m_ActiveTime = m_FixedTime;
    m_IsInFixedTimeStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetRealTime() - m_RealZeroTime;
}

void TimeManager::SetFixedDeltaTime(float step)
{
    step = ClampFixedStep(step);
    m_FixedTime.m_DeltaTime = m_FixedTime.m_SmoothDeltaTime = step;
    m_FixedTime.m_InvDeltaTime = 1.0f / step;
    // A step of 0.5 lifts the default maximum of one third to 0.5.
    m_MaximumTimestep = AtLeastFixedStep(m_MaximumTimestep, step);
}

void TimeManager::SetMaximumDeltaTime(float maximum)
{
    m_MaximumTimestep = AtLeastFixedStep(maximum, m_FixedTime.m_DeltaTime);
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons and is refused. Unlike loading, which replaces a bad scale, the
    // setter keeps the old one.
    if (scale >= 0.0f && scale <= 100.0f)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

TimeManager* GetTimeManagerPtr()
{
    Object* manager = GetManagerByIndex(kTimeManager);
    // The class is checked before the cast, so a slot holding some other manager gives null.
    return manager != nullptr && manager->IsDerivedFrom(TimeManager::GetClassIDStatic()) ? static_cast<TimeManager*>(manager) : nullptr;
}

TimeManager& GetTimeManager()
{
    // For callers that know the manager exists; others use the pointer form and test it.
    return *GetTimeManagerPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(TimeManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TimeManager, nullptr, nullptr, nullptr)
