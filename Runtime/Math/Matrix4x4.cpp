/*
 * Builds, combines, inverts and applies 4x4 matrices stored column by column, with the translation
 * in elements 12 to 14. The builders overwrite the matrix and return it, whereas Scale and
 * Translate multiply onto its right side. InvertFull handles general matrices by elimination;
 * InvertAffine and MultiplyMatrices3x4 take a shorter path that assumes a bottom row of 0, 0, 0,
 * 1. Failed inversions zero the destination and return false. The array functions apply one matrix
 * to many points, packed or at byte strides.
 */
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <utility>
#include "Runtime/Math/Matrix3x3.h"

// constinit forces compile-time initialisation, so other static objects can use this during their
// own start-up.
constinit const Matrix4x4f Matrix4x4f::identity;

Matrix4x4f::Matrix4x4f(const float data[16])
{
    // The size must come from the member: the parameter is really a pointer, and sizeof(data)
    // would be the size of a pointer.
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    // The diagonal sits at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
        // Clears the bottom row and the translation column together, leaving only the corner
        // element to set.
        Get(3, c) = 0.0f;
        Get(c, 3) = 0.0f;
    }
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& right, const Vector3f& up, const Vector3f& forward)
{
    SetIdentity();
    const Vector3f* rows[3] = { &right, &up, &forward };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = (*rows[r])[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // Each vector becomes a column, so the matrix takes local coordinates along x, y and z to the
    // parent space and the origin to position.
    const Vector3f* cols[4] = { &x, &y, &z, &position };
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*cols[c])[r];
        Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetIdentity();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix(rotation, *this);
    // Scaling whole columns equals multiplying by the scale on the right, so points are scaled
    // first, then rotated, then moved.
    for (int r = 0; r < 3; ++r)
    {
        m_Data[r] *= scale.x;
        m_Data[4 + r] *= scale.y;
        m_Data[8 + r] *= scale.z;
    }
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of translate-then-rotate applied in reverse is the inverse rotation times the
    // opposite translation. The conjugate is the inverse rotation only for a unit quaternion.
    // Translate must come second because it builds the last column from the rotation columns.
    QuaternionToMatrix(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovDegrees, float aspect, float zNear, float zFar)
{
    // Half the field of view in radians: 90 degrees gives 0.7854 and a cotangent of 1.
    float a = fovDegrees * 0.5f / 360.0f * 2.0f * 3.1415927f;
    float cotangent = std::cos(a) / std::sin(a);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which clears the matrix and gives x the same factor as y.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    float deltaZ = zNear - zFar;
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    // Maps the view depths -zNear and -zFar to -1 and 1 after the divide. With 1 and 3, elements
    // 10 and 14 are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    m_Data[10] = (zNear + zFar) / deltaZ;
    m_Data[14] = 2.0f * zNear * zFar / deltaZ;
    // Puts -z into w, so points in front of a camera looking along -z get a positive w.
    m_Data[11] = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    // Each axis is scaled to a width of 2 and then centred: left 0 and right 4 give a factor of
    // 0.5 and an offset of -1, so 0 goes to -1 and 4 to 1. Equal bounds on an axis would divide by
    // zero.
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b)
{
    // The product goes to a temporary so that the operands stay intact while it is computed.
    Matrix4x4f tmp;
    MultiplyMatrices4x4(this, &b, &tmp);
    *this = tmp;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        m_Data[r] *= s.x;
        m_Data[4 + r] *= s.y;
        m_Data[8 + r] *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only the last column changes, because multiplying by a translation on the right leaves the
    // first three alone. The offset is therefore measured along this matrix's own axes.
    for (int r = 0; r < 4; ++r)
        m_Data[12 + r] = m_Data[r] * t.x + m_Data[4 + r] * t.y + m_Data[8 + r] * t.z + m_Data[12 + r];
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

namespace
{
typedef float Row[8];

inline void SwapRows(float*& a, float*& b)
{
    float* t = a;
    a = b;
    b = t;
}
}

// Gauss-Jordan elimination on the source with the identity attached at its right; once the left
// half is reduced, the right half holds the inverse. The source is copied into rows first, so src
// and dst may be the same matrix.
bool Matrix4x4f::InvertFull(const Matrix4x4f& src, Matrix4x4f& dst)
{
    Row rows[4];
    for (int i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            rows[i][c] = src.Get(i, c);
            rows[i][4 + c] = i == c ? 1.0f : 0.0f;
        }
    }
    // Rows are exchanged by swapping these pointers, so no floats move.
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    // Column 0.
    if (std::fabs(r3[0]) > std::fabs(r2[0])) SwapRows(r3, r2);
    // Together the three compare-and-swap steps carry the row with the largest leading value up to
    // r0. Dividing by the largest pivot keeps the multipliers at or below 1 in size and limits
    // rounding error.
    if (std::fabs(r2[0]) > std::fabs(r1[0])) SwapRows(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0])) SwapRows(r1, r0);
    // Even the largest candidate is 0, so the column is empty and the matrix is singular. The test
    // is exact: a nearly singular matrix still goes through.
    if (r0[0] == 0.0f)
    {
        dst.SetZero();
        return false;
    }
    {
        float* others[3] = { r1, r2, r3 };
        for (float* ri : others)
        {
            // Column 0 of the lower rows is not actually cleared, since no later step reads it.
            float m = ri[0] / r0[0];
            for (int k = 1; k < 4; ++k)
                ri[k] -= m * r0[k];
            for (int k = 4; k < 8; ++k)
                if (r0[k] != 0.0f)
                    ri[k] -= m * r0[k];
        }
    }

    // Column 1.
    if (std::fabs(r3[1]) > std::fabs(r2[1])) SwapRows(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1])) SwapRows(r2, r1);
    if (r1[1] == 0.0f)
    {
        dst.SetZero();
        return false;
    }
    {
        float* others[2] = { r2, r3 };
        for (float* ri : others)
        {
            float m = ri[1] / r1[1];
            for (int k = 2; k < 4; ++k)
                ri[k] -= m * r1[k];
            for (int k = 4; k < 8; ++k)
                if (r1[k] != 0.0f)
                    ri[k] -= m * r1[k];
        }
    }

    // Column 2.
    if (std::fabs(r3[2]) > std::fabs(r2[2])) SwapRows(r3, r2);
    if (r2[2] == 0.0f)
    {
        dst.SetZero();
        return false;
    }
    {
        float m = r3[2] / r2[2];
        // Starts at 3 to cover the last source column and the attached half in one loop.
        for (int k = 3; k < 8; ++k)
            r3[k] -= m * r2[k];
    }
    if (r3[3] == 0.0f)
    {
        dst.SetZero();
        return false;
    }

    // Back substitution.
    float s = 1.0f / r3[3];
    for (int k = 4; k < 8; ++k) r3[k] *= s;

    // Works from the bottom row up: r3 is already final, so its share is removed from the rows
    // above, then that of r2, then that of r1. Each row is divided by its own pivot once the later
    // columns are gone.
    float m2 = r2[3];
    s = 1.0f / r2[2];
    for (int k = 4; k < 8; ++k) r2[k] = s * (r2[k] - r3[k] * m2);
    float m1 = r1[3];
    for (int k = 4; k < 8; ++k) r1[k] -= r3[k] * m1;
    float m0 = r0[3];
    for (int k = 4; k < 8; ++k) r0[k] -= r3[k] * m0;

    m1 = r1[2];
    s = 1.0f / r1[1];
    for (int k = 4; k < 8; ++k) r1[k] = s * (r1[k] - r2[k] * m1);
    m0 = r0[2];
    for (int k = 4; k < 8; ++k) r0[k] -= r2[k] * m0;

    m0 = r0[1];
    s = 1.0f / r0[0];
    for (int k = 4; k < 8; ++k) r0[k] = s * (r0[k] - r1[k] * m0);

    const float* result[4] = { r0, r1, r2, r3 };
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            dst.Get(i, c) = result[i][4 + c];
    return true;
}

