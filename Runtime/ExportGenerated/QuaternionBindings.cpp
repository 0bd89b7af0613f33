/*
 * Implements the managed Quaternion's native operations. Thin INTERNAL_CALL functions take
 * pointers to the script's values, call the helpers above them or the math library, and write the
 * answer through a pointer. The helpers hold the handling of degenerate input, such as zero axes,
 * zero quaternions and unusable look directions, and mostly fall back to the identity.
 * Registration at the end splits the calls into raw ones and the one look rotation that may log.
 */
#include "Runtime/ExportGenerated/QuaternionBindings.h"

#include <cmath>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Utilities/LogAssert.h"

// The managed Quaternion crosses as four floats, the layout of Quaternionf.
static_assert(sizeof(Quaternionf) == 4 * sizeof(float), "Quaternionf must match the managed layout");

// Limits t to 0..1. A NaN fails both comparisons and comes out as 1.
static float ClampUnit(float t)
{
    if (t < 0.0f)
        return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

// A rotation of halfAngle * 2 radians about axis, which need not be unit length.
static Quaternionf QuaternionFromHalfAngle(const Vector3f& axis, float halfAngle)
{
    float length = Magnitude(axis);
    // Too short an axis gives no direction to turn about. The negated test sends a NaN length here
    // as well.
    if (!(length > 0.000001f))
        return Quaternionf::identity();
    // Dividing by the length normalises the axis in the same step. For axis (0, 2, 0) and a half
    // angle of 0.5236, the sine is 0.5, s is 0.25, y becomes 0.5 and w about 0.866.
    float s = std::sin(halfAngle) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

Quaternionf QuaternionAngleAxisDegrees(float angle, const Vector3f& axis)
{
    // Turns degrees into radians, then halves them: 90 becomes 0.25 of a turn, 1.5708 radians, and
    // a half angle of 0.7854.
    return QuaternionFromHalfAngle(axis, angle / 360.0f * 2.0f * 3.1415927f * 0.5f);
}

Quaternionf QuaternionAxisAngleRadians(const Vector3f& axis, float angle)
{
    return QuaternionFromHalfAngle(axis, angle * 0.5f);
}

Quaternionf QuaternionNormalizedOrIdentity(const Quaternionf& q)
{
    float length = Magnitude(q);
    // Dividing by a length this close to zero would blow up the components, so such a quaternion
    // counts as no rotation.
    if (length < 0.00001f)
        return Quaternionf::identity();
    return q / length;
}

Quaternionf QuaternionLookRotation(const Vector3f& forward, const Vector3f& upwards)
{
    Quaternionf result = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, upwards, &result))
        return result;
    // The two vectors gave no rotation, so upwards is dropped. If forward still has a usable
    // length, the result is the rotation that takes +Z onto it, with the roll left to
    // FromToQuaternion.
    float length = Magnitude(forward);
    if (length > 0.00001f)
    {
        FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), forward / length, &result);
        return result;
    }
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity();
}

Quaternionf QuaternionNormalizedLerp(const Quaternionf& from, const Quaternionf& toIn, float t)
{
    t = ClampUnit(t);
    // q and -q are the same rotation, so the sign is flipped to blend along the shorter way. From
    // (0, 0, 0, 1) to (0, 0, 0, -1) the dot product is -1, and without the flip the blend at t =
    // 0.5 would be all zeros.
    Quaternionf to = Dot(from, toIn) < 0.0f ? -toIn : toIn;
    Quaternionf q = from + (to - from) * t;
    // A straight blend of unit quaternions cuts inside the unit sphere. Halfway from the identity
    // to a 90 degree turn the length is about 0.924, so it is scaled back to 1.
    return q / Magnitude(q);
}

void QuaternionToAxisAngleRadians(const Quaternionf& rotation, Vector3f& axis, float& angle)
{
    // The formulas below read w as the cosine of the half angle, which holds for unit length only.
    Quaternionf q = QuaternionNormalizedOrIdentity(rotation);
    angle = 2.0f * std::acos(q.w);
    // sin(angle / 2) is 0 for w = -1 as well (a full turn), where the axis would be 0 / 0.
    float s = std::sqrt(1.0f - q.w * q.w);
    // With no turn, or a full one, any axis would do, so X is chosen. Otherwise (0, 0.7071, 0,
    // 0.7071) gives an angle of 1.5708, s of 0.7071 and the axis (0, 1, 0).
    if (std::fabs(angle) < 0.000001f || !(s > 0.0f))
        axis = Vector3f(1.0f, 0.0f, 0.0f);
    else
        axis = Vector3f(q.x, q.y, q.z) / s;
}

