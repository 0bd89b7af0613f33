/*
 * Lends memory for geometry that is written and drawn at once, then issues the draw. A chunk goes
 * through AcquireChunk, which picks the memory, SubmitChunk, which releases what was really
 * written, and DrawChunk, which binds buffers and attributes and counts statistics; the order
 * matters because each step reads members the one before has set. The constructor settles once
 * between client memory and four rings, and a null m_VertexRings[0] stands for client memory from
 * then on. AcquireStreamingMemory and CommitStreamingMemory lend raw bytes from the same storage.
 */
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/StreamingBufferRing.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstring>

namespace
{
    // Six 16-bit indices per quad: 16380 * 6 * 2 = 196560 bytes.
    const uint32_t kQuadIndexBytes = DynamicGLES2VBO::kMaxQuads * 6 * sizeof(uint16_t);
    const uint32_t kMaxIndexedVertices = 65535;

    // Adds 1023 and clears the low ten bits: 1 gives 1024, 1024 stays 1024, 1025 gives 2048.
    uint32_t RoundUp1024(uint32_t value) { return (value + 1023u) & ~1023u; }

    // Component counts, read in step with the GL types below: the third channel, for instance, is
    // four unsigned bytes.
    const int kDefaultComponents[kShaderChannelCount] = { 3, 3, 4, 2, 2, 4 };
    const unsigned kDefaultTypes[kShaderChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT };

    // Null without a device or with one of another kind, which the free functions at the end turn
    // into null or 0.
    DynamicGLES2VBO* GetDeviceDynamicVBO()
    {
        if (!HasGfxDevice())
            return nullptr;
        GfxDeviceGLES20* device = dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice());
        return device != nullptr ? static_cast<DynamicGLES2VBO*>(&device->GetDynamicVBO()) : nullptr;
    }

    // Grows the block and never shrinks it. The old block is freed before the new one is
    // allocated, so a larger request loses the contents and ends earlier pointers. A failed
    // allocation sets the capacity to 0, and the next call tries again.
    void* ReserveBlock(uint8_t*& block, uint32_t& capacity, uint32_t bytes)
    {
        if (capacity < bytes || block == nullptr)
        {
            if (block != nullptr)
                KESTO_FREE(kMemDynamicGeometry, block);
            block = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, bytes, 32));
            capacity = block != nullptr ? bytes : 0;
        }
        return block;
    }
}

DynamicGLES2VBO::DynamicGLES2VBO()
{
    if (GetGraphicsCaps().useClientArraysForDynamic)
    {
        ReserveClientVertexBlock(8096);
        ReserveClientIndexBlock(4096);
        return;
    }
    // Index 0 is the small ring of each kind and index 1 the large one; ChooseStreamingRing picks
    // between them for each request.
    m_VertexRings[0] = KESTO_NEW(StreamingBufferRing, kMemDynamicGeometry)(GL_ARRAY_BUFFER, 8096, 32);
    m_IndexRings[0] = KESTO_NEW(StreamingBufferRing, kMemDynamicGeometry)(GL_ELEMENT_ARRAY_BUFFER, 4096, 16);
    m_VertexRings[1] = KESTO_NEW(StreamingBufferRing, kMemDynamicGeometry)(GL_ARRAY_BUFFER, 32768, 32);
    m_IndexRings[1] = KESTO_NEW(StreamingBufferRing, kMemDynamicGeometry)(GL_ELEMENT_ARRAY_BUFFER, 16384, 32);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_ClientVertices != nullptr)
        KESTO_FREE(kMemDynamicGeometry, m_ClientVertices);
    if (m_ClientIndices != nullptr)
        KESTO_FREE(kMemDynamicGeometry, m_ClientIndices);
    for (StreamingBufferRing*& ring : m_VertexRings)
        KESTO_DELETE(ring, kMemDynamicGeometry);
    for (StreamingBufferRing*& ring : m_IndexRings)
        KESTO_DELETE(ring, kMemDynamicGeometry);
    if (m_QuadIndexBuffer != 0)
    {
        // The memory record is keyed by the buffer name with the top two bits set, so the key must
        // be built as in GetOrCreateQuadIndexBuffer.
        UNREGISTER_GPU_MEMORY(uintptr_t(uint32_t(m_QuadIndexBuffer) | 0xC0000000u));
        g_GLES2.DeleteBuffers(1, &m_QuadIndexBuffer);
    }
    if (m_QuadIndices != nullptr)
        KESTO_FREE(kMemDynamicGeometry, m_QuadIndices);
}

