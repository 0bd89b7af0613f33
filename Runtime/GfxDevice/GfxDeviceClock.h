#pragma once

#include <cstdint>

// Monotonic ticks of the batch and draw timings (one tick per nanosecond).
uint64_t GetGfxTicks();
// Seconds since start-up: the platform's clock when installed, else the device's own.
double GetGfxTimeSinceStartup();
