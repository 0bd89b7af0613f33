#pragma once

#include <cstdint>
#include <cstring>

// IEEE 754 half precision to single precision: signed zeros, subnormals (made normal),
// infinities and NaNs all keep their class and sign.
inline float HalfToFloat(uint16_t half)
{
    const uint32_t kShiftedExponent = 0x7C00u << 13;
    uint32_t bits = uint32_t(half & 0x7FFFu) << 13;
    const uint32_t exponent = bits & kShiftedExponent;
    bits += (127u - 15u) << 23;
    if (exponent == kShiftedExponent)
        bits += (128u - 16u) << 23; // infinity or NaN
    else if (exponent == 0)
    {
        // Zero or subnormal: renormalise through a float subtraction.
        bits += 1u << 23;
        float value;
        memcpy(&value, &bits, sizeof(value));
        const uint32_t kMagicBits = 113u << 23;
        float magic;
        memcpy(&magic, &kMagicBits, sizeof(magic));
        value -= magic;
        memcpy(&bits, &value, sizeof(bits));
    }
    bits |= uint32_t(half & 0x8000u) << 16;
    float result;
    memcpy(&result, &bits, sizeof(result));
    return result;
}
