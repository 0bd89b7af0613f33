/*
 * Holds the system-memory side of vertex buffers: copying streams, expanding quads to triangles
 * and answering layout queries. CopyStreams packs the selected streams into one block and records
 * their new offsets, which the pointer, offset and mapping methods then use. Stream modes must be
 * set before copying, because they decide what is kept. Releasing the block leaves the layout
 * records in place.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const size_t kCopyAlignment = 32;
    const uint32_t kStreamAlignment = 16;
    const uint32_t kSpareBytes = 16;

    uint32_t AlignUp(uint32_t value, uint32_t alignment)
    {
        // Works only for power-of-two alignments: with 16, 20 becomes 32 and 32 stays 32.
        return (value + alignment - 1) & ~(alignment - 1);
    }
}

void CopyStreamBytes(const VertexUploadInfo& data, uint8_t* destination, unsigned stream)
{
    if (data.buffer == nullptr || destination == nullptr || stream >= kMaxVertexStreams)
        return;
    memcpy(destination, data.buffer + data.streams[stream].offset, GetStreamByteSize(data, stream));
}

uint32_t ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, uint32_t quadCount)
{
    // Whole quads only: 30 bytes hold two quads at 12 bytes each, so five quads given yield 12
    // indices.
    const size_t room = destinationBytes / (6 * sizeof(uint16_t));
    const uint32_t count = room < quadCount ? uint32_t(room) : quadCount;
    for (uint32_t q = 0; q < count; ++q)
    {
        const uint16_t* quad = quads + size_t(q) * 4;
        uint16_t* out = destination + size_t(q) * 6;
        // Both triangles share the corner 0 to corner 2 diagonal and keep the quad's winding. The
        // arrays must not overlap, as six indices are written for every four read and would
        // overrun quads not yet read.
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[0];
        out[4] = quad[2];
        out[5] = quad[3];
    }
    return count * 6;
}

BufferedVBO::BufferedVBO() : m_Copy(nullptr), m_UsedSize(0), m_VertexCount(0), m_AllocatedSize(0)
{
    // A zero dimension marks a channel invalid, so channel lookups return null until a copy is
    // made.
    memset(m_Channels, 0, sizeof(m_Channels));
    memset(m_CopiedStreams, 0, sizeof(m_CopiedStreams));
}

BufferedVBO::~BufferedVBO()
{
    FreeWithLabel(m_Copy, kMemVertexData);
}

void BufferedVBO::CopyStreams(const VertexUploadInfo& data, const bool modeSelected[kStreamModeCount])
{
    memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t running = 0;
    // The first pass only lays out the block. With 10 vertices, strides 12 and 8 give 120 and 80
    // bytes; the streams start at 0 and 128, running ends at 208 and 224 bytes are requested.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint8_t mode = m_StreamModes[s];
        if (mode < kStreamModeCount && modeSelected[mode] && data.streams[s].channelMask != 0)
        {
            m_CopiedStreams[s] = data.streams[s];
            // The copied record must point into the packed block rather than the caller's buffer,
            // whose offset is still read from data when copying.
            m_CopiedStreams[s].offset = running;
            running += AlignUp(uint32_t(GetStreamByteSize(data, s)), kStreamAlignment);
        }
        else
            memset(&m_CopiedStreams[s], 0, sizeof(StreamInfo));
    }
    const uint32_t wanted = running + kSpareBytes;
    // The block is reused only on an exact size match, so pointers from an earlier copy or mapping
    // may dangle after this call.
    if (wanted != m_AllocatedSize || m_Copy == nullptr)
    {
        FreeWithLabel(m_Copy, kMemVertexData);
        m_Copy = static_cast<uint8_t*>(AllocateWithLabel(wanted, kCopyAlignment, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
        m_AllocatedSize = m_Copy != nullptr ? wanted : 0;
    }
    // Used size leaves out the spare bytes. After a failed allocation both sizes are zero, while
    // the layout and vertex count are still those of the new data.
    m_UsedSize = m_Copy != nullptr ? running : 0;
    m_VertexCount = data.vertexCount;
    if (m_Copy == nullptr)
        return;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (m_CopiedStreams[s].channelMask != 0)
            CopyStreamBytes(data, m_Copy + m_CopiedStreams[s].offset, s);
}

void BufferedVBO::CopyAllStreams(const VertexUploadInfo& data)
{
    const bool all[kStreamModeCount] = { true, true, true };
    CopyStreams(data, all);
}

uint8_t* BufferedVBO::GetChannelPointer(unsigned channel, int* stride) const
{
    if (channel >= kShaderChannelCount || !m_Channels[channel].IsValid() || m_Copy == nullptr)
    {
        *stride = 0;
        return nullptr;
    }
    const ChannelInfo& info = m_Channels[channel];
    const StreamInfo& stream = m_CopiedStreams[info.stream < kMaxVertexStreams ? info.stream : 0];
    *stride = stream.stride;
    // Block start, plus the stream's place in the block, plus the channel's place within a vertex.
    return m_Copy + stream.offset + info.offset;
}

void BufferedVBO::GetChannelPointers(uint8_t* pointers[kShaderChannelCount], int strides[kShaderChannelCount]) const
{
    for (unsigned c = 0; c < kShaderChannelCount; ++c)
        pointers[c] = GetChannelPointer(c, &strides[c]);
}

void BufferedVBO::GetChannelOffsets(uint32_t offsets[kShaderChannelCount], int strides[kShaderChannelCount]) const
{
    // Needs no block, so offsets remain available after ReleaseSourceVertices.
    for (unsigned c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels[c];
        const StreamInfo& stream = m_CopiedStreams[info.stream < kMaxVertexStreams ? info.stream : 0];
        offsets[c] = info.offset + stream.offset;
        strides[c] = stream.stride;
    }
}

bool BufferedVBO::HasStreamWithMode(unsigned mode) const
{
    // Reads the base class's m_Streams, which CopyStreams does not fill, so the answer is
    // independent of what was copied.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamModes[s] == mode && m_Streams[s].channelMask != 0)
            return true;
    return false;
}

bool BufferedVBO::MapStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == kStreamModeNoAccess || m_Copy == nullptr)
        return false;
    const StreamInfo& copied = m_CopiedStreams[stream];
    // Hands out a pointer straight into the copy, so writes change it at once; it must not be used
    // after the block is freed or replaced.
    out.buffer = m_Copy + copied.offset;
    out.channelMask = copied.channelMask;
    out.stride = copied.stride;
    out.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapStream(unsigned stream)
{
    // Only the flag changes here; the written bytes already sit in the copy.
    if (stream < kMaxVertexStreams)
        m_IsStreamMapped[stream] = false;
}

void BufferedVBO::ReleaseSourceVertices()
{
    if (m_Copy == nullptr)
        return;
    FreeWithLabel(m_Copy, kMemVertexData);
    // Clearing the pointer keeps the destructor from freeing the block twice and makes the next
    // CopyStreams allocate afresh.
    m_Copy = nullptr;
    m_AllocatedSize = 0;
}

int BufferedVBO::GetRuntimeMemorySize() const
{
    // Counts the block with its spare bytes, and is zero once the copy is released.
    return int(m_AllocatedSize);
}
