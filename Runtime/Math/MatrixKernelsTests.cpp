/*
 * Compares the unsuffixed matrix kernels with their Scalar counterparts and with the mathematical
 * definition. Random matrices come from generators with constant seeds. Products from different
 * implementations are compared within a tolerance, since rounding may differ, while copies,
 * transposes and repeated runs of one function must match byte for byte. Aliased outputs, arrays
 * and unaligned addresses have their own tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"

namespace
{
// Row 3 is random too, so the kernels can't get away with treating the input as affine.
Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    Matrix4x4f m;
    for (float& v : m.m_Data)
        v = d(rng);
    return m;
}

// The allowance is absolute plus relative: a product element can reach 4 * 10 * 10 = 400, for
// which it is 0.001 + 0.004 = 0.005.
void ExpectNear(const Matrix4x4f& expected, const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m_Data[i], actual.m_Data[i], 1e-3f + std::fabs(expected.m_Data[i]) * 1e-5f) << "element " << i;
}
}

TEST(MatrixKernels, MultiplyEqualsScalarOnRandomInputs)
{
    std::mt19937 rng(1);
    for (int i = 0; i < 200; ++i)
    {
        Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), fast, scalar;
        MultiplyMatrices4x4(&a, &b, &fast);
        MultiplyMatrices4x4Scalar(&a, &b, &scalar);
        ExpectNear(scalar, fast);
    }
}

TEST(MatrixKernels, MultiplyMatchesTheDefinition)
{
    std::mt19937 rng(2);
    Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), out;
    MultiplyMatrices4x4(&a, &b, &out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Summing in double from the row-by-column definition gives a reference that shares no
            // code with either implementation, so an error common to both would still show.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.Get(r, k)) * b.Get(k, c);
            EXPECT_NEAR(sum, out.Get(r, c), 1e-3);
        }
}

TEST(MatrixKernels, MultiplyAllowsOutputToAliasEitherInput)
{
    // Both functions have this signature, so one loop can run the same checks on each.
    typedef void (*Multiply)(const Matrix4x4f*, const Matrix4x4f*, Matrix4x4f*);
    for (Multiply multiply : { Multiply(&MultiplyMatrices4x4), Multiply(&MultiplyMatrices4x4Scalar) })
    {
        // Seeded inside the loop so that both functions get the same inputs.
        std::mt19937 rng(3);
        Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), separate;
        multiply(&a, &b, &separate);
        Matrix4x4f intoA = a;
        multiply(&intoA, &b, &intoA);
        Matrix4x4f intoB = b;
        multiply(&a, &intoB, &intoB);
        // Byte equality is fair here: the same function gets the same values, and only the place
        // of the output differs.
        EXPECT_EQ(0, std::memcmp(&separate, &intoA, sizeof(Matrix4x4f)));
        EXPECT_EQ(0, std::memcmp(&separate, &intoB, sizeof(Matrix4x4f)));
        Matrix4x4f square = a, squareSeparate;
        multiply(&a, &a, &squareSeparate);
        // The strictest case: both inputs and the output are one matrix.
        multiply(&square, &square, &square);
        EXPECT_EQ(0, std::memcmp(&squareSeparate, &square, sizeof(Matrix4x4f)));
    }
}

TEST(MatrixKernels, TransposeInPlaceAndSeparate)
{
    std::mt19937 rng(4);
    Matrix4x4f m = RandomMatrix(rng), t, ts;
    TransposeMatrix4x4(&m, &t);
    TransposeMatrix4x4Scalar(&m, &ts);
    // A transpose only moves values, so no rounding can excuse a difference.
    EXPECT_EQ(0, std::memcmp(&t, &ts, sizeof(Matrix4x4f)));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.Get(r, c), t.Get(c, r));
    Matrix4x4f inPlace = m;
    TransposeMatrix4x4(&inPlace, &inPlace);
    EXPECT_EQ(0, std::memcmp(&t, &inPlace, sizeof(Matrix4x4f)));
    Matrix4x4f inPlaceScalar = m;
    TransposeMatrix4x4Scalar(&inPlaceScalar, &inPlaceScalar);
    EXPECT_EQ(0, std::memcmp(&t, &inPlaceScalar, sizeof(Matrix4x4f)));
}

TEST(MatrixKernels, ArrayKernelsEqualScalarAndIdentityBase)
{
    std::mt19937 rng(5);
    // An odd count, so a kernel working on matrices in groups would have to handle a remainder as
    // well.
    const int count = 37;
    std::vector<Matrix4x4f> a(count), b(count), out(count), outScalar(count), plain(count), withIdentity(count);
    for (int i = 0; i < count; ++i)
    {
        a[i] = RandomMatrix(rng);
        b[i] = RandomMatrix(rng);
    }
    Matrix4x4f base = RandomMatrix(rng);
    MultiplyMatrixArrayWithBase4x4(&base, a.data(), b.data(), out.data(), count);
    MultiplyMatrixArrayWithBase4x4Scalar(&base, a.data(), b.data(), outScalar.data(), count);
    for (int i = 0; i < count; ++i)
    {
        // Two chained products of values up to 10: scale the tolerance.
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(outScalar[i].m_Data[k], out[i].m_Data[k], 0.05f + std::fabs(outScalar[i].m_Data[k]) * 1e-5f);
    }

    MultiplyMatrixArray4x4(a.data(), b.data(), plain.data(), count);
    // outScalar is reused: from here on it holds the products without base.
    MultiplyMatrixArray4x4Scalar(a.data(), b.data(), outScalar.data(), count);
    // An identity base must reproduce the plain products, which ties the two array kernels
    // together.
    MultiplyMatrixArrayWithBase4x4(&Matrix4x4f::identity, a.data(), b.data(), withIdentity.data(), count);
    for (int i = 0; i < count; ++i)
    {
        ExpectNear(outScalar[i], plain[i]);
        ExpectNear(plain[i], withIdentity[i]);
    }
}

TEST(MatrixKernels, AcceptsUnalignedMatrices)
{
    // Room for three matrices plus the 4-byte shift. With the buffer aligned to 16, starting at
    // offset 4 puts every matrix 4 bytes past a 16-byte boundary, because 64 is a multiple of 16.
    alignas(16) unsigned char buffer[3 * sizeof(Matrix4x4f) + 4];
    std::mt19937 rng(6);
    Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), expected;
    MultiplyMatrices4x4Scalar(&a, &b, &expected);
    unsigned char* p = buffer + 4;
    std::memcpy(p, &a, sizeof(a));
    std::memcpy(p + 64, &b, sizeof(b));
    MultiplyMatrices4x4(reinterpret_cast<Matrix4x4f*>(p), reinterpret_cast<Matrix4x4f*>(p + 64), reinterpret_cast<Matrix4x4f*>(p + 128));
    Matrix4x4f result;
    // Copied back out so that the comparison reads an ordinarily aligned object.
    std::memcpy(&result, p + 128, sizeof(result));
    ExpectNear(expected, result);
}

TEST(MatrixKernels, CopyMatrix)
{
    std::mt19937 rng(8);
    Matrix4x4f a = RandomMatrix(rng), b;
    // b starts as the identity, so equality can only come from the copy.
    CopyMatrix(a.m_Data, b.m_Data);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(a)));
}
