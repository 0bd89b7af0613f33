/*
 * Converts unit quaternions to and from axis-angle, Euler and matrix form, and interpolates
 * between them. Matrix3x3f is the meeting point: Euler extraction goes through QuaternionToMatrix,
 * while look and from-to rotations are built as matrices and end in MatrixToQuaternion. Matrices
 * are addressed as Get(row, column) and act on column vectors.
 */
#include "Runtime/Math/Quaternion.h"

#include <cmath>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

// The axis is used as given, so the result has unit length only for a unit axis.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

namespace
{
template<class M>
void FillRotation(const Quaternionf& q, M& m)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.Get(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.Get(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    m.Get(1, 0) = 2.0f * (x * y + w * z);
    m.Get(0, 1) = 2.0f * (x * y - w * z);
    m.Get(2, 0) = 2.0f * (x * z - w * y);
    m.Get(0, 2) = 2.0f * (x * z + w * y);
    m.Get(2, 1) = 2.0f * (y * z + w * x);
    m.Get(1, 2) = 2.0f * (y * z - w * x);
}
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    FillRotation(q, m);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    FillRotation(q, m);
    // The rest is filled as an affine transform without translation.
    m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.0f;
    m.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a unit quaternion the trace is 4w² - 1, so this branch means |w| > 0.5 and s = 2|w| is a
    // divisor well away from zero. Identity: trace 3, s = 2, w = 1.
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        float f = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        static const int kNext[3] = { 1, 2, 0 };
        int i = 0;
        // With w small, solve for the largest vector component first, again to keep the divisor s
        // large. A half turn about x has diagonal (1, -1, -1): i = 0, s = 2, x = 1.
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* v[3] = { &q.x, &q.y, &q.z };
        *v[i] = 0.5f * s;
        float f = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * f;
        *v[j] = (m.Get(i, j) + m.Get(j, i)) * f;
        *v[k] = (m.Get(i, k) + m.Get(k, i)) * f;
    }
    q = Normalize(q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    Quaternionf qx(std::sin(euler.x * 0.5f), 0.0f, 0.0f, std::cos(euler.x * 0.5f));
    Quaternionf qy(0.0f, std::sin(euler.y * 0.5f), 0.0f, std::cos(euler.y * 0.5f));
    Quaternionf qz(0.0f, 0.0f, std::sin(euler.z * 0.5f), std::cos(euler.z * 0.5f));
    return (qy * qx) * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q, bool* regular)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler(0.0f, 0.0f, 0.0f);
    bool ok = MatrixToEuler(m, euler);
    if (regular)
        *regular = ok;
    return euler;
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float c = Dot(q1, q2);
    // q and -q are the same rotation; a negative dot means the long way round, so one end is
    // flipped.
    if (c < 0.0f)
    {
        c = -c;
        q2 = -q2;
    }
    // As c nears 1, sin(angle) nears 0 and the division loses precision, so close inputs are
    // blended linearly and renormalised.
    if (c < 0.95f)
    {
        float angle = std::acos(c);
        float inv = 1.0f / std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) * inv;
    }
    return Normalize(q1 + (q2 - q1) * t);
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* result)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, &m))
        return false;
    MatrixToQuaternion(m, *result);
    return true;
}

void FromToQuaternion(const Vector3f& from, const Vector3f& to, Quaternionf* result)
{
    float lf = Magnitude(from);
    float lt = Magnitude(to);
    if (lf < kEpsilon || lt < kEpsilon)
    {
        *result = Quaternionf::identity();
        return;
    }
    Matrix3x3f m;
    m.SetFromToRotation(from / lf, to / lt);
    MatrixToQuaternion(m, *result);
}
