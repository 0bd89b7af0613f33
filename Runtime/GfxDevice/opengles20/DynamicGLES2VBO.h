#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include <cstdint>

class StreamingBufferRing;

// The ES 2.0 device's buffer for geometry written and drawn within a frame: chunks in the
// default interleaved layout, and the streaming memory of quad indices and immediate vertices.
// Client memory on the GPUs that draw small dynamic data best from it, rings of GL buffers
// elsewhere.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    enum { kMaxQuads = 16380 };

    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    // False, with nothing to write, for more quads than the quad index buffer holds, more
    // vertices than 16-bit indices reach, or when memory ran out.
    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode, void** outVertices,
        void** outIndices) override;
    void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void ForgetDeviceBuffers() override;
    void RecreateDeviceBuffers() override;

    void* AcquireStreamingMemory(unsigned target, uint32_t bytes, bool forceGLBuffer);
    unsigned CommitStreamingMemory(uint32_t bytes, bool forceGLBuffer);
    void* ReserveClientVertexBlock(uint32_t bytes);
    void* ReserveClientIndexBlock(uint32_t bytes);

    bool UsesClientMemory() const { return m_ClientVertices != nullptr || m_VertexRings[0] == nullptr; }
    StreamingBufferRing* GetRing(int index) const { return index < 2 ? m_VertexRings[index] : m_IndexRings[index - 2]; }
    unsigned GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    const StreamingBufferRing* GetChunkVertexRing() const { return m_VertexRing; }
    const StreamingBufferRing* GetChunkIndexRing() const { return m_IndexRing; }

private:
    unsigned GetOrCreateQuadIndexBuffer();

    // Small and large of each kind; none with client memory.
    StreamingBufferRing* m_VertexRings[2] = { nullptr, nullptr };
    StreamingBufferRing* m_IndexRings[2] = { nullptr, nullptr };
    StreamingBufferRing* m_VertexRing = nullptr;
    StreamingBufferRing* m_IndexRing = nullptr;
    StreamingBufferRing* m_PendingRing = nullptr;
    uint8_t* m_ChannelBase = nullptr;
    uint16_t* m_QuadIndices = nullptr;
    unsigned m_QuadIndexBuffer = 0;
    uint8_t* m_ClientVertices = nullptr;
    uint32_t m_ClientVertexCapacity = 0;
    uint8_t* m_ClientIndices = nullptr;
    uint32_t m_ClientIndexCapacity = 0;
};

// Streaming memory of the installed device's dynamic buffer (null, 0 on another device).
void* AcquireStreamingMemory(unsigned target, uint32_t bytes, bool forceGLBuffer);
unsigned CommitStreamingMemory(uint32_t bytes, bool forceGLBuffer);
