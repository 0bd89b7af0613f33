/*
 * Checks the vertex kernels in two ways: each table entry against its scalar counterpart on random
 * data, and both tables against values worked out by hand. The random tests share one interleaved
 * vertex layout, which RunKernel turns into the begin, end, extra and tangent pointers a kernel
 * expects. Guard bytes or sentinel floats after the output show whether a kernel wrote too far.
 * The remaining cases cover the index and stride formulas, a 36-byte layout and a call with a
 * single vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Interleaved input: position, normal, then 20 bytes of channels, then the tangent.
struct InputVertex
{
    // The members add up to 12 + 12 + 20 + 16 = 60 bytes with no padding. The normal must directly
    // follow the position, because kernels of groups 1 and 2 read both as six consecutive floats.
    float position[3];
    float normal[3];
    // Room for the largest copy size. Kernels with a smaller one take a prefix of these bytes.
    unsigned char channels[20];
    float tangent[4];
};

std::vector<InputVertex> RandomVertices(std::mt19937& rng, int count)
{
    std::uniform_real_distribution<float> d(-5.0f, 5.0f);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<InputVertex> v(count);
    for (InputVertex& iv : v)
    {
        for (float& f : iv.position) f = d(rng);
        for (float& f : iv.normal) f = d(rng);
        for (unsigned char& c : iv.channels) c = (unsigned char)byte(rng);
        for (float& f : iv.tangent) f = d(rng);
    }
    return v;
}

Matrix4x4f RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    Matrix4x4f m;
    // Every element is random, including 3, 7, 11 and 15. Those must not influence the output, so
    // a kernel that let them in would differ from its scalar variant.
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = d(rng);
    return m;
}

void RunKernel(VertexTransformKernel kernel, const std::vector<InputVertex>& v, const Matrix4x4f& m, std::vector<unsigned char>& out, int count)
{
    // The three input pointers start at different members of the first vertex and share one
    // stride. The end is counted from the start of the vertex, which is also where the position
    // lies, so exactly count vertices are processed.
    kernel(&v[0].position, reinterpret_cast<const unsigned char*>(&v[0]) + count * sizeof(InputVertex), v[0].channels, m, out.data(), sizeof(InputVertex), v[0].tangent);
}
}

TEST(VertexTransformKernels, TableIndexAndOutputStride)
{
    EXPECT_EQ(0, GetVertexTransformKernelIndex(0, 0));
    EXPECT_EQ(5, GetVertexTransformKernelIndex(0, 20));
    // 6 * 1 + 12 / 4 = 9.
    EXPECT_EQ(9, GetVertexTransformKernelIndex(1, 12));
    EXPECT_EQ(17, GetVertexTransformKernelIndex(2, 20));
    EXPECT_EQ(12, GetVertexTransformOutputStride(0));
    EXPECT_EQ(36, GetVertexTransformOutputStride(GetVertexTransformKernelIndex(1, 12)));
    EXPECT_EQ(12 + 12 + 20 + 16, GetVertexTransformOutputStride(17));
}

TEST(VertexTransformKernels, EveryKernelEqualsItsScalarVariant)
{
    // A fixed seed repeats the same vertices and matrix on each run with a given standard library.
    std::mt19937 rng(21);
    const int count = 29;
    std::vector<InputVertex> v = RandomVertices(rng, count);
    Matrix4x4f m = RandomAffine(rng);
    for (int k = 0; k < kVertexTransformKernelCount; ++k)
    {
        int outStride = GetVertexTransformOutputStride(k);
        // One spare record past the end catches writes beyond the output.
        std::vector<unsigned char> fast((count + 1) * outStride, 0xCD), scalar((count + 1) * outStride, 0xCD);
        RunKernel(VertexTransformKernelTable[k], v, m, fast, count);
        RunKernel(VertexTransformKernelTableScalar[k], v, m, scalar, count);
        // The spare record must still hold the fill byte. A 16-byte store for the last three-float
        // attribute, for example, would show up here.
        for (int i = count * outStride; i < (count + 1) * outStride; ++i)
            ASSERT_EQ(0xCD, fast[i]) << "kernel " << k << " wrote past its output";
        for (int i = 0; i < count; ++i)
        {
            const unsigned char* f = &fast[i * outStride];
            const unsigned char* s = &scalar[i * outStride];
            // Transformed floats ahead of the copied bytes: position alone for indices 0 to 5,
            // position and normal from 6 on.
            int floats = (k / 6 >= 1) ? 6 : 3;
            for (int j = 0; j < floats; ++j)
            {
                float a, b;
                std::memcpy(&a, f + 4 * j, 4);
                std::memcpy(&b, s + 4 * j, 4);
                // A tolerance, since vector and scalar arithmetic may round differently, for
                // instance when a compiler fuses a multiply and an add.
                EXPECT_NEAR(b, a, 1e-4f) << "kernel " << k << " vertex " << i;
            }
            int copied = (k % 6) * 4;
            // Copied bytes must match exactly, both between the variants and against the input.
            // With copied = 0 memcmp compares nothing and returns 0.
            EXPECT_EQ(0, std::memcmp(f + floats * 4, s + floats * 4, copied));
            EXPECT_EQ(0, std::memcmp(f + floats * 4, v[i].channels, copied));
            if (k / 6 == 2)
            {
                float a[4], b[4];
                std::memcpy(a, f + floats * 4 + copied, 16);
                std::memcpy(b, s + floats * 4 + copied, 16);
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(b[j], a[j], 1e-4f);
                // Compared exactly, because w is copied and never goes through arithmetic.
                EXPECT_EQ(v[i].tangent[3], a[3]);
                EXPECT_EQ(v[i].tangent[3], b[3]);
            }
        }
    }
}

TEST(VertexTransformKernels, ValuesFollowTheDefinition)
{
    Matrix4x4f m;
    // Worked through for position (1, 0, 0): scaling gives (2, 0, 0), the quarter turn about z
    // gives (0, 2, 0), and the translation gives (1, 4, 3).
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f), Vector3f(2, 2, 2));
    InputVertex v = {};
    v.position[0] = 1.0f;
    v.normal[0] = 1.0f;
    v.tangent[0] = 1.0f;
    v.tangent[3] = -1.0f;
    for (int table = 0; table < 2; ++table)
    {
        const VertexTransformKernel* kernels = table == 0 ? VertexTransformKernelTable : VertexTransformKernelTableScalar;
        // Group 2 without copied bytes writes 12 + 12 + 16 = 40 bytes: position in 0-2, normal in
        // 3-5, tangent in 6-9.
        float out[10];
        kernels[GetVertexTransformKernelIndex(2, 0)](&v, &v + 1, v.channels, m, out, sizeof(v), v.tangent);
        // Position: rotated, scaled and translated; no division by w.
        EXPECT_NEAR(1.0f, out[0], 1e-6f);
        EXPECT_NEAR(4.0f, out[1], 1e-6f);
        EXPECT_NEAR(3.0f, out[2], 1e-6f);
        // Normal: uniform scale 2 gives length 2, no translation.
        EXPECT_NEAR(2.0f, std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5]), 1e-6f);
        // The quarter turn carries the normal from x to y, so the whole length sits in this
        // component.
        EXPECT_NEAR(2.0f, out[4], 1e-6f);
        // Tangent: rotated, w kept.
        EXPECT_NEAR(2.0f, out[7], 1e-6f);
        EXPECT_EQ(-1.0f, out[9]);
    }
}

TEST(VertexTransformKernels, Stride36LayoutRoundTripsColourAndUV)
{
    // Position, normal, colour, one texture set: 36 bytes in and out.
    struct Vertex36
    {
        float position[3];
        float normal[3];
        unsigned char colour[4];
        float uv[2];
    };
    // Input and output use the same struct, so padding would break the comparison with the packed
    // 36-byte records the kernel writes.
    static_assert(sizeof(Vertex36) == 36, "packed");
    Vertex36 in[3];
    for (int i = 0; i < 3; ++i)
    {
        in[i] = Vertex36 { { float(i), 1, 2 }, { 0, 1, 0 }, { 1, 2, 3, (unsigned char)(200 + i) }, { 0.25f * i, -1.0f } };
    }
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    for (int table = 0; table < 2; ++table)
    {
        const VertexTransformKernel* kernels = table == 0 ? VertexTransformKernelTable : VertexTransformKernelTableScalar;
        // One element more than is transformed; the last one serves as the guard.
        Vertex36 out[4];
        std::memset(out, 0xAB, sizeof(out));
        // Colour and uv are adjacent, so one 12-byte copy starting at colour moves both: 4 + 8
        // bytes.
        int k = GetVertexTransformKernelIndex(1, 12);
        ASSERT_EQ(36, GetVertexTransformOutputStride(k));
        kernels[k](in, in + 3, in[0].colour, m, out, sizeof(Vertex36), nullptr);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(10.0f + i, out[i].position[0]);
            // An exact match is possible because the matrix only translates, and translation does
            // not apply to normals.
            EXPECT_EQ(0, std::memcmp(in[i].normal, out[i].normal, 12));
            EXPECT_EQ(0, std::memcmp(in[i].colour, out[i].colour, 4));
            EXPECT_EQ(0, std::memcmp(in[i].uv, out[i].uv, 8));
        }
        unsigned char guard[36];
        // Rebuilds the fill pattern to prove that the fourth record was left alone.
        std::memset(guard, 0xAB, sizeof(guard));
        EXPECT_EQ(0, std::memcmp(&out[3], guard, sizeof(guard)));
    }
}

TEST(VertexTransformKernels, SingleVertexCallProcessesOneVertex)
{
    float in[6] = { 1, 2, 3, 4, 5, 6 };
    float out[6] = { -1, -1, -1, -1, -1, -1 };
    Matrix4x4f m;
    for (int table = 0; table < 2; ++table)
    {
        const VertexTransformKernel* kernels = table == 0 ? VertexTransformKernelTable : VertexTransformKernelTableScalar;
        // Stride 12 over the six floats, but end one stride after begin.
        kernels[0](in, in + 3, in, m, out, 12, nullptr);
        EXPECT_EQ(1.0f, out[0]);
        EXPECT_EQ(3.0f, out[2]);
        EXPECT_EQ(-1.0f, out[3]);
    }
}
