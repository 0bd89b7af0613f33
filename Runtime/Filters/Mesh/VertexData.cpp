/*
 * Keeps the vertices of a mesh in one block, split into streams of interleaved channels, and
 * resizes, converts and serializes that block. UpdateStreams computes strides, offsets and sizes
 * from masks and formats but leaves the block alone, so Resize and Transfer call it first and then
 * fit the block to the result. The channel and stream tables must describe the current block,
 * because CopyVertexChannels finds each value through them without checking bounds. A block can be
 * absent while the tables and the vertex count are still set, so code that touches vertices tests
 * the pointer. CalculateNormals works on strided positions and normals and needs no VertexData.
 */
#include "Runtime/Filters/Mesh/VertexData.h"

#include <cmath>
#include <cstring>
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

// A channel's bit belongs in one stream's mask only. There is a single ChannelInfo per channel, so
// with the bit in two masks the later stream would overwrite the place recorded for the earlier
// one.
const VertexStreamsLayout kVertexStreamsDefault = { { kAllShaderChannels, 0, 0, 0 } };
// Stream 0 holds what skinning rewrites (position, normal, tangent), stream 1 the rest.
const VertexStreamsLayout kVertexStreamsSkinned = { { 35, 28, 0, 0 } };

// Entries are in the order of the channel bits, each a format and the number of elements of it.
const VertexChannelsLayout kVertexChannelsFloat = { {
    { kChannelFormatFloat, 3 }, { kChannelFormatFloat, 3 }, { kChannelFormatColor, 1 },
    { kChannelFormatFloat, 2 }, { kChannelFormatFloat, 2 }, { kChannelFormatFloat, 4 } } };
// The normal takes four halves, 8 bytes, so the channel after it starts at 12 + 8 = 20. Three
// halves would put it at 18, off a multiple of 4.
const VertexChannelsLayout kVertexChannelsHalf = { {
    { kChannelFormatFloat, 3 }, { kChannelFormatFloat16, 4 }, { kChannelFormatColor, 1 },
    { kChannelFormatFloat16, 2 }, { kChannelFormatFloat16, 2 }, { kChannelFormatFloat16, 4 } } };
// Normal and tangent take 4 bytes each here, against 8 in the half layout.
const VertexChannelsLayout kVertexChannelsByteNormals = { {
    { kChannelFormatFloat, 3 }, { kChannelFormatByte, 4 }, { kChannelFormatColor, 1 },
    { kChannelFormatFloat16, 2 }, { kChannelFormatFloat16, 2 }, { kChannelFormatByte, 4 } } };

namespace
{
    // The block is allocated with kSpareBytes beyond m_DataSize; m_DataSize itself never includes
    // them.
    const size_t kBlockAlignment = 32;
    const uint32_t kStreamAlignment = 16;
    const uint32_t kSpareBytes = 16;
    // The largest vertex block: its size and the spare bytes fit the 32-bit size field.
    const uint64_t kMaxDataSize = 0xFFFFFFFFull - 64;
    // Bounds the local arrays of the converters below, so a larger dimension must not reach them;
    // IsStoredLayoutUsable refuses one that comes from a file.
    const int kMaxDimension = 4;

    // The alignment must be a power of two for the mask to work: with 16, 72 becomes 80 and 80
    // stays 80.
    uint64_t AlignUp(uint64_t value, uint64_t alignment)
    {
        return (value + alignment - 1) & ~(alignment - 1);
    }

    // With the size known at compile time, memcpy can become a few plain moves instead of a call
    // per vertex.
    template<size_t Bytes>
    void CopyFixed(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, uint32_t count)
    {
        for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
            memcpy(destination, source, Bytes);
    }

    // Touches only the given bytes of each vertex, so channels interleaved with this one keep
    // their values.
    void CopySameFormat(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, uint32_t count,
        size_t bytes)
    {
        switch (bytes)
        {
            case 12: CopyFixed<12>(source, sourceStride, destination, destinationStride, count); break;
            case 8: CopyFixed<8>(source, sourceStride, destination, destinationStride, count); break;
            case 4: CopyFixed<4>(source, sourceStride, destination, destinationStride, count); break;
            default:
                for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
                    memcpy(destination, source, bytes);
                break;
        }
    }

