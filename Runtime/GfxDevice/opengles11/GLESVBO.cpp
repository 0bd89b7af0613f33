/*
 * Keeps a mesh's vertices in a CPU copy and, where allowed, in a GL array buffer, and draws them
 * with 16-bit indices from client memory. SetVertexData and RecreateDeviceBuffers decide whether
 * the GL buffer exists, and Upload fills it from the copy. The draw entry points end in Draw,
 * which wires the arrays or binds a vertex array object that already holds the wiring. Those
 * objects record offsets into the current buffer, so they are dropped whenever the vertex data or
 * the buffer changes.
 */
#include "Runtime/GfxDevice/opengles11/GLESVBO.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLES1Functions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    const GLenum kHalfFloatOES = 0x8D61;

    GLenum GLModeOf(GfxPrimitiveType topology)
    {
        switch (topology)
        {
        case kPrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
        case kPrimitiveLines: return GL_LINES;
        case kPrimitiveLineStrip: return GL_LINE_STRIP;
        case kPrimitivePoints: return GL_POINTS;
        default: return GL_TRIANGLES;
        }
    }

    // Indexed by channel format, so the order must match the format enum.
    const GLenum kChannelTypes[kChannelFormatCount] = { GL_FLOAT, kHalfFloatOES, GL_UNSIGNED_BYTE, GL_BYTE };

    GfxDeviceGLES* Device() { return GetInstalledGfxDeviceGLES(); }
    bool HasVAO() { return GetGraphicsCaps().hasVertexArrayObject; }
}

GLESVBO::~GLESVBO()
{
    ReleaseGLBuffers();
}

bool GLESVBO::ShouldKeepGLBuffer() const
{
    return GetGraphicsCaps().isAdreno || !HasStreamWithMode(kStreamModeDynamic);
}

void GLESVBO::Upload(bool countUpload)
{
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    g_GLES2.BufferData(GL_ARRAY_BUFFER, GetUsedSize(), GetCopy(), GL_STATIC_DRAW);
    // Unbinding keeps later client-array pointers from being read as offsets into this buffer.
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    if (countUpload && HasGfxDevice())
    {
        GfxFrameStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
        counters.vboUploads += 1;
        counters.vboUploadBytes += int32_t(GetUsedSize());
    }
}

void GLESVBO::ForgetVAOs(bool deleteThem)
{
    // After a context loss the names are just forgotten: they belong to the old context, and
    // deleting them could hit objects of the new one.
    if (deleteThem && HasVAO())
        for (auto& entry : m_VAOs)
            g_GLES1.DeleteVertexArraysOES(1, &entry.second);
    m_VAOs.clear();
}

void GLESVBO::SetVertexData(const VertexUploadInfo& data)
{
    // The copy is made first because Upload sends the copy, not the caller's bytes.
    CopyAllStreams(data);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        m_Streams[s] = data.streams[s];
    const bool keep = ShouldKeepGLBuffer();
    // A change of stream modes takes effect here: the buffer is deleted when a dynamic stream now
    // rules it out, and created when it is wanted but absent. Otherwise the existing name is
    // filled again.
    if (m_Buffer != 0 && !keep)
    {
        g_GLES2.DeleteBuffers(1, &m_Buffer);
        m_Buffer = 0;
    }
    else if (m_Buffer == 0 && keep)
        g_GLES2.GenBuffers(1, &m_Buffer);
    if (m_Buffer != 0)
        Upload(true);
    // The recorded wiring holds the old offsets and strides.
    ForgetVAOs(true);
}

void GLESVBO::SetIndexData(const IndexUploadInfo& data)
{
    // The pointer is kept and the indices are not copied, so the caller's array must stay alive
    // while DrawRange may be called.
    m_Indices = data.indices;
    m_IndexCount = data.indices != nullptr ? data.indexCount : 0;
    m_TopologyMask = data.topologyMask;
    m_HasIndexData = true;
}

void GLESVBO::RecreateDeviceBuffers()
{
    // The old names died with the old context.
    m_Buffer = 0;
    if (ShouldKeepGLBuffer() && GetCopy() != nullptr)
    {
        g_GLES2.GenBuffers(1, &m_Buffer);
        Upload(true);
    }
    ForgetVAOs(false);
}

void GLESVBO::UnmapStream(unsigned stream)
{
    // The stream is unmapped first, then the edited copy replaces the buffer's contents. This
    // upload is left out of the frame statistics.
    BufferedVBO::UnmapStream(stream);
    if (m_Buffer != 0)
        Upload(false);
}

bool GLESVBO::IsDeviceBufferLost() const
{
    // With a dynamic stream, having no buffer is a normal state, so it is not reported as a loss.
    return m_Buffer == 0 && !HasStreamWithMode(kStreamModeDynamic);
}

void GLESVBO::ReleaseSourceVertices()
{
    // Client arrays and context re-creation read the copy: it stays.
}

void GLESVBO::ReleaseGLBuffers()
{
    if (m_Buffer != 0)
    {
        g_GLES2.DeleteBuffers(1, &m_Buffer);
        m_Buffer = 0;
    }
    ForgetVAOs(true);
}

