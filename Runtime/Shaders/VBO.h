#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"

// The device vertex buffers. Only what the device base drives is here; the device kinds and the
// mesh code complete them.

struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint8_t stride;
    uint8_t dividerOp;
    uint16_t frequency;
};

enum { kMaxVertexStreams = 4 };

// One stream made writable in place.
struct VertexStreamData
{
    uint8_t* buffer;
    uint32_t channelMask;
    uint32_t stride;
    uint32_t vertexCount;
};

// A long-lived vertex and index buffer; the device keeps every live one on its list.
class VBO : public ListElement
{
public:
    VBO() : m_IndicesDynamic(false)
    {
        for (int i = 0; i < kMaxVertexStreams; ++i)
        {
            m_Streams[i] = StreamInfo { 0, 0, 0, 0, 0 };
            m_StreamModes[i] = 0;
            m_IsStreamMapped[i] = false;
        }
    }
    virtual ~VBO() {}

    // Draws caller-owned 16-bit indices over the stored vertices.
    virtual void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
        GfxPrimitiveType topology, uint32_t lowestVertex, uint32_t highestVertex, uint32_t vertexCount) = 0;
    virtual void RecreateDeviceBuffers() {}
    // True with out filled when the stream can be written in place; else nothing may be written.
    virtual bool MapStream(VertexStreamData& out, unsigned stream) = 0;
    virtual void UnmapStream(unsigned stream) = 0;
    virtual bool IsStreamMapped(unsigned stream) const { return stream < kMaxVertexStreams && m_IsStreamMapped[stream]; }
    virtual void SetStreamMode(unsigned stream, uint8_t mode)
    {
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = mode;
    }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams];
    bool m_IsStreamMapped[kMaxVertexStreams];
    bool m_IndicesDynamic;
};

// The one per-device buffer for geometry rebuilt at each draw.
class DynamicVBO
{
public:
    enum { kDrawIndexedTriangles = 0, kDrawTriangleStrip, kDrawQuads, kDrawIndexedTriangleStrip };

    DynamicVBO() : m_LastChunkShaderChannelMask(0), m_LastChunkStride(0), m_LastChunkVertices(0),
                   m_LastChunkIndices(0), m_LendedChunk(false) {}
    virtual ~DynamicVBO() {}

    virtual bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode,
        void** outVertices, void** outIndices) = 0;
    virtual void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void RecreateDeviceBuffers() {}

protected:
    uint32_t m_LastChunkShaderChannelMask;
    uint32_t m_LastChunkStride;
    uint32_t m_LastChunkVertices;
    uint32_t m_LastChunkIndices;
    bool m_LendedChunk;
};

// Bytes of a channel in the default interleaved layout.
inline int GetDefaultChannelByteSize(int channel)
{
    static const int kSizes[kShaderChannelCount] = { 12, 12, 4, 8, 8, 16 };
    return channel >= 0 && channel < kShaderChannelCount ? kSizes[channel] : 0;
}