    // Signed normalised bytes as the device reads them: max(c / 127, -1).
    float ByteToFloat(int8_t value)
    {
        // -128 / 127 is about -1.008 and is raised to -1, the same value that -127 gives.
        const float f = float(value) / 127.0f;
        return f < -1.0f ? -1.0f : f;
    }

    // Goes through local arrays and memcpy because a channel's address need not be aligned for its
    // type. Zeroed is the number of destination components set to 0 after the converted ones.
    template<int Converted, int Zeroed>
    void ConvertHalfToFloatFixed(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, uint32_t count)
    {
        for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        {
            uint16_t half[Converted];
            memcpy(half, source, sizeof(half));
            float out[Converted + Zeroed];
            for (int c = 0; c < Converted; ++c)
                out[c] = HalfToFloat(half[c]);
            for (int c = Converted; c < Converted + Zeroed; ++c)
                out[c] = 0.0f;
            memcpy(destination, out, sizeof(out));
        }
    }

    // The smaller dimension decides how many components are converted. Four halves into three
    // floats take the loop for 3 and ignore the fourth half; two halves into four floats take the
    // general loop and end in two zeros.
    void ConvertHalfToFloat(const uint8_t* source, int sourceStride, int sourceDimension, uint8_t* destination,
        int destinationStride, int destinationDimension, uint32_t count)
    {
        const int converted = sourceDimension < destinationDimension ? sourceDimension : destinationDimension;
        // The pairs of the built-in layouts get loops of their own.
        if (converted == 2 && destinationDimension == 2)
            return ConvertHalfToFloatFixed<2, 0>(source, sourceStride, destination, destinationStride, count);
        if (converted == 3 && destinationDimension == 3)
            return ConvertHalfToFloatFixed<3, 0>(source, sourceStride, destination, destinationStride, count);
        if (converted == 4 && destinationDimension == 4)
            return ConvertHalfToFloatFixed<4, 0>(source, sourceStride, destination, destinationStride, count);
        for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        {
            float out[kMaxDimension] = { 0, 0, 0, 0 };
            for (int c = 0; c < converted; ++c)
            {
                uint16_t half;
                memcpy(&half, source + c * 2, sizeof(half));
                out[c] = HalfToFloat(half);
            }
            // Writing just the destination's own components keeps the next channel of the vertex
            // intact, although out has room for four.
            memcpy(destination, out, size_t(destinationDimension) * sizeof(float));
        }
    }

    // Handles dimensions as the half conversion does: components the source lacks become 0, and
    // surplus ones are ignored.
    void ConvertByteToFloat(const uint8_t* source, int sourceStride, int sourceDimension, uint8_t* destination,
        int destinationStride, int destinationDimension, uint32_t count)
    {
        const int converted = sourceDimension < destinationDimension ? sourceDimension : destinationDimension;
        for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        {
            float out[kMaxDimension] = { 0, 0, 0, 0 };
            for (int c = 0; c < converted; ++c)
                out[c] = ByteToFloat(int8_t(source[c]));
            memcpy(destination, out, size_t(destinationDimension) * sizeof(float));
        }
    }
}

// The stored records: a channel as four bytes, a stream in its file order (mask, offset,
// stride, divider op, frequency), which is not its declaration order.
template<>
struct SerializeTraits<ChannelInfo>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const ChannelInfo*) { return "ChannelInfo"; }
    template<class TransferFunction>
    static void Transfer(ChannelInfo& data, TransferFunction& transfer)
    {
        // The order of these calls is the stored order, so moving one changes how existing data is
        // read.
        transfer.Transfer(data.stream, "stream");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.format, "format");
        transfer.Transfer(data.dimension, "dimension");
    }
};

template<>
struct SerializeTraits<StreamInfo>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const StreamInfo*) { return "StreamInfo"; }
    template<class TransferFunction>
    static void Transfer(StreamInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.channelMask, "channelMask");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.stride, "stride");
        transfer.Transfer(data.dividerOp, "dividerOp");
        transfer.Transfer(data.frequency, "frequency");
    }
};

