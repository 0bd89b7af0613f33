#pragma once

class Matrix4x4f;

// Transforms a vertex stream into a tightly packed output: position (3 floats), normal
// (3 floats, groups 1 and 2), the copied bytes unchanged, tangent (4 floats, group 2).
// Reads position [and the normal after it] at begin, the copied bytes at extra and the
// tangent at tangents, each advancing by stride; at least one vertex is processed, and
// processing continues while the position pointer is below end. tangents is unused by
// groups 0 and 1.
typedef void (*VertexTransformKernel)(const void* begin, const void* end, const void* extra,
    const Matrix4x4f& matrix, void* out, int stride, const void* tangents);

enum VertexTransformGroup
{
    kVertexTransformPositions = 0,
    kVertexTransformPositionsNormals = 1,
    kVertexTransformPositionsNormalsTangents = 2,
};

const int kVertexTransformKernelCount = 18;

// Index = 6 x group + copied bytes / 4, with copied bytes 0, 4, 8, 12, 16 or 20.
inline int GetVertexTransformKernelIndex(int group, int copiedBytes)
{
    return 6 * group + copiedBytes / 4;
}

// Output bytes per vertex of the kernel at the given index.
int GetVertexTransformOutputStride(int kernelIndex);

extern const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount];
// Plain float variants with the identical contract, in the same order.
extern const VertexTransformKernel VertexTransformKernelTableScalar[kVertexTransformKernelCount];

// The table as the mesh batching names it: row = kVertexTransformPositions,
// kVertexTransformPositionsNormals or kVertexTransformPositionsNormalsTangents, column = the
// 4-byte words copied after the normal (0 to 5).
inline VertexTransformKernel TransformVerticesKernels(int row, int column)
{
    return VertexTransformKernelTable[6 * row + column];
}
