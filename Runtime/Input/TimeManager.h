#pragma once

#include "Runtime/BaseClasses/GameManager.h"

// One clock: current and previous time, the delta between them and its smoothed form.
struct TimeHolder
{
    double m_CurFrameTime;
    double m_LastFrameTime;
    float m_DeltaTime;
    float m_SmoothDeltaTime;
    float m_SmoothingWeight;
    float m_InvDeltaTime;
};

// Seconds of real time, monotonic.
typedef double RealTimeFunction();

// Game time: the frame clock, the fixed-step clock, the time scale and the frame counters.
class TimeManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, 5, false)
public:
    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;

    // Start of every frame: advances the frame clock.
    virtual void Update();

    // True while another fixed step fits before the frame clock; the active clock is the fixed
    // clock after a true answer and the frame clock again after the false one.
    bool StepFixedTime();

    void ResetTime();
    void DidFinishLoadingLevel();
    void SetFirstFrameAfterPause() { m_FirstFrameAfterPause = true; }

    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    bool IsUsingFixedTimeStep() const { return m_IsInFixedTimeStep; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    // Real seconds since the last reset; runs on while paused and ignores the time scale.
    double GetRealtimeSinceStartup() const;

    void SetFixedDeltaTime(float step);
    void SetMaximumDeltaTime(float maximum);
    void SetTimeScale(float scale);
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The real clock every time manager reads; null restores the monotonic system clock.
    static void SetRealTimeFunction(RealTimeFunction* function);
    static double GetRealTime();

private:
    void SetTime(double time);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrameAfterReset;
    int m_FrameCount;
    int m_RenderFrameCount;
    int m_CaptureFramerate;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    bool m_IsInFixedTimeStep;
    float m_TimeScale;
    float m_MaximumTimestep;
    int m_FixedStepsThisFrame;
};

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

void RegisterClass_TimeManager();

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", 0x800);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", 0x800);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 0x800);
}
