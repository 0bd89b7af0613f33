#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include <cstdint>

// The OpenGL ES 1.1 device's buffer for geometry written and drawn within one frame: blocks of
// client memory that only grow, drawn through the client arrays.
class DynamicGLESVBO : public DynamicVBO
{
public:
    enum { kMaxQuads = 16380, kInitialVertexBytes = 32768, kInitialIndexBytes = 8096 };

    DynamicGLESVBO();
    ~DynamicGLESVBO() override;

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode, void** outVertices,
        void** outIndices) override;
    void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;

    uint32_t GetVertexCapacity() const { return m_VertexCapacity; }
    uint32_t GetIndexCapacity() const { return m_IndexCapacity; }
    // Bytes a chunk of that many vertices of the stride asks for.
    static size_t ChunkVertexBytes(uint32_t stride, uint32_t maxVertices);

private:
    uint8_t* m_Vertices = nullptr;
    uint32_t m_VertexCapacity = 0;
    uint16_t* m_Indices = nullptr;
    uint32_t m_IndexCapacity = 0;
    uint16_t* m_QuadIndices = nullptr;
    uint8_t* m_Channels[kShaderChannelCount] = {};
};
