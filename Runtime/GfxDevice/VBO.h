#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"

// The device vertex buffers and the vertex layout records they share with the meshes.

enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // four 8-bit values in one component
    kChannelFormatByte = 3,  // signed byte
};
enum { kChannelFormatCount = 4 };

enum { kMaxVertexStreams = 4 };

// Where one channel lives: its stream, its byte offset in a vertex of that stream, its format
// and its component count (0 = absent).
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    uint8_t dimension;

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo& o) const
    {
        return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension;
    }
};
static_assert(sizeof(ChannelInfo) == 4, "ChannelInfo is read in bulk");

struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint16_t frequency;
    uint8_t stride;
    uint8_t dividerOp;

    bool operator==(const StreamInfo& o) const
    {
        return channelMask == o.channelMask && offset == o.offset && frequency == o.frequency && stride == o.stride &&
            dividerOp == o.dividerOp;
    }
};
static_assert(sizeof(StreamInfo) == 12, "StreamInfo is read in bulk");

typedef ChannelInfo ChannelInfoArray[kShaderChannelCount];
typedef StreamInfo StreamInfoArray[kMaxVertexStreams];

// The vertices handed to VBO::SetVertexData. Never stored in a file: it holds a pointer.
struct VertexUploadInfo
{
    ChannelInfoArray channels;
    StreamInfoArray streams;
    uint8_t* buffer;     // null when the caller has no bytes (layout only)
    uint32_t bufferSize;
    uint32_t vertexCount;
};

// The indices handed to VBO::SetIndexData; bit t of topologyMask is set when some sub-mesh
// of the owner draws with topology t.
struct IndexUploadInfo
{
    const uint16_t* indices; // null when there are none
    uint32_t indexCount;
    uint32_t topologyMask;
};

// One stream made writable in place.
struct VertexStreamData
{
    uint8_t* buffer;
    uint32_t channelMask;
    uint32_t stride;
    uint32_t vertexCount;
};

// Stream modes: 0 written once and drawn many times, 1 refilled before each upload (cloth), 2
// rewritten often.
enum { kStreamModeNoAccess = 0, kStreamModeWritePersist = 1, kStreamModeDynamic = 2, kStreamModeCount = 3 };

// Bytes per component of a channel format; 0 for an unknown format.
inline int GetChannelFormatSize(int format)
{
    static const int kSizes[kChannelFormatCount] = { 4, 2, 4, 1 };
    return format >= 0 && format < kChannelFormatCount ? kSizes[format] : 0;
}

// The default interleaved vertex: every channel float, colour as one 4-byte element.
inline int GetDefaultChannelByteSize(int channel)
{
    static const int kSizes[kShaderChannelCount] = { 12, 12, 4, 8, 8, 16 };
    return channel >= 0 && channel < kShaderChannelCount ? kSizes[channel] : 0;
}
inline int GetDefaultChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}
inline int GetDefaultChannelDimension(int channel)
{
    static const int kDimensions[kShaderChannelCount] = { 3, 3, 1, 2, 2, 4 };
    return channel >= 0 && channel < kShaderChannelCount ? kDimensions[channel] : 0;
}

inline size_t GetStreamByteSize(const VertexUploadInfo& data, unsigned stream)
{
    return stream < kMaxVertexStreams ? size_t(data.vertexCount) * data.streams[stream].stride : 0;
}
// Copies one stream's bytes to destination; nothing when the data has no bytes.
void CopyStreamBytes(const VertexUploadInfo& data, uint8_t* destination, unsigned stream);
// Writes min(destinationBytes / 12, quadCount) quads (a, b, c, d) as (a, b, c), (a, c, d);
// returns the indices written.
uint32_t ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, uint32_t quadCount);

// A long-lived vertex and index buffer owned by one mesh or renderer; the device keeps every
// live one on its list, and the list node unlinks on destruction.
class VBO : public ListElement
{
public:
    VBO() : m_IndicesDynamic(false)
    {
        for (int i = 0; i < kMaxVertexStreams; ++i)
        {
            m_Streams[i] = StreamInfo { 0, 0, 0, 0, 0 };
            m_StreamModes[i] = kStreamModeNoAccess;
            m_IsStreamMapped[i] = false;
        }
    }
    virtual ~VBO() {}

