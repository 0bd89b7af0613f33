/*
 * Implements the vector operations that need branches for degenerate input: building orthonormal
 * sets, stepping or interpolating between vectors, and normalising extreme lengths.
 * OrthoNormalVector underlies most of the fallbacks, supplying an axis wherever a cross product or
 * projection would vanish. The rotating functions split a vector into direction and length, turn
 * the direction with a matrix and scale it back, and become linear when no rotation axis can be
 * found.
 */
#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <limits>
#include "Runtime/Math/Matrix3x3.h"

// constinit forces compile-time initialisation, so initialisers of other globals can read these
// constants in any order.
constinit const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
constinit const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
constinit const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
constinit const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
constinit const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);
constinit const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());

// Rotates two of the components by a quarter turn and zeroes the third. For a unit n, the branch
// on z keeps the squared sum under the root at about 0.5 or more, so k stays finite. Example: (0,
// 0, 1) gives (0, -1, 0).
Vector3f OrthoNormalVector(const Vector3f& n)
{
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

namespace
{
void NormalizeNormal(Vector3f& n)
{
    float l = Magnitude(n);
    // A NaN length fails this test as well and ends in the fallback axis.
    if (l > kEpsilon)
        n /= l;
    else
        n = Vector3f(1.0f, 0.0f, 0.0f);
}
}

void OrthoNormalize(Vector3f* normal, Vector3f* tangent)
{
    Vector3f& n = *normal;
    Vector3f& t = *tangent;
    NormalizeNormal(n);
    // Removes the part of t along n. This is correct only because n already has unit length.
    t -= n * Dot(n, t);
    float l = Magnitude(t);
    if (l < kEpsilon)
        t = OrthoNormalVector(n);
    else
        t /= l;
}

void OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    Vector3f& n = *normal;
    Vector3f& t = *tangent;
    Vector3f& b = *binormal;
    NormalizeNormal(n);
    t -= n * Dot(n, t);
    float l = Magnitude(t);
    if (l > kEpsilon)
        t /= l;
    else
        t = OrthoNormalVector(n);

    float dotTB = Dot(t, b);
    float dotNB = Dot(n, b);
    // With n = (0, 1, 0) and t = (1, 0, 0), b = (1, 1, 1) becomes (0, 0, 1). It keeps its own side
    // of the plane, which may be opposite to Cross(n, t), here (0, 0, -1).
    b -= t * dotTB;
    b -= n * dotNB;
    l = Magnitude(b);
    if (l > kEpsilon)
        b /= l;
    else
        b = Cross(n, t);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    Vector3f v = target - current;
    float sqr = SqrMagnitude(v);
    // Compares squares to avoid a root when the target is within reach, so maxDistance is expected
    // to be non-negative. Returning target itself prevents overshoot and rounding drift.
    if (sqr > maxDistance * maxDistance)
    {
        float l = std::sqrt(sqr);
        if (l > kEpsilon)
            return current + v / l * maxDistance;
        return current;
    }
    return target;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthChange)
{
    float lc = Magnitude(current);
    float lt = Magnitude(target);
    // Written as negated tests so that NaN lengths take this path too.
    if (!(lc > kEpsilon) || !(lt > kEpsilon))
        return MoveTowards(current, target, maxLengthChange);

    Vector3f a = current / lc;
    Vector3f b = target / lt;
    float c = Dot(a, b);
    // Nearly parallel vectors have a cross product too short to give a reliable axis. This also
    // keeps a c rounded above 1 away from acos.
    if (c > 0.99999f)
        return MoveTowards(current, target, maxLengthChange);

    Matrix3x3f m;
    if (c < -0.99999f)
    {
        m.SetAxisAngle(OrthoNormalVector(a), maxAngle);
    }
    else
    {
        float angle = std::acos(c);
        m.SetAxisAngle(Normalize(Cross(a, b)), angle < maxAngle ? angle : maxAngle);
    }
    Vector3f rotated = m.MultiplyPoint3(a);

    // Length changes independently of the angle: from 1 towards 3 with a limit of 0.5 gives 1.5,
    // and from 3 towards 1 gives 2.5.
    float delta = lt - lc;
    float length;
    if (delta > 0.0f)
        length = lc + (delta < maxLengthChange ? delta : maxLengthChange);
    else
        length = lc - (-delta < maxLengthChange ? -delta : maxLengthChange);
    return rotated * length;
}

Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float la = Magnitude(a);
    float lb = Magnitude(b);
    if (la < kEpsilon || lb < kEpsilon)
        return a * (1.0f - t) + b * t;

    float c = Dot(a, b) / (la * lb);
    if (c > 0.99999f)
        return a * (1.0f - t) + b * t;

    // Length is interpolated linearly while the direction turns at a constant rate: (2, 0, 0) and
    // (0, 4, 0) at t = 0.5 give length 3 at 45 degrees.
    float length = t * lb + la * (1.0f - t);
    Vector3f an = a / la;
    Matrix3x3f m;
    if (c < -0.99999f)
        m.SetAxisAngle(OrthoNormalVector(an), t * kPI);
    else
        m.SetAxisAngle(Normalize(Cross(a, b)), t * std::acos(c));
    return m.MultiplyPoint3(an) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& scale, float& largest)
{
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) < kEpsilon ? 0.0f : v[i];
    float ax = std::fabs(c[0]), ay = std::fabs(c[1]), az = std::fabs(c[2]);

    int major;
    if (ay > ax)
        major = az > ay ? 2 : 1;
    else
        major = az > ax ? 2 : 0;

    float big = std::fabs(c[major]);
    // Every component was flushed to zero. Scale 0 with largest 1 makes the derived inverse length
    // 0 instead of a division by zero.
    if (big == 0.0f)
    {
        scale = 0.0f;
        largest = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    int i1 = (major + 1) % 3;
    int i2 = (major + 2) % 3;
    float p = c[i1] / big;
    float q = c[i2] / big;
    // Dividing by the largest component keeps the sum between 1 and 3, so nothing overflows. For
    // (3, 4, 0), big is 4 and the ratios are 0 and 0.75, so s = 0.8 and the result is (0.6, 0.8,
    // 0).
    float s = 1.0f / std::sqrt(p * p + q * q + 1.0f);
    Vector3f result;
    result[i1] = p * s;
    result[i2] = q * s;
    result[major] = c[major] < 0.0f ? -s : s;
    scale = s;
    largest = big;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    float scale, largest;
    Vector3f r = NormalizeRobust(v, scale, largest);
    invLength = scale / largest;
    return r;
}