// Chunks and streaming requests share this block, so a pointer from here holds only until the next
// reservation, which may overwrite or replace it.
void* DynamicGLES2VBO::ReserveClientVertexBlock(uint32_t bytes)
{
    return ReserveBlock(m_ClientVertices, m_ClientVertexCapacity, bytes);
}

void* DynamicGLES2VBO::ReserveClientIndexBlock(uint32_t bytes)
{
    return ReserveBlock(m_ClientIndices, m_ClientIndexCapacity, bytes);
}

bool DynamicGLES2VBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode,
    void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    *outIndices = nullptr;
    // Cleared first, so that SubmitChunk and DrawChunk do not find the ring of an earlier chunk
    // when this one has no indices or fails.
    m_VertexRing = m_IndexRing = nullptr;
    // Past these the quad index buffer or the 16-bit indices no longer reach every vertex.
    if ((mode == kDrawQuads && maxVertices > kMaxQuads * 4u) || (mode != kDrawQuads && maxVertices > kMaxIndexedVertices))
    {
        ErrorString("Dynamic geometry chunk is too large");
        // A zero mask makes DrawChunk return at once, so a refused chunk does not draw the
        // previous one again.
        m_LastChunkShaderChannelMask = 0;
        return false;
    }
    size_t vertexBytes = 0, indexBytes = 0;
    BeginChunk(channelMask, maxVertices, maxIndices, mode, vertexBytes, indexBytes);
    // Memory is asked for in steps of 1024 bytes: 100 vertices of 24 bytes need 2400 and request
    // 3072.
    const uint32_t vertexRequest = RoundUp1024(uint32_t(vertexBytes));
    if (m_VertexRings[0] == nullptr)
        *outVertices = ReserveClientVertexBlock(vertexRequest);
    else
    {
        m_VertexRing = &ChooseStreamingRing(*m_VertexRings[0], *m_VertexRings[1], vertexRequest);
        *outVertices = m_VertexRing->Acquire(vertexRequest);
    }
    if (*outVertices == nullptr)
    {
        m_LendedChunk = false;
        m_VertexRing = nullptr;
        return false;
    }
    // A chunk without indices of its own ends here, with a null index pointer and m_IndexRing
    // still null.
    if (indexBytes == 0)
        return true;
    const uint32_t indexRequest = RoundUp1024(uint32_t(indexBytes));
    if (m_IndexRings[0] == nullptr)
        *outIndices = ReserveClientIndexBlock(indexRequest);
    else
    {
        m_IndexRing = &ChooseStreamingRing(*m_IndexRings[0], *m_IndexRings[1], indexRequest);
        *outIndices = m_IndexRing->Acquire(indexRequest);
    }
    return *outIndices != nullptr;
}

// Releases the rings with the bytes really written, which may be fewer than were reserved: 10
// vertices of 24 bytes release 240. Indices are 16-bit, hence the factor 2.
void DynamicGLES2VBO::SubmitChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    if (m_VertexRing != nullptr)
        m_VertexRing->Release(actualVertices * m_LastChunkStride);
    if (m_IndexRing != nullptr)
        m_IndexRing->Release(actualIndices * 2);
    if (!EndChunk(actualVertices, actualIndices))
        return;
    // DrawChunk adds each channel's offset to this base. With a GL buffer bound, attribute
    // pointers are offsets into it, so the base is null; with client memory it is a real address.
    m_ChannelBase = m_VertexRings[0] == nullptr ? m_ClientVertices : nullptr;
}

