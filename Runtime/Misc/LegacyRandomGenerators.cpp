/*
 * Holds the five shared generators, seeded 1 to 5 by position, and reseeds them so their sequences
 * repeat.
 */
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
Rand s_Generators[kLegacyRandomGeneratorCount] = { Rand(1), Rand(2), Rand(3), Rand(4), Rand(5) };
}

Rand& GetLegacyRandomGenerator(LegacyRandomGenerator which)
{
    return s_Generators[which];
}

void ResetLegacyRandomGenerators()
{
    for (int i = 0; i < kLegacyRandomGeneratorCount; ++i)
        s_Generators[i].SetSeed(uint32_t(i + 1));
}
