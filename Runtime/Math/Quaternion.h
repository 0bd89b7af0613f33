/*
 * Defines the quaternion type with its arithmetic inline, and declares the conversions that need
 * matrices, which are only forward-declared here. Most functions take unit length for granted and
 * do not check it. Composition and rotation share one convention, so rotating by a * b equals
 * rotating by b and then by a. Since q and -q describe the same rotation, code that compares or
 * interpolates has to allow for both signs.
 */
#pragma once

#include <cmath>
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

// Rotation quaternion; the vector part is (x, y, z).
struct Quaternionf
{
    // Order and adjacency matter: operator[] and GetPtr reach all four floats through the address
    // of x.
    float x, y, z, w;

    // The default is the identity rotation, not zero.
    constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    void Set(float inX, float inY, float inZ, float inW) { x = inX; y = inY; z = inZ; w = inW; }
    // The index must be 0 to 3; it is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Quaternionf& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    Quaternionf& operator*=(const Quaternionf& q);
    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }
    // Exact comparison by component: q and -q differ here, and a NaN component makes a quaternion
    // unequal even to itself.
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    static const char* GetTypeString() { return "Quaternionf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }

// Hamilton product: a * b applies b first.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
// Multiplies on the right, so the rotation q takes effect before the one already held.
inline Quaternionf& Quaternionf::operator*=(const Quaternionf& q) { *this = *this * q; return *this; }

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
// There is no test for zero length: a zero quaternion comes out as NaNs.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
// The conjugate is the inverse only at unit length; there is no division by the squared magnitude.
inline Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q); }
// Matches either sign of b, hence the second test on a + b. The comparison is strict, so a
// tolerance of 0 matches nothing.
inline bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float tolerance = kEpsilon)
{
    return SqrMagnitude(a - b) < tolerance * tolerance || SqrMagnitude(a + b) < tolerance * tolerance;
}

// Rotates v by the unit quaternion q: v' = v + 2w (u x v) + 2 u x (u x v) with u the vector part.
// Forced: at -O2 the compiler keeps it out of line in the transform walks.
__attribute__((always_inline)) inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // Example: a quarter turn about z has u = (0, 0, 0.7071), w = 0.7071. For v = (1, 0, 0), t =
    // (0, 1.4142, 0), and v + (0, 1, 0) + (-1, 0, 0) gives (0, 1, 0).
    Vector3f u(q.x, q.y, q.z);
    Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
// Euler angles in radians, applied z first, then x, then y.
Quaternionf EulerToQuaternion(const Vector3f& euler);
// The flag is optional and receives false at the poles, where x is a quarter turn up or down.
Vector3f QuaternionToEuler(const Quaternionf& q, bool* regular = nullptr);
// Expects unit inputs; t is not clamped to 0..1.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// On failure returns false and leaves the result as it was.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* result);
// Only the directions count, not the lengths; a vector shorter than kEpsilon yields identity.
void FromToQuaternion(const Vector3f& from, const Vector3f& to, Quaternionf* result);
