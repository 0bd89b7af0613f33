#pragma once

#include <cstdint>

// Xorshift generator of 128 bits of state (four words). Seeding fills x0 = seed and
// x(k+1) = 1812433253 * x(k) + 1.
class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Get()
    {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        return w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
    }
    // [0, 1]
    float GetFloat() { return float(Get() & 0x007FFFFFu) * (1.0f / 8388607.0f); }

    uint32_t x, y, z, w;
};

// The generators of cloth and the legacy particle classes, each with its own start-up seed.
enum LegacyRandomGenerator
{
    kClothRandom = 0,             // seed 1
    kParticleAnimatorRandom,      // seed 2
    kEllipsoidParticleEmitterRandom, // seed 3
    kMeshParticleEmitterRandom,   // seed 4
    kParticleEmitterRandom,       // seed 5
    kLegacyRandomGeneratorCount
};
Rand& GetLegacyRandomGenerator(LegacyRandomGenerator which);
// Puts all five back into their start-up states (done after every single level load).
void ResetLegacyRandomGenerators();
