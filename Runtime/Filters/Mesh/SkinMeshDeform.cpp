/*
 * Moves vertices by their bones, either through a table of kernels for packed vertices or through
 * template loops for other layouts. DeformSkinnedMesh copies the vertices when there are no bones,
 * otherwise tries the fast path and runs the portable one only if that declines. Both read the
 * same request: skin matrices, an influence record per vertex and the input and output vertices.
 * Bone indices are used without a range check, so they must lie within the matrix array.
 */
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"

#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"

namespace
{
// Builds one vertex's matrix. With one bone the record is just a 32-bit index; otherwise it is the
// weights followed by the indices, so two bones take 8 + 8 bytes. Weights are used as stored, and
// a sum other than 1 scales the result.
template<int Bones>
inline void BlendMatrix(const Matrix4x4f* skin, const uint8_t* influence, float m[16])
{
    if (Bones == 1)
    {
        int32_t index;
        memcpy(&index, influence, sizeof(index));
        memcpy(m, skin[index].m_Data, sizeof(float) * 16);
        return;
    }
    const float* weights = reinterpret_cast<const float*>(influence);
    const int32_t* indices = reinterpret_cast<const int32_t*>(influence + Bones * sizeof(float));
    const float* first = skin[indices[0]].m_Data;
    // The first bone assigns and the later ones add, so m needs no clearing beforehand.
    for (int e = 0; e < 16; ++e)
        m[e] = first[e] * weights[0];
    for (int k = 1; k < Bones; ++k)
    {
        const float* bone = skin[indices[k]].m_Data;
        for (int e = 0; e < 16; ++e)
            m[e] += bone[e] * weights[k];
    }
}

// Matrices are stored by columns, with the translation in elements 12 to 14. The bottom row is not
// used, so there is no division by w.
inline void TransformPoint(const float m[16], const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

// Leaves out the translation, as directions do not move. The result is not brought back to unit
// length, so a scale in the bones also scales normals and tangents.
inline void TransformVector(const float m[16], const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z;
    out[1] = m[1] * x + m[5] * y + m[9] * z;
    out[2] = m[2] * x + m[6] * y + m[10] * z;
}

// The bone count and channels are template parameters, so their tests are constant inside the
// loop. Vertices are read and written through memcpy because the strides and offsets need not be
// aligned for floats.
template<int Bones, bool Normals, bool Tangents>
void SkinLoop(const SkinMeshInfo& info)
{
    const size_t influenceSize = Bones == 1 ? 4 : (Bones == 2 ? 16 : 32);
    const Matrix4x4f* skin = static_cast<const Matrix4x4f*>(info.skinMatrices);
    const uint8_t* in = static_cast<const uint8_t*>(info.inVertices);
    uint8_t* out = static_cast<uint8_t*>(info.outVertices);
    const uint8_t* influence = static_cast<const uint8_t*>(info.boneInfluences);
    // Only whole 4-byte words are copied: a size of 7 copies 4 bytes.
    const int copyWords = info.vertexCopySize / 4;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        float m[16];
        BlendMatrix<Bones>(skin, influence, m);
        float value[4];
        memcpy(value, in, 12);
        float result[4];
        TransformPoint(m, value, result);
        memcpy(out, result, 12);
        if (Normals)
        {
            memcpy(value, in + info.normalOffset, 12);
            TransformVector(m, value, result);
            memcpy(out + info.normalOffset, result, 12);
        }
        if (copyWords > 0)
            memcpy(out + info.vertexCopyOffset, in + info.vertexCopyOffset, size_t(copyWords) * 4);
        if (Tangents)
        {
            memcpy(value, in + info.tangentOffset, 16);
            TransformVector(m, value, result);
            // w is not part of the direction, so it passes through unchanged.
            result[3] = value[3];
            memcpy(out + info.tangentOffset, result, 16);
        }
        in += info.inStride;
        out += info.outStride;
        influence += influenceSize;
    }
}

// Turns the request's flags into a loop instance once, before the first vertex.
template<int Bones>
void SkinLoops(const SkinMeshInfo& info)
{
    if (info.skinNormals && info.skinTangents)
        SkinLoop<Bones, true, true>(info);
    else if (info.skinNormals)
        SkinLoop<Bones, true, false>(info);
    else
        SkinLoop<Bones, false, false>(info);
}
}

// The result says whether the request was dealt with, not whether vertices were written: an empty
// request and an unsupported number of bones also return true.
bool DeformSkinnedMeshFast(const SkinMeshInfo& info)
{
    if (info.skinTangents && !info.skinNormals)
        return false;
    // The kernels step by the packed size: any other stride or a copy block would make them
    // read and write past the vertex and influence arrays.
    const int packed = info.skinNormals ? (info.skinTangents ? 40 : 24) : 12;
    if (info.inStride != packed || info.outStride != packed || info.vertexCopySize != 0)
        return false;
    const uint8_t* matrices = static_cast<const uint8_t*>(info.skinMatrices);
    // Prefetches at most 4096 bytes, the matrices of 64 bones.
    const size_t matrixBytes = std::min<size_t>(size_t(info.boneCount) * 64, 4096);
    for (size_t offset = 0; offset < matrixBytes; offset += 32)
        __builtin_prefetch(matrices + offset);
    const uint8_t* source = static_cast<const uint8_t*>(info.inVertices);
    if (info.vertexCount > 1)
    {
        // Covers up to 512 bytes from the second vertex on. The test above keeps vertexCount - 1
        // from going negative and becoming a huge size_t.
        const size_t sourceBytes = std::min<size_t>(size_t(info.vertexCount - 1) * size_t(info.inStride), 512);
        for (size_t offset = 0; offset < sourceBytes; offset += 32)
            __builtin_prefetch(source + info.inStride + offset);
    }
    int row;
    switch (info.bonesPerVertex)
    {
        case 4: row = 0; break;
        case 2: row = 1; break;
        case 1: row = 2; break;
        // Counts other than 1, 2 and 4 leave the output untouched, as the portable path does too.
        default: return true;
    }
    if (info.vertexCount <= 0)
        return true;
    // Rows go by 4, 2 and 1 bones, columns by channels: two bones with normals only use [1][1].
    // Tangents without normals have already been declined. The kernels take the end of the source
    // vertices instead of a count.
    const int column = info.skinNormals && info.skinTangents ? 0 : (info.skinNormals ? 1 : 2);
    SkinVerticesKernels[row][column](static_cast<const Matrix4x4f*>(info.skinMatrices), source,
        source + size_t(info.vertexCount) * size_t(info.inStride), info.boneInfluences, info.outVertices);
    return true;
}

void DeformSkinnedMeshPortable(const SkinMeshInfo& info)
{
    switch (info.bonesPerVertex)
    {
        case 1: SkinLoops<1>(info); break;
        case 2: SkinLoops<2>(info); break;
        case 4: SkinLoops<4>(info); break;
        default: break;
    }
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    if (info.boneCount == 0)
    {
        // The size comes from the input stride alone, so the output must use the same stride.
        // Equal pointers are skipped because memcpy does not allow overlapping ranges.
        if (info.vertexCount > 0 && info.inVertices != info.outVertices)
            memcpy(info.outVertices, info.inVertices, size_t(info.inStride) * size_t(info.vertexCount));
        return;
    }
    if (!DeformSkinnedMeshFast(info))
        DeformSkinnedMeshPortable(info);
}

int DeformSkinnedMeshJob(SkinMeshInfo& info)
{
    DeformSkinnedMesh(info);
    return 0;
}
