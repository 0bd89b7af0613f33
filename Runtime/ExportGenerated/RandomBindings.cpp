#include "Runtime/ExportGenerated/RandomBindings.h"

#include <ctime>
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Mono/MonoInternalCalls.h"

Rand& GetScriptRandom()
{
    static Rand rand(static_cast<uint32_t>(time(nullptr)));
    return rand;
}

int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max)
{
    // Differences and the modulo are unsigned, so the full int span works.
    if (min < max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) + rand.Get() % (static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    if (min > max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) - rand.Get() % (static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
    return min;
}

float RandomRangeFloat(Rand& rand, float min, float max)
{
    float t = rand.GetFloat();
    return t * min + (1.0f - t) * max;
}

static int32_t Random_get_seed()
{
    return static_cast<int32_t>(GetScriptRandom().x);
}

static void Random_set_seed(int32_t seed)
{
    GetScriptRandom().SetSeed(static_cast<uint32_t>(seed));
}

static float Random_Range(float min, float max)
{
    return RandomRangeFloat(GetScriptRandom(), min, max);
}

static int32_t Random_RandomRangeInt(int32_t min, int32_t max)
{
    return RandomRangeInt(GetScriptRandom(), min, max);
}

static float Random_get_value()
{
    return GetScriptRandom().GetFloat();
}

bool RegisterRandomBindings()
{
    GetScriptRandom();
    bool ok = RegisterRawInternalCall("KestoEngine.Random::get_seed", (const void*)&Random_get_seed);
    ok = RegisterRawInternalCall("KestoEngine.Random::set_seed", (const void*)&Random_set_seed) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::Range", (const void*)&Random_Range) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::RandomRangeInt", (const void*)&Random_RandomRangeInt) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_value", (const void*)&Random_get_value) && ok;
    return ok;
}