template<>
struct MinimumStoredSize<ChannelInfo>
{
    // Follows the four one-byte fields in Transfer above and has to change with them.
    static constexpr size_t kValue = 4;
};
template<>
struct MinimumStoredSize<StreamInfo>
{
    static constexpr size_t kValue = 12;
};

VertexData::VertexData()
    : m_VertexSize(0), m_Data(nullptr), m_CurrentChannels(0), m_VertexCount(0), m_DataSize(0)
{
    // An all-zero table means no channels: a dimension of 0 marks an absent channel, and a mask of
    // 0 an empty stream.
    memset(m_Channels, 0, sizeof(m_Channels));
    memset(m_Streams, 0, sizeof(m_Streams));
}

VertexData::~VertexData()
{
    Deallocate();
}

// Lays the streams out one after another. For three vertices with channel mask 11, the skinned
// streams and float channels, stream 0 gets mask 3, stride 24 and offset 0 and ends at 72. Stream
// 1 gets mask 8, stride 8 and offset 80 and ends at 104, which becomes m_DataSize, while
// m_VertexSize is 32. Requested channels that no stream mask holds are left out of
// m_CurrentChannels.
void VertexData::UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
    const VertexChannelsLayout& channels)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    // Sizes in 64 bits: a vertex count from a file times a stride can pass 4 GB.
    uint64_t running = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        // Clears the whole struct, padding included, since Resize compares the tables with memcmp.
        memset(&stream, 0, sizeof(stream));
        const uint32_t mask = channelMask & streams.channelMasks[s] & kAllShaderChannels;
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& info = m_Channels[c];
            info.stream = uint8_t(s);
            // Within a stream, channels are packed in bit order, so a channel's offset is the
            // stride summed up so far.
            info.offset = uint8_t(stride);
            info.format = channels.channels[c].format;
            info.dimension = channels.channels[c].dimension;
            stride += uint32_t(info.dimension) * uint32_t(GetChannelFormatSize(info.format));
        }
        stream.stride = uint8_t(stride);
        // Only a stream with channels gets here, so empty ones add no padding. The total ends with
        // the last stream's bytes and is not rounded up.
        running = AlignUp(running, kStreamAlignment);
        stream.offset = uint32_t(running);
        m_VertexSize += stride;
        running += uint64_t(vertexCount) * stride;
        // Stops before the next stream's offset could be cut to 32 bits. The half-built tables are
        // wiped below.
        if (running > kMaxDataSize)
            break;
    }
    // A layout that is too large ends as an empty one with a vertex count of 0, and Transfer
    // recognises the failure by that count.
    if (running > kMaxDataSize)
    {
        ErrorString(FormatString("Vertex data of %u vertices is too large", vertexCount).c_str());
        memset(m_Channels, 0, sizeof(m_Channels));
        memset(m_Streams, 0, sizeof(m_Streams));
        m_CurrentChannels = 0;
        m_VertexCount = 0;
        m_VertexSize = 0;
        running = 0;
    }
    // Clears entries left from an earlier layout, so that their dimension reads 0 and equal
    // layouts compare equal.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            memset(&m_Channels[c], 0, sizeof(ChannelInfo));
    m_DataSize = uint32_t(running);
}

// Overwrites m_Data without freeing it, so the caller must have freed or saved the old block. With
// m_DataSize 0 it still asks for the spare bytes, so a block does not imply vertices.
bool VertexData::AllocateBlock()
{
    m_Data = static_cast<uint8_t*>(AllocateWithLabel(size_t(m_DataSize) + kSpareBytes, kBlockAlignment, kMemVertexData,
        kAllocateOptionNone, __FILE__, __LINE__));
    return m_Data != nullptr;
}

