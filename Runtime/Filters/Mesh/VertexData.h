#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/GfxDevice/VBO.h"

// Which channels go into which of the four streams.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// Format and dimension of each channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

extern const VertexStreamsLayout kVertexStreamsDefault;
extern const VertexStreamsLayout kVertexStreamsSkinned;
extern const VertexChannelsLayout kVertexChannelsFloat;
extern const VertexChannelsLayout kVertexChannelsHalf;
extern const VertexChannelsLayout kVertexChannelsByteNormals;

enum { kAllShaderChannels = (1 << kShaderChannelCount) - 1 };

// A pointer to a channel's first element with the byte stride between vertices; null when the
// channel is absent.
template<class T>
class StrideIterator
{
public:
    StrideIterator() : m_Pointer(nullptr), m_Stride(0) {}
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}
    template<class U>
    explicit StrideIterator(const StrideIterator<U>& other) : m_Pointer(other.GetPointerBytes()), m_Stride(other.GetStride()) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](ptrdiff_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++() { m_Pointer += m_Stride; return *this; }
    StrideIterator operator++(int) { StrideIterator old = *this; m_Pointer += m_Stride; return old; }
    StrideIterator operator+(ptrdiff_t n) const { return StrideIterator(m_Pointer + n * m_Stride, m_Stride); }
    ptrdiff_t operator-(const StrideIterator& other) const { return m_Stride != 0 ? (m_Pointer - other.m_Pointer) / m_Stride : 0; }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    T* GetPointer() const { return reinterpret_cast<T*>(m_Pointer); }
    uint8_t* GetPointerBytes() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }
    bool IsNull() const { return m_Pointer == nullptr; }

private:
    uint8_t* m_Pointer;
    int m_Stride;
};

// A block of vertices: which channels exist, their formats, how they are grouped into up to
// four interleaved streams, and the one block that holds every stream. The layout is always
// computed from (channel mask, streams layout, channels layout), also when read back.
class VertexData
{
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes the layout; the data block is not touched.
    void UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams = kVertexStreamsDefault,
        const VertexChannelsLayout& channels = kVertexChannelsFloat);
    // Changes layout and count, keeping what the channels present before and after held.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams = kVertexStreamsDefault,
        const VertexChannelsLayout& channels = kVertexChannelsFloat);
    void Swap(VertexData& other);
    // Frees the data block; layout and counts stay.
    void Deallocate();
    // Back to a new VertexData: no channels, no vertices, no block.
    void Clear();

    VertexStreamsLayout GetStreamsLayout() const;
    VertexChannelsLayout GetChannelsLayout() const;
    bool ConformsToStreamsLayout(const VertexStreamsLayout& streams) const;
    bool ConformsToChannelsLayout(const VertexChannelsLayout& channels) const;

    template<class T>
    StrideIterator<T> MakeStrideIterator(ShaderChannel channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || m_Data == nullptr)
            return StrideIterator<T>();
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
    }
    template<class T>
    StrideIterator<T> MakeEndIterator(ShaderChannel channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || m_Data == nullptr)
            return StrideIterator<T>();
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset + size_t(m_VertexCount) * stream.stride, stream.stride);
    }

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(ShaderChannel channel) const { return m_Channels[channel].dimension != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    // Bytes of one vertex of the channel's stream (0 when absent).
    uint32_t GetChannelStride(ShaderChannel channel) const
    {
        return m_Channels[channel].dimension != 0 ? m_Streams[m_Channels[channel].stream].stride : 0;
    }

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Checks a stored layout before it is used: formats and dimensions in range, and enough
    // bytes for every stream. False (logged) when the block must be refused.
    bool IsStoredLayoutUsable(uint32_t storedDataSize) const;
    bool AllocateBlock();

    ChannelInfoArray m_Channels;
    StreamInfoArray m_Streams;
    uint32_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
};

// Copies the masked channels of the first vertexCount vertices from one layout and block to
// another, converting half and signed-byte channels to float; other format pairs are logged
// ("Unsupported conversion of vertex formats") and skipped.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
    const StreamInfo* sourceStreams, const uint8_t* sourceData, const ChannelInfo* destinationChannels,
    const StreamInfo* destinationStreams, uint8_t* destinationData);
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source, VertexData& destination);

// Area-weighted vertex normals of a triangle list (three 32-bit indices per triangle).
void CalculateNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
    uint32_t triangleCount, StrideIterator<Vector3f> normals);
