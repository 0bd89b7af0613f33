#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class ChannelAssigns;
class ComputeBuffer;
class Mesh;

// Immediate mesh drawing with the pass of the last material SetPass.
// One sub-mesh (index clamped into the mesh's range) from the mesh's vertex buffer.
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);
// At a matrix under the current camera's view; sub-mesh -1 draws every sub-mesh in order. The
// device's view and world matrices are as before afterwards.
void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex, int transformType);
void DrawMeshTR(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation, int subMeshIndex);

void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBuffer* buffer, uint32_t argumentsOffset);