// Keeps the vertices and channels that the old and new layouts share. Added vertices and channels
// are not filled in here, so the caller has to write them.
void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
    const VertexChannelsLayout& channels)
{
    // Copies are needed because UpdateStreams overwrites the tables, and the old ones are the only
    // description of the old block.
    ChannelInfoArray oldChannels;
    StreamInfoArray oldStreams;
    memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    uint8_t* oldData = m_Data;
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;

    UpdateStreams(channelMask, vertexCount, streams, channels);

    // With equal tables each kept vertex stays at its place, so the block can be resized as it is.
    // A changed count usually fails this test when there are two streams: at stride 24, going from
    // 3 to 4 vertices moves the second stream from 80 to 96.
    if (oldData != nullptr && memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        void* grown = ReallocateWithLabel(oldData, size_t(m_DataSize) + kSpareBytes, kBlockAlignment, kMemVertexData,
            kAllocateOptionNone, __FILE__, __LINE__);
        if (grown != nullptr)
            m_Data = static_cast<uint8_t*>(grown);
        return;
    }

    m_Data = nullptr;
    AllocateBlock();
    // The old block is freed last because the copy reads from it. Shared channels whose format
    // changed are converted where CopyVertexChannels knows the pair.
    if (oldData != nullptr)
    {
        if (m_Data != nullptr)
            CopyVertexChannels(oldCount < vertexCount ? oldCount : vertexCount, oldMask & m_CurrentChannels, oldChannels,
                oldStreams, oldData, m_Channels, m_Streams, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

// Tables and block change hands together, because the offsets fit only their own block. No vertex
// is copied, and pointers into a block stay valid but now belong to the other object.
void VertexData::Swap(VertexData& other)
{
    ChannelInfoArray channels;
    StreamInfoArray streams;
    memcpy(channels, m_Channels, sizeof(channels));
    memcpy(m_Channels, other.m_Channels, sizeof(channels));
    memcpy(other.m_Channels, channels, sizeof(channels));
    memcpy(streams, m_Streams, sizeof(streams));
    memcpy(m_Streams, other.m_Streams, sizeof(streams));
    memcpy(other.m_Streams, streams, sizeof(streams));
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Drops the bytes but keeps the vertex count, sizes and tables; Clear resets those as well.
void VertexData::Deallocate()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

void VertexData::Clear()
{
    Deallocate();
    memset(m_Channels, 0, sizeof(m_Channels));
    memset(m_Streams, 0, sizeof(m_Streams));
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Returns the masks in use, not the layout once asked for: streams whose channels were not
// requested come back with mask 0.
VertexStreamsLayout VertexData::GetStreamsLayout() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

// Channels that are absent come out with dimension 0. Passing this layout to Resize together with
// a new channel bit would therefore add a channel that takes no bytes.
VertexChannelsLayout VertexData::GetChannelsLayout() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = { m_Channels[c].format, m_Channels[c].dimension };
    return layout;
}

// Each stream may hold fewer channels than the layout allows, but none outside its mask: mask 3
// fits 35, while mask 8 does not. Data without channels fits every layout.
bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& streams) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~streams.channelMasks[s]) != 0)
            return false;
    return true;
}

// Checks present channels only, so the formats listed for absent ones do not matter.
bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& channels) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels[c];
        if (info.dimension != 0 &&
            (info.format != channels.channels[c].format || info.dimension != channels.channels[c].dimension))
            return false;
    }
    return true;
}

// Expects the offsets that UpdateStreams computed and checks that every stream ends within the
// stored bytes. In the example of three vertices in two streams the last end is 80 + 24 = 104, so
// 104 bytes or more pass and 103 fail.
bool VertexData::IsStoredLayoutUsable(uint32_t storedDataSize) const
{
    uint64_t needed = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = m_Streams[s];
        if (stream.channelMask == 0)
            continue;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const ChannelInfo& info = m_Channels[c];
            // The format is tested before GetChannelFormatSize uses it below, and the dimension
            // limit protects the converters' arrays of four floats.
            if (info.format >= kChannelFormatCount || info.dimension == 0 || info.dimension > kMaxDimension)
                return false;
            stride += uint32_t(info.dimension) * uint32_t(GetChannelFormatSize(info.format));
        }
        // StreamInfo keeps the stride in one byte, so a larger one would have been cut and would
        // no longer match the sums made here.
        if (stride > 255)
            return false;
        const uint64_t end = uint64_t(stream.offset) + uint64_t(m_VertexCount) * stride;
        if (end > needed)
            needed = end;
    }
    return needed <= storedDataSize;
}

