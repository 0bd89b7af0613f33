/*
 * Merges several meshes into one draw, in two ways that both run as begin, one call per mesh, end.
 * A static batch gathers only indices, in a buffer kept here, and draws them against the caller's
 * VBO. A dynamic batch transforms each mesh's vertices and rebases its indices into a chunk of the
 * device's dynamic buffer, then draws that chunk. Progress lives in two file-level states, so one
 * batch of each kind can be open at a time. A mesh refused with -1 does not count, and the batch
 * can go on without it.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstring>
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/StaticBatching.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // The one static batch in progress.
    struct StaticBatchState
    {
        ChannelAssigns channels;
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        uint32_t meshCount = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        // Starts at the top of the range, with maxVertex at 0, so that the first mesh sets both
        // ends.
        uint32_t minVertex = 0xFFFFFFFFu;
        // One past the highest vertex used: a mesh of 3 vertices from vertex 4 makes it 7.
        uint32_t maxVertex = 0;
        // Kept from batch to batch and given back only by FreeStaticBatchIndexBuffer.
        uint16_t* indices = nullptr;
        uint64_t startTicks = 0;
        bool inProgress = false;
    };

    // The one dynamic batch in progress; its chunk lives in the device's dynamic buffer.
    struct DynamicBatchState
    {
        ChannelAssigns channels;
        // The chunk, the stride and the vertex transform all work from this one mask, so that they
        // agree on the layout.
        uint32_t channelMask = 0;
        uint32_t vertexCapacity = 0;
        uint32_t indexCapacity = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        uint32_t meshCount = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        uint32_t destinationStride = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        uint64_t startTicks = 0;
        bool locked = false;
    };

    StaticBatchState s_Static;
    DynamicBatchState s_Dynamic;

    // Indices a mesh of n indices takes after k already written, strips joined by two
    // degenerate triangles and kept in winding order.
    uint32_t IndicesNeeded(GfxPrimitiveType topology, uint32_t written, uint32_t count)
    {
        if (topology != kPrimitiveTriangleStrip || count == 0)
            return count;
        // The last term pads an odd strip to an even length, so the next mesh starts at an even
        // position and its triangles keep their facing. With 4 written, a mesh of 3 takes 3 + 2 +
        // 1 = 6, and the batch grows to 10.
        return count + (written > 0 ? 2 : 0) + (count & 1);
    }

    // Appends the indices plus offset; for strips with the joining copies. The caller checked
    // the room.
    uint32_t AppendIndices(uint16_t* destination, uint32_t written, GfxPrimitiveType topology, const uint16_t* source,
        uint32_t count, int offset)
    {
        uint16_t* out = destination + written;
        if (count == 0)
            return written;
        // The last index written already carries its own mesh's offset and is copied as it is; the
        // new mesh's first index still needs its offset added.
        if (topology == kPrimitiveTriangleStrip && written > 0)
        {
            *out++ = destination[written - 1];
            *out++ = uint16_t(source[0] + offset);
        }
        for (uint32_t i = 0; i < count; ++i)
            *out++ = uint16_t(source[i] + offset);
        if (topology == kPrimitiveTriangleStrip && (count & 1) != 0)
            *out++ = uint16_t(source[count - 1] + offset);
        return uint32_t(out - destination);
    }

    // Counts what both kinds of batch share; each end method adds the counter of its own kind. The
    // ticks run from begin to here, so the time the caller takes between meshes is included.
    void AddBatchStats(GfxFrameStats& stats, uint32_t meshes, uint64_t startTicks, uint32_t vertices, int primitives)
    {
        GfxFrameStats::Counters& c = stats.counters;
        ++c.batches;
        c.batchedMeshes += int32_t(meshes);
        c.batchTicks += GetGfxTicks() - startTicks;
        c.batchedVertices += int32_t(vertices);
        c.batchedTriangles += primitives;
    }

    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

void FreeStaticBatchIndexBuffer()
{
    // Freed before the reset below, which would otherwise lose the pointer. The next
    // BeginStaticBatching allocates again.
    KESTO_FREE(kMemGfxDevice, s_Static.indices);
    s_Static.indices = nullptr;
    s_Static = StaticBatchState();
    s_Dynamic = DynamicBatchState();
}

bool GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology)
{
    if (s_Static.indices == nullptr)
    {
        s_Static.indices = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemGfxDevice, kStaticBatchIndexCapacity * sizeof(uint16_t), 32));
        if (s_Static.indices == nullptr)
            return false;
    }
    s_Static.startTicks = GetGfxTicks();
    s_Static.channels = channels;
    s_Static.indexCount = 0;
    s_Static.vertexCount = 0;
    s_Static.meshCount = 0;
    s_Static.topology = topology;
    s_Static.minVertex = 0xFFFFFFFFu;
    s_Static.maxVertex = 0;
    s_Static.inProgress = true;
    return true;
}

int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte,
    uint32_t indexCount)
{
    if (!s_Static.inProgress || (indices == nullptr && indexCount != 0))
    {
        ErrorString("Static batch mesh added outside a batch");
        return -1;
    }
    const uint32_t needed = IndicesNeeded(s_Static.topology, s_Static.indexCount, indexCount);
    // Summed in 64 bits and checked before anything changes, so a refused mesh leaves counts,
    // vertex range and buffer alone. Filling the buffer exactly is allowed.
    if (uint64_t(s_Static.indexCount) + needed > kStaticBatchIndexCapacity)
    {
        ErrorString("Static batch is full: the mesh's indices do not fit into the batch index buffer");
        return -1;
    }
    s_Static.vertexCount += vertexCount;
    if (firstVertex < s_Static.minVertex)
        s_Static.minVertex = firstVertex;
    if (firstVertex + vertexCount > s_Static.maxVertex)
        s_Static.maxVertex = firstVertex + vertexCount;
    // The offset is in bytes and so is added before the cast back to 16-bit indices: byte 2 is the
    // second index.
    const uint16_t* source = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) + firstIndexByte);
    // The offset is 0 because the indices already number the vertices of the VBO that
    // EndStaticBatching draws.
    s_Static.indexCount = AppendIndices(s_Static.indices, s_Static.indexCount, s_Static.topology, source, indexCount, 0);
    return int(++s_Static.meshCount);
}

bool GfxDevice::EndStaticBatching(VBO& vbo, const float matrix[16], int transformType, int channelMask)
{
    if (!s_Static.inProgress)
        return false;
    // One matrix serves the whole batch, since static vertices are not transformed on the way in.
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawWithIndices(s_Static.channels, s_Static.indices, s_Static.indexCount, s_Static.topology, s_Static.minVertex,
        s_Static.maxVertex, s_Static.vertexCount);
    AddBatchStats(m_Stats, s_Static.meshCount, s_Static.startTicks, s_Static.vertexCount,
        GetPrimitiveCount(int(s_Static.indexCount), s_Static.topology));
    ++m_Stats.counters.staticBatches;
    s_Static.inProgress = false;
    return true;
}

bool GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t availableChannels, uint32_t vertexTotal,
    uint32_t indexTotal, GfxPrimitiveType topology)
{
    s_Dynamic.startTicks = GetGfxTicks();
    s_Dynamic.channels = channels;
    s_Dynamic.channelMask = availableChannels;
    s_Dynamic.vertexCapacity = vertexTotal;
    s_Dynamic.indexCapacity = indexTotal;
    s_Dynamic.vertexCount = 0;
    s_Dynamic.indexCount = 0;
    s_Dynamic.meshCount = 0;
    s_Dynamic.topology = topology;
    s_Dynamic.destinationStride = 0;
    // A packed vertex holds just the channels in the mask, so its stride is the sum of their
    // default sizes. DynamicBatchMesh uses it to find where the next mesh's vertices go.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if ((availableChannels & (1u << channel)) != 0)
            s_Dynamic.destinationStride += uint32_t(GetDefaultChannelByteSize(channel));
    void* vertices = nullptr;
    void* indices = nullptr;
    const int mode = topology == kPrimitiveTriangleStrip ? DynamicVBO::kDrawIndexedTriangleStrip : DynamicVBO::kDrawIndexedTriangles;
    s_Dynamic.locked = GetDynamicVBO().AcquireChunk(availableChannels, vertexTotal, indexTotal, mode, &vertices, &indices);
    // A chunk that comes back without the pointers it needs is closed with nothing in it, and the
    // batch counts as not begun. A missing index pointer is accepted when no indices were asked
    // for.
    if (s_Dynamic.locked && (vertices == nullptr || (indexTotal != 0 && indices == nullptr)))
    {
        GetDynamicVBO().SubmitChunk(0, 0);
        s_Dynamic.locked = false;
    }
    s_Dynamic.vertexWrite = s_Dynamic.locked ? static_cast<uint8_t*>(vertices) : nullptr;
    s_Dynamic.indexWrite = s_Dynamic.locked ? static_cast<uint16_t*>(indices) : nullptr;
    return s_Dynamic.locked;
}

int GfxDevice::DynamicBatchMesh(const float matrix[16], const VertexUploadInfo& vertices, uint32_t firstVertex,
    uint32_t vertexCount, const IndexUploadInfo& indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!s_Dynamic.locked)
    {
        ErrorString("Dynamic batch mesh added without a locked chunk");
        return -1;
    }
    const GfxDeviceServices& services = GetGfxDeviceServices();
    if (services.transformVerticesForBatch == nullptr)
    {
        ErrorString("Dynamic batching has no vertex transform");
        return -1;
    }
    const uint32_t needed = IndicesNeeded(s_Dynamic.topology, s_Dynamic.indexCount, indexCount);
    // One past the last index to be read: byte 2 with 6 indices gives 1 + 6 = 7, which an array of
    // 6 refuses.
    const uint64_t lastIndex = uint64_t(firstIndexByte / 2) + indexCount;
    if (uint64_t(s_Dynamic.vertexCount) + vertexCount > s_Dynamic.vertexCapacity ||
        uint64_t(s_Dynamic.indexCount) + needed > s_Dynamic.indexCapacity ||
        (indexCount != 0 && (indices.indices == nullptr || lastIndex > indices.indexCount)) ||
        uint64_t(firstVertex) + vertexCount > vertices.vertexCount || (vertexCount != 0 && vertices.buffer == nullptr))
    {
        ErrorString("Dynamic batch is full: the mesh does not fit into the locked chunk");
        return -1;
    }
    uint8_t* destination = s_Dynamic.vertexWrite + size_t(s_Dynamic.vertexCount) * s_Dynamic.destinationStride;
    // Runs before the counts move, so after a failure the next mesh writes over the same place.
    if (!services.transformVerticesForBatch(matrix, vertices, s_Dynamic.channelMask, firstVertex, vertexCount, destination))
    {
        ErrorString("Dynamic batch mesh has vertex channels the batch cannot transform");
        return -1;
    }
    // Turns the mesh's own vertex numbers into the chunk's, and so is taken before vertexCount
    // grows. With 3 vertices written and a mesh that starts at its vertex 2 the offset is 1:
    // indices 2, 3, 4 become 3, 4, 5.
    const int offset = int(s_Dynamic.vertexCount) - int(firstVertex);
    s_Dynamic.indexCount = AppendIndices(s_Dynamic.indexWrite, s_Dynamic.indexCount, s_Dynamic.topology,
        indices.indices + firstIndexByte / 2, indexCount, offset);
    s_Dynamic.vertexCount += vertexCount;
    return int(++s_Dynamic.meshCount);
}

bool GfxDevice::EndDynamicBatching(int transformType)
{
    if (!s_Dynamic.locked)
        return false;
    DynamicVBO& vbo = GetDynamicVBO();
    // Submits the counts really written, which may be below the totals the chunk was acquired
    // with.
    vbo.SubmitChunk(s_Dynamic.vertexCount, s_Dynamic.indexCount);
    // The vertices already went through their own mesh's matrix, so another world transform would
    // apply on top of it.
    SetWorldMatrixAndType(kIdentity, transformType);
    vbo.DrawChunk(s_Dynamic.channels);
    AddBatchStats(m_Stats, s_Dynamic.meshCount, s_Dynamic.startTicks, s_Dynamic.vertexCount,
        GetPrimitiveCount(int(s_Dynamic.indexCount), s_Dynamic.topology));
    ++m_Stats.counters.dynamicBatches;
    s_Dynamic.locked = false;
    s_Dynamic.vertexWrite = nullptr;
    s_Dynamic.indexWrite = nullptr;
    return true;
}
