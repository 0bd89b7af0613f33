#pragma once

#include <cstdint>

// The native side of KestoEngine.Mathf's internal calls.
int32_t MathfClosestPowerOfTwo(int32_t value);
int32_t MathfNextPowerOfTwo(int32_t value);
bool MathfIsPowerOfTwo(int32_t value);
float MathfGammaToLinearSpace(float value);
float MathfLinearToGammaSpace(float value);
// The engine's gradient noise mapped by (n + 0.69) / 1.483.
float MathfPerlinNoise(float x, float y);

bool RegisterMathfBindings();
