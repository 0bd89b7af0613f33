/*
 * Gives scripts access to the time manager's clocks and settings. Each call fetches the manager
 * again and forwards to it, keeping no state here. The table at the end pairs each managed name
 * with its function and says how to register it, and RegisterTimeBindings walks that table once
 * per call, choosing between the raw and the ordinary registration.
 */
#include "Runtime/ExportGenerated/TimeBindings.h"

#include <cmath>
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// The manager exists from start-up on; before that every getter answers 0 and the setters do
// nothing.
namespace
{
// The clock is narrowed to float only at this point. Near 100000 seconds neighbouring floats lie
// about 0.008 apart, so two reads a few milliseconds apart can return the same value; scripts that
// need short intervals are better served by the delta time.
float Time_get_time()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? float(manager->GetCurTime()) : 0.0f;
}

// Added in double before the conversion, so long sessions keep float precision.
float Time_get_timeSinceLevelLoad()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? float(manager->GetTimeSinceLevelLoad()) : 0.0f;
}

float Time_get_deltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetDeltaTime() : 0.0f;
}

float Time_get_fixedTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? float(manager->GetFixedTime()) : 0.0f;
}

float Time_get_fixedDeltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetFixedDeltaTime() : 0.0f;
}

// A value that is not a number is ignored: it passes every clamp, and a fixed step of NaN would
// never reach the frame time, so the fixed-step loop would not end.
void Time_set_fixedDeltaTime(float value)
{
    if (std::isnan(value))
        return;
    if (TimeManager* manager = GetTimeManagerPtr())
        manager->SetFixedDeltaTime(value);
}

float Time_get_maximumDeltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetMaximumDeltaTime() : 0.0f;
}

// NaN is dropped here for the same reason as in the fixed-step setter: it compares false with
// every number, so a range test cannot catch it. Infinities are not filtered and reach the
// manager.
void Time_set_maximumDeltaTime(float value)
{
    if (std::isnan(value))
        return;
    if (TimeManager* manager = GetTimeManagerPtr())
        manager->SetMaximumDeltaTime(value);
}

float Time_get_smoothDeltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetSmoothDeltaTime() : 0.0f;
}

float Time_get_timeScale()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetTimeScale() : 0.0f;
}

void Time_set_timeScale(float value)
{
    if (TimeManager* manager = GetTimeManagerPtr())
        manager->SetTimeScale(value);
}

int Time_get_frameCount()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetFrameCount() : 0;
}

int Time_get_renderedFrameCount()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetRenderFrameCount() : 0;
}

float Time_get_realtimeSinceStartup()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? float(manager->GetRealtimeSinceStartup()) : 0.0f;
}

int Time_get_captureFramerate()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetCaptureFramerate() : 0;
}

void Time_set_captureFramerate(int value)
{
    if (TimeManager* manager = GetTimeManagerPtr())
        manager->SetCaptureFramerate(value);
}

// One row of the registration table: the managed name, the native function and the way it is
// registered.
struct TimeCall
{
    const char* name;
    const void* function;
    // True leaves out the runtime's transition around the call. That suits only a function that
    // cannot reach managed code, so a getter that begins to log must be changed to false.
    bool raw;
};

// Getters only read the manager; the setters may log (the time-scale range error), and a log
// entry can reach managed handlers, so they keep the runtime's transition.
const TimeCall kTimeCalls[] = {
    { "KestoEngine.Time::get_time", (const void*)&Time_get_time, true },
    { "KestoEngine.Time::get_timeSinceLevelLoad", (const void*)&Time_get_timeSinceLevelLoad, true },
    { "KestoEngine.Time::get_deltaTime", (const void*)&Time_get_deltaTime, true },
    { "KestoEngine.Time::get_fixedTime", (const void*)&Time_get_fixedTime, true },
    { "KestoEngine.Time::get_fixedDeltaTime", (const void*)&Time_get_fixedDeltaTime, true },
    { "KestoEngine.Time::set_fixedDeltaTime", (const void*)&Time_set_fixedDeltaTime, false },
    { "KestoEngine.Time::get_maximumDeltaTime", (const void*)&Time_get_maximumDeltaTime, true },
    { "KestoEngine.Time::set_maximumDeltaTime", (const void*)&Time_set_maximumDeltaTime, false },
    { "KestoEngine.Time::get_smoothDeltaTime", (const void*)&Time_get_smoothDeltaTime, true },
    { "KestoEngine.Time::get_timeScale", (const void*)&Time_get_timeScale, true },
    { "KestoEngine.Time::set_timeScale", (const void*)&Time_set_timeScale, false },
    { "KestoEngine.Time::get_frameCount", (const void*)&Time_get_frameCount, true },
    { "KestoEngine.Time::get_renderedFrameCount", (const void*)&Time_get_renderedFrameCount, true },
    { "KestoEngine.Time::get_realtimeSinceStartup", (const void*)&Time_get_realtimeSinceStartup, true },
    { "KestoEngine.Time::get_captureFramerate", (const void*)&Time_get_captureFramerate, true },
    { "KestoEngine.Time::set_captureFramerate", (const void*)&Time_set_captureFramerate, false },
};
} // namespace

bool RegisterTimeBindings()
{
    bool ok = true;
    for (const TimeCall& call : kTimeCalls)
        ok = (call.raw ? RegisterRawInternalCall(call.name, call.function) : RegisterInternalCall(call.name, call.function)) && ok;
    return ok;
}