static void Quaternion_INTERNAL_CALL_AngleAxis(Quaternionf* result, float angle, const Vector3f* axis)
{
    *result = QuaternionAngleAxisDegrees(angle, *axis);
}

static void Quaternion_INTERNAL_CALL_AxisAngle(Quaternionf* result, const Vector3f* axis, float angle)
{
    *result = QuaternionAxisAngleRadians(*axis, angle);
}

static void Quaternion_INTERNAL_CALL_FromToRotation(Quaternionf* result, const Vector3f* from, const Vector3f* to)
{
    FromToQuaternion(*from, *to, result);
}

static void Quaternion_INTERNAL_CALL_LookRotation(Quaternionf* result, const Vector3f* forward, const Vector3f* upwards)
{
    *result = QuaternionLookRotation(*forward, *upwards);
}

static void Quaternion_INTERNAL_CALL_Slerp(Quaternionf* result, const Quaternionf* from, const Quaternionf* to, float t)
{
    *result = Slerp(*from, *to, ClampUnit(t));
}

// Differs from the Slerp call above in passing t on as it is, even outside 0..1.
static void Quaternion_INTERNAL_CALL_UnclampedSlerp(Quaternionf* result, const Quaternionf* from, const Quaternionf* to, float t)
{
    *result = Slerp(*from, *to, t);
}

static void Quaternion_INTERNAL_CALL_Lerp(Quaternionf* result, const Quaternionf* from, const Quaternionf* to, float t)
{
    *result = QuaternionNormalizedLerp(*from, *to, t);
}

// For a unit quaternion the conjugate is the inverse; the length is not checked or corrected here.
static void Quaternion_INTERNAL_CALL_Inverse(Quaternionf* result, const Quaternionf* rotation)
{
    *result = Conjugate(*rotation);
}

// Normalising first means that a zero quaternion converts as the identity.
static void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Vector3f* result, const Quaternionf* rotation)
{
    *result = QuaternionToEuler(QuaternionNormalizedOrIdentity(*rotation));
}

static void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Quaternionf* result, const Vector3f* euler)
{
    *result = EulerToQuaternion(*euler);
}

static void Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* rotation, Vector3f* axis, float* angle)
{
    Vector3f a;
    float radians;
    QuaternionToAxisAngleRadians(*rotation, a, radians);
    *angle = radians;
    *axis = a;
}

bool RegisterQuaternionBindings()
{
    // These never block or call back, so they skip the runtime's GC-safe transition; the look
    // rotation may log, so it keeps the ordinary form.
    struct Entry { const char* name; const void* function; };
    static const Entry kRaw[] = {
        { "KestoEngine.Quaternion::INTERNAL_CALL_AngleAxis", (const void*)&Quaternion_INTERNAL_CALL_AngleAxis },
        { "KestoEngine.Quaternion::INTERNAL_CALL_FromToRotation", (const void*)&Quaternion_INTERNAL_CALL_FromToRotation },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Slerp", (const void*)&Quaternion_INTERNAL_CALL_Slerp },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Lerp", (const void*)&Quaternion_INTERNAL_CALL_Lerp },
        { "KestoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp", (const void*)&Quaternion_INTERNAL_CALL_UnclampedSlerp },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Inverse", (const void*)&Quaternion_INTERNAL_CALL_Inverse },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", (const void*)&Quaternion_INTERNAL_CALL_Internal_ToEulerRad },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", (const void*)&Quaternion_INTERNAL_CALL_Internal_FromEulerRad },
        { "KestoEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad", (const void*)&Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad },
        { "KestoEngine.Quaternion::INTERNAL_CALL_AxisAngle", (const void*)&Quaternion_INTERNAL_CALL_AxisAngle },
    };
    bool ok = RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_LookRotation",
        (const void*)&Quaternion_INTERNAL_CALL_LookRotation);
    // Each call is attempted whatever happened before it, and a failed look rotation registration
    // also keeps the result false.
    for (const Entry& entry : kRaw)
        ok = RegisterRawInternalCall(entry.name, entry.function) && ok;
    return ok;
}
