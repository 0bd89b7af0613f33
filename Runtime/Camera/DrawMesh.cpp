/*
 * Draws meshes and procedural geometry at once through the current graphics device. The mesh
 * functions form a chain: DrawMeshTR builds a matrix for DrawMeshWithMatrix, which sets the device
 * matrices, calls DrawMeshRaw for one or more sub-meshes and puts the matrices back. The
 * procedural functions use no mesh; they check capabilities, draw, and add the draw to the frame
 * statistics.
 */
#include "Runtime/Camera/DrawMesh.h"

#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    VBO* vbo = mesh.GetDrawBuffer(channels.GetSourceMap());
    const int count = int(mesh.GetSubMeshCount());
    if (vbo == nullptr || count == 0)
        return;
    // The clamp needs at least one sub-mesh, which the return above ensures. With 3 sub-meshes, -5
    // becomes 0 and 7 becomes 2.
    subMeshIndex = subMeshIndex < 0 ? 0 : (subMeshIndex >= count ? count - 1 : subMeshIndex);
    const SubMesh& sub = mesh.GetSubMeshes()[subMeshIndex];
    vbo->DrawRange(channels, sub.firstByte, sub.indexCount, GfxPrimitiveType(sub.topology), sub.firstVertex, sub.vertexCount);
}

void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex, int transformType)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    float savedView[16], savedWorld[16];
    // Copied by value, because the device's matrices are replaced below and the old contents are
    // needed at the end.
    memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));
    RenderManager* manager = GetRenderManagerPtr();
    // With no render manager or no current camera, the draw uses whatever view matrix the device
    // already has.
    if (Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    // Only -1 means the whole mesh; another negative index reaches DrawMeshRaw and is clamped to
    // sub-mesh 0.
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < int(mesh.GetSubMeshCount()); ++i)
            DrawMeshRaw(channels, mesh, i);
    }
    else
        DrawMeshRaw(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrixAndType(savedWorld, transformType);
}

void DrawMeshTR(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation, int subMeshIndex)
{
    // Position and rotation only, without scale, passed on with transform type 0.
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 0);
}

namespace
{
    void CountProceduralDraw(GfxDevice& device, int primitives)
    {
        GfxFrameStats::Counters& counters = device.GetFrameStats().counters;
        counters.calls += 1;
        counters.triangles += primitives;
        counters.primitives += primitives;
        counters.vertices += primitives;
    }
}

void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    if (!HasGfxDevice())
        return;
    // Zero or one instance passes without instancing support; the capability matters from two
    // upwards.
    if (instanceCount >= 2 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawProcedural(topology, vertexCount, instanceCount);
    CountProceduralDraw(device, vertexCount * instanceCount);
}

void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBuffer* buffer, uint32_t argumentsOffset)
{
    if (!HasGfxDevice())
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    // A buffer object can exist without a device buffer behind it; handle 0 is refused like a null
    // pointer.
    if (buffer == nullptr || buffer->GetHandle() == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawProceduralIndirect(topology, buffer->GetHandle(), argumentsOffset);
    // The real vertex count sits in the argument buffer and is not read here, so the draw is
    // counted with 1.
    CountProceduralDraw(device, 1);
}
