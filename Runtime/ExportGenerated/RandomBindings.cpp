/*
 * Draws random integers, floats, points and rotations from a Rand and offers them to managed code
 * as internal calls. The sampling functions take the generator as an argument, while the static
 * wrappers below them pass in the one GetScriptRandom holds. That generator is shared state: a
 * draw by one script call shifts what later calls get, and setting the seed affects them all.
 * RegisterRandomBindings ties the managed names to the wrappers.
 */
#include "Runtime/ExportGenerated/RandomBindings.h"

#include <cmath>
#include <ctime>
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// Built on the first call and kept for the life of the process. The clock counts whole seconds, so
// two processes that get here within the same second start from the same seed.
Rand& GetScriptRandom()
{
    static Rand rand(static_cast<uint32_t>(time(nullptr)));
    return rand;
}

// With min -2 and max 3 the unsigned span is 5, the remainder 0 to 4, and the result -2 to 2.
int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max)
{
    // Differences and the modulo are unsigned, so the full int span works.
    if (min < max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) + rand.Get() % (static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    // Counts down from min: for 5 and 2 the span is 3 and the results are 5, 4 and 3.
    if (min > max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) - rand.Get() % (static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
    // Equal bounds must not reach the modulo, where a span of 0 would divide by zero.
    return min;
}

// The draw weighs min, not max: a t of 0.25 between 0 and 8 gives 6, and a t of 0 gives max.
float RandomRangeFloat(Rand& rand, float min, float max)
{
    float t = rand.GetFloat();
    return t * min + (1.0f - t) * max;
}

// Only total sizes are checked, not the order of the fields.
static_assert(sizeof(Vector2f) == 2 * sizeof(float) && sizeof(Vector3f) == 3 * sizeof(float)
    && sizeof(Quaternionf) == 4 * sizeof(float), "random results must match the managed layouts");

namespace
{
const float kTwoPi = 6.2831855f;
}

// The cube root spreads points evenly by volume: a t3 of 0.125 becomes radius 0.5, so an eighth of
// the draws lands in the inner half-radius ball, which holds an eighth of the volume.
Vector3f RandomPointInsideUnitSphere(Rand& rand)
{
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be up to the compiler.
    float t1 = rand.GetFloat();
    float t2 = rand.GetFloat();
    float t3 = rand.GetFloat();
    float z = 1.0f - 2.0f * t1;
    float angle = (1.0f - t2) * kTwoPi;
    float r = powf(t3, 0.33333334f);
    float s = sqrtf(1.0f - z * z);
    return Vector3f(s * cosf(angle) * r, s * sinf(angle) * r, z * r);
}

// Uses its two draws as RandomPointInsideUnitSphere uses its first two, so from equal states both
// give the same direction.
Vector3f RandomPointOnUnitSphere(Rand& rand)
{
    float t1 = rand.GetFloat();
    float t2 = rand.GetFloat();
    float z = 1.0f - 2.0f * t1;
    float angle = (1.0f - t2) * kTwoPi;
    float s = sqrtf(1.0f - z * z);
    return Vector3f(s * cosf(angle), s * sinf(angle), z);
}

// The square root evens out the area: 0.25 becomes radius 0.5, and that disc is a quarter of the
// circle.
Vector2f RandomPointInsideUnitCircle(Rand& rand)
{
    float t1 = rand.GetFloat();
    float t2 = rand.GetFloat();
    float angle = (1.0f - t1) * kTwoPi;
    float r = sqrtf(1.0f - t2);
    return Vector2f(cosf(angle) * r, sinf(angle) * r);
}

// Normalizes a point from a four-dimensional cube, so rotations crowd toward the cube's corners;
// RandomRotationUniform spreads them evenly.
Quaternionf RandomRotation(Rand& rand)
{
    float t1 = rand.GetFloat();
    float t2 = rand.GetFloat();
    float t3 = rand.GetFloat();
    float t4 = rand.GetFloat();
    Quaternionf q(1.0f - 2.0f * t1, 1.0f - 2.0f * t2, 1.0f - 2.0f * t3, 1.0f - 2.0f * t4);
    float length = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Too short a vector has no usable direction and would make the divisions blow up.
    if (length < 0.00001f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    q = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    // q and -q are the same rotation, so the flip only settles the sign.
    return q.w < 0.0f ? Quaternionf(-q.x, -q.y, -q.z, -q.w) : q;
}

// The squares of outer and inner sum to 1, so no normalizing is needed: u of 0.36 gives 0.8 and
// 0.6.
Quaternionf RandomRotationUniform(Rand& rand)
{
    float u = 1.0f - rand.GetFloat();
    float a1 = (1.0f - rand.GetFloat()) * kTwoPi;
    float a2 = (1.0f - rand.GetFloat()) * kTwoPi;
    float outer = sqrtf(1.0f - u);
    float inner = sqrtf(u);
    Quaternionf q(outer * sinf(a1), outer * cosf(a1), inner * sinf(a2), inner * cosf(a2));
    return q.w < 0.0f ? Quaternionf(-q.x, -q.y, -q.z, -q.w) : q;
}

// Answers the state word x as it stands now, not a remembered argument of the setter.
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

// Structures cross by value in the platform's calling convention, the layouts of the managed
// Vector3 and Quaternion.
static Vector3f Random_get_insideUnitSphere()
{
    return RandomPointInsideUnitSphere(GetScriptRandom());
}

static void Random_GetRandomUnitCircle(Vector2f* output)
{
    // Drawn before the null test, so the generator advances even when there is nowhere to store
    // the point.
    Vector2f point = RandomPointInsideUnitCircle(GetScriptRandom());
    if (output != nullptr)
        *output = point;
}

static Vector3f Random_get_onUnitSphere()
{
    return RandomPointOnUnitSphere(GetScriptRandom());
}

static Quaternionf Random_get_rotation()
{
    return RandomRotation(GetScriptRandom());
}

static Quaternionf Random_get_rotationUniform()
{
    return RandomRotationUniform(GetScriptRandom());
}

bool RegisterRandomBindings()
{
    // Seeds the generator now rather than at the first script call.
    GetScriptRandom();
    bool ok = RegisterRawInternalCall("KestoEngine.Random::get_seed", (const void*)&Random_get_seed);
    // The call stands left of the &&, so a failed entry does not keep the later ones from being
    // registered.
    ok = RegisterRawInternalCall("KestoEngine.Random::set_seed", (const void*)&Random_set_seed) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::Range", (const void*)&Random_Range) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::RandomRangeInt", (const void*)&Random_RandomRangeInt) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_value", (const void*)&Random_get_value) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_insideUnitSphere", (const void*)&Random_get_insideUnitSphere) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::GetRandomUnitCircle", (const void*)&Random_GetRandomUnitCircle) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_onUnitSphere", (const void*)&Random_get_onUnitSphere) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_rotation", (const void*)&Random_get_rotation) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Random::get_rotationUniform", (const void*)&Random_get_rotationUniform) && ok;
    return ok;
}