// Inverts the upper 3x3 block through its cofactors and derives the translation from the result.
// The bottom row of src is ignored and taken as 0, 0, 0, 1. src and dst must be different
// matrices, because elements of dst are written while src is still being read.
bool Matrix4x4f::InvertAffine(const Matrix4x4f& src, Matrix4x4f& dst)
{
    const float* m = src.m_Data;
    float pos = m[0] * m[5] * m[10] + m[1] * m[6] * m[8] + m[2] * m[4] * m[9];
    float neg = -m[2] * m[5] * m[8] - m[1] * m[4] * m[10] - m[0] * m[6] * m[9];
    float det = pos + neg;
    // Squaring drops the sign, so mirrored matrices pass. The limit is a determinant of about
    // 3.2e-13: a uniform scale of 1e-4 gives 1e-12 and passes, while 5e-5 gives 1.25e-13 and is
    // refused.
    if (double(det) * double(det) < 1e-25)
    {
        dst.SetZero();
        return false;
    }
    float k = 1.0f / det;
    float* d = dst.m_Data;
    d[0] = (m[5] * m[10] - m[6] * m[9]) * k;
    d[4] = -(m[4] * m[10] - m[8] * m[6]) * k;
    d[8] = (m[4] * m[9] - m[8] * m[5]) * k;
    d[1] = -(m[1] * m[10] - m[9] * m[2]) * k;
    d[5] = (m[0] * m[10] - m[8] * m[2]) * k;
    d[9] = -(m[0] * m[9] - m[8] * m[1]) * k;
    d[2] = (m[1] * m[6] - m[5] * m[2]) * k;
    d[6] = -(m[0] * m[6] - m[4] * m[2]) * k;
    d[10] = (m[0] * m[5] - m[4] * m[1]) * k;
    // The inverse translation is the old one taken through the inverted block and negated, so this
    // must follow the nine elements above.
    d[12] = -(d[0] * m[12] + d[4] * m[13] + d[8] * m[14]);
    d[13] = -(d[1] * m[12] + d[5] * m[13] + d[9] * m[14]);
    d[14] = -(d[2] * m[12] + d[6] * m[13] + d[10] * m[14]);
    d[3] = d[7] = d[11] = 0.0f;
    d[15] = 1.0f;
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Laplace expansion over 2x2 minors of the first two rows, all in double precision.
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = Get(r, c);
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of the top rows. Each is multiplied
    // by the minor of the bottom rows over the two remaining columns, so s0 goes with c5.
    double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int i = 0; i < 16; ++i)
    {
        float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        // Written as a negated comparison so that NaN elements fail. A tolerance of 0 rejects even
        // an exact identity.
        if (!(std::fabs(m_Data[i] - expected) < tolerance))
            return false;
    }
    return true;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const
{
    Vector3f p = MultiplyPoint3(v);
    // The bottom row gives w, which is 1 for an affine matrix. Only an exact 0 is refused; a
    // negative w is divided like any other value, so a true result does not mean the point is in
    // front of the camera.
    float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
    if (w == 0.0f)
    {
        out = Vector3f::zero;
        return false;
    }
    out = p / w;
    return true;
}