    // Takes the vertices; the caller may change or free its bytes afterwards. Stream modes are
    // set before.
    virtual void SetVertexData(const VertexUploadInfo& data) = 0;
    // Takes the indices; the caller keeps its array alive (it may be read at draw time).
    virtual void SetIndexData(const IndexUploadInfo& data) = 0;
    // Draws indexCount stored indices from firstIndexByte; quads go as two triangles each.
    virtual void DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
        GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    // Draws caller-owned 16-bit indices over the stored vertices.
    virtual void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
        GfxPrimitiveType topology, uint32_t lowestVertex, uint32_t highestVertex, uint32_t vertexCount) = 0;
    // After the context was lost: forgets the device-side buffers' names (every buffer forgets
    // before any is made again), then makes them again in the new context.
    virtual void ForgetDeviceBuffers() {}
    virtual void RecreateDeviceBuffers() {}
    // True with out filled when the stream can be written in place; else nothing may be written.
    virtual bool MapStream(VertexStreamData& out, unsigned stream) = 0;
    virtual void UnmapStream(unsigned stream) = 0;
    virtual bool IsStreamMapped(unsigned stream) const { return stream < kMaxVertexStreams && m_IsStreamMapped[stream]; }
    // True when a device-side copy was expected and is gone: the owner sends its vertices again.
    virtual bool IsDeviceBufferLost() const = 0;
    virtual bool QueryState() const { return false; }
    // While false the owner may drop its own vertex array (and the buffer its CPU copy).
    virtual bool IsUsingSourceVertices() const { return false; }
    // While false the owner may drop its index array.
    virtual bool IsUsingSourceIndices() const { return false; }
    virtual void ReleaseSourceVertices() {}
    // The owner freed the indices it gave: the buffer never reads them again.
    virtual void ReleaseSourceIndices() {}
    virtual void SetSkinnedWithoutCloth(bool skinnedWithoutCloth) {}
    virtual void SetStreamMode(unsigned stream, uint8_t mode)
    {
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = mode;
    }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    virtual void PrepareForGPUSkinning() {}

    uint8_t GetStreamMode(unsigned stream) const { return stream < kMaxVertexStreams ? m_StreamModes[stream] : 0; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    const StreamInfo& GetStream(unsigned stream) const { return m_Streams[stream < kMaxVertexStreams ? stream : 0]; }

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams];
    bool m_IsStreamMapped[kMaxVertexStreams];
    bool m_IndicesDynamic;
};

// A VBO that keeps a system-memory copy of the streams it was given: each copied stream starts
// on 16 bytes of a 32-byte aligned block with 16 spare bytes at its end.
class BufferedVBO : public VBO
{
public:
    BufferedVBO();
    ~BufferedVBO() override;

    bool MapStream(VertexStreamData& out, unsigned stream) override;
    void UnmapStream(unsigned stream) override;
    void ReleaseSourceVertices() override;
    int GetRuntimeMemorySize() const override;

    // Copies the streams whose mode is selected; the others get all-zero copied records.
    void CopyStreams(const VertexUploadInfo& data, const bool modeSelected[kStreamModeCount]);
    void CopyAllStreams(const VertexUploadInfo& data);
    // The channel's first vertex in the copy and its stream stride; null and 0 when absent.
    uint8_t* GetChannelPointer(unsigned channel, int* stride) const;
    void GetChannelPointers(uint8_t* pointers[kShaderChannelCount], int strides[kShaderChannelCount]) const;
    // Channel offset plus its stream's offset in the copy, with the stride, present or not.
    void GetChannelOffsets(uint32_t offsets[kShaderChannelCount], int strides[kShaderChannelCount]) const;
    bool HasStreamWithMode(unsigned mode) const;

