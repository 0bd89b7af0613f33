#pragma once

#include <cstdint>

class Matrix4x4f;

// Four (weight, bone index) pairs of a skinned vertex; 32 bytes, 16-byte aligned.
struct alignas(16) BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];
};

// Two (weight, bone index) pairs; 16 bytes, 8-byte aligned.
struct alignas(8) BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

static_assert(sizeof(BoneInfluence) == 32, "packed influence records");
static_assert(sizeof(BoneInfluence2) == 16, "packed influence records");

// Deforms packed vertices by a per-vertex blend of bone matrices: input and output share the
// layout position (12 bytes), position + normal (24) or position + normal + tangent (40).
// inEnd = inBegin + count x stride with count >= 1. The influences are one record per vertex:
// an int32 bone index (1 bone), BoneInfluence2 or BoneInfluence. All 16 elements are blended,
// weights are used as stored, and normals are not renormalised; the tangent's w is copied.
typedef void (*SkinningKernel)(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);

void SkinVertices1Bone(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices1BoneNormals(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices1BoneNormalsTangents(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2Bones(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesNormals(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesNormalsTangents(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4Bones(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesNormals(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesNormalsTangents(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);

// The nine kernels above as one table: rows 4, 2 and 1 bones per vertex; columns positions,
// normals and tangents; positions and normals; positions only.
extern const SkinningKernel SkinVerticesKernels[3][3];

// Plain float variants with the same contracts: the reference for the kernels above.
void SkinVertices1BoneScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices1BoneNormalsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices1BoneNormalsTangentsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesNormalsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesNormalsTangentsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesNormalsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesNormalsTangentsScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