// Builds the indices on first use and keeps the client copy, so after ForgetDeviceBuffers only the
// upload is repeated. Returns 0 if the copy cannot be allocated.
unsigned DynamicGLES2VBO::GetOrCreateQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        return m_QuadIndexBuffer;
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, kQuadIndexBytes, 32));
        if (m_QuadIndices == nullptr)
            return 0;
        for (uint32_t q = 0; q < kMaxQuads; ++q)
        {
            // Quad q owns vertices 4q to 4q + 3 and becomes two triangles sharing the diagonal
            // from a to a + 2. For q = 1 the indices are 5, 6, 4 and 6, 7, 4. The last quad,
            // 16379, ends at vertex 65519, which still fits 16 bits.
            const uint16_t a = uint16_t(q * 4);
            uint16_t* out = m_QuadIndices + q * 6;
            out[0] = uint16_t(a + 1);
            out[1] = uint16_t(a + 2);
            out[2] = a;
            out[3] = uint16_t(a + 2);
            out[4] = uint16_t(a + 3);
            out[5] = a;
        }
    }
    g_GLES2.GenBuffers(1, &m_QuadIndexBuffer);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    g_GLES2.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBytes, m_QuadIndices, GL_STATIC_DRAW);
    REGISTER_GPU_MEMORY(uintptr_t(uint32_t(m_QuadIndexBuffer) | 0xC0000000u), kQuadIndexBytes, this);
    // Left bound, this buffer would make GL read a later client index pointer as an offset into
    // it.
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return m_QuadIndexBuffer;
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (m_LastChunkShaderChannelMask == 0)
        return;
    const unsigned arrayBuffer = m_VertexRing != nullptr ? m_VertexRing->GetCurrentBuffer() : 0;
    unsigned elementBuffer = 0;
    const void* indices = nullptr;
    // Quads index through the shared GL buffer even when their vertices are in client memory.
    // Other chunks read their ring's buffer from offset 0, or the client block by its address with
    // no element buffer bound.
    if (m_LastChunkMode == kDrawQuads)
        elementBuffer = GetOrCreateQuadIndexBuffer();
    else if (m_IndexRing != nullptr)
        elementBuffer = m_IndexRing->GetCurrentBuffer();
    else
        indices = m_ClientIndices;
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);

    GfxDevice& device = GetGfxDevice();
    if (GfxDeviceGLES20* es2 = dynamic_cast<GfxDeviceGLES20*>(&device))
        es2->SetVertexColorsPresent((m_LastChunkShaderChannelMask & (1u << kShaderChannelColor)) != 0);
    device.BeforeDrawCall(false);

    uint32_t offsets[kShaderChannelCount];
    GetChunkChannelOffsets(offsets);
    const void* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const bool present = (m_LastChunkShaderChannelMask & (1u << c)) != 0;
        pointers[c] = present ? static_cast<const void*>(m_ChannelBase + offsets[c]) : nullptr;
        strides[c] = int(m_LastChunkStride);
    }
    // The last argument holds the channels that the assigns ask for but the chunk does not carry.
    SetupVertexAttribs(channels, pointers, strides, kDefaultComponents, kDefaultTypes,
        channels.GetSourceMap() & ~m_LastChunkShaderChannelMask);

    const uint64_t start = GetGfxTicks();
    int primitives = 0;
    switch (m_LastChunkMode)
    {
    case kDrawIndexedTriangles:
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei(m_LastChunkIndices), GL_UNSIGNED_SHORT, indices);
        primitives = int(m_LastChunkIndices / 3);
        break;
    case kDrawTriangleStrip:
        g_GLES2.DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_LastChunkVertices));
        primitives = int(m_LastChunkVertices) - 2;
        break;
    case kDrawQuads:
        // Four vertices give six indices: 8 vertices draw 8 / 2 * 3 = 12 indices, counted as 4
        // triangles.
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei((m_LastChunkVertices / 2) * 3), GL_UNSIGNED_SHORT, nullptr);
        primitives = int(m_LastChunkVertices / 2);
        break;
    case kDrawIndexedTriangleStrip:
        g_GLES2.DrawElements(GL_TRIANGLE_STRIP, GLsizei(m_LastChunkIndices), GL_UNSIGNED_SHORT, indices);
        primitives = int(m_LastChunkIndices) - 2;
        break;
    default:
        return;
    }
    GfxFrameStats::Counters& stats = device.GetFrameStats().counters;
    stats.calls += 1;
    stats.triangles += primitives;
    stats.primitives += primitives;
    stats.vertices += int32_t(m_LastChunkVertices);
    stats.drawTicks += GetGfxTicks() - start;
}

