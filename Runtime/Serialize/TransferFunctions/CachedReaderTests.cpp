/*
 * Checks the read cursor against sources held in memory, in a file and in separate blocks, and
 * then the file and block sources themselves. Expected bytes come from Pattern, and buffers are
 * often filled with a non-zero value first, so that a zero in them was written by the read under
 * test. Log text is compared through TransferLogCapture, which is created before the step that
 * should report. CountingSource refuses or shortens chosen blocks and counts locks, which shows
 * whether a lock is returned. Where a test leaves out End, the reader is declared after its
 * source, because its destructor may still unlock a block there.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"

namespace
{
    // The term i >> 8 shifts the values by one with each 256 bytes: index 0 gives 0 and index 256
    // gives 1. The same offset in the neighbouring 256-byte block therefore differs.
    dynamic_array<uint8_t> Pattern(size_t size)
    {
        dynamic_array<uint8_t> data;
        for (size_t i = 0; i < size; ++i)
            data.push_back(uint8_t(i * 7 + (i >> 8)));
        return data;
    }

    std::string WriteTempFile(const char* name, const dynamic_array<uint8_t>& data)
    {
        std::string path = ::testing::TempDir() + name;
        FILE* file = fopen(path.c_str(), "wb");
        // EXPECT rather than ASSERT, which returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_NE(file, nullptr);
        if (file)
        {
            fwrite(data.data(), 1, data.size(), file);
            fclose(file);
        }
        return path;
    }

    // Must match the text in ReportOutOfBounds word for word; the path goes before it and the
    // comparison after it.
    const char* kCorrupted = "is corrupted! Remove it and launch kesto again!\n[Position out of bounds! ";
}

// Range [8, 16) holds exactly two 4-byte reads. The second ends on 16, which is allowed; the third
// would end on 20 and is refused, and the fourth finds the flag set and stays silent, hence one
// message.
TEST(CachedReader, ReadUpToRangeEndIsAllowedAndOneByteMoreYieldsZerosOnce)
{
    dynamic_array<uint8_t> data = Pattern(64);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 8, 8);

    TransferLogCapture log;
    uint32_t a = 0, b = 0, past = 0xFFFFFFFF, again = 0xFFFFFFFF;
    reader.Read(a);
    reader.Read(b);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(reader.GetPosition(), 16u);
    reader.Read(past);
    reader.Read(again);
    EXPECT_EQ(a, *reinterpret_cast<const uint32_t*>(data.data() + 8));
    EXPECT_EQ(b, *reinterpret_cast<const uint32_t*>(data.data() + 12));
    EXPECT_EQ(past, 0u);
    EXPECT_EQ(again, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_EQ(log.Count("Position out of bounds!"), 1);
    EXPECT_TRUE(log.Contains(std::string("The file 'MemoryStream' ") + kCorrupted + "20 > 16]"));
    reader.End();
}

TEST(CachedReader, SetPositionBelowRangeStartLogsTheLessThanForm)
{
    dynamic_array<uint8_t> data = Pattern(64);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 16, 16);
    TransferLogCapture log;
    // SetPosition checks with length 0, so 4 is both the position and the end that the message
    // prints. It passes the two upper limits, 64 and 32, and fails on the start.
    reader.SetPosition(4);
    EXPECT_TRUE(log.Contains("[Position out of bounds! 4 < 16]"));
    uint8_t byte = 0xAA;
    reader.Read(byte);
    EXPECT_EQ(byte, 0);
}

TEST(CachedReader, ReadPastTheSourceLengthReportsTheFileLength)
{
    dynamic_array<uint8_t> data = Pattern(10);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 0, 100);
    TransferLogCapture log;
    uint8_t buffer[16];
    memset(buffer, 0xAA, sizeof(buffer));
    // The ten bytes that exist are zeroed too: the check covers the whole request before a byte is
    // copied.
    reader.ReadBytes(buffer, sizeof(buffer));
    EXPECT_TRUE(log.Contains("[Position out of bounds! 16 > 10]"));
    EXPECT_TRUE(log.Contains("[Position out of bounds! 16 > 100]") == false);
    for (uint8_t b : buffer)
        EXPECT_EQ(b, 0);
}

TEST(CachedReader, EveryLockedBlockIsClampedToTheRangeEnd)
{
    // Range [250, 270) spans blocks 0 and 1 of a 256-byte source; the next object's bytes
    // follow at 270 inside block 1 and must not be readable.
    dynamic_array<uint8_t> data = Pattern(600);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 250, 20);
    uint8_t head[10];
    // Six bytes come from block 0 and four from block 1, whose readable part is clamped to 270 -
    // 256 = 14 bytes.
    reader.ReadBytes(head, sizeof(head));
    EXPECT_EQ(reader.GetPosition(), 260u);
    EXPECT_EQ(memcmp(head, data.data() + 250, 10), 0);

    TransferLogCapture log;
    uint64_t inside = 0, beyond = 1;
    reader.Read(inside);    // 260..268: inside the range, in block 1
    reader.Read(beyond);    // 268..276: passes the range end
    EXPECT_EQ(memcmp(&inside, data.data() + 260, 8), 0);
    EXPECT_EQ(beyond, 0u);
    EXPECT_TRUE(log.Contains("[Position out of bounds! 276 > 270]"));
}

TEST(CachedReader, BulkReadsMatchTheSourceAcrossBlocks)
{
    dynamic_array<uint8_t> data = Pattern(7168 * 5 + 123);
    std::string path = WriteTempFile("bulk.bin", data);
    // A single byte, a pair astride a boundary, an unaligned start (7163 bytes, two whole blocks,
    // 5 bytes), two aligned blocks, nearly the whole file, and the short last block.
    struct Case { size_t start, length; } cases[] = {
        { 0, 1 }, { 7167, 2 }, { 5, 7168 * 3 }, { 7168, 7168 * 2 }, { 100, data.size() - 100 }, { 7168 * 5, 123 },
    };
    for (const Case& c : cases)
    {
        FileCacherRead file(path.c_str(), 7168, 2);
        CachedReader reader;
        reader.InitRead(file, c.start, c.length);
        std::vector<uint8_t> out(c.length, 0xEE);
        reader.ReadBytes(out.data(), c.length);
        EXPECT_FALSE(reader.IsOutOfBounds()) << c.start << "+" << c.length;
        EXPECT_EQ(memcmp(out.data(), data.data() + c.start, c.length), 0) << c.start << "+" << c.length;
        EXPECT_EQ(reader.End(), c.start + c.length);
        EXPECT_LE(file.GetCachedBlockCount(), 2u);
    }
}

TEST(CachedReader, SkipAlignAndSmallReadsAcrossABlockBoundary)
{
    dynamic_array<uint8_t> data = Pattern(1024);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 0, 1024);
    // Offset 253 rounds up to 256, the end of block 0, and the cursor stays in that block; going
    // back to 254 therefore needs no new lock. The read takes two bytes from each side of the
    // boundary and ends on 258, from where 500 more lead to 758 in block 2.
    reader.Skip(253);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 256u);
    reader.SetPosition(254);
    uint32_t across = 0;
    reader.Read(across);
    EXPECT_EQ(memcmp(&across, data.data() + 254, 4), 0);
    reader.Skip(500);
    EXPECT_EQ(reader.GetPosition(), 758u);
    EXPECT_EQ(reader.End(), 758u);
    EXPECT_EQ(source.GetLockCount(), 0);
}

namespace
{
    // Blocks of 16 bytes over an array, counting the locks it lends and those still out.
    class CountingSource : public CacheReaderBase
    {
    public:
        explicit CountingSource(const dynamic_array<uint8_t>& data) : m_Data(data) {}
        void ReadDirect(void* buffer, size_t position, size_t size) override { memcpy(buffer, m_Data.data() + position, size); }
        // A refusal counts as a lock as well, because the reader unlocks a block whether or not it
        // got bytes.
        void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override
        {
            ++locks;
            ++outstanding;
            if (int(block) == refusedBlock)
            {
                *begin = *end = nullptr;
                return;
            }
            // Clamped so that a block past the end gets an empty range at the array's end: with
            // 100 bytes, block 6 lends 96 to 99 and block 7 nothing.
            size_t start = std::min(block * 16, m_Data.size());
            *begin = const_cast<uint8_t*>(m_Data.data()) + start;
            *end = *begin + std::min<size_t>(int(block) == shortBlock ? 10 : 16, m_Data.size() - start);
        }
        void UnlockBlock(size_t) override { --outstanding; }
        size_t GetBlockSize() const override { return 16; }
        const char* GetPath() const override { return "counting"; }
        size_t GetLength() const override { return m_Data.size(); }

        int locks = 0;
        int outstanding = 0;
        int refusedBlock = -1; // lends nothing
        int shortBlock = -1;   // lends its first 10 bytes only

    private:
        const dynamic_array<uint8_t>& m_Data;
    };
}

// A block handed on by one read is taken over by the next read that starts in it, clamped to
// the new range; any other block makes the reader release it and lock its own.
TEST(CachedReader, HandedOnBlockServesTheNextReadInItAndIsClampedAgain)
{
    dynamic_array<uint8_t> data = Pattern(64);
    CountingSource source(data);
    CachedReaderBlock held;
    CachedReader reader;
    TransferLogCapture log;

    reader.InitRead(source, 0, 8, &held);
    uint32_t value = 0;
    reader.Read(value);
    reader.Read(value);
    EXPECT_EQ(8u, reader.End(held));
    EXPECT_TRUE(held.IsHeld());
    EXPECT_EQ(1, source.locks);
    EXPECT_EQ(1, source.outstanding);

    // In the same block: no new lock, and the range end (12) still bounds the fast path.
    reader.InitRead(source, 8, 4, &held);
    EXPECT_FALSE(held.IsHeld());
    reader.Read(value);
    EXPECT_EQ(value, *reinterpret_cast<const uint32_t*>(data.data() + 8));
    EXPECT_EQ(1, source.locks);
    uint32_t past = 0xFFFFFFFF;
    // The block lends 16 bytes, but this read would end on 16 and the new range ends on 12.
    reader.Read(past);
    EXPECT_EQ(0u, past);
    EXPECT_EQ(1, log.Count("Position out of bounds!"));
    EXPECT_TRUE(log.Contains(std::string("The file 'counting' ") + kCorrupted + "16 > 12]"));
    // The block is handed on even after a failed read, with the end the source lent and not the
    // shortened one.
    reader.End(held);

    // A read starting at the end of the held block belongs to the next one.
    reader.InitRead(source, 16, 20, &held);
    EXPECT_EQ(2, source.locks);
    EXPECT_EQ(1, source.outstanding);
    uint64_t wide = 0;
    // Two reads use up block 1 (16 to 32); the third starts on 32 and brings the third lock.
    reader.Read(wide);
    reader.Read(wide);
    reader.Read(value);
    EXPECT_EQ(value, *reinterpret_cast<const uint32_t*>(data.data() + 32));
    EXPECT_EQ(36u, reader.End(held));
    EXPECT_EQ(3, source.locks);
    EXPECT_EQ(1, source.outstanding);

    // Another source's read releases the held block; so does the holder at the end.
    CountingSource other(data);
    reader.InitRead(other, 0, 4, &held);
    EXPECT_EQ(0, source.outstanding);
    reader.End(held);
    held.Release();
    EXPECT_EQ(0, other.outstanding);
    EXPECT_FALSE(held.IsHeld());
}

TEST(FileCacherRead, KeepsTheTwoMostRecentlyLockedBlocks)
{
    dynamic_array<uint8_t> data = Pattern(7168 * 3);
    std::string path = WriteTempFile("lru.bin", data);
    FileCacherRead file(path.c_str(), 7168, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    for (size_t block = 0; block < 3; ++block)
    {
        file.LockBlock(block, &begin, &end);
        EXPECT_EQ(size_t(end - begin), 7168u);
        EXPECT_EQ(memcmp(begin, data.data() + block * 7168, 7168), 0);
        file.UnlockBlock(block);
    }
    EXPECT_FALSE(file.IsBlockCached(0));
    EXPECT_TRUE(file.IsBlockCached(1));
    EXPECT_TRUE(file.IsBlockCached(2));

    // Block 0 comes back from the file and pushes out block 1, the least recently locked.
    file.LockBlock(0, &begin, &end);
    EXPECT_EQ(memcmp(begin, data.data(), 7168), 0);
    file.UnlockBlock(0);
    EXPECT_FALSE(file.IsBlockCached(1));
    EXPECT_TRUE(file.IsBlockCached(2));
}

TEST(FileCacherRead, GrowsPastTheMaximumWhileEveryBlockIsLocked)
{
    dynamic_array<uint8_t> data = Pattern(7168 * 3 + 10);
    std::string path = WriteTempFile("locked.bin", data);
    FileCacherRead file(path.c_str(), 7168, 2);
    uint8_t* begin[4];
    uint8_t* end[4];
    // Locked blocks must keep their memory, so four stay cached despite the maximum of 2. The last
    // has the 10 bytes beyond three full blocks. Once they are unlocked, the cache shrinks to 2
    // again.
    for (size_t block = 0; block < 4; ++block)
        file.LockBlock(block, &begin[block], &end[block]);
    EXPECT_EQ(file.GetCachedBlockCount(), 4u);
    EXPECT_EQ(size_t(end[3] - begin[3]), 10u);
    for (size_t block = 0; block < 4; ++block)
        file.UnlockBlock(block);
    EXPECT_EQ(file.GetCachedBlockCount(), 2u);
}

TEST(FileCacherRead, EveryLockLendsTheBlocksOwnBytesThroughEvictionsAndNestedLocks)
{
    // The block found last is tried first; evictions and new blocks must never leave it naming
    // another block's memory.
    const size_t kBlock = 512;
    dynamic_array<uint8_t> data = Pattern(kBlock * 5 + 77);
    std::string path = WriteTempFile("memo.bin", data);
    FileCacherRead file(path.c_str(), kBlock, 2);
    std::vector<size_t> held;
    std::mt19937 random(20261218);
    for (int step = 0; step < 3000; ++step)
    {
        // With four locks held an unlock is certain, with none impossible; in between a random bit
        // decides. The same block can be in held more than once, which gives the nested locks.
        const bool unlock = !held.empty() && (held.size() > 3 || random() % 2 == 0);
        if (unlock)
        {
            const size_t at = random() % held.size();
            file.UnlockBlock(held[at]);
            held.erase(held.begin() + long(at));
        }
        else
        {
            const size_t block = random() % 7; // two blocks past the end lend nothing
            uint8_t* begin = nullptr;
            uint8_t* end = nullptr;
            file.LockBlock(block, &begin, &end);
            // The data is 2637 bytes: blocks 0 to 4 are full, block 5 starts at 2560 and lends 77
            // bytes, block 6 starts at 3072 and lends none. The test for start comes first because
            // data.size() - start would wrap there.
            const size_t start = block * kBlock;
            const size_t expected = start >= data.size() ? 0 : std::min(kBlock, data.size() - start);
            ASSERT_EQ(expected, size_t(end - begin)) << step;
            ASSERT_EQ(0, memcmp(begin, data.data() + std::min(start, data.size()), expected)) << step << " block " << block;
            held.push_back(block);
        }
        // Nested locks count separately in held, so its size is at least the number of different
        // locked blocks; when fewer than two are locked, the cache may still keep up to its
        // maximum of 2.
        ASSERT_LE(file.GetCachedBlockCount(), std::max<size_t>(2, held.size())) << step;
    }
    for (size_t block : held)
        file.UnlockBlock(block);
    EXPECT_LE(file.GetCachedBlockCount(), 2u);
}

TEST(FileCacherRead, MissingFileAndDirectReadPastTheEndAreReported)
{
    {
        TransferLogCapture log;
        FileCacherRead missing("/nonexistent/kesto/file.bin");
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_EQ(missing.GetLength(), 0u);
        EXPECT_TRUE(log.Contains("Could not open file /nonexistent/kesto/file.bin for read"));
        CachedReader reader;
        reader.InitRead(missing, 0, 4);
        uint32_t value = 7;
        reader.Read(value);
        EXPECT_EQ(value, 0u);
    }
    dynamic_array<uint8_t> data = Pattern(100);
    std::string path = WriteTempFile("short.bin", data);
    FileCacherRead file(path.c_str());
    TransferLogCapture log;
    uint8_t buffer[20];
    memset(buffer, 0xAA, sizeof(buffer));
    file.ReadDirect(buffer, 90, 20);
    EXPECT_TRUE(log.Contains("m_FileSize - position < size"));
    EXPECT_EQ(memcmp(buffer, data.data() + 90, 10), 0);
    EXPECT_EQ(buffer[10], 0);
    EXPECT_EQ(buffer[19], 0);
}

TEST(MemoryCacherReadBlocks, ReadsAFileImageHeldAsBlocks)
{
    dynamic_array<uint8_t> data = Pattern(1000);
    uint8_t* blocks[4];
    dynamic_array<uint8_t> storage[4];
    for (int i = 0; i < 4; ++i)
    {
        storage[i].resize_initialized(300);
        // 1000 bytes make three full blocks of 300 and one of 100; the last buffer is 300 long as
        // well, but the source is told the length 1000.
        size_t n = i < 3 ? 300 : 100;
        memcpy(storage[i].data(), data.data() + i * 300, n);
        blocks[i] = storage[i].data();
    }
    MemoryCacherReadBlocks source(blocks, 1000, 300);
    CachedReader reader;
    reader.InitRead(source, 10, 990);
    std::vector<uint8_t> out(990);
    // Takes all three steps of a long read: 290 bytes to the boundary, two blocks directly and a
    // tail of 100.
    reader.ReadBytes(out.data(), out.size());
    EXPECT_EQ(memcmp(out.data(), data.data() + 10, 990), 0);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(source.GetAddressOfMemory(), blocks[0]);

    uint8_t header[50];
    // 280 to 330 crosses from block 0 into block 1 and lies inside the data; 980 to 1030 does not,
    // so 20 bytes are real and the answer is false.
    EXPECT_TRUE(ReadFileCache(source, header, 280, 50));
    EXPECT_EQ(memcmp(header, data.data() + 280, 50), 0);
    EXPECT_FALSE(ReadFileCache(source, header, 980, 50));
    EXPECT_EQ(memcmp(header, data.data() + 980, 20), 0);
    EXPECT_EQ(header[20], 0);
}

// Whatever the source does not lend reads as zeros, whatever the buffer held before: a block it
// refuses, the missing end of a short block and the part of the range past the file end.
TEST(CacheReaderBase, ReadFileCacheZeroesWhatTheSourceDoesNotLend)
{
    const dynamic_array<uint8_t> data = Pattern(100);
    CountingSource source(data);
    source.refusedBlock = 2;
    source.shortBlock = 3;
    std::vector<uint8_t> out(70, 0xAA);
    // Bytes 5 to 74 touch blocks 0 to 4, hence five locks. Block 2 (32 to 47) is refused and block
    // 3 lacks 58 to 63, yet the answer is true, since the range lies within the source's length.
    EXPECT_TRUE(ReadFileCache(source, out.data(), 5, 70));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const size_t at = 5 + i;
        const bool lent = at < 32 || (at >= 48 && at < 58) || at >= 64;
        EXPECT_EQ(out[i], lent ? data[at] : 0) << "byte " << at;
    }
    EXPECT_EQ(source.locks, 5);
    EXPECT_EQ(source.outstanding, 0);

    std::vector<uint8_t> tail(20, 0xAA);
    EXPECT_FALSE(ReadFileCache(source, tail.data(), 90, 20));
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(tail[i], i < 10 ? data[90 + i] : 0) << "byte " << 90 + i;
    std::vector<uint8_t> beyond(8, 0xAA);
    // Starts past the end, so nothing can be copied and eight zeros come back.
    EXPECT_FALSE(ReadFileCache(source, beyond.data(), 200, 8));
    EXPECT_EQ(std::count(beyond.begin(), beyond.end(), 0), 8);
}
