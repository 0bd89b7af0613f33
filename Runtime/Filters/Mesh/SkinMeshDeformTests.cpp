/*
 * Runs the deformer on small vertex arrays whose results can be worked out by hand. SkinCase
 * builds a packed request over its own buffers, and the tests fill in matrices and influences
 * before calling DeformSkinnedMesh. One test compares the fast path with the portable loops on the
 * same input, and another uses a stride that the fast path must decline. The last one pins the
 * order of the kernel table, which the fast path indexes by number.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"

namespace
{
// Packed vertices of 10 floats (position, normal, tangent) or 3 (position only), with the skin
// matrices in their own 64-byte aligned block.
struct SkinCase
{
    // info keeps raw pointers into these vectors, so they must not be resized or replaced without
    // setting the pointers again.
    std::vector<float> in;
    std::vector<float> out;
    std::vector<uint8_t> influences;
    SkinMeshInfo info;

    // The output starts at -7 so that floats left unwritten stand out. Influences take 4, 16 or 32
    // bytes a vertex and start as zeros, which means index 0 and, with more than one bone, weights
    // of 0.
    SkinCase(int floatsPerVertex, int vertexCount, int bones, int matrices)
        : in(size_t(floatsPerVertex * vertexCount), 0.0f), out(size_t(floatsPerVertex * vertexCount), -7.0f),
          influences(size_t(vertexCount) * (bones == 1 ? 4 : bones == 2 ? 16 : 32), 0)
    {
        info.bonesPerVertex = bones;
        info.boneCount = matrices;
        info.vertexCount = vertexCount;
        info.inVertices = in.data();
        info.outVertices = out.data();
        info.inStride = info.outStride = floatsPerVertex * 4;
        info.boneInfluences = influences.data();
        // Three floats are a position, six add a normal at byte 12 and ten add a four-float
        // tangent at byte 24. These are the packed sizes of 12, 24 and 40 bytes that the fast path
        // accepts.
        if (floatsPerVertex >= 6)
        {
            info.skinNormals = 1;
            info.normalOffset = 12;
        }
        if (floatsPerVertex >= 10)
        {
            info.skinTangents = 1;
            info.tangentOffset = 24;
        }
        info.Allocate(matrices);
        for (int i = 0; i < matrices; ++i)
            Matrix(i) = Matrix4x4f();
    }
    ~SkinCase() { info.Release(); }

    Matrix4x4f& Matrix(int i) { return static_cast<Matrix4x4f*>(info.skinMatrices)[i]; }
    // Writes one record in the layout the deformer reads: weights first, then indices. With one
    // bone only the index is stored and the weights are ignored.
    void SetInfluence(int vertex, int bones, const float* weights, const int32_t* indices)
    {
        uint8_t* at = influences.data() + size_t(vertex) * (bones == 1 ? 4 : bones == 2 ? 16 : 32);
        if (bones == 1)
        {
            memcpy(at, indices, 4);
            return;
        }
        memcpy(at, weights, size_t(bones) * 4);
        memcpy(at + bones * 4, indices, size_t(bones) * 4);
    }
};
}

TEST(SkinMeshDeform, AllocateGivesAlignedMatricesAndZeroBonesCopies)
{
    SkinMeshInfo info;
    info.Allocate(3);
    ASSERT_NE(nullptr, info.skinMatrices);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(info.skinMatrices) % 64);
    info.Release();

    // Four bones per vertex are requested but there are no matrices. The matrix count alone
    // decides, so the weights are not read and the 30 floats arrive unchanged.
    SkinCase copy(10, 3, 4, 0);
    for (size_t i = 0; i < copy.in.size(); ++i)
        copy.in[i] = float(i) * 0.5f;
    DeformSkinnedMesh(copy.info);
    EXPECT_EQ(copy.in, copy.out) << "bone count 0 copies the vertices unchanged";
}

TEST(SkinMeshDeform, BlendedMatricesAreUsedAsStored)
{
    // Weights 0.5 and 0.5 on translations (2, 0, 0) and (0, 2, 0) move the origin to (1, 1, 0);
    // 0.5 and 0 on an identity matrix halve the position (no renormalisation).
    struct Row
    {
        float w0, w1;
        Vector3f position;
        Vector3f expected;
    };
    const Row rows[] = {
        { 0.5f, 0.5f, Vector3f(0, 0, 0), Vector3f(1, 1, 0) },
        { 0.5f, 0.0f, Vector3f(4, -2, 6), Vector3f(2, -1, 3) },
    };
    for (const Row& row : rows)
    {
        // Runs each row without and with normals, which picks the kernels [1][2] and [1][1].
        for (int normals = 0; normals < 2; ++normals)
        {
            SkinCase c(normals ? 6 : 3, 1, 2, 2);
            // The second row's first matrix is the identity; its second one has no weight.
            if (row.w1 != 0.0f)
                c.Matrix(0).SetTranslate(Vector3f(2, 0, 0));
            // In the second row this bone moves by 9 on each axis but has the weight 0. If it
            // counted at all, the expected (2, -1, 3) would be off.
            c.Matrix(1).SetTranslate(row.w1 != 0.0f ? Vector3f(0, 2, 0) : Vector3f(9, 9, 9));
            const float weights[2] = { row.w0, row.w1 };
            const int32_t indices[2] = { 0, 1 };
            c.SetInfluence(0, 2, weights, indices);
            memcpy(c.in.data(), &row.position, 12);
            const Vector3f& expected = row.expected;
            DeformSkinnedMesh(c.info);
            EXPECT_FLOAT_EQ(expected.x, c.out[0]);
            EXPECT_FLOAT_EQ(expected.y, c.out[1]);
            EXPECT_FLOAT_EQ(expected.z, c.out[2]);
            SkinCase p(normals ? 6 : 3, 1, 2, 2);
            // 128 bytes are the two matrices of 64 bytes each.
            memcpy(p.info.skinMatrices, c.info.skinMatrices, 128);
            // Assigning a vector may move its storage, so the request's pointer is set again
            // afterwards; the same holds for the vertices below.
            p.influences = c.influences;
            p.info.boneInfluences = p.influences.data();
            p.in = c.in;
            p.info.inVertices = p.in.data();
            DeformSkinnedMeshPortable(p.info);
            // The whole buffers are compared exactly. That works because these inputs and weights
            // give halves and whole numbers, which floats hold without rounding.
            EXPECT_EQ(c.out, p.out) << "the portable loop agrees with the fast path";
        }
    }
}

TEST(SkinMeshDeform, NormalsAreNotRenormalisedAndTangentWIsCopied)
{
    // The same matrix and vertex go through the three bone counts, so the three influence layouts
    // must give one result.
    for (int bones : { 1, 2, 4 })
    {
        SkinCase c(10, 1, bones, 1);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(2, 2, 2));
        c.Matrix(0) = scale;
        const float weights[4] = { 1, 0, 0, 0 };
        // There is one matrix, so the unused slots also point at index 0; their weight of 0 keeps
        // them from adding to it.
        const int32_t indices[4] = { 0, 0, 0, 0 };
        c.SetInfluence(0, bones, weights, indices);
        const float vertex[10] = { 1, 2, 3, 0, 1, 0, 1, 0, 0, -1 };
        memcpy(c.in.data(), vertex, sizeof(vertex));
        DeformSkinnedMesh(c.info);
        // A scale of 2 doubles the position, the normal (0, 1, 0) and the tangent's direction (1,
        // 0, 0), while the tangent's w stays -1.
        const float expected[10] = { 2, 4, 6, 0, 2, 0, 2, 0, 0, -1 };
        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(expected[i], c.out[size_t(i)]) << bones << " bones, float " << i;
    }
    // One identity bone reproduces every channel exactly.
    SkinCase identity(10, 2, 1, 1);
    // The values are multiples of 0.25, which floats hold exactly, so the comparison below needs
    // no tolerance.
    for (size_t i = 0; i < identity.in.size(); ++i)
        identity.in[i] = 0.25f * float(i) - 1.0f;
    DeformSkinnedMesh(identity.info);
    EXPECT_EQ(identity.in, identity.out);
}

TEST(SkinMeshDeform, UnpackedVerticesTakeThePortableLoops)
{
    // Position (12), normal (12), a colour word copied as it is, stride 28: the fast path
    // declines it; the copy block reaches the output; three vertices, nothing past them.
    const int stride = 28;
    // The 16 extra bytes at the end of the output are a guard, filled with 0xEE to show a write
    // past the third vertex.
    std::vector<uint8_t> in(size_t(stride) * 3, 0), out(size_t(stride) * 3 + 16, 0xEE);
    // With one bone an influence is a bare index, so three integers serve three vertices.
    std::vector<int32_t> influence = { 0, 0, 0 };
    SkinMeshInfo info;
    info.bonesPerVertex = 1;
    info.boneInfluences = influence.data();
    info.boneCount = 1;
    info.inVertices = in.data();
    info.outVertices = out.data();
    info.inStride = info.outStride = stride;
    info.vertexCopyOffset = 24;
    info.vertexCopySize = 4;
    info.normalOffset = 12;
    info.skinNormals = 1;
    info.vertexCount = 3;
    info.Allocate(1);
    static_cast<Matrix4x4f*>(info.skinMatrices)->SetTranslate(Vector3f(0, 0, 5));
    for (int v = 0; v < 3; ++v)
    {
        // Vertex v stands at (v, 0, 0) with the normal (0, 1, 0), so a step by the wrong stride
        // would show in x.
        const float p[6] = { float(v), 0, 0, 0, 1, 0 };
        memcpy(in.data() + v * stride, p, sizeof(p));
        const uint32_t color = 0x11223344u + uint32_t(v);
        memcpy(in.data() + v * stride + 24, &color, 4);
    }
    // With normals the packed stride is 24, so 28 is declined before the output is touched. The
    // next call must then reach the portable loop by itself.
    EXPECT_FALSE(DeformSkinnedMeshFast(info));
    DeformSkinnedMesh(info);
    for (int v = 0; v < 3; ++v)
    {
        float p[6];
        memcpy(p, out.data() + v * stride, sizeof(p));
        EXPECT_FLOAT_EQ(float(v), p[0]);
        // The bone moves 5 along z. The position picks that up while the normal keeps its y of 1.
        EXPECT_FLOAT_EQ(5.0f, p[2]);
        EXPECT_FLOAT_EQ(1.0f, p[4]) << "the normal is not moved";
        uint32_t color;
        memcpy(&color, out.data() + v * stride + 24, 4);
        EXPECT_EQ(0x11223344u + uint32_t(v), color);
    }
    for (size_t i = size_t(stride) * 3; i < out.size(); ++i)
        EXPECT_EQ(0xEE, out[i]) << "nothing is written past the last vertex";

    // Tangents without normals: positions only, the tangent is neither moved nor copied.
    info.skinNormals = 0;
    info.skinTangents = 1;
    info.tangentOffset = 12;
    info.vertexCopySize = 0;
    // Filling the output again removes the first run's results, so bytes that now differ from 0xEE
    // were written by the second run.
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_FALSE(DeformSkinnedMeshFast(info));
    DeformSkinnedMesh(info);
    // Byte 12 is where the first vertex's tangent would begin, right after its position.
    EXPECT_EQ(0xEE, out[12]) << "no tangent written";
    float z;
    memcpy(&z, out.data() + 8, 4);
    EXPECT_FLOAT_EQ(5.0f, z);
    info.Release();
}

TEST(SkinMeshDeform, TheKernelTableFollowsBonesThenChannels)
{
    // DeformSkinnedMeshFast picks rows and columns by number, so reordering the table would run
    // the wrong kernel without a compile error.
    EXPECT_EQ(&SkinVertices4BonesNormalsTangents, SkinVerticesKernels[0][0]);
    EXPECT_EQ(&SkinVertices4BonesNormals, SkinVerticesKernels[0][1]);
    EXPECT_EQ(&SkinVertices4Bones, SkinVerticesKernels[0][2]);
    EXPECT_EQ(&SkinVertices2BonesNormalsTangents, SkinVerticesKernels[1][0]);
    EXPECT_EQ(&SkinVertices1Bone, SkinVerticesKernels[2][2]);
    SkinMeshInfo job;
    EXPECT_EQ(0, DeformSkinnedMeshJob(job)) << "an empty request does nothing and returns 0";
}