// For a context that is gone: names are dropped without DeleteBuffers, while the client copy of
// the quad indices stays.
void DynamicGLES2VBO::ForgetDeviceBuffers()
{
    if (m_QuadIndexBuffer != 0)
        UNREGISTER_GPU_MEMORY(uintptr_t(uint32_t(m_QuadIndexBuffer) | 0xC0000000u));
    m_QuadIndexBuffer = 0;
    for (StreamingBufferRing* ring : { m_VertexRings[0], m_IndexRings[0], m_VertexRings[1], m_IndexRings[1] })
        if (ring != nullptr)
            ring->Forget();
}

// The rings are made again here; the quad index buffer waits for the next quad draw.
void DynamicGLES2VBO::RecreateDeviceBuffers()
{
    ForgetDeviceBuffers();
    for (StreamingBufferRing* ring : { m_VertexRings[0], m_IndexRings[0], m_VertexRings[1], m_IndexRings[1] })
        if (ring != nullptr)
            ring->Recreate();
}

// The chosen ring is remembered in m_PendingRing for CommitStreamingMemory, so one request can be
// open at a time.
void* DynamicGLES2VBO::AcquireStreamingMemory(unsigned target, uint32_t bytes, bool forceGLBuffer)
{
    if (m_VertexRings[0] == nullptr && !forceGLBuffer)
    {
        if (target == GL_ELEMENT_ARRAY_BUFFER)
            return ReserveClientIndexBlock(bytes);
        return target == GL_ARRAY_BUFFER ? ReserveClientVertexBlock(bytes) : nullptr;
    }
    // Client memory has no ring to serve a forced GL buffer from, so the caller gets null.
    if (m_VertexRings[0] == nullptr)
        return nullptr;
    StreamingBufferRing** rings = target == GL_ELEMENT_ARRAY_BUFFER ? m_IndexRings : m_VertexRings;
    m_PendingRing = &ChooseStreamingRing(*rings[0], *rings[1], bytes);
    return m_PendingRing->Acquire(bytes);
}

// Returns the buffer name to bind, or 0 with client memory or no open request. Clearing
// m_PendingRing makes a second commit return 0.
unsigned DynamicGLES2VBO::CommitStreamingMemory(uint32_t bytes, bool forceGLBuffer)
{
    if ((m_VertexRings[0] == nullptr && !forceGLBuffer) || m_PendingRing == nullptr)
        return 0;
    m_PendingRing->Release(bytes);
    const unsigned name = m_PendingRing->GetCurrentBuffer();
    m_PendingRing = nullptr;
    return name;
}

void* AcquireStreamingMemory(unsigned target, uint32_t bytes, bool forceGLBuffer)
{
    DynamicGLES2VBO* vbo = GetDeviceDynamicVBO();
    return vbo != nullptr ? vbo->AcquireStreamingMemory(target, bytes, forceGLBuffer) : nullptr;
}

unsigned CommitStreamingMemory(uint32_t bytes, bool forceGLBuffer)
{
    DynamicGLES2VBO* vbo = GetDeviceDynamicVBO();
    return vbo != nullptr ? vbo->CommitStreamingMemory(bytes, forceGLBuffer) : 0;
}
