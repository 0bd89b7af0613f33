/*
 * The vector maths behind the managed Vector3's internal calls. The exported functions hold the
 * maths for slerp and orthonormalising, and static wrappers adapt them to pointer arguments;
 * RotateTowards goes straight to the maths library. Orthonormalising runs in a fixed order,
 * normal, tangent, binormal, because each step needs the vectors before it to be unit length
 * already.
 */
#include "Runtime/ExportGenerated/Vector3Bindings.h"

#include "Runtime/Mono/MonoInternalCalls.h"

// The managed Vector3 crosses as three floats, the layout of Vector3f.
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3f must match the managed layout");

Vector3f Vector3SlerpClamped(const Vector3f& from, const Vector3f& to, float t)
{
    // A t of 1.5 becomes 1 and gives the end point. NaN fails both tests and passes through
    // unchanged.
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    return Slerp(from, to, t);
}

static void NormalizeNormal(Vector3f& normal)
{
    // A normal too short to have a direction becomes +X, so the later steps always start from a
    // usable axis.
    float length = Magnitude(normal);
    if (length > kEpsilon)
        normal /= length;
    else
        normal = Vector3f(1.0f, 0.0f, 0.0f);
}

// The tangent is normalized unless too little is left of it (below 1e-5, or at most 1e-5 when
// inclusive), which gives a perpendicular.
static void OrthogonalizeTangent(const Vector3f& normal, Vector3f& tangent, bool inclusive)
{
    // Removes the part along the normal, which is right only for a unit normal. With normal (0, 1,
    // 0) and tangent (3, 4, 0) the dot product is 4, leaving (3, 0, 0), which is then scaled to
    // (1, 0, 0).
    tangent -= normal * Dot(normal, tangent);
    float length = Magnitude(tangent);
    if (inclusive ? length <= kEpsilon : length < kEpsilon)
        tangent = OrthoNormalVector(normal);
    else
        tangent /= length;
}

void Vector3OrthoNormalize(Vector3f* normal, Vector3f* tangent)
{
    NormalizeNormal(*normal);
    OrthogonalizeTangent(*normal, *tangent, false);
}

void Vector3OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    NormalizeNormal(*normal);
    OrthogonalizeTangent(*normal, *tangent, true);
    Vector3f& b = *binormal;
    // Both projections are taken from the binormal as given.
    const float alongTangent = Dot(*tangent, b);
    // Both dot products must be read before b changes.
    const float alongNormal = Dot(*normal, b);
    b -= *tangent * alongTangent;
    b -= *normal * alongNormal;
    // A usable binormal keeps the side it was given on. Only the fallback fixes the handedness,
    // and the cross product of two perpendicular unit vectors needs no scaling.
    float length = Magnitude(b);
    if (length > kEpsilon)
        b /= length;
    else
        b = Cross(*normal, *tangent);
}

static void Vector3_INTERNAL_CALL_Slerp(Vector3f* result, const Vector3f* from, const Vector3f* to, float t)
{
    *result = Vector3SlerpClamped(*from, *to, t);
}

static void Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    Vector3OrthoNormalize(normal, tangent);
}

static void Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    Vector3OrthoNormalize(normal, tangent, binormal);
}

static void Vector3_INTERNAL_CALL_RotateTowards(Vector3f* result, const Vector3f* current, const Vector3f* target,
    float maxRadiansDelta, float maxMagnitudeDelta)
{
    *result = RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

// None of these blocks or calls back, so they skip the runtime's GC-safe transition.
bool RegisterVector3Bindings()
{
    // Each later call stands before "&& ok", so one failure does not skip the rest.
    bool ok = RegisterRawInternalCall("KestoEngine.Vector3::INTERNAL_CALL_Slerp", (const void*)&Vector3_INTERNAL_CALL_Slerp);
    ok = RegisterRawInternalCall("KestoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
        (const void*)&Vector3_INTERNAL_CALL_Internal_OrthoNormalize2) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize3",
        (const void*)&Vector3_INTERNAL_CALL_Internal_OrthoNormalize3) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Vector3::INTERNAL_CALL_RotateTowards",
        (const void*)&Vector3_INTERNAL_CALL_RotateTowards) && ok;
    return ok;
}
