#pragma once

#include <cstdint>

class Rand;

// The native side of KestoEngine.Random: one process-wide generator, seeded from the clock
// at start-up, main thread only.
bool RegisterRandomBindings();
Rand& GetScriptRandom();

// [min, max) when min < max, (max, min] when min > max, min without a draw when equal.
int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max);
// Between min and max, both included; min > max is allowed.
float RandomRangeFloat(Rand& rand, float min, float max);
