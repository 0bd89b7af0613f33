/*
 * Checks the layout tables, quad conversion, CPU copy and chunk bookkeeping of the vertex buffer
 * base classes with no graphics device behind them. Two small subclasses fill in the pure device
 * hooks, so what is measured is the base behaviour. TwoStreams supplies a hand-made vertex layout
 * whose offsets and sizes the copy and mapping tests compare with literal numbers. The dynamic
 * test follows the order the buffers expect: acquire a chunk, submit it with the counts really
 * written, then draw it as often as wanted.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // The base behaviour of a buffered buffer with the device parts left empty.
    class TestBufferedVBO : public BufferedVBO
    {
    public:
        void SetVertexData(const VertexUploadInfo& data) override
        {
            memcpy(m_Streams, data.streams, sizeof(m_Streams));
            CopyAllStreams(data);
        }
        void SetIndexData(const IndexUploadInfo&) override {}
        void DrawRange(const ChannelAssigns&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
        void DrawWithIndices(const ChannelAssigns&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t, uint32_t, uint32_t) override {}
        bool IsDeviceBufferLost() const override { return false; }
    };

    // Backs chunks with two arrays and counts the draws that would have reached a device. A chunk
    // whose channel mask is zero after submission is not counted, which is how the tests see that
    // a chunk was rejected.
    class TestDynamicVBO : public DynamicVBO
    {
    public:
        bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode, void** outVertices,
            void** outIndices) override
        {
            size_t vertexBytes = 0, indexBytes = 0;
            // BeginChunk returns both byte counts through its last two arguments, so the arrays
            // can be sized only after it.
            BeginChunk(channelMask, maxVertices, maxIndices, mode, vertexBytes, indexBytes);
            m_Vertices.resize_initialized(vertexBytes);
            m_Indices.resize_initialized(indexBytes);
            *outVertices = m_Vertices.data();
            *outIndices = indexBytes != 0 ? m_Indices.data() : nullptr;
            return true;
        }
        void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) override { EndChunk(actualVertices, actualIndices); }
        void DrawChunk(const ChannelAssigns&) override { draws += m_LastChunkShaderChannelMask != 0 ? 1 : 0; }
        void Offsets(uint32_t offsets[kShaderChannelCount]) const { GetChunkChannelOffsets(offsets); }

        dynamic_array<uint8_t> m_Vertices;
        dynamic_array<uint8_t> m_Indices;
        int draws = 0;
    };

    // Two streams of 3 vertices: positions (stride 12) and uv0 + colour (stride 12).
    struct TwoStreams
    {
        // Stream 0 uses bytes 0 to 35 (3 vertices of 12 bytes) and stream 1 starts at 48, the next
        // multiple of 16. It ends at 84, and the last 12 bytes are spare.
        uint8_t bytes[96];
        VertexUploadInfo info;
        TwoStreams()
        {
            // Each byte holds its own index, so a copy from a wrong offset shows up in memcmp.
            for (int i = 0; i < 96; ++i)
                bytes[i] = uint8_t(i);
            memset(&info, 0, sizeof(info));
            // The values are stream, offset within the vertex, format and dimension. In stream 1
            // the colour takes bytes 0 to 3 of each vertex, so uv0 starts at 4.
            info.channels[kShaderChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
            info.channels[kShaderChannelColor] = { 1, 0, kChannelFormatColor, 1 };
            info.channels[kShaderChannelTexCoord0] = { 1, 4, kChannelFormatFloat, 2 };
            // The first value is a mask with one bit per channel: 1 is the position, 4 | 8 are
            // colour and uv0. The second is where the stream starts in the buffer, the fourth its
            // stride.
            info.streams[0] = { 1, 0, 0, 12, 0 };
            info.streams[1] = { 4 | 8, 48, 0, 12, 0 };
            info.buffer = bytes;
            info.bufferSize = 84;
            info.vertexCount = 3;
        }
    };
}

TEST(VBO, DefaultLayoutTables)
{
    // The three arrays are indexed by channel number, so their order must follow the channel enum.
    // A size is the dimension times the format size: the colour is 1 * 4 bytes, a position 3 * 4.
    const int sizes[] = { 12, 12, 4, 8, 8, 16 };
    const int formats[] = { 0, 0, 2, 0, 0, 0 };
    const int dimensions[] = { 3, 3, 1, 2, 2, 4 };
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        EXPECT_EQ(sizes[c], GetDefaultChannelByteSize(c));
        EXPECT_EQ(formats[c], GetDefaultChannelFormat(c));
        EXPECT_EQ(dimensions[c], GetDefaultChannelDimension(c));
        EXPECT_EQ(sizes[c], GetDefaultChannelDimension(c) * GetChannelFormatSize(GetDefaultChannelFormat(c)));
    }
    EXPECT_EQ(4, GetChannelFormatSize(kChannelFormatFloat));
    EXPECT_EQ(2, GetChannelFormatSize(kChannelFormatFloat16));
    EXPECT_EQ(4, GetChannelFormatSize(kChannelFormatColor));
    EXPECT_EQ(1, GetChannelFormatSize(kChannelFormatByte));
    // A format number outside the enum gives size 0.
    EXPECT_EQ(0, GetChannelFormatSize(7));
    // Position 12, colour 4 and uv0 8 add up to 24. Mask 63 selects the six channels: 12 + 12 + 4
    // + 8 + 8 + 16 = 60.
    EXPECT_EQ(24u, DynamicVBO::GetChunkStride(1 | 4 | 8));
    EXPECT_EQ(60u, DynamicVBO::GetChunkStride(63));
}

TEST(VBO, ConvertQuadsToTrianglesWritesWhatFits)
{
    uint16_t quads[20];
    for (int i = 0; i < 20; ++i)
        quads[i] = uint16_t(i);
    uint16_t out[32];
    // The 0xFF fill makes an index written past the reported count visible at out[18].
    memset(out, 0xFF, sizeof(out));
    // A converted quad needs 6 indices of 2 bytes, 12 in all. The 47 bytes offered hold 3 whole
    // quads, so 18 indices come back although 5 quads were passed.
    EXPECT_EQ(18u, ConvertQuadsToTriangles(out, 3 * 12 + 11, quads, 5));
    const uint16_t expected[18] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11 };
    EXPECT_EQ(0, memcmp(expected, out, sizeof(expected)));
    EXPECT_EQ(0xFFFF, out[18]);
    // One byte less than a quad needs: nothing is written and the count is 0.
    EXPECT_EQ(0u, ConvertQuadsToTriangles(out, 11, quads, 5));
    EXPECT_EQ(0u, ConvertQuadsToTriangles(out, sizeof(out), quads, 0));
}

TEST(VBO, BaseStateAndDefaults)
{
    TestBufferedVBO vbo;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        EXPECT_EQ(0, vbo.GetStreamMode(s));
        EXPECT_FALSE(vbo.IsStreamMapped(s));
        EXPECT_EQ(0u, vbo.GetStream(s).channelMask);
    }
    // An index beyond the streams answers false.
    EXPECT_FALSE(vbo.IsStreamMapped(9));
    EXPECT_FALSE(vbo.AreIndicesDynamic());
    EXPECT_FALSE(vbo.QueryState());
    EXPECT_FALSE(vbo.IsUsingSourceVertices());
    EXPECT_FALSE(vbo.IsUsingSourceIndices());
    EXPECT_EQ(0, vbo.GetRuntimeMemorySize());
    vbo.SetStreamMode(2, kStreamModeDynamic);
    // Setting a mode on index 7 must not disturb the mode just given to stream 2, which is read
    // back below.
    vbo.SetStreamMode(7, kStreamModeDynamic);
    vbo.SetIndicesDynamic(true);
    EXPECT_EQ(kStreamModeDynamic, vbo.GetStreamMode(2));
    EXPECT_TRUE(vbo.AreIndicesDynamic());
}

TEST(VBO, CopiesStreamsOnSixteenBytesOfAnAlignedBlock)
{
    TwoStreams data;
    TestBufferedVBO vbo;
    vbo.SetVertexData(data.info);
    ASSERT_NE(nullptr, vbo.GetCopy());
    // The block starts on a 32-byte boundary, while the streams inside it start on multiples of
    // 16.
    EXPECT_EQ(0u, uintptr_t(vbo.GetCopy()) % 32);
    EXPECT_EQ(0u, vbo.GetCopiedStream(0).offset);
    EXPECT_EQ(48u, vbo.GetCopiedStream(1).offset) << "36 bytes round up to 48";
    EXPECT_EQ(48u + 48u, vbo.GetUsedSize());
    // The allocation is 16 bytes larger than the used size: 96 + 16 = 112, which is also the
    // reported memory.
    EXPECT_EQ(96u + 16u, vbo.GetAllocatedSize());
    EXPECT_EQ(112, vbo.GetRuntimeMemorySize());
    EXPECT_EQ(0, memcmp(vbo.GetCopy(), data.bytes, 36));
    EXPECT_EQ(0, memcmp(vbo.GetCopy() + 48, data.bytes + 48, 36));

    // Starting from -1 shows that the call writes the stride, even the 0 for a channel that is
    // absent.
    int stride = -1;
    EXPECT_EQ(vbo.GetCopy() + 48 + 4, vbo.GetChannelPointer(kShaderChannelTexCoord0, &stride));
    EXPECT_EQ(12, stride);
    EXPECT_EQ(nullptr, vbo.GetChannelPointer(kShaderChannelNormal, &stride));
    EXPECT_EQ(0, stride);
    uint8_t* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    vbo.GetChannelPointers(pointers, strides);
    EXPECT_EQ(vbo.GetCopy(), pointers[kShaderChannelVertex]);
    EXPECT_EQ(nullptr, pointers[kShaderChannelTangent]);
    uint32_t offsets[kShaderChannelCount];
    vbo.GetChannelOffsets(offsets, strides);
    // A channel's offset is its stream's start in the copy plus its place in the vertex: 48 + 4.
    EXPECT_EQ(52u, offsets[kShaderChannelTexCoord0]);
    EXPECT_EQ(48u, offsets[kShaderChannelColor]);

    // The same layout again keeps the block.
    const uint8_t* block = vbo.GetCopy();
    // Changing one source byte separates the two effects of a second upload: the block stays, its
    // contents are replaced.
    data.bytes[0] = 200;
    vbo.SetVertexData(data.info);
    EXPECT_EQ(block, vbo.GetCopy());
    EXPECT_EQ(200, vbo.GetCopy()[0]);

    // A layout with no stream: 16 bytes, nothing used.
    TwoStreams empty;
    // Just the stream records are cleared. The channel records stay, which the last check relies
    // on.
    memset(empty.info.streams, 0, sizeof(empty.info.streams));
    vbo.SetVertexData(empty.info);
    EXPECT_EQ(0u, vbo.GetUsedSize());
    EXPECT_EQ(16u, vbo.GetAllocatedSize());
    EXPECT_EQ(4, vbo.GetChannel(kShaderChannelTexCoord0).offset) << "channels keep their records";
}

TEST(VBO, CopyStreamsSkipsUnselectedModesAndEmptyStreams)
{
    TwoStreams data;
    TestBufferedVBO vbo;
    vbo.SetStreamMode(1, kStreamModeDynamic);
    // The array is indexed by stream mode, and the entry set to true is the dynamic one. Stream 0
    // keeps the default mode and is therefore skipped.
    const bool onlyDynamic[kStreamModeCount] = { false, false, true };
    vbo.CopyStreams(data.info, onlyDynamic);
    EXPECT_EQ(0u, vbo.GetCopiedStream(0).channelMask);
    EXPECT_EQ(0u, vbo.GetCopiedStream(0).stride);
    EXPECT_EQ(12u, vbo.GetCopiedStream(1).channelMask);
    // A skipped stream takes no room, so stream 1 moves from offset 48 in the source to 0 in the
    // copy.
    EXPECT_EQ(0u, vbo.GetCopiedStream(1).offset);
    EXPECT_EQ(48u, vbo.GetUsedSize());
    EXPECT_TRUE(vbo.GetChannel(kShaderChannelVertex).IsValid()) << "the channel table is copied whole";

    // Without bytes: the layout is copied, the block holds nothing from the caller.
    TwoStreams layoutOnly;
    layoutOnly.info.buffer = nullptr;
    TestBufferedVBO other;
    other.SetVertexData(layoutOnly.info);
    EXPECT_EQ(96u, other.GetUsedSize());
}

TEST(VBO, MappingNeedsAModeAndACopy)
{
    TwoStreams data;
    TestBufferedVBO vbo;
    vbo.SetVertexData(data.info);
    VertexStreamData out = { nullptr, 0, 0, 0 };
    EXPECT_FALSE(vbo.MapStream(out, 0)) << "mode 0 streams are not mapped";
    EXPECT_FALSE(vbo.IsStreamMapped(0));
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeDynamic));
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeNoAccess));

    vbo.SetStreamMode(1, kStreamModeDynamic);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeWritePersist));
    ASSERT_TRUE(vbo.MapStream(out, 1));
    EXPECT_EQ(vbo.GetCopy() + 48, out.buffer);
    EXPECT_EQ(12u, out.channelMask);
    EXPECT_EQ(12u, out.stride);
    EXPECT_EQ(3u, out.vertexCount);
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    vbo.UnmapStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    // Index 4 is refused as well, whatever modes are set.
    EXPECT_FALSE(vbo.MapStream(out, 4));

    vbo.ReleaseSourceVertices();
    EXPECT_EQ(0, vbo.GetRuntimeMemorySize());
    EXPECT_EQ(nullptr, vbo.GetCopy());
    // The mode of stream 1 is still dynamic, so it is the released copy that makes this fail.
    EXPECT_FALSE(vbo.MapStream(out, 1));
    // Releasing a second time is allowed and changes nothing.
    vbo.ReleaseSourceVertices();

    // A new upload after the release allocates again.
    vbo.SetVertexData(data.info);
    EXPECT_EQ(112, vbo.GetRuntimeMemorySize());
}

TEST(VBO, DynamicChunkRules)
{
    TestDynamicVBO vbo;
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.AcquireChunk(1 | 4 | 8, 0, 6, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_TRUE(vbo.IsChunkLent());
    EXPECT_EQ(24u, vbo.GetLastChunkStride());
    EXPECT_EQ(8u * 24u, vbo.m_Vertices.size()) << "0 vertices count as 8";
    EXPECT_NE(nullptr, indices);
    // 6 indices of 2 bytes each.
    EXPECT_EQ(12u, vbo.m_Indices.size());
    uint32_t offsets[kShaderChannelCount];
    vbo.Offsets(offsets);
    EXPECT_EQ(0u, offsets[kShaderChannelVertex]);
    // Channels are packed in ascending order: the colour follows the 12 bytes of position, uv0 the
    // 4 bytes of colour.
    EXPECT_EQ(12u, offsets[kShaderChannelColor]);
    EXPECT_EQ(16u, offsets[kShaderChannelTexCoord0]);
    vbo.SubmitChunk(4, 6);
    EXPECT_FALSE(vbo.IsChunkLent());
    EXPECT_EQ(4u, vbo.GetLastChunkVertices());
    vbo.DrawChunk(ChannelAssigns());
    vbo.DrawChunk(ChannelAssigns());
    EXPECT_EQ(2, vbo.draws) << "a chunk stays drawable until the next acquisition";

    // The first flag tells whether the submitted chunk may be drawn, the second whether index
    // memory is handed out on acquisition.
    struct Case { int mode; uint32_t vertices, indices; bool draws; bool indexSpace; };
    // Indexed modes need indices to be drawable, and a chunk without vertices is not drawable
    // either. Submitting 0 indices in a mode without indices is fine.
    const Case cases[] = {
        { DynamicVBO::kDrawTriangleStrip, 4, 0, true, false },
        { DynamicVBO::kDrawQuads, 4, 0, true, false },
        { DynamicVBO::kDrawIndexedTriangles, 4, 0, false, true },
        { DynamicVBO::kDrawIndexedTriangleStrip, 4, 0, false, true },
        { DynamicVBO::kDrawQuads, 0, 0, false, false },
        { DynamicVBO::kDrawIndexedTriangleStrip, 4, 5, true, true },
    };
    for (const Case& c : cases)
    {
        // 6 indices are requested in each case, so a null index pointer comes from the mode and
        // not from the count.
        ASSERT_TRUE(vbo.AcquireChunk(63, 4, 6, c.mode, &vertices, &indices));
        EXPECT_EQ(60u, vbo.GetLastChunkStride());
        EXPECT_EQ(c.indexSpace, indices != nullptr) << "mode " << c.mode;
        vbo.SubmitChunk(c.vertices, c.indices);
        EXPECT_EQ(c.draws, vbo.GetLastChunkChannelMask() != 0) << "mode " << c.mode;
    }
}
