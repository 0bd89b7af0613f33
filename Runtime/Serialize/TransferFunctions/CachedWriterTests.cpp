/*
 * Exercises the write path end to end: a CachedWriter fills the locked blocks of a sink,
 * CompleteWriting fixes the final size, and a CachedReader over the resulting memory must return
 * the same values. The sizes are picked so that values fall on both sides of block boundaries.
 * Sinks are declared before their writer, because the writer's destructor may still unlock a block
 * in the sink.
 */
#include <gtest/gtest.h>
#include "Runtime/Serialize/TransferFunctions/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"

TEST(CachedWriter, MemoryStreamHoldsExactlyTheBytesWritten)
{
    // The word's bytes come out as 1, 2, 3, 4 on a little-endian machine, followed by the single
    // 5.
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedWriter writer;
    writer.InitWrite(sink);
    uint32_t word = 0x04030201;
    uint8_t fifth = 5;
    writer.Write(word);
    writer.Write(fifth);
    EXPECT_EQ(writer.GetPosition(), 5u);
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(bytes.size(), 5u);
    // The sink locks whole 256-byte blocks, so the capacity is 5 only because FinishWriting moves
    // the bytes into an array of the exact size.
    EXPECT_EQ(bytes.capacity(), 5u);
    const uint8_t expected[] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(memcmp(bytes.data(), expected, 5), 0);
}

TEST(CachedWriter, ValuesAndBulkBytesAcrossBlocksReadBack)
{
    dynamic_array<uint8_t> payload;
    for (int i = 0; i < 3000; ++i)
        payload.push_back(uint8_t(i * 13));

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedWriter writer;
    writer.InitWrite(sink);
    for (uint16_t i = 0; i < 200; ++i) // 400 bytes, crossing a block with a half value
    {
        // Values 0 to 126 fill bytes 0 to 253 and the odd byte lands at 254, so value 127 takes
        // bytes 255 and 256 and is split between blocks 0 and 1.
        uint8_t odd = uint8_t(i);
        if (i == 127)
            writer.Write(odd);
        writer.Write(i);
    }
    // The loop wrote 401 bytes, so Align adds three zeros to reach 404.
    writer.Align();
    writer.WriteBytes(payload.data(), payload.size());
    uint64_t tail = 0x1122334455667788ull;
    writer.Write(tail);
    size_t total = writer.GetPosition();
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(bytes.size(), total);
    EXPECT_EQ(total, 404u + 3000u + 8u);

    MemoryCacheReader source(bytes);
    CachedReader reader;
    reader.InitRead(source, 0, bytes.size());
    for (uint16_t i = 0; i < 200; ++i)
    {
        if (i == 127)
        {
            uint8_t odd = 0;
            reader.Read(odd);
            EXPECT_EQ(odd, 127);
        }
        uint16_t value = 0;
        reader.Read(value);
        ASSERT_EQ(value, i);
    }
    reader.Align();
    dynamic_array<uint8_t> back;
    back.resize_initialized(payload.size());
    reader.ReadBytes(back.data(), back.size());
    EXPECT_EQ(memcmp(back.data(), payload.data(), payload.size()), 0);
    uint64_t readTail = 0;
    reader.Read(readTail);
    EXPECT_EQ(readTail, tail);
    EXPECT_EQ(reader.End(), total);
}

TEST(BlockMemoryCacheWriter, BlocksReadBackThroughMemoryCacherReadBlocks)
{
    BlockMemoryCacheWriter sink(kMemTempAlloc, 64);
    CachedWriter writer;
    writer.InitWrite(sink);
    for (uint32_t i = 0; i < 100; ++i)
        writer.Write(i);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetLength(), 400u);
    // 400 bytes in blocks of 64 need six full blocks and 16 bytes of a seventh.
    EXPECT_GE(sink.GetBlockCount(), 7u);

    MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetLength(), sink.GetBlockSize());
    CachedReader reader;
    reader.InitRead(source, 0, sink.GetLength());
    for (uint32_t i = 0; i < 100; ++i)
    {
        // No stored value equals the preset, so a read that leaves the variable untouched fails
        // the comparison.
        uint32_t value = ~0u;
        reader.Read(value);
        ASSERT_EQ(value, i);
    }
    EXPECT_FALSE(reader.IsOutOfBounds());

    TransferLogCapture log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}

TEST(CachedWriter, WritesBeforeInitWriteAreDropped)
{
    CachedWriter writer;
    uint32_t value = 1;
    // The writer starts out failed with an empty window, so each write only adds to the dropped
    // count; after 8 dropped bytes Align finds nothing to pad.
    writer.Write(value);
    writer.WriteBytes(&value, 4);
    writer.Align();
    EXPECT_FALSE(writer.IsValid());
    EXPECT_FALSE(writer.CompleteWriting());
}
