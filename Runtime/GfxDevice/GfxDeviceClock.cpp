/*
 * Reads the steady clock in nanoseconds for timings, and gives seconds since start-up from the
 * installed service or, without one, counted from the first call that needed it.
 */
#include "Runtime/GfxDevice/GfxDeviceClock.h"

#include <chrono>
#include "Runtime/GfxDevice/GfxDeviceServices.h"

uint64_t GetGfxTicks()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

double GetGfxTimeSinceStartup()
{
    const GfxDeviceServices& services = GetGfxDeviceServices();
    if (services.getTimeSinceStartup != nullptr)
        return services.getTimeSinceStartup();
    static const uint64_t s_Start = GetGfxTicks();
    return double(GetGfxTicks() - s_Start) * 1e-9;
}
