#include "Runtime/ExportGenerated/TimeBindings.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// 0 before the time manager exists.
static float Time_get_deltaTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetDeltaTime() : 0.0f;
}

bool RegisterTimeBindings()
{
    return RegisterInternalCall("KestoEngine.Time::get_deltaTime", (const void*)&Time_get_deltaTime);
}
