/*
 * Defines a three-float vector with inline componentwise arithmetic, products, comparisons and
 * shared constants, and declares the larger geometric operations. The plain operators and
 * Normalize do no checking, while NormalizeSafe and NormalizeRobust handle vectors too short to
 * have a direction. Functions that take t do not clamp it, and kEpsilon is the common threshold
 * for treating a length as zero.
 */
#pragma once

#include <cmath>
#include "Runtime/Math/FloatConversion.h"

struct Vector3f
{
    float x, y, z;

    // The constructors must stay constexpr, because the shared constants are initialised at
    // compile time through them.
    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three consecutive floats. Being explicit, it keeps a float pointer from silently
    // turning into a vector.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }
    // Relies on x, y and z lying next to each other; i must be 0, 1 or 2 and is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    // Exact comparison, so NaN never matches; use CompareApproximately for computed values.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    // Shared read-only constants; infinityVec marks an empty MinMaxAABB.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinityVec;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& a, float s) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator*(float s, const Vector3f& a) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator/(const Vector3f& a, float s) { return Vector3f(a.x / s, a.y / s, a.z / s); }

inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: Cross(xAxis, yAxis) is zAxis, and swapping the arguments negates the result.
// Parallel inputs give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
// Needs a non-zero vector: for a zero one, 0 / 0 makes every component NaN.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
// Zero for vectors shorter than kEpsilon.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    float m = Magnitude(v);
    // Returns the caller's fallback, zero by default, also for a length of exactly kEpsilon or
    // NaN.
    return m > kEpsilon ? v / m : fallback;
}
// Weighting both ends returns exactly a at t = 0 and b at t = 1 for finite inputs.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a * (1.0f - t) + b * t; }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
// 0). If either component is NaN, the one from b is taken.
inline Vector3f min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float tolerance = kEpsilon)
{
    // Tests the distance between the points, not each component. The comparison is strict, so a
    // tolerance of 0 rejects even equal vectors.
    return SqrMagnitude(a - b) < tolerance * tolerance;
}
inline bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
// Changes both vectors in place. The normal keeps its direction and the tangent is bent to fit it;
// neither pointer may be null.
void OrthoNormalize(Vector3f* normal, Vector3f* tangent);
// Priority runs from normal to tangent to binormal, so the binormal is adjusted the most.
void OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal);
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
// Limits the turn, in radians, and the change of length separately. If either vector is almost
// zero or the two nearly align, it acts as MoveTowards with maxLengthChange as the step.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthChange);
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t);
// Normalises without overflow; scale and largest describe the input's length as largest / scale.
Vector3f NormalizeRobust(const Vector3f& v, float& scale, float& largest);
// invLength is 0 when every component is below kEpsilon, so callers can detect that case.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