void GLESVBO::DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
    GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (!m_HasIndexData || m_Indices == nullptr)
        return;
    // The stored range must hold the indices asked for.
    if (firstIndexByte % 2 != 0 || uint64_t(firstIndexByte) / 2 + indexCount > m_IndexCount)
        return;
    // Offsets are in bytes, indices take 2: byte 6 is index 3, and a count of 3 needs at least 6
    // stored indices. The check above adds in 64 bits so that a huge count cannot wrap round.
    const uint16_t* indices = m_Indices + firstIndexByte / 2;
    if (topology == kPrimitiveQuads)
    {
        // 8 indices are 2 quads, which become 12 triangle indices and count as 4 primitives.
        const uint32_t quads = indexCount / 4;
        dynamic_array<uint16_t> triangles(kMemTempAlloc);
        triangles.resize_uninitialized(size_t(quads) * 6);
        const uint32_t written = ConvertQuadsToTriangles(triangles.data(), triangles.size() * sizeof(uint16_t), indices, quads);
        Draw(channels, triangles.data(), written, kPrimitiveTriangles, vertexCount, int(indexCount / 2));
        return;
    }
    Draw(channels, indices, indexCount, topology, vertexCount, GetPrimitiveCount(int(indexCount), topology));
}

void GLESVBO::DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
    GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    if (indices == nullptr)
        return;
    Draw(channels, indices, indexCount, topology, vertexCount, GetPrimitiveCount(int(indexCount), topology));
}

void GLESVBO::Draw(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
    GfxPrimitiveType topology, uint32_t vertexCount, int primitives)
{
    GfxDeviceGLES* device = Device();
    if (device == nullptr || indexCount == 0)
        return;
    // Collects the channels the copied streams really hold; what the sources want beyond that is
    // passed on as missing.
    uint32_t provided = 0;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        provided |= m_CopiedStreams[s].channelMask;
    const uint32_t missing = channels.GetSourceMap() & ~provided;

    const uint32_t previousMask = device->GetClientArrayMask();
    bool usedVAO = false;
    bool setUp = true;
    if (HasVAO() && m_Buffer != 0)
    {
        // The objects are keyed by the source mask alone. Generated coordinates or indirect wiring
        // change the arrays in ways the key does not show, so such draws use the default object 0.
        if (!device->IsPositionRequiredForTexGenAny() && !device->IsNormalRequiredForTexGenAny() &&
            channels.IsDirectlyWired())
        {
            usedVAO = true;
            auto found = m_VAOs.find(channels.GetSourceMap());
            if (found != m_VAOs.end())
            {
                g_GLES1.BindVertexArrayOES(found->second);
                setUp = false;
            }
            else
            {
                g_GLES1.BindVertexArrayOES(0);
                GLuint vao = 0;
                g_GLES1.GenVertexArraysOES(1, &vao);
                m_VAOs[channels.GetSourceMap()] = vao;
                // A new vertex array object starts with its arrays disabled. The device's record
                // must say the same, or the set-up would skip enabling arrays it believes are on.
                device->SetClientArrayMask(0);
                g_GLES1.BindVertexArrayOES(vao);
            }
        }
        else
            g_GLES1.BindVertexArrayOES(0);
    }
    if (setUp)
    {
        g_GLES2.BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        ClientArrayTables tables;
        uint8_t* cpu[kShaderChannelCount];
        uint32_t offsets[kShaderChannelCount];
        int strides[kShaderChannelCount];
        GetChannelPointers(cpu, tables.strides);
        GetChannelOffsets(offsets, strides);
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelInfo& info = GetChannel(c);
            // With a buffer bound, GL takes the pointer argument as a byte offset into it; without
            // one it is an address in the copy.
            tables.pointers[c] = m_Buffer != 0 ? reinterpret_cast<const void*>(uintptr_t(offsets[c])) : cpu[c];
            if (m_Buffer != 0)
                tables.strides[c] = strides[c];
            // A colour channel is recorded with dimension 1 but consists of 4 bytes, so its
            // component count is fixed here.
            tables.components[c] = info.format == kChannelFormatColor ? 4 : info.dimension;
            tables.types[c] = 0;
            if (info.format < kChannelFormatCount)
                tables.types[c] = kChannelTypes[info.format];
            else if (info.dimension != 0)
                ErrorString("Vertex channel has invalid type for GLES");
        }
        device->SetupClientArrays(channels, tables.pointers, tables.strides, tables.components, tables.types, missing);
    }
    device->BeforeDrawCall(false);
    const uint64_t start = GetGfxTicks();
    g_GLES2.DrawElements(GLModeOf(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    const uint64_t end = GetGfxTicks();
    GfxFrameStats::Counters& counters = device->GetFrameStats().counters;
    counters.calls += 1;
    counters.triangles += primitives;
    counters.primitives += primitives;
    counters.vertices += int32_t(vertexCount);
    counters.drawTicks += end - start;
    if (usedVAO)
    {
        // Back on object 0, the arrays enabled are those from before the draw, so the earlier mask
        // is restored with it.
        g_GLES1.BindVertexArrayOES(0);
        device->SetClientArrayMask(previousMask);
    }
}