// Writing stores the tables and bytes as they are. Reading takes the masks, formats and
// dimensions, rebuilds the rest with UpdateStreams, loads the bytes and only then decides whether
// to keep the vertices. The order of the transfer calls is the stored order and must be the same
// in both directions.
template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    // There are no object references in vertex data, so a remapping pass has nothing to visit.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels", kHideInEditorMetaFlag);
    transfer.Transfer(m_VertexCount, "m_VertexCount", kHideInEditorMetaFlag);

    dynamic_array<ChannelInfo> channels(kMemTempAlloc);
    dynamic_array<StreamInfo> streams(kMemTempAlloc);
    if constexpr (!TransferFunction::IsReading())
    {
        channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        streams.assign(m_Streams, m_Streams + kMaxVertexStreams);
    }
    transfer.Transfer(channels, "m_Channels", kHideInEditorMetaFlag);
    transfer.Transfer(streams, "m_Streams", kHideInEditorMetaFlag);

    if constexpr (TransferFunction::IsReading())
    {
        if (channels.size() == kShaderChannelCount)
            memcpy(m_Channels, channels.data(), sizeof(m_Channels));
        // Any other number of streams clears all the masks, which leads to the branch for data
        // without streams below.
        if (streams.size() == kMaxVertexStreams)
            memcpy(m_Streams, streams.data(), sizeof(m_Streams));
        else
            memset(m_Streams, 0, sizeof(m_Streams));

        // The stored offsets and strides are replaced by computed ones; the formats, dimensions
        // and sizes that go into them are checked once the bytes are read.
        uint32_t streamChannels = 0;
        // When any stream has channels, the stream masks decide which channels exist, and
        // UpdateStreams replaces the stored m_CurrentChannels with them.
        for (int s = 0; s < kMaxVertexStreams; ++s)
            streamChannels |= m_Streams[s].channelMask;
        bool usable = (streamChannels & ~uint32_t(kAllShaderChannels)) == 0;
        // Kept because UpdateStreams sets the count to 0 for a layout that is too large, and the
        // comparison below detects that.
        const uint32_t storedVertexCount = m_VertexCount;
        if (usable && streamChannels != 0)
        {
            VertexStreamsLayout streamsLayout;
            VertexChannelsLayout channelsLayout;
            for (int s = 0; s < kMaxVertexStreams; ++s)
                streamsLayout.channelMasks[s] = m_Streams[s].channelMask;
            for (int c = 0; c < kShaderChannelCount; ++c)
                channelsLayout.channels[c] = { m_Channels[c].format, m_Channels[c].dimension };
            UpdateStreams(streamChannels, m_VertexCount, streamsLayout, channelsLayout);
        }
        else if (usable)
        {
            // Written before streams existed: one stream of float channels.
            usable = (m_CurrentChannels & ~uint32_t(kAllShaderChannels)) == 0;
            UpdateStreams(m_CurrentChannels & kAllShaderChannels, m_VertexCount, kVertexStreamsDefault, kVertexChannelsFloat);
        }
        // A layout too large for any block was emptied by UpdateStreams: the stored bytes go too.
        if (m_VertexCount != storedVertexCount)
            usable = false;
        // Vertices without any channel take no bytes, so no data backs their count.
        if (m_VertexCount != 0 && m_VertexSize == 0)
            usable = false;

        // Size and bytes are read even if the layout is already known to be unusable; otherwise
        // whatever is stored after them would be read from the wrong position.
        int32_t size = 0;
        transfer.TransferTypelessSize(size, "m_DataSize", kHideInEditorMetaFlag);
        // The old block has to go first, as AllocateBlock overwrites the pointer. From here
        // m_DataSize is the stored size, with a negative one taken as 0, and no longer the
        // computed one.
        Deallocate();
        m_DataSize = uint32_t(size > 0 ? size : 0);
        AllocateBlock();
        transfer.TransferTypelessBytes(int32_t(m_DataSize), m_Data, kHideInEditorMetaFlag);
        if (m_Data != nullptr)
            memset(m_Data + m_DataSize, 0, kSpareBytes);

        // The stored size may exceed what the layout needs but not fall short of it. Otherwise
        // Clear leaves an empty object, not a layout with too few bytes behind it.
        if (!usable || !IsStoredLayoutUsable(m_DataSize))
        {
            ErrorString("Vertex data does not match its channel layout; the vertices are dropped");
            Clear();
        }
    }
    else
    {
        // A block whose bytes were dropped is written without them.
        int32_t size = m_Data != nullptr ? int32_t(m_DataSize) : 0;
        transfer.TransferTypelessSize(size, "m_DataSize", kHideInEditorMetaFlag);
        transfer.TransferTypelessBytes(size, m_Data, kHideInEditorMetaFlag);
    }
}

