#pragma once

#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

// One mesh placed by a matrix into a combined mesh, with the chosen sub-mesh, the lightmap
// tiling and offset (x, y scale, z, w offset) applied to its second texture coordinates, and the
// first destination vertex for callers that lay the vertices out themselves.
struct CombineInstance
{
    Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    int32_t vertexOffset = 0;
};
typedef dynamic_array<CombineInstance> CombineInstances;

// The most vertices a combined mesh may have: its indices are 16-bit.
const uint32_t kMaxCombinedVertices = 65535;

// Checks the inputs, then writes the vertices, the indices (one sub-mesh, or one per input) and
// the bounds of the destination. False, with nothing changed, when the checks refuse.
bool CombineMeshes(const CombineInstances& inputs, Mesh& destination, bool mergeSubMeshes, bool useMatrices);
// Every vertex of every usable input (a mesh with vertex data and a sub-mesh index in range),
// transformed when asked. False, with nothing changed, past kMaxCombinedVertices.
bool CombineMeshVertices(const CombineInstances& inputs, const char* name, Mesh& destination, bool useMatrices);
// The chosen sub-mesh of every usable input as triangles, rebased to the input's vertices
// (its stored offset when asked) and reversed for mirrored inputs. False, with nothing changed,
// when an index would not fit 16 bits.
bool CombineMeshIndices(const CombineInstances& inputs, Mesh& destination, bool mergeSubMeshes, bool useVertexOffsets);
