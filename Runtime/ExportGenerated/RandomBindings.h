#pragma once

#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Rand;

// The native side of KestoEngine.Random: one process-wide generator, seeded from the clock
// at start-up, main thread only.
bool RegisterRandomBindings();
Rand& GetScriptRandom();

// [min, max) when min < max, (max, min] when min > max, min without a draw when equal.
int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max);
// Between min and max, both included; min > max is allowed. One draw.
float RandomRangeFloat(Rand& rand, float min, float max);

// The shapes, with the number of draws each takes.
Vector3f RandomPointInsideUnitSphere(Rand& rand); // 3
Vector3f RandomPointOnUnitSphere(Rand& rand);     // 2
Vector2f RandomPointInsideUnitCircle(Rand& rand); // 2
Quaternionf RandomRotation(Rand& rand);           // 4, w >= 0
Quaternionf RandomRotationUniform(Rand& rand);    // 3, w >= 0