    const ChannelInfo& GetChannel(unsigned channel) const { return m_Channels[channel < kShaderChannelCount ? channel : 0]; }
    const StreamInfo& GetCopiedStream(unsigned stream) const { return m_CopiedStreams[stream < kMaxVertexStreams ? stream : 0]; }
    const uint8_t* GetCopy() const { return m_Copy; }
    uint32_t GetUsedSize() const { return m_UsedSize; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetAllocatedSize() const { return m_AllocatedSize; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_CopiedStreams[kMaxVertexStreams];
    uint8_t* m_Copy;
    uint32_t m_UsedSize;
    uint32_t m_VertexCount;
    uint32_t m_AllocatedSize;
};

// The one per-device buffer for geometry rebuilt at each draw. Implementations call
// BeginChunk and EndChunk from AcquireChunk and SubmitChunk for the shared rules.
class DynamicVBO
{
public:
    // Chunk modes.
    enum { kDrawIndexedTriangles = 0, kDrawTriangleStrip, kDrawQuads, kDrawIndexedTriangleStrip };

    DynamicVBO() : m_LastChunkShaderChannelMask(0), m_LastChunkStride(0), m_LastChunkVertices(0),
                   m_LastChunkIndices(0), m_LastChunkMode(kDrawIndexedTriangles), m_LendedChunk(false) {}
    virtual ~DynamicVBO() {}

    // Lends room for stride x maxVertices bytes (maxVertices 0 counts as 8) and, in modes 0 and 3
    // when maxIndices is not 0, for maxIndices 16-bit indices. False: nothing may be written.
    virtual bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode,
        void** outVertices, void** outIndices) = 0;
    virtual void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    // Draws the last submitted chunk; nothing when its channel mask is 0.
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void ForgetDeviceBuffers() {}
    virtual void RecreateDeviceBuffers() {}

    bool IsChunkLent() const { return m_LendedChunk; }
    uint32_t GetLastChunkChannelMask() const { return m_LastChunkShaderChannelMask; }
    uint32_t GetLastChunkStride() const { return m_LastChunkStride; }
    uint32_t GetLastChunkVertices() const { return m_LastChunkVertices; }
    uint32_t GetLastChunkIndices() const { return m_LastChunkIndices; }
    int GetLastChunkMode() const { return m_LastChunkMode; }

    // Bytes of one interleaved vertex with the channels of the mask at their default sizes.
    static uint32_t GetChunkStride(uint32_t channelMask)
    {
        uint32_t stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            if ((channelMask & (1u << channel)) != 0)
                stride += uint32_t(GetDefaultChannelByteSize(channel));
        return stride;
    }
    static bool ChunkModeHasIndices(int mode) { return mode == kDrawIndexedTriangles || mode == kDrawIndexedTriangleStrip; }

protected:
    // Starts a loan and gives the bytes of vertex and index space the chunk needs.
    void BeginChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode, size_t& vertexBytes,
        size_t& indexBytes)
    {
        m_LendedChunk = true;
        m_LastChunkShaderChannelMask = channelMask;
        m_LastChunkMode = mode;
        m_LastChunkStride = GetChunkStride(channelMask);
        vertexBytes = size_t(m_LastChunkStride) * (maxVertices != 0 ? maxVertices : 8);
        indexBytes = maxIndices != 0 && ChunkModeHasIndices(mode) ? size_t(maxIndices) * sizeof(uint16_t) : 0;
    }
    // Ends the loan; false (channel mask cleared) when the chunk draws nothing.
    bool EndChunk(uint32_t actualVertices, uint32_t actualIndices)
    {
        m_LendedChunk = false;
        m_LastChunkVertices = actualVertices;
        m_LastChunkIndices = actualIndices;
        if (actualVertices == 0 || (ChunkModeHasIndices(m_LastChunkMode) && actualIndices == 0))
        {
            m_LastChunkShaderChannelMask = 0;
            return false;
        }
        return true;
    }
    // Each present channel's offset in the interleaved vertex; 0 for absent ones.
    void GetChunkChannelOffsets(uint32_t offsets[kShaderChannelCount]) const
    {
        uint32_t running = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            offsets[channel] = 0;
            if ((m_LastChunkShaderChannelMask & (1u << channel)) != 0)
            {
                offsets[channel] = running;
                running += uint32_t(GetDefaultChannelByteSize(channel));
            }
        }
    }

    uint32_t m_LastChunkShaderChannelMask;
    uint32_t m_LastChunkStride;
    uint32_t m_LastChunkVertices;
    uint32_t m_LastChunkIndices;
    int m_LastChunkMode;
    bool m_LendedChunk;
};