// Multiplies two affine matrices and leaves out the bottom-row terms. out must not be a or b,
// since their elements are still read after the first results are stored.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const float* A = a.m_Data;
    const float* B = b.m_Data;
    float* o = out.m_Data;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            float v = A[r] * B[4 * c] + A[4 + r] * B[4 * c + 1] + A[8 + r] * B[4 * c + 2];
            if (c == 3)
                v += A[12 + r];
            o[4 * c + r] = v;
        }
    }
    o[3] = o[7] = o[11] = 0.0f;
    o[15] = 1.0f;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < tolerance))
            return false;
    return true;
}

// Classifies by the lengths of the three axes. uniformScale receives the smallest length for a
// uniform scale and stays 1 in the other cases: lengths 2, 2, 2 give 2, while 1, 2, 1 give a
// non-uniform result and 1.
TransformScaleKind GetMatrixScaleKind(const Matrix4x4f& m, float& uniformScale, float tolerance)
{
    uniformScale = 1.0f;
    float lengths[3] = { Magnitude(m.GetAxisX()), Magnitude(m.GetAxisY()), Magnitude(m.GetAxisZ()) };
    float lo = lengths[0], hi = lengths[0];
    for (int i = 1; i < 3; ++i)
    {
        lo = lengths[i] < lo ? lengths[i] : lo;
        hi = lengths[i] > hi ? lengths[i] : hi;
    }
    double t = tolerance;
    if (double(lo) >= 1.0 - t && double(hi) <= 1.0 + t)
        return kNoScaleTransform;
    // Keeps the ratio below from dividing by zero when an axis has collapsed.
    if (lo == 0.0f)
        return kNonUniformScaleTransform;
    // A ratio makes the tolerance relative, so large and tiny scales are judged alike.
    if (double(hi) / double(lo) < 1.0 + t)
    {
        uniformScale = lo;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}

// Uses the vector product, so translation is left out, as suits directions; TransformPoints3x4 is
// the variant for positions.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

// Strides are in bytes and let the vectors sit inside larger vertex records; only the vector's own
// bytes are written at each step.
void TransformPoints3x3Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f v;
        // Copying through a local avoids any alignment demand on the buffers and finishes reading
        // a vector before its result is stored, so transforming in place with equal strides works.
        std::memcpy(&v, src, sizeof(v));
        v = m.MultiplyVector3(v);
        std::memcpy(dst, &v, sizeof(v));
    }
}

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f v;
        std::memcpy(&v, src, sizeof(v));
        // Same walk as the 3x3 version, but the point product also adds the translation.
        v = m.MultiplyPoint3(v);
        std::memcpy(dst, &v, sizeof(v));
    }
}
