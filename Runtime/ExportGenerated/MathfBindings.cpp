/*
 * Implements the managed Mathf calls for powers of two, colour space conversion and Perlin noise,
 * and registers them. The power-of-two functions work on unsigned bits and share one bit-smearing
 * helper.
 */
#include "Runtime/ExportGenerated/MathfBindings.h"

#include <cmath>
#include "Runtime/ExportGenerated/MathfPerlinNoise.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// Every bit below the highest set bit set; unsigned, so no value overflows.
static uint32_t SmearBitsDown(uint32_t v)
{
    // The filled run doubles with each shift: 0x40 becomes 0x60, then 0x78, then 0x7F.
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v;
}

int32_t MathfClosestPowerOfTwo(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    // Subtracting 1 first keeps exact powers: 8 gives 7 + 1 = 8. For 5, next is 8 and previous 4,
    // so 4 wins; 6 is a tie and gives 8.
    uint32_t next = SmearBitsDown(v - 1u) + 1u;
    uint32_t previous = next >> 1;
    // Ties go to the larger power.
    if (v - previous < next - v)
        return static_cast<int32_t>(previous);
    return static_cast<int32_t>(next);
}

// 5 gives 8 and 8 stays 8; 0 wraps round and gives 0.
int32_t MathfNextPowerOfTwo(int32_t value)
{
    return static_cast<int32_t>(SmearBitsDown(static_cast<uint32_t>(value) - 1u) + 1u);
}

bool MathfIsPowerOfTwo(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    // Clearing the lowest set bit leaves 0 if there was at most one, so zero also returns true.
    return (v & (v - 1u)) == 0u;
}

float MathfGammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Both branches give 1 at 1.
    return std::pow(value, 2.4f);
}

float MathfLinearToGammaSpace(float value)
{
    // Negative input ends here, before pow.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    float p = std::pow(value, 0.41666f);
    if (value <= 1.0f)
        return 1.055f * p - 0.055f;
    return p;
}

float MathfPerlinNoise(float x, float y)
{
    // Shifts and scales the noise without clamping: a raw -0.69 becomes 0.
    return (PerlinNoise2D(x, y) + 0.69f) / 1.483f;
}

static MonoBoolean Mathf_IsPowerOfTwo(int32_t value)
{
    return MathfIsPowerOfTwo(value) ? 1 : 0;
}

// None of these blocks or calls back, so they skip the runtime's GC-safe transition.
bool RegisterMathfBindings()
{
    bool ok = RegisterRawInternalCall("KestoEngine.Mathf::ClosestPowerOfTwo", (const void*)&MathfClosestPowerOfTwo);
    ok = RegisterRawInternalCall("KestoEngine.Mathf::NextPowerOfTwo", (const void*)&MathfNextPowerOfTwo) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Mathf::IsPowerOfTwo", (const void*)&Mathf_IsPowerOfTwo) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Mathf::GammaToLinearSpace", (const void*)&MathfGammaToLinearSpace) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Mathf::LinearToGammaSpace", (const void*)&MathfLinearToGammaSpace) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Mathf::PerlinNoise", (const void*)&MathfPerlinNoise) && ok;
    return ok;
}
