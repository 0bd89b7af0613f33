/*
 * Drives VertexData through its public interface and compares strides, offsets, sizes and stored
 * bytes with numbers worked out by hand. Channels are passed as mask bits, 1 for positions, 2 for
 * normals, 4 for colors, 8 for uv0 and 32 for tangents, so a changed channel order or size shows
 * up in several tests at once. The transfer tests serialize with WriteToBytes, patch or build the
 * bytes by position and read them back, which ties them to the stored field order. Expected errors
 * are counted through a LogCapture created before the call that logs them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/HalfFloat.h"

namespace
{
    // Expected position of one channel; a negative stream means the channel must be absent, and
    // the offset is then ignored.
    struct ChannelPlace
    {
        int stream, offset;
    };

    // A braced list shorter than the channel count would be padded with stream 0, offset 0, so
    // absent channels have to be spelled out as -1.
    void ExpectLayout(const VertexData& data, const ChannelPlace (&places)[kShaderChannelCount])
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelInfo& info = data.GetChannel(c);
            if (places[c].stream < 0)
                EXPECT_FALSE(info.IsValid()) << "channel " << c;
            else
            {
                EXPECT_EQ(places[c].stream, info.stream) << "channel " << c;
                EXPECT_EQ(places[c].offset, info.offset) << "channel " << c;
            }
        }
    }

    // Moves the exponent bias from 127 to 15 and keeps the top 10 mantissa bits, cutting off the
    // rest. 0.5f is 0x3F000000 with exponent field 126, which becomes 14, giving 0x3800. Only
    // values whose new exponent lands in 1..30 come out right.
    uint16_t HalfBits(float value)
    {
        // Exact for the small values the tests use.
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        const uint32_t sign = (bits >> 16) & 0x8000u;
        const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
        // Zero has exponent field 0, which would rebias to -112, so it returns early with just the
        // sign; -0.0f gives 0x8000.
        if ((bits & 0x7FFFFFFFu) == 0)
            return uint16_t(sign);
        return uint16_t(sign | (uint32_t(exponent) << 10) | ((bits >> 13) & 0x3FF));
    }
}

TEST(VertexData, LayoutsOfTheBuiltInStreamsAndChannels)
{
    VertexData skinned;
    // Mask 35 is 1 + 2 + 32, so stream 0 holds 12 + 12 + 16 = 40 bytes a vertex; mask 28 is 4 + 8
    // + 16, so stream 1 holds 4 + 8 + 8 = 20. Ten vertices put stream 1 at 400, already a multiple
    // of 16, and end it at 600.
    skinned.UpdateStreams(kAllShaderChannels, 10, kVertexStreamsSkinned, kVertexChannelsFloat);
    EXPECT_EQ(35u, skinned.GetStream(0).channelMask);
    EXPECT_EQ(40, skinned.GetStream(0).stride);
    EXPECT_EQ(0u, skinned.GetStream(0).offset);
    EXPECT_EQ(28u, skinned.GetStream(1).channelMask);
    EXPECT_EQ(20, skinned.GetStream(1).stride);
    EXPECT_EQ(400u, skinned.GetStream(1).offset);
    EXPECT_EQ(600u, skinned.GetDataSize());
    EXPECT_EQ(60u, skinned.GetVertexSize());
    ExpectLayout(skinned, { { 0, 0 }, { 0, 12 }, { 1, 0 }, { 1, 4 }, { 1, 12 }, { 0, 24 } });

    VertexData single;
    // The default arguments put all six channels into one stream in channel order, so each offset
    // is the sum of the sizes before it: 12, 24, 28, 36, 44, and 60 for the whole vertex.
    single.UpdateStreams(kAllShaderChannels, 3);
    EXPECT_EQ(60, single.GetStream(0).stride);
    ExpectLayout(single, { { 0, 0 }, { 0, 12 }, { 0, 24 }, { 0, 28 }, { 0, 36 }, { 0, 44 } });
    EXPECT_EQ(180u, single.GetDataSize());

    // Stream starts are aligned to 16 bytes; the size is the end of the last stream.
    VertexData odd;
    // Stream 1 holds only uv0, 3 * 8 = 24 bytes, so the block ends at 48 + 24 = 72. The end of the
    // last stream is not rounded up.
    odd.UpdateStreams(1 | 8, 3, kVertexStreamsSkinned, kVertexChannelsFloat);
    EXPECT_EQ(0u, odd.GetStream(0).offset);
    EXPECT_EQ(48u, odd.GetStream(1).offset) << "36 bytes of positions round up to 48";
    EXPECT_EQ(72u, odd.GetDataSize());

    VertexData half;
    half.UpdateStreams(kAllShaderChannels, 1, kVertexStreamsDefault, kVertexChannelsHalf);
    // The terms follow channel order. Normals and tangents take four halves each, so a vertex
    // stays a multiple of 4 bytes, while positions remain three floats.
    EXPECT_EQ(12 + 8 + 4 + 4 + 4 + 8, half.GetStream(0).stride);
    VertexData bytes;
    bytes.UpdateStreams(kAllShaderChannels, 1, kVertexStreamsDefault, kVertexChannelsByteNormals);
    EXPECT_EQ(12 + 4 + 4 + 4 + 4 + 4, bytes.GetStream(0).stride);

    VertexData none;
    // With no channel there is nothing to store, so the vertex count does not add to the size.
    none.UpdateStreams(0, 100);
    EXPECT_EQ(0u, none.GetDataSize());
    EXPECT_EQ(0u, none.GetChannelMask());
    ExpectLayout(none, { { -1, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 } });
}

TEST(VertexData, ConformanceComparesOnlyWhatIsPresent)
{
    VertexData data;
    // Every channel used here differs in some way between the layouts except positions, which is
    // why the positions-only data below conforms to both channel layouts.
    data.UpdateStreams(1 | 2 | 8, 4, kVertexStreamsSkinned, kVertexChannelsHalf);
    EXPECT_TRUE(data.ConformsToStreamsLayout(kVertexStreamsSkinned));
    EXPECT_FALSE(data.ConformsToStreamsLayout(kVertexStreamsDefault)) << "uv0 lies in stream 1";
    EXPECT_TRUE(data.ConformsToChannelsLayout(kVertexChannelsHalf));
    EXPECT_FALSE(data.ConformsToChannelsLayout(kVertexChannelsFloat));
    VertexData positions;
    positions.UpdateStreams(1, 4, kVertexStreamsDefault, kVertexChannelsHalf);
    EXPECT_TRUE(positions.ConformsToChannelsLayout(kVertexChannelsFloat)) << "positions are float in both";
    EXPECT_EQ(kVertexChannelsHalf.channels[1].format, data.GetChannelsLayout().channels[1].format);
    // The returned mask lists what is present, 8, and not the 28 that the skinned layout allows
    // for stream 1. The conformance check therefore has to leave absent channels out of the
    // comparison.
    EXPECT_EQ(8u, data.GetStreamsLayout().channelMasks[1]);
}

TEST(VertexData, IteratorsWalkOneChannelAndAreNullWhenAbsent)
{
    VertexData data;
    // Positions and colors share a stream with a stride of 12 + 4 = 16 bytes, so the end iterator
    // lies 48 bytes past the start and the difference is 48 / 16 = 3.
    data.Resize(3, 1 | 4, kVertexStreamsDefault, kVertexChannelsFloat);
    StrideIterator<Vector3f> p = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> end = data.MakeEndIterator<Vector3f>(kShaderChannelVertex);
    ASSERT_FALSE(p.IsNull());
    EXPECT_EQ(16, p.GetStride());
    EXPECT_EQ(3, end - p);
    // The loop stops on pointer equality alone, so both iterators must come from the same channel
    // of the same block.
    for (int i = 0; p != end; ++p, ++i)
        *p = Vector3f(float(i), 0, 0);
    StrideIterator<ColorRGBA32> c = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    EXPECT_EQ(data.GetDataPtr() + 12, c.GetPointerBytes());
    EXPECT_EQ(2.0f, data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2].x);
    // Begin and end are both null for an absent channel, so a loop between them runs zero times
    // without a separate check.
    EXPECT_TRUE(data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0).IsNull());
    EXPECT_TRUE(data.MakeEndIterator<Vector4f>(kShaderChannelTangent).IsNull());
}

TEST(VertexData, ResizeKeepsTheVerticesOfChannelsPresentBeforeAndAfter)
{
    VertexData data;
    data.Resize(2, 1 | 8);
    StrideIterator<Vector3f> p = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    p[0] = Vector3f(1, 2, 3);
    p[1] = Vector3f(4, 5, 6);
    uv[0] = Vector2f(0.25f, 0.5f);
    uv[1] = Vector2f(0.75f, 1.0f);

    // Same layout, more vertices: the block grows and the old vertices stay.
    data.Resize(5, 1 | 8);
    EXPECT_EQ(5u, data.GetVertexCount());
    EXPECT_EQ(4.0f, data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1].x);
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[1].y);

    // A new channel moves uv0; positions and uv0 are copied, normals are new.
    data.Resize(5, 1 | 2 | 8);
    // Iterators are fetched again after each Resize, since the block and the offsets may have
    // changed; p and uv from above must not be used any more.
    EXPECT_EQ(6.0f, data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1].z);
    EXPECT_EQ(0.75f, data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[1].x);
    // Positions and normals take 12 bytes each, so uv0 moves from offset 12 to 24.
    EXPECT_EQ(24, data.GetChannel(kShaderChannelTexCoord0).offset);

    // Into the skinned streams and back, fewer vertices.
    data.Resize(1, 1 | 8, kVertexStreamsSkinned, kVertexChannelsFloat);
    // Positions and uv0 now lie in different streams, so the copy has to follow each channel's own
    // stride and offset on both sides.
    EXPECT_EQ(0.5f, data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[0].y);
    EXPECT_EQ(3.0f, data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[0].z);
    EXPECT_EQ(0, uintptr_t(data.GetDataPtr()) % 32);
}

// A vertex count whose block would pass 4 GB (a stored count times the stride wrapped in 32 bits
// before) gives empty vertex data and an error, never a short block.
TEST(VertexData, ABlockPastFourGigabytesIsRefused)
{
    VertexData data;
    // Starting from valid data shows that a refused Resize also gives up the old vertices instead
    // of keeping them under the old layout.
    data.Resize(2, 1 | 8);
    LogCapture log;
    // 2^30 vertices of 32 bytes are 2^35 bytes, whose low 32 bits are 0, so a size computed in 32
    // bits would look like an empty block.
    data.Resize(0x40000000u, 1 | 2 | 8); // 32 bytes a vertex: 32 GB
    EXPECT_EQ(1, log.Count("is too large"));
    EXPECT_EQ(0u, data.GetVertexCount());
    EXPECT_EQ(0u, data.GetDataSize());
    EXPECT_EQ(0u, data.GetChannelMask());
    EXPECT_FALSE(data.HasChannel(kShaderChannelVertex));
}

TEST(VertexData, ResizeConvertsHalfAndByteChannelsToFloat)
{
    VertexData data;
    data.Resize(2, 1 | 2 | 8 | 32, kVertexStreamsDefault, kVertexChannelsHalf);
    uint8_t* base = data.GetDataPtr();
    // These references point into the channel table of data itself and describe the float layout
    // after the next Resize. They may serve for writing half values only before it.
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& uv = data.GetChannel(kShaderChannelTexCoord0);
    const int stride = data.GetStream(0).stride;
    // The fourth value of each row fills the padding component of a half normal; 2 and 3 must not
    // turn up in the float normals.
    const float normalValues[2][4] = { { 0.5f, -1.0f, 0.0f, 2.0f }, { -0.0f, 0.25f, 1.0f, 3.0f } };
    for (int v = 0; v < 2; ++v)
    {
        for (int c = 0; c < 4; ++c)
        {
            const uint16_t h = HalfBits(normalValues[v][c]);
            memcpy(base + v * stride + normal.offset + c * 2, &h, 2);
        }
        // Vertex 0 gets u = 0.125 and vertex 1 gets u = 0.25; both are powers of two, so the
        // comparisons after conversion can be exact.
        const uint16_t u = HalfBits(0.125f * float(v + 1)), w = HalfBits(-4.0f);
        memcpy(base + v * stride + uv.offset, &u, 2);
        memcpy(base + v * stride + uv.offset + 2, &w, 2);
    }
    // Count and mask stay the same and only the formats change, so this Resize has to convert
    // instead of copying the bytes.
    data.Resize(2, 1 | 2 | 8 | 32, kVertexStreamsDefault, kVertexChannelsFloat);
    StrideIterator<Vector3f> n = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_EQ(0.5f, n[0].x);
    EXPECT_EQ(-1.0f, n[0].y);
    EXPECT_EQ(0.0f, n[0].z);
    EXPECT_TRUE(std::signbit(n[1].x)) << "negative zero keeps its sign";
    EXPECT_EQ(1.0f, n[1].z);
    EXPECT_EQ(0.25f, data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[1].x);
    EXPECT_EQ(-4.0f, data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[1].y);
    EXPECT_EQ(12, data.GetChannel(kShaderChannelNormal).dimension * 4) << "the fourth half component is dropped";

    // Signed bytes read as the device does: max(c / 127, -1).
    VertexData bytes;
    bytes.Resize(1, 1 | 2 | 32, kVertexStreamsDefault, kVertexChannelsByteNormals);
    // -127 and -128 must both give -1: -128 / 127 is about -1.008 and is clamped.
    const int8_t normalBytes[4] = { 127, -127, -128, 0 };
    const int8_t tangentBytes[4] = { 64, 1, -1, -128 };
    memcpy(bytes.GetDataPtr() + bytes.GetChannel(kShaderChannelNormal).offset, normalBytes, 4);
    memcpy(bytes.GetDataPtr() + bytes.GetChannel(kShaderChannelTangent).offset, tangentBytes, 4);
    bytes.Resize(1, 1 | 2 | 32, kVertexStreamsDefault, kVertexChannelsFloat);
    const Vector3f nb = bytes.MakeStrideIterator<Vector3f>(kShaderChannelNormal)[0];
    EXPECT_EQ(1.0f, nb.x);
    EXPECT_EQ(-1.0f, nb.y);
    EXPECT_EQ(-1.0f, nb.z);
    const Vector4f tb = bytes.MakeStrideIterator<Vector4f>(kShaderChannelTangent)[0];
    EXPECT_FLOAT_EQ(64.0f / 127.0f, tb.x);
    EXPECT_FLOAT_EQ(-1.0f / 127.0f, tb.z);
    // Float tangents have four components, so unlike the normals the fourth byte is converted too,
    // here clamped from -128.
    EXPECT_EQ(-1.0f, tb.w);
}

TEST(VertexData, HalfConversionKeepsSpecialValues)
{
    struct Case { uint16_t half; float expected; };
    // The finite entries cover the edges of the format: 0x7BFF is the largest finite value, 0x0001
    // the smallest subnormal, 2^-24, and 0x03FF the largest subnormal, 1023 * 2^-24.
    const Case cases[] = {
        { 0x0000, 0.0f }, { 0x3C00, 1.0f }, { 0xC000, -2.0f }, { 0x7BFF, 65504.0f },
        { 0x0001, 5.9604644775390625e-8f }, { 0x03FF, 6.0975551605224609375e-5f }, { 0x8001, -5.9604644775390625e-8f },
        { 0x7C00, std::numeric_limits<float>::infinity() }, { 0xFC00, -std::numeric_limits<float>::infinity() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, HalfToFloat(c.half)) << std::hex << c.half;
    // NaN compares unequal to itself and -0.0f compares equal to 0.0f, so neither can be checked
    // through the table.
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
}

TEST(VertexData, ConversionsOtherThanToFloatAreLoggedAndSkipped)
{
    VertexData from, to;
    from.Resize(2, 1 | 8, kVertexStreamsDefault, kVertexChannelsFloat);
    to.Resize(2, 1 | 8, kVertexStreamsDefault, kVertexChannelsHalf);
    from.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1] = Vector3f(7, 8, 9);
    // The fill pattern makes a write to uv0 visible, since skipped bytes must still read 0xAB.
    memset(to.GetDataPtr(), 0xAB, to.GetDataSize());
    LogCapture log;
    CopyVertexChannels(2, 1 | 8, from, to);
    // Only uv0 differs in format, as positions are float in both layouts. One message for two
    // vertices means the error is logged per channel, not per vertex.
    EXPECT_EQ(1, log.Count("Unsupported conversion of vertex formats"));
    EXPECT_EQ(8.0f, to.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1].y) << "positions are still copied";
    EXPECT_EQ(0xAB, to.GetDataPtr()[to.GetChannel(kShaderChannelTexCoord0).offset]) << "uv0 is not written";
}

TEST(VertexData, SwapAndDeallocate)
{
    VertexData a, b;
    a.Resize(4, 1);
    uint8_t* block = a.GetDataPtr();
    // The block changes owner without being copied, so b must hold the very same pointer and a
    // takes over the empty state of b.
    a.Swap(b);
    EXPECT_EQ(nullptr, a.GetDataPtr());
    EXPECT_EQ(0u, a.GetVertexCount());
    EXPECT_EQ(block, b.GetDataPtr());
    EXPECT_EQ(4u, b.GetVertexCount());
    // Mask and count survive, so the iterator below is null because the block is gone and not
    // because the channel is absent.
    b.Deallocate();
    EXPECT_EQ(nullptr, b.GetDataPtr());
    EXPECT_EQ(4u, b.GetVertexCount());
    EXPECT_EQ(1u, b.GetChannelMask());
    EXPECT_TRUE(b.MakeStrideIterator<Vector3f>(kShaderChannelVertex).IsNull());

    // Without its bytes the block is written with a size of 0, so the stream stays whole.
    dynamic_array<uint8_t> bytes = WriteToBytes(b);
    EXPECT_EQ(4u + 4u + 4u + 24u + 4u + 48u + 4u, bytes.size());
    VertexData read;
    LogCapture log;
    // Starts as true so that the later false proves the reader set it.
    bool outOfBounds = true;
    // Four positions need 48 bytes but the stored size is 0, so the block is refused; the reader
    // still has to consume all 92 bytes.
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes, &outOfBounds));
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(0u, read.GetVertexCount()) << "a layout without bytes is refused on reading";
}

TEST(VertexData, CalculateNormalsWeighsByAreaAndLeavesUnusedVerticesZero)
{
    Vector3f positions[5] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 9, 9, 9 } };
    Vector3f normals[5];
    // The second triangle has no area because vertices 1 and 3 coincide. Index 7 of the third lies
    // past the five vertices, so that triangle must add nothing to vertices 0 and 1.
    const uint32_t indices[] = { 0, 1, 2, 0, 1, 3, 0, 1, 7 };
    CalculateNormals(StrideIterator<Vector3f>(positions, sizeof(Vector3f)), indices, 5, 3,
        StrideIterator<Vector3f>(normals, sizeof(Vector3f)));
    EXPECT_EQ(Vector3f(0, 0, 1), normals[0]);
    EXPECT_EQ(Vector3f(0, 0, 1), normals[2]);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[3]) << "only in a degenerate triangle";
    EXPECT_EQ(Vector3f(0, 0, 0), normals[4]) << "in no triangle";
}

TEST(VertexData, TransferRoundTripIsByteExact)
{
    VertexData data;
    // Stream 0 takes 12 + 16 = 28 bytes a vertex, 84 in all, rounded up to 96; stream 1 takes 4 +
    // 8 = 12 a vertex, so the block has 96 + 36 = 132 bytes.
    data.Resize(3, 1 | 4 | 8 | 32, kVertexStreamsSkinned, kVertexChannelsFloat);
    // 7 shares no factor with 256, so all 132 bytes differ and a shifted or swapped byte is
    // noticed. The 12 padding bytes between the streams are filled and compared as well.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i * 7);
    dynamic_array<uint8_t> bytes = WriteToBytes(data);
    // Counts, 6 channel records, 4 stream records, the size and the block.
    EXPECT_EQ(4u + 4u + 4u + 24u + 4u + 48u + 4u + ((data.GetDataSize() + 3) & ~3u), bytes.size());
    uint32_t streamOneOffset;
    // Skips mask and count (8), the channel count (4), six channel records (24), the stream count
    // (4), the first stream record (12) and the mask of the second (4).
    memcpy(&streamOneOffset, bytes.data() + 8 + 4 + 24 + 4 + 12 + 4, 4);
    EXPECT_EQ(data.GetStream(1).offset, streamOneOffset);
    EXPECT_EQ(data.GetStream(1).stride, bytes[8 + 4 + 24 + 4 + 12 + 8]) << "stride follows the offset in the file";

    VertexData read;
    bool outOfBounds = true;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes, &outOfBounds));
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(0, memcmp(data.GetChannels(), read.GetChannels(), sizeof(ChannelInfoArray)));
    EXPECT_EQ(0, memcmp(data.GetStreams(), read.GetStreams(), sizeof(StreamInfoArray)));
    ASSERT_EQ(data.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, memcmp(data.GetDataPtr(), read.GetDataPtr(), data.GetDataSize()));
    // Writing the read copy again checks that recomputing the layout changes nothing in the stored
    // form.
    const dynamic_array<uint8_t> again = WriteToBytes(read);
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(0, memcmp(bytes.data(), again.data(), bytes.size()));
}

TEST(VertexData, ReadRecomputesTheLayoutAndTakesOldBlocksAsOneFloatStream)
{
    VertexData data;
    data.Resize(2, 1 | 8);
    dynamic_array<uint8_t> bytes = WriteToBytes(data);
    // Stored offsets and strides are replaced by computed ones.
    bytes[8 + 4 + 1] = 99;
    VertexData read;
    ReadFromBytes(read, bytes);
    EXPECT_EQ(12, read.GetChannel(kShaderChannelTexCoord0).offset);

    // An empty stream vector: one float stream from the channel mask.
    dynamic_array<uint8_t> old;
    // Appends a value with its low byte first, the byte order of the stored form.
    auto put = [&old](uint32_t v) { for (int i = 0; i < 4; ++i) old.push_back(uint8_t(v >> (8 * i))); };
    put(1 | 8);
    put(2);
    put(6);
    for (int i = 0; i < 24; ++i)
        old.push_back(0);
    put(0);
    // Two vertices of 12 + 8 = 20 bytes; byte 20 of the block is therefore the start of the second
    // vertex.
    put(40);
    for (int i = 0; i < 40; ++i)
        old.push_back(uint8_t(i));
    VertexData legacy;
    bool outOfBounds = true;
    ReadFromBytes(legacy, old, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(9u, legacy.GetChannelMask());
    EXPECT_EQ(20, legacy.GetStream(0).stride);
    EXPECT_EQ(2, legacy.GetChannel(kShaderChannelTexCoord0).dimension);
    EXPECT_EQ(20, legacy.GetDataPtr()[20]);
}

TEST(VertexData, StoredBlocksThatDoNotFitTheirLayoutAreRefused)
{
    VertexData data;
    data.Resize(4, 1 | 2 | 8);
    const dynamic_array<uint8_t> good = WriteToBytes(data);
    const size_t channels = 12;         // first channel record
    // Skips the three leading counts, six channel records of 4 bytes, the stream count and four
    // stream records of 12 bytes.
    const size_t sizeField = 12 + 24 + 4 + 48;
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        int bytes;
    };
    // Each case damages one field of a good block of 4 * 32 = 128 bytes. Records at channels + 4
    // and channels + 12 are normals and uv0. The huge count needs 2^33 bytes, which would wrap to
    // 0 in 32 bits, and 0x41 sets bit 6 while the six channels use bits 0 to 5.
    const Case cases[] = {
        { "size below the layout", sizeField, 4 * 32 - 1, 4 },
        { "format above 3", channels + 4 + 2, 4, 1 },
        { "dimension above 4", channels + 4 + 3, 5, 1 },
        { "present channel without components", channels + 12 + 3, 0, 1 },
        { "huge vertex count", 4, 0x10000000u, 4 },
        { "channel outside the six", 12 + 24 + 4, 0x41, 4 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes = good;
        // Copies the low bytes of the value, which relies on a little-endian machine; one byte is
        // enough for format and dimension.
        memcpy(bytes.data() + c.at, &c.value, size_t(c.bytes));
        VertexData read;
        LogCapture log;
        ReadFromBytes(read, bytes);
        EXPECT_EQ(1, log.Count("Vertex data does not match its channel layout")) << c.what;
        EXPECT_EQ(0u, read.GetChannelMask()) << c.what;
        EXPECT_EQ(0u, read.GetVertexCount()) << c.what;
        EXPECT_EQ(nullptr, read.GetDataPtr()) << c.what;
    }
    // Vertices without a channel: no bytes back their count, however large.
    for (uint32_t count : { 1u, 0x0F000000u })
    {
        dynamic_array<uint8_t> bare;
        auto put = [&bare](uint32_t v) { for (int i = 0; i < 4; ++i) bare.push_back(uint8_t(v >> (8 * i))); };
        put(0);
        put(count);
        put(6);
        for (int i = 0; i < 24; ++i)
            bare.push_back(0);
        put(0);
        put(0);
        VertexData read;
        LogCapture log;
        ReadFromBytes(read, bare);
        EXPECT_EQ(1, log.Count("Vertex data does not match its channel layout")) << count;
        EXPECT_EQ(0u, read.GetVertexCount()) << count;
    }
    // A larger stored size is kept.
    dynamic_array<uint8_t> larger = good;
    // Eight bytes more than the layout needs, with the same number appended so that the stream
    // matches its stored size. The size must stay 136 and not shrink to 128.
    const uint32_t bigger = 4 * 32 + 8;
    memcpy(larger.data() + sizeField, &bigger, 4);
    for (int i = 0; i < 8; ++i)
        larger.push_back(0);
    VertexData read;
    LogCapture log;
    ReadFromBytes(read, larger);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(bigger, read.GetDataSize());
}
