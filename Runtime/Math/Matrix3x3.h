/*
 * Holds a 3x3 matrix of nine floats that multiplies column vectors, with the small accessors
 * inline and the heavier builders and inversion defined elsewhere. Get hides the column-major
 * layout, while operator[] and GetPtr expose it directly. In a product the right-hand matrix acts
 * on the vector first.
 */
#pragma once

#include "Runtime/Math/Vector3.h"

// A declaration is enough here because the matrix is only taken by reference.
class Matrix4x4f;

// Column-major: element (row r, column c) is at r + 3c.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    // Arguments are listed row by row but stored by column, so m01 lands in m_Data[3].
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    {
        Get(0, 0) = m00; Get(0, 1) = m01; Get(0, 2) = m02;
        Get(1, 0) = m10; Get(1, 1) = m11; Get(1, 2) = m12;
        Get(2, 0) = m20; Get(2, 1) = m21; Get(2, 2) = m22;
    }
    explicit Matrix3x3f(const Matrix4x4f& m) { SetFromMatrix4x4(m); }

    // Neither index is range checked.
    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    // Indexes raw storage: m[1] is row 1 of column 0, not row 1 or column 1.
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    // Columns are contiguous, so column c is the three floats starting at 3 * c.
    Vector3f GetColumn(int c) const { return Vector3f(m_Data + 3 * c); }
    void SetColumn(int c, const Vector3f& v) { Get(0, c) = v.x; Get(1, c) = v.y; Get(2, c) = v.z; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetFromMatrix4x4(const Matrix4x4f& m);
    Matrix3x3f& SetOrthoNormalBasisInverse(const Vector3f& right, const Vector3f& up, const Vector3f& forward);
    Matrix3x3f& SetScale(const Vector3f& s);
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& operator*=(const Matrix3x3f& b);
    // On failure the matrix is left all zero, so check the result before using it.
    bool Invert();
    bool InvertTranspose();
    void Transpose();

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    // A 3x3 matrix carries no translation, so points and directions transform alike.
    Vector3f MultiplyVector3(const Vector3f& v) const { return MultiplyPoint3(v); }
};

inline Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    // Copying a lets the in-place product do the work without changing the operand.
    Matrix3x3f r = a;
    r *= b;
    return r;
}

// Columns x, y, z of a rotation looking along view; false (and the identity or an untouched
// matrix) for degenerate input.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* m);
// Angles for the order z, x, y; false at the poles.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