// Transfer is defined in this source file, so each transfer type used elsewhere needs its
// instantiation here.
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(RemapTransfer&);
template void VertexData::Transfer(TypeTreeTransfer&);

// Both blocks must hold vertexCount vertices and must not overlap; nothing here checks either. The
// loop ends early once no higher bit of the mask is left.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
    const StreamInfo* sourceStreams, const uint8_t* sourceData, const ChannelInfo* destinationChannels,
    const StreamInfo* destinationStreams, uint8_t* destinationData)
{
    for (int c = 0; c < kShaderChannelCount && (channelMask >> c) != 0; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        // A channel that either side lacks is skipped without an error, so the mask may name more
        // than both have.
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        // Apart from equal formats, only half to float and byte to float are handled. Any other
        // pair, such as float to half, logs an error and leaves that destination channel as it
        // was, while the remaining channels are still copied.
        if (from.format == to.format)
        {
            // If the destination has more components, the extra ones keep their old contents here,
            // unlike in the conversions, which set them to 0.
            const int dimension = from.dimension < to.dimension ? from.dimension : to.dimension;
            CopySameFormat(source, fromStream.stride, destination, toStream.stride, vertexCount,
                size_t(dimension) * size_t(GetChannelFormatSize(from.format)));
        }
        else if (from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat)
            ConvertHalfToFloat(source, fromStream.stride, from.dimension, destination, toStream.stride, to.dimension, vertexCount);
        else if (from.format == kChannelFormatByte && to.format == kChannelFormatFloat)
            ConvertByteToFloat(source, fromStream.stride, from.dimension, destination, toStream.stride, to.dimension, vertexCount);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

// Does nothing when either side has no block. The caller still has to keep vertexCount within both
// vertex counts.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source, VertexData& destination)
{
    if (source.GetDataPtr() == nullptr || destination.GetDataPtr() == nullptr)
        return;
    CopyVertexChannels(vertexCount, channelMask, source.GetChannels(), source.GetStreams(), source.GetDataPtr(),
        destination.GetChannels(), destination.GetStreams(), destination.GetDataPtr());
}

// Sums the face normals around each vertex and scales the sums to unit length. Positions and
// normals may be interleaved in one block, but must not be the same channel, because the normals
// are zeroed before any position is read.
void CalculateNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
    uint32_t triangleCount, StrideIterator<Vector3f> normals)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = indices[t * 3], i1 = indices[t * 3 + 1], i2 = indices[t * 3 + 2];
        // A triangle with an index out of range is skipped whole, so it neither reads nor writes
        // outside the vertices.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        const Vector3f p0 = positions[i0];
        // The cross product is left unscaled. Its length is twice the triangle's area, so larger
        // triangles weigh more: a right triangle with legs of 2 adds a vector of length 4, one
        // with legs of 1 a vector of length 1.
        const Vector3f n = Cross(positions[i1] - p0, positions[i2] - p0);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Vector3f& n = normals[v];
        const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
        // A vertex that no triangle uses, or whose face normals cancel out, keeps a zero normal;
        // dividing by its length would give NaN.
        if (squared != 0.0f)
            n *= 1.0f / std::sqrt(squared);
    }
}
