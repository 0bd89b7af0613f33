#pragma once

// Set-up of the tweening benchmarks: the benchmark's source loaded against the tweening library,
// the MotionTween script asset that adding the tween by its class name finds, and a time and
// delayed-call manager stepped by a clock of the benchmark's own.
#include <cstdio>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"
#include "Runtime/ExportGenerated/Physics/RigidbodyBindings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "bench/EngineBench.h"

struct TweenBench
{
    MonoClass* klass = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* delayed = nullptr;
};

inline double& TweenBenchNow()
{
    static double now = 0.0;
    return now;
}

inline double TweenBenchClock() { return TweenBenchNow(); }

// False, with a message, when a step failed.
inline bool LoadTweenBench(const char* tag, const char* source, const char* className, TweenBench& bench)
{
    // The tween component's sound and rigidbody steps bind to these.
    AddAudioSourceBindingsRegistration();
    AddRigidbodyBindingsRegistration();
    bench.klass = LoadEngineBenchClass(tag, source, className, true);
    if (bench.klass == nullptr)
        return false;
    if (!RegisterBenchTweenScript())
        return false;

    TimeManager::SetRealTimeFunction(&TweenBenchClock);
    bench.time = static_cast<TimeManager*>(Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kTimeManager, bench.time);
    bench.delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, bench.delayed);
    return true;
}

// One frame of 20 ms: time, the startup delayed calls, the behaviours' updates, the frame's
// delayed calls.
inline void StepTweenFrame(TweenBench& bench)
{
    TweenBenchNow() += 0.02;
    bench.time->Update();
    bench.delayed->Update(DelayedCallManager::kRunStartupFrame);
    GetBehaviourManager().Update();
    bench.delayed->Update(DelayedCallManager::kRunDynamicFrameRate);
}
