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
    // [0, 1]: the low 23 bits times the float just above 2^-23, so both ends are reached.
    float GetFloat() { return float(Get() & 0x007FFFFFu) * kFloatScale; }

    // The first Get() after SetSeed(seed), without a generator.
    static uint32_t FirstValue(uint32_t seed)
    {
        const uint32_t w = seed * 1790253981u + 1900727103u;
        const uint32_t t = seed ^ (seed << 11);
        return (w ^ (w >> 19)) ^ (t ^ (t >> 8));
    }
    static float FirstFloat(uint32_t seed) { return float(FirstValue(seed) & 0x007FFFFFu) * kFloatScale; }

    static constexpr float kFloatScale = 1.1920930376163597e-07f; // bits 0x34000001

    uint32_t x, y, z, w;
};

// u * a + (1 - u) * b for one GetFloat() u: u weights the first bound.
inline float RangedRandom(Rand& rand, float a, float b)
{
    const float u = rand.GetFloat();
    return u * a + (1.0f - u) * b;
}

// Get() modulo n; nothing is drawn for n 0, which gives 0.
inline uint32_t RandomIndex(Rand& rand, uint32_t n)
{
    return n == 0 ? 0u : rand.Get() % n;
}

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
