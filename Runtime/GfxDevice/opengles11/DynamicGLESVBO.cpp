/*
 * Lends client memory for a chunk of vertices and indices, then draws it through the ES 1.1 client
 * arrays. AcquireChunk grows the blocks if needed and lends them, SubmitChunk turns the written
 * chunk into one pointer per channel, and DrawChunk passes those pointers to the device and issues
 * the call for the chunk's mode. The same blocks serve each chunk, so an acquisition overwrites
 * the geometry before it. Quads use a fixed index list that is built on the first quad draw.
 */
#include "Runtime/GfxDevice/opengles11/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles11/GLESVBO.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Platform/GL/GLES1Functions.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Both tables are indexed by channel and describe the default layout, which must agree with
    // the offsets from GetChunkChannelOffsets: the colour is 4 bytes, the others are floats.
    const int kComponents[kShaderChannelCount] = { 3, 3, 4, 2, 2, 4 };
    const unsigned kTypes[kShaderChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT };
}

DynamicGLESVBO::DynamicGLESVBO()
{
    m_Vertices = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, kInitialVertexBytes, 32));
    // A failed allocation leaves capacity 0, so a later AcquireChunk finds the block too small and
    // tries again.
    m_VertexCapacity = m_Vertices != nullptr ? kInitialVertexBytes : 0;
    m_Indices = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, kInitialIndexBytes, 4));
    m_IndexCapacity = m_Indices != nullptr ? kInitialIndexBytes : 0;
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    KESTO_FREE(kMemDynamicGeometry, m_Vertices);
    KESTO_FREE(kMemDynamicGeometry, m_Indices);
    KESTO_FREE(kMemDynamicGeometry, m_QuadIndices);
}

size_t DynamicGLESVBO::ChunkVertexBytes(uint32_t stride, uint32_t maxVertices)
{
    // A count of 0 is treated as 8 vertices. Strides are multiples of 4, so adding 4 is enough to
    // reach a multiple of 8: stride 12 with 3 vertices gives 36, then 40.
    size_t bytes = size_t(stride) * (maxVertices != 0 ? maxVertices : 8);
    if (bytes % 8 != 0)
        bytes += 4;
    return bytes;
}

bool DynamicGLESVBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode,
    void** outVertices, void** outIndices)
{
    size_t vertexBytes = 0, indexBytes = 0;
    BeginChunk(channelMask, maxVertices, maxIndices, mode, vertexBytes, indexBytes);
    vertexBytes = ChunkVertexBytes(m_LastChunkStride, maxVertices);
    // Quads draw through the fixed quad index list.
    if ((mode == kDrawQuads && maxVertices / 4 > kMaxQuads) || vertexBytes > 0x7FFFFFFFu || indexBytes > 0x7FFFFFFFu)
    {
        // BeginChunk has already marked the chunk as lent. A refused request must take that back,
        // since no SubmitChunk follows it.
        m_LendedChunk = false;
        return false;
    }
    if (vertexBytes > m_VertexCapacity)
    {
        // The new block is obtained before the old one is freed, so a failure leaves pointer and
        // capacity matching. Old contents are not carried over.
        uint8_t* grown = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, vertexBytes, 32));
        if (grown == nullptr)
        {
            m_LendedChunk = false;
            return false;
        }
        KESTO_FREE(kMemDynamicGeometry, m_Vertices);
        m_Vertices = grown;
        m_VertexCapacity = uint32_t(vertexBytes);
    }
    if (outVertices != nullptr)
        *outVertices = m_Vertices;
    if (indexBytes != 0)
    {
        if (indexBytes > m_IndexCapacity)
        {
            uint16_t* grown = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, indexBytes, 4));
            if (grown == nullptr)
            {
                m_LendedChunk = false;
                return false;
            }
            KESTO_FREE(kMemDynamicGeometry, m_Indices);
            m_Indices = grown;
            m_IndexCapacity = uint32_t(indexBytes);
        }
        if (outIndices != nullptr)
            *outIndices = m_Indices;
    }
    return true;
}

// Channel pointers are computed here because the block may have moved during acquisition. A chunk
// that cannot be drawn gets null pointers.
void DynamicGLESVBO::SubmitChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    const bool draws = EndChunk(actualVertices, actualIndices);
    uint32_t offsets[kShaderChannelCount];
    GetChunkChannelOffsets(offsets);
    for (int c = 0; c < kShaderChannelCount; ++c)
        m_Channels[c] = draws && (m_LastChunkShaderChannelMask & (1u << c)) != 0 ? m_Vertices + offsets[c] : nullptr;
}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels)
{
    GfxDeviceGLES* device = GetInstalledGfxDeviceGLES();
    if (m_LastChunkShaderChannelMask == 0 || device == nullptr)
        return;
    // With no array buffer bound, GL reads the pointers as client addresses and not as buffer
    // offsets.
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    ClientArrayTables tables;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        tables.pointers[c] = m_Channels[c];
        tables.strides[c] = int(m_LastChunkStride);
        tables.components[c] = kComponents[c];
        tables.types[c] = kTypes[c];
    }
    // The last argument holds the channels the shader sources ask for but this chunk does not
    // contain.
    device->SetupClientArrays(channels, tables.pointers, tables.strides, tables.components, tables.types,
        channels.GetSourceMap() & ~m_LastChunkShaderChannelMask);
    device->BeforeDrawCall(false);
    const uint32_t vertices = m_LastChunkVertices, indices = m_LastChunkIndices;
    int primitives = 0;
    const uint64_t start = GetGfxTicks();
    switch (m_LastChunkMode)
    {
    case kDrawIndexedTriangles:
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT, m_Indices);
        primitives = int(indices / 3);
        break;
    case kDrawTriangleStrip:
        g_GLES2.DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(vertices));
        primitives = vertices > 2 ? int(vertices - 2) : 0;
        break;
    case kDrawQuads:
        if (m_QuadIndices == nullptr)
        {
            m_QuadIndices = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, kMaxQuads * 6 * sizeof(uint16_t), 32));
            if (m_QuadIndices == nullptr)
                return;
            for (uint32_t q = 0; q < kMaxQuads; ++q)
            {
                // The largest index is 16380 * 4 - 1 = 65519, which still fits 16 bits.
                const uint16_t a = uint16_t(q * 4);
                uint16_t* i = m_QuadIndices + q * 6;
                // Quad 1 starts at vertex 4 and becomes 5, 6, 4 and 6, 7, 4.
                i[0] = a + 1; i[1] = a + 2; i[2] = a; i[3] = a + 2; i[4] = a + 3; i[5] = a;
            }
        }
        // 8 vertices are 2 quads: 12 indices and 4 triangles.
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei(vertices / 2 * 3), GL_UNSIGNED_SHORT, m_QuadIndices);
        primitives = int(vertices / 2);
        break;
    case kDrawIndexedTriangleStrip:
        g_GLES2.DrawElements(GL_TRIANGLE_STRIP, GLsizei(indices), GL_UNSIGNED_SHORT, m_Indices);
        primitives = indices > 2 ? int(indices - 2) : 0;
        break;
    default:
        break;
    }
    const uint64_t end = GetGfxTicks();
    GfxFrameStats::Counters& counters = device->GetFrameStats().counters;
    counters.calls += 1;
    counters.triangles += primitives;
    counters.primitives += primitives;
    counters.vertices += int32_t(vertices);
    counters.drawTicks += end - start;
}
