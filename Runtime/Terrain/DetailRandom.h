#pragma once

#include <cstdint>
#include <cstring>

// The detail placement generator (xorshift128), reseeded per detail cell so that a patch's
// instances never depend on what was built before.
class DetailRandom
{
public:
    explicit DetailRandom(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        x = seed;
        y = 1812433253u * x + 1u;
        z = 1812433253u * y + 1u;
        w = 1812433253u * z + 1u;
    }

    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // The low 23 bits scaled into 0..1.
    static float Unit(uint32_t value)
    {
        const uint32_t bits = 0x34000001u;
        float scale;
        std::memcpy(&scale, &bits, sizeof(scale));
        return float(value & 0x7FFFFFu) * scale;
    }

    uint32_t x, y, z, w;
};
