/*
 * Checks Matrix4x4f and Matrix3x3f against hand-computed numbers and against identities such as m
 * x inverse = identity. Literal matrices come from MakeMatrix and random affine ones from
 * RandomTRS, driven by generators with constant seeds so that a failing run can be repeated. Raw
 * indices into m_Data assume the column-major layout, so 12 is row 0 of column 3. Exact comparison
 * serves small integer inputs and elements that must be set outright; tolerances absorb rounding
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The list fills column 0 first, so a literal reads as the transpose of the usual written form. It
// must hold at most 16 values; a shorter list leaves the remaining elements as in the identity.
Matrix4x4f MakeMatrix(std::initializer_list<float> columnMajor)
{
    Matrix4x4f m;
    int i = 0;
    for (float v : columnMajor)
        m.m_Data[i++] = v;
    return m;
}

// Exact test: -0.0f counts as zero, while a NaN element makes the result false.
bool IsZero(const Matrix4x4f& m)
{
    for (float v : m.m_Data)
        if (v != 0.0f)
            return false;
    return true;
}

// Scales stay within 0.5 to 2, which keeps the determinant between 0.125 and 8 and the inverse
// accurate enough for the 1e-4 checks. The order in which the d(rng) arguments are evaluated is
// unspecified in C++, so one seed can give different matrices on different compilers.
Matrix4x4f RandomTRS(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    std::uniform_real_distribution<float> s(0.5f, 2.0f);
    Quaternionf q = Normalize(Quaternionf(d(rng), d(rng), d(rng), d(rng)));
    Matrix4x4f m;
    m.SetTRS(Vector3f(d(rng), d(rng), d(rng)), q, Vector3f(s(rng), s(rng), s(rng)));
    return m;
}
}

TEST(Matrix4x4, ColumnMajorLayoutAndPointTransform)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(1.0f, m.m_Data[12]);
    EXPECT_EQ(2.0f, m.m_Data[13]);
    EXPECT_EQ(3.0f, m.m_Data[14]);
    // Row 1, column 3 is 1 + 3 * 4 = 13. Comparing addresses also shows that Get refers to the
    // stored element.
    EXPECT_EQ(&m.Get(1, 3), &m.m_Data[13]);
    Vector3f p = m.MultiplyPoint3(Vector3f(1, 1, 1));
    EXPECT_EQ(Vector3f(2, 3, 4), p);
    EXPECT_EQ(Vector3f(1, 1, 1), m.MultiplyVector3(Vector3f(1, 1, 1)));

    // A x B applies B first.
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 2, 2));
    // Scaling first gives (2, 0, 0), then the translation gives (3, 2, 3). The opposite order
    // would give (4, 4, 6).
    Vector3f ts = (m * s).MultiplyPoint3(Vector3f(1, 0, 0));
    EXPECT_EQ(Vector3f(3, 2, 3), ts);
}

TEST(Matrix4x4, InvertFullFailsOnlyOnExactZeroPivots)
{
    // First column zero: singular, destination zeroed.
    Matrix4x4f singular = MakeMatrix({ 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3 });
    Matrix4x4f dst;
    EXPECT_FALSE(Matrix4x4f::InvertFull(singular, dst));
    // dst started as the identity, so zeros here prove that the failure path writes to it.
    EXPECT_TRUE(IsZero(dst));

    // Determinant 1e-30, yet every pivot is non-zero.
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-10f, 1e-10f, 1e-10f));
    EXPECT_TRUE(Matrix4x4f::InvertFull(tiny, dst));
    EXPECT_FLOAT_EQ(1e10f, dst.m_Data[0]);
    // InvertAffine rejects the matrix InvertFull has just accepted, so success of one does not
    // imply success of the other. dst held a valid inverse before this call and must not keep it.
    EXPECT_FALSE(Matrix4x4f::InvertAffine(tiny, dst));
    EXPECT_TRUE(IsZero(dst));
}

TEST(Matrix4x4, InvertFullInPlaceMatchesSeparateDestination)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i)
    {
        Matrix4x4f m = RandomTRS(rng);
        // Element 3 is row 3, column 0, so w becomes 0.25 * x + 1 instead of a constant 1.
        m.m_Data[3] = 0.25f; // make it projective
        Matrix4x4f inv;
        ASSERT_TRUE(Matrix4x4f::InvertFull(m, inv));
        Matrix4x4f inPlace = m;
        ASSERT_TRUE(Matrix4x4f::InvertFull(inPlace, inPlace));
        // With so small a tolerance, elements of ordinary size must be equal: working in place may
        // not change the arithmetic. The product below does accumulate rounding and gets 1e-4.
        EXPECT_TRUE(CompareApproximately(inv, inPlace, 0.0f + 1e-30f));
        EXPECT_TRUE(CompareApproximately(m * inv, Matrix4x4f::identity, 1e-4f));
    }
}

TEST(Matrix4x4, InvertAffineIgnoresProjectiveRow)
{
    std::mt19937 rng(11);
    Matrix4x4f m = RandomTRS(rng);
    Matrix4x4f projective = m;
    projective.m_Data[3] = 5.0f;
    Matrix4x4f a, b;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(m, a));
    ASSERT_TRUE(Matrix4x4f::InvertAffine(projective, b));
    EXPECT_TRUE(CompareApproximately(a, b, 1e-30f));
    EXPECT_EQ(0.0f, b.m_Data[3]);
    EXPECT_EQ(1.0f, b.m_Data[15]);
    // Uses m, not projective: the 5 in row 3 would carry into the product and keep it from being
    // the identity.
    EXPECT_TRUE(CompareApproximately(m * a, Matrix4x4f::identity, 1e-4f));
}

TEST(Matrix4x4, SetTRInverseUndoesSetTR)
{
    Quaternionf q = Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.8f));
    Vector3f p(4, -5, 6);
    Matrix4x4f tr, inv;
    tr.SetTR(p, q);
    // Takes the same p and q as SetTR, not negated ones. The inverse's translation is -p turned by
    // the inverse rotation, so a plain -p would fail both products.
    inv.SetTRInverse(p, q);
    EXPECT_TRUE(CompareApproximately(tr * inv, Matrix4x4f::identity, 1e-5f));
    EXPECT_TRUE(CompareApproximately(inv * tr, Matrix4x4f::identity, 1e-5f));
}

TEST(Matrix4x4, ScaleAndTranslateWorkOnAllFourRows)
{
    // Row 3 is deliberately not (0, 0, 0, 1), so code that handled just rows 0 to 2 would be
    // caught. Scale multiplies columns 0 to 2 by 2, 3 and 4, turning 4, 8, 12 into 8, 24, 48.
    // Translate by (1, 1, 1) adds those columns to column 3, so element 15 becomes 40.
    Matrix4x4f m = MakeMatrix({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    Matrix4x4f s = m;
    s.Scale(Vector3f(2, 3, 4));
    EXPECT_EQ(8.0f, s.m_Data[3]);
    EXPECT_EQ(24.0f, s.m_Data[7]);
    EXPECT_EQ(48.0f, s.m_Data[11]);
    EXPECT_EQ(16.0f, s.m_Data[15]);
    Matrix4x4f t = m;
    t.Translate(Vector3f(1, 1, 1));
    EXPECT_EQ(4.0f + 8 + 12 + 16, t.m_Data[15]);
    EXPECT_EQ(1.0f + 5 + 9 + 13, t.m_Data[12]);
}

TEST(Matrix4x4, DeterminantInDoublePrecision)
{
    Matrix4x4f m = MakeMatrix({ 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1 });
    EXPECT_DOUBLE_EQ(24.0, m.GetDeterminant());
    // Exchanging the x and y axes is a reflection, hence the negative sign.
    Matrix4x4f swapped = MakeMatrix({ 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 });
    EXPECT_DOUBLE_EQ(-1.0, swapped.GetDeterminant());
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-10f, 1e-10f, 1e-10f));
    EXPECT_NEAR(1e-30, tiny.GetDeterminant(), 1e-36);
}

TEST(Matrix4x4, IsIdentityIsStrict)
{
    Matrix4x4f m;
    EXPECT_TRUE(m.IsIdentity());
    m.m_Data[4] = 0.5f;
    EXPECT_TRUE(m.IsIdentity(0.6f));
    // The comparison is strict: a deviation equal to the tolerance already fails.
    EXPECT_FALSE(m.IsIdentity(0.5f));
}

// One table row: the axis scales given to SetTRS, then the expected kind and the expected value
// written to the output argument.
struct ScaleKindCase
{
    Vector3f lengths;
    float tolerance;
    TransformScaleKind kind;
    float uniform;
};

TEST(Matrix4x4, GetMatrixScaleKindTable)
{
    // The output is 1 unless the scale is uniform. Three zero lengths are equal to each other yet
    // still count as non-uniform.
    const ScaleKindCase cases[] = {
        { Vector3f(1.00001f, 1.0f, 0.99999f), 1e-4f, kNoScaleTransform, 1.0f },
        { Vector3f(2, 2, 2), 1e-4f, kUniformScaleTransform, 2.0f },
        { Vector3f(1, 2, 1), 1e-4f, kNonUniformScaleTransform, 1.0f },
        { Vector3f(0, 1, 1), 1e-4f, kNonUniformScaleTransform, 1.0f },
        { Vector3f(0, 0, 0), 1e-4f, kNonUniformScaleTransform, 1.0f },
    };
    // The rotation spreads each axis over several elements, so the lengths can't simply be read
    // off the diagonal.
    Quaternionf q = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    for (const ScaleKindCase& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(1, 2, 3), q, c.lengths);
        // A value no case expects, so a path that leaves the output unwritten is noticed.
        float uniform = -5.0f;
        EXPECT_EQ(c.kind, GetMatrixScaleKind(m, uniform, c.tolerance)) << c.lengths.x << " " << c.lengths.y << " " << c.lengths.z;
        EXPECT_NEAR(c.uniform, uniform, 1e-5f);
    }
}

TEST(Matrix4x4, ProjectionMatrices)
{
    Matrix4x4f p;
    // The cotangent of half of 90 degrees is 1, and so is the aspect, hence 1 in elements 0 and 5.
    // Element 11 makes w = -z: visible points have negative z.
    p.SetPerspective(90.0f, 1.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(1.0f, p.m_Data[0], 1e-6f);
    EXPECT_NEAR(1.0f, p.m_Data[5], 1e-6f);
    EXPECT_EQ(-1.0f, p.m_Data[11]);
    EXPECT_EQ(0.0f, p.m_Data[15]);
    EXPECT_FLOAT_EQ((0.3f + 1000.0f) / (0.3f - 1000.0f), p.m_Data[10]);
    EXPECT_FLOAT_EQ(2.0f * 0.3f * 1000.0f / (0.3f - 1000.0f), p.m_Data[14]);

    Matrix4x4f o;
    o.SetOrtho(-2, 2, -1, 1, 0.1f, 10.0f);
    // The right, top, far corner must land on (1, 1, 1). The far plane at distance 10 lies at z =
    // -10.
    Vector3f c = o.MultiplyPoint3(Vector3f(2, 1, -10.0f));
    EXPECT_NEAR(1.0f, c.x, 1e-6f);
    EXPECT_NEAR(1.0f, c.y, 1e-6f);
    EXPECT_NEAR(1.0f, c.z, 1e-5f);
}

TEST(Matrix4x4, MultiplyMatrices3x4ForcesAffineRow)
{
    std::mt19937 rng(3);
    Matrix4x4f a = RandomTRS(rng), b = RandomTRS(rng);
    b.m_Data[3] = 9.0f;
    Matrix4x4f out;
    MultiplyMatrices3x4(a, b, out);
    // The 9 had to be ignored by the affine product, but the full product would add 9 times a's
    // column 3 to column 0, so it is cleared before comparing.
    b.m_Data[3] = 0.0f;
    Matrix4x4f full = a * b;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(full.Get(r, c), out.Get(r, c), 1e-4f) << r << "," << c;
    EXPECT_EQ(0.0f, out.m_Data[3]);
    EXPECT_EQ(1.0f, out.m_Data[15]);
}

TEST(Matrix4x4, StridedPointTransforms)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 0, 0), Quaternionf(), Vector3f(2, 2, 2));
    struct Vertex { Vector3f p; float pad; };
    Vertex in[2] = { { Vector3f(1, 2, 3), 7 }, { Vector3f(-1, 0, 1), 8 } };
    Vertex out[2] = {};
    // Point (1, 2, 3) doubles to (2, 4, 6) and moves to (3, 4, 6). The stride steps over pad,
    // which must stay 0 in the output rather than receive the input's 7.
    TransformPoints3x4Strided(m, in, sizeof(Vertex), out, sizeof(Vertex), 2);
    EXPECT_EQ(Vector3f(3, 4, 6), out[0].p);
    EXPECT_EQ(Vector3f(-1, 0, 2), out[1].p);
    EXPECT_EQ(0.0f, out[0].pad);
    TransformPoints3x3Strided(m, in, sizeof(Vertex), out, sizeof(Vertex), 1);
    EXPECT_EQ(Vector3f(2, 4, 6), out[0].p);
    Vector3f pts[1] = { Vector3f(1, 1, 1) };
    Vector3f res[1] = { Vector3f(9, 9, 9) };
    // A count of 0 must leave the output untouched.
    TransformPoints3x4(m, pts, res, 0);
    EXPECT_EQ(Vector3f(9, 9, 9), res[0]);
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    Matrix3x3f m;
    m.SetScale(Vector3f(2, 4, 8));
    // The off-diagonal element makes the inverse asymmetric (its counterpart is -1 / (2 * 4) =
    // -0.125), so a missing transpose in InvertTranspose would show.
    m.Get(0, 1) = 1.0f;
    Matrix3x3f inv = m;
    ASSERT_TRUE(inv.Invert());
    Matrix3x3f id = m * inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(r == c ? 1.0f : 0.0f, id.Get(r, c), 1e-6f);

    Matrix3x3f it = m;
    ASSERT_TRUE(it.InvertTranspose());
    EXPECT_FLOAT_EQ(inv.Get(0, 1), it.Get(1, 0));

    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    // A failed Invert overwrites the matrix itself with zeros, so a caller that needs the old
    // values must keep a copy.
    EXPECT_FALSE(singular.Invert());
    for (float v : singular.m_Data)
        EXPECT_EQ(0.0f, v);
}

TEST(Matrix3x3, AxisAngleAndFromToRotation)
{
    Matrix3x3f m;
    m.SetAxisAngle(Vector3f(0, 0, 1), kPI * 0.5f);
    Vector3f r = m.MultiplyPoint3(Vector3f(1, 0, 0));
    EXPECT_NEAR(0.0f, r.x, 1e-6f);
    EXPECT_NEAR(1.0f, r.y, 1e-6f);

    // Opposite vectors are the hard case: their cross product is zero and gives no rotation axis.
    // Equal vectors have a zero cross product too, but need no turn.
    const Vector3f pairs[][2] = {
        { Vector3f(1, 0, 0), Vector3f(0, 1, 0) },
        { Vector3f(1, 0, 0), Vector3f(-1, 0, 0) },
        { Vector3f(0, 0, 1), Vector3f(0, 0, -1) },
        { Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5f)) },
        { Vector3f(0, 1, 0), Vector3f(0, 1, 0) },
    };
    for (const auto& p : pairs)
    {
        m.SetFromToRotation(p[0], p[1]);
        EXPECT_TRUE(CompareApproximately(p[1], m.MultiplyPoint3(p[0]), 1e-5f));
    }
}
