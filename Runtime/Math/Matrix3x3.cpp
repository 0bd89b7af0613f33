/*
 * Builds, multiplies and inverts 3x3 matrices and converts between rotations, look directions and
 * Euler angles. The setters overwrite the matrix and return it for chaining. Inversion borrows the
 * 4x4 elimination by widening the matrix and copying the result back. The rotation builders expect
 * unit vectors, while LookRotationToMatrix normalises its own axes and reports degenerate input
 * through its return value.
 */
#include "Runtime/Math/Matrix3x3.h"

#include <cmath>
#include <utility>
#include "Runtime/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    // The diagonal sits at indices 0, 4 and 8.
    for (int i = 0; i < 9; ++i)
        m_Data[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromMatrix4x4(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetOrthoNormalBasisInverse(const Vector3f& right, const Vector3f& up, const Vector3f& forward)
{
    // Writing the axes as rows gives the transpose of the basis matrix, which is its inverse only
    // when the axes are orthonormal. The result takes right to (1, 0, 0).
    const Vector3f* rows[3] = { &right, &up, &forward };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = (*rows[r])[c];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    return *this;
}

// The axis must have unit length. A quarter turn about z has s = 1 and t = 1, so Get(1, 0) is 1
// and Get(0, 1) is -1, which takes x to y.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(1, 1) = c + t * y * y;
    Get(2, 2) = c + t * z * z;
    Get(1, 0) = t * x * y + s * z;
    Get(0, 1) = t * x * y - s * z;
    Get(2, 0) = t * x * z - s * y;
    Get(0, 2) = t * x * z + s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(1, 2) = t * y * z - s * x;
    return *this;
}

// Both vectors must have unit length, since their dot product is used as the cosine of the angle.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float R[3][3];
    double e = double(Dot(from, to));
    if (e > 0.999999)
        return SetIdentity();
    // For opposite vectors the cross product vanishes and gives no axis, so a half turn is built
    // about w, a unit vector perpendicular to from.
    if (e < -0.999999)
    {
        Vector3f u = Cross(from, Vector3f(1.0f, 0.0f, 0.0f));
        // When from is almost along x, its cross product with x is too short to normalise, so y is
        // used instead.
        if (double(from.y) * from.y + double(from.z) * from.z < 1e-6)
            u = Cross(from, Vector3f(0.0f, 1.0f, 0.0f));
        u = Normalize(u);
        Vector3f w = Cross(from, u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                R[i][j] = w[i] * w[j] - from[i] * from[j] - u[i] * u[j];
    }
    else
    {
        float ef = float(e);
        Vector3f v = Cross(from, to);
        // Equals 1 / (1 + e), because |v|² is 1 - e². The earlier branches keep the divisor away
        // from 0.
        float h = (1.0f - ef) / Dot(v, v);
        R[0][0] = ef + h * v.x * v.x;
        R[1][1] = ef + h * v.y * v.y;
        R[2][2] = ef + h * v.z * v.z;
        R[0][1] = h * v.x * v.y - v.z;
        R[1][0] = h * v.x * v.y + v.z;
        R[0][2] = h * v.x * v.z + v.y;
        R[2][0] = h * v.x * v.z - v.y;
        R[1][2] = h * v.y * v.z - v.x;
        R[2][1] = h * v.y * v.z + v.x;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = R[r][c];
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& b)
{
    // The copy keeps the left operand's old values readable while the result overwrites this
    // matrix.
    Matrix3x3f a = *this;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f m(*this);
    // InvertFull reads its whole source before writing, so one matrix can serve as both. A
    // singular input leaves this matrix all zero and returns false.
    bool ok = Matrix4x4f::InvertFull(m, m);
    SetFromMatrix4x4(m);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

void Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* m)
{
    float l = Magnitude(view);
    if (l < kEpsilon)
    {
        m->SetIdentity();
        return false;
    }
    Vector3f z = view / l;
    Vector3f x = Cross(up, z);
    // A length near 0 means up is parallel to view or is itself near 0, so no sideways axis can be
    // found.
    float lx = Magnitude(x);
    if (lx < kEpsilon)
    {
        m->SetIdentity();
        return false;
    }
    x /= lx;
    Vector3f y = Cross(z, x);
    // Unlike the earlier failures, this one leaves *m untouched.
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;
    m->SetColumn(0, x);
    m->SetColumn(1, y);
    m->SetColumn(2, z);
    return true;
}

namespace
{
inline float WrapAngle(float a)
{
    // Moves negative angles up by a full turn, so -0.5236 becomes 5.7596. The small margin keeps
    // rounding noise just below 0 from jumping to nearly 2 pi.
    if (a < -0.0001f)
        return a + 6.2831855f;
    if (a > 6.2830853f)
        return a - 6.2831855f;
    return a;
}
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& v)
{
    // This element is -sin(x). Near ±1 the y and z turns share an axis, so the pole branches set z
    // to 0 and put the combined turn into y; v is filled in even when the result is false.
    float a = m.Get(1, 2);
    if (a < 0.999f)
    {
        if (a > -0.999f)
        {
            v.x = WrapAngle(std::asin(-a));
            v.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
            v.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
            return true;
        }
        v.x = 1.5707964f;
        v.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        v.z = 0.0f;
        return false;
    }
    v.x = 4.712389f;
    v.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    v.z = 0.0f;
    return false;
}
