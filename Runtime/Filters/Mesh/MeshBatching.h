#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class Matrix4x4f;
class Mesh;
struct BatchRendererEntry;
struct SubMesh;
struct VertexUploadInfo;

// Limits of dynamic and static batches.
enum
{
    kDynamicBatchingMaxVertices = 300,
    kDynamicBatchingMaxAttributes = 900,
    kDynamicBatchingMaxBatchVertices = 65535,
    kDynamicBatchingMaxIndices = 32000,
    kStaticBatchingMaxIndices = 49152,
};

// The sub-mesh at min(subset, count - 1); null for a mesh without sub-meshes.
const SubMesh* GetSubMeshForBatching(const Mesh& mesh, int subsetIndex);
// Whether a sub-mesh of that many vertices may go into a dynamic batch for a shader reading the
// channels: never for a compressed vertex stream or a mesh without indices in memory.
bool CanBatchDynamically(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

// Writes vertexCount vertices, transformed by the matrix, tightly packed: position (12 bytes),
// normal (12), colour (4), uv0 (8), uv1 (8), tangent (16), each only when its iterator is set.
void TransformVerticesStrided(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
    StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv0, StrideIterator<Vector2f> uv1,
    StrideIterator<Vector4f> tangent, uint8_t* output, const Matrix4x4f& matrix, uint32_t vertexCount, bool multiStream);

// Fills the device base's batch slot (MeshRenderer::RenderMultiple) and its vertex transform slot.
void InstallMeshBatching();
