/*
 * Checks the nine skinning kernels against their scalar variants and against results worked out by
 * hand. A table pairs each kernel with its variant, bone count and vertex width so that one loop
 * can cover them all. An influence builder stores the same weights and indices in all three record
 * formats, and a small runner turns the vectors into the raw pointers a kernel takes. Random
 * matrices show that both variants agree, while identity, translation and rotation matrices pin
 * down the blending rules. Each test must size its buffers and keep bone indices in range itself,
 * because only bare pointers are passed on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"

namespace
{
struct KernelCase
{
    // Printed with a failed check, since the loops over the table would otherwise not show which
    // kernel failed.
    const char* name;
    SkinningKernel fast;
    SkinningKernel scalar;
    // Selects the influence format through Influences::For, so it must match the record type that
    // both functions read.
    int bones;
    // Also the vertex stride in floats: 3, 6 and 10 floats are the 12, 24 and 40 byte layouts.
    int floats;   // per vertex: 3, 6 or 10
};

const KernelCase kKernels[] = {
    { "1Bone", SkinVertices1Bone, SkinVertices1BoneScalar, 1, 3 },
    { "1BoneNormals", SkinVertices1BoneNormals, SkinVertices1BoneNormalsScalar, 1, 6 },
    { "1BoneNormalsTangents", SkinVertices1BoneNormalsTangents, SkinVertices1BoneNormalsTangentsScalar, 1, 10 },
    { "2Bones", SkinVertices2Bones, SkinVertices2BonesScalar, 2, 3 },
    { "2BonesNormals", SkinVertices2BonesNormals, SkinVertices2BonesNormalsScalar, 2, 6 },
    { "2BonesNormalsTangents", SkinVertices2BonesNormalsTangents, SkinVertices2BonesNormalsTangentsScalar, 2, 10 },
    { "4Bones", SkinVertices4Bones, SkinVertices4BonesScalar, 4, 3 },
    { "4BonesNormals", SkinVertices4BonesNormals, SkinVertices4BonesNormalsScalar, 4, 6 },
    { "4BonesNormalsTangents", SkinVertices4BonesNormalsTangents, SkinVertices4BonesNormalsTangentsScalar, 4, 10 },
};

// Influence records for any bone count, built from per-vertex weights and indices.
struct Influences
{
    // The three vectors grow together, so element i describes vertex i in every format.
    std::vector<int32_t> one;
    std::vector<BoneInfluence2> two;
    std::vector<BoneInfluence> four;

    // Reads four weights and four indices whatever the bone count. The narrower records keep just
    // the leading entries and nothing is rescaled: weights of 0.25 each leave a two-bone record
    // that sums to 0.5.
    void Add(const float* w, const int32_t* idx)
    {
        one.push_back(idx[0]);
        BoneInfluence2 b2 = { { w[0], w[1] }, { idx[0], idx[1] } };
        two.push_back(b2);
        BoneInfluence b4 = { { w[0], w[1], w[2], w[3] }, { idx[0], idx[1], idx[2], idx[3] } };
        four.push_back(b4);
    }
    // Any count other than 1 or 2 yields the four-bone records. The pointer goes stale when a
    // later Add makes the vector grow.
    const void* For(int bones) const
    {
        return bones == 1 ? static_cast<const void*>(one.data()) : bones == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
    }
};

// count is in vertices and floats is the stride, so the end pointer lies count * floats floats
// past the start. The output must already hold that many floats, because it is not resized here.
void RunKernel(SkinningKernel k, const std::vector<Matrix4x4f>& bones, const std::vector<float>& in, int floats, int count, const Influences& inf, int bonesPerVertex, std::vector<float>& out)
{
    k(bones.data(), in.data(), in.data() + count * floats, inf.For(bonesPerVertex), out.data());
}
}

TEST(SkinningKernels, EveryKernelEqualsItsScalarVariantOnRandomInputs)
{
    // The fixed seed makes the engine produce the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f), wd(0.0f, 1.0f);
    // The bounds are inclusive: 0 to 31 matches the 32 matrices below.
    std::uniform_int_distribution<int32_t> bi(0, 31);
    std::vector<Matrix4x4f> bones(32);
    for (Matrix4x4f& m : bones)
        for (float& v : m.m_Data)
            v = d(rng);
    // An odd count, so working in groups of two or four vertices would leave a remainder.
    const int count = 53;
    Influences inf;
    for (int i = 0; i < count; ++i)
    {
        // The weights are deliberately not normalised and may sum to almost 4; both variants must
        // use them as stored.
        float w[4] = { wd(rng), wd(rng), wd(rng), wd(rng) };
        int32_t idx[4] = { bi(rng), bi(rng), bi(rng), bi(rng) };
        inf.Add(w, idx);
    }
    for (const KernelCase& k : kKernels)
    {
        std::vector<float> in(count * k.floats);
        for (float& v : in)
            v = d(rng);
        // One spare vertex catches writes past the end.
        std::vector<float> fast((count + 1) * k.floats, 12345.0f), scalar((count + 1) * k.floats, 12345.0f);
        RunKernel(k.fast, bones, in, k.floats, count, inf, k.bones, fast);
        RunKernel(k.scalar, bones, in, k.floats, count, inf, k.bones, scalar);
        // A blended position can reach about 4 * (3 * 3 * 3 + 3) = 120, where neighbouring floats
        // are under 1e-5 apart. The tolerance therefore allows for a different order of operations
        // but not for a wrong bone or weight.
        for (int i = 0; i < count * k.floats; ++i)
            ASSERT_NEAR(scalar[i], fast[i], 1e-3f) << k.name << " float " << i;
        // The spare vertex must still hold the fill value in both outputs, hence the exact
        // comparison.
        for (int i = count * k.floats; i < (count + 1) * k.floats; ++i)
        {
            ASSERT_EQ(12345.0f, fast[i]) << k.name;
            ASSERT_EQ(12345.0f, scalar[i]) << k.name;
        }
        if (k.floats == 10)
        {
            // Float 9 is the last of the ten in a vertex. It has to match the input exactly, as it
            // is not part of the blend.
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(in[i * 10 + 9], fast[i * 10 + 9]) << k.name << ": the tangent's w is copied";
        }
    }
}

TEST(SkinningKernels, IdentityBonesCopyTheInputExactly)
{
    // Relies on default-constructed matrices being identity.
    std::vector<Matrix4x4f> bones(4);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(-100.0f, 100.0f);
    const int count = 7;
    Influences inf;
    for (int i = 0; i < count; ++i)
    {
        // These weights are exact in binary and sum to exactly 1, so the blended identity has no
        // rounding error. Weights such as 0.1 would break the bitwise comparison below.
        float w[4] = { 0.25f, 0.25f, 0.25f, 0.25f };
        if (i % 2)
        {
            // Two-bone records read the first two weights.
            w[0] = 0.75f;
            w[1] = 0.25f;
            w[2] = w[3] = 0.0f;
        }
        int32_t idx[4] = { i % 4, (i + 1) % 4, (i + 2) % 4, (i + 3) % 4 };
        inf.Add(w, idx);
    }
    for (const KernelCase& k : kKernels)
    {
        if (k.bones == 2)
        {
            // The 2-bone records of even vertices hold 0.25 + 0.25; use exact pairs instead.
            for (int i = 0; i < count; ++i)
            {
                // Replaces the pair of every vertex, odd ones included. The one-bone and four-bone
                // records keep their values, so the order of the kernels in the table does not
                // matter.
                inf.two[i].weight[0] = 0.5f;
                inf.two[i].weight[1] = 0.5f;
            }
        }
        std::vector<float> in(count * k.floats);
        for (float& v : in)
            v = d(rng);
        for (SkinningKernel kernel : { k.fast, k.scalar })
        {
            std::vector<float> out(count * k.floats);
            RunKernel(kernel, bones, in, k.floats, count, inf, k.bones, out);
            // Compares bits rather than values, so even a changed sign of zero would fail.
            EXPECT_EQ(0, std::memcmp(in.data(), out.data(), in.size() * sizeof(float))) << k.name;
        }
    }
}

TEST(SkinningKernels, BlendsTranslationsWithoutRenormalising)
{
    std::vector<Matrix4x4f> bones(2);
    bones[0].SetTranslate(Vector3f(2, 0, 0));
    bones[1].SetTranslate(Vector3f(0, 2, 0));
    struct Case { float w0, w1; Vector3f expected; };
    const Case cases[] = {
        { 0.5f, 0.5f, Vector3f(1, 1, 0) },
        { 0.25f, 0.25f, Vector3f(0.5f, 0.5f, 0) },  // weights sum to 0.5: all of the blend is halved
        { 1.0f, 0.0f, Vector3f(2, 0, 0) },
    };
    for (const Case& c : cases)
    {
        Influences inf;
        float w[4] = { c.w0, c.w1, 0, 0 };
        int32_t idx[4] = { 0, 1, 0, 1 };
        inf.Add(w, idx);
        // With the vertex at the origin, the output is just the weighted sum of the two
        // translations.
        std::vector<float> in = { 0, 0, 0 };
        for (SkinningKernel kernel : { SkinningKernel(SkinVertices2Bones), SkinningKernel(SkinVertices2BonesScalar) })
        {
            std::vector<float> out(3);
            RunKernel(kernel, bones, in, 3, 1, inf, 2, out);
            EXPECT_EQ(c.expected, Vector3f(out.data()));
        }
    }

    // Weights summing to 0.5 scale the translated position too.
    Influences half;
    float w[4] = { 0.25f, 0.25f, 0, 0 };
    int32_t idx[4] = { 0, 1, 0, 1 };
    half.Add(w, idx);
    std::vector<float> in = { 2, 2, 2 };
    std::vector<float> out(3);
    RunKernel(SkinVertices2Bones, bones, in, 3, 1, half, 2, out);
    // The blended matrix scales by 0.5 and translates by (0.5, 0.5, 0), so 2 becomes 0.5 * 2 + 0.5
    // = 1.5 in x and y, and 0.5 * 2 = 1 in z.
    EXPECT_EQ(Vector3f(1.5f, 1.5f, 1.0f), Vector3f(out.data()));
}

TEST(SkinningKernels, NormalsAndTangentsRotateWithoutTranslation)
{
    std::vector<Matrix4x4f> bones(1);
    // A quarter turn about z takes (1, 0, 0) to (0, 1, 0) and the scale makes it (0, 3, 0). The
    // translation may show up in the position only.
    bones[0].SetTRS(Vector3f(5, 5, 5), AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f), Vector3f(3, 3, 3));
    Influences inf;
    float w[4] = { 1, 0, 0, 0 };
    int32_t idx[4] = { 0, 0, 0, 0 };
    inf.Add(w, idx);
    // Position, normal, then tangent with w = -1.
    std::vector<float> in = { 0, 0, 0, 1, 0, 0, 1, 0, 0, -1 };
    for (SkinningKernel kernel : { SkinningKernel(SkinVertices1BoneNormalsTangents), SkinningKernel(SkinVertices1BoneNormalsTangentsScalar) })
    {
        std::vector<float> out(10);
        RunKernel(kernel, bones, in, 10, 1, inf, 1, out);
        EXPECT_EQ(Vector3f(5, 5, 5), Vector3f(out.data()));
        EXPECT_TRUE(CompareApproximately(Vector3f(0, 3, 0), Vector3f(out.data() + 3), 1e-5f));   // not renormalised
        EXPECT_TRUE(CompareApproximately(Vector3f(0, 3, 0), Vector3f(out.data() + 6), 1e-5f));
        EXPECT_EQ(-1.0f, out[9]);
    }
}

TEST(SkinningKernels, SingleVertexCallProcessesOneVertex)
{
    std::vector<Matrix4x4f> bones(1);
    bones[0].SetTranslate(Vector3f(1, 1, 1));
    Influences inf;
    float w[4] = { 1, 0, 0, 0 };
    int32_t idx[4] = { 0, 0, 0, 0 };
    inf.Add(w, idx);
    // The second record belongs to a vertex that lies beyond the end pointer.
    inf.Add(w, idx);
    for (const KernelCase& k : kKernels)
    {
        std::vector<float> in(2 * k.floats, 0.0f);
        std::vector<float> out(2 * k.floats, -7.0f);
        // The buffers hold two vertices but the count is 1, so the second output vertex must keep
        // its -7 fill.
        RunKernel(k.fast, bones, in, k.floats, 1, inf, k.bones, out);
        EXPECT_EQ(1.0f, out[0]) << k.name;
        EXPECT_EQ(-7.0f, out[k.floats]) << k.name;
    }
}
