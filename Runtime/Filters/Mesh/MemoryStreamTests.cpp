/*
 * Checks the growth steps of MemoryStream, and that reads return stored values in order and refuse
 * to pass the capacity.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Filters/Mesh/MemoryStream.h"

TEST(MemoryStreamTest, GrowsByAPageOrTwiceTheWriteAndWritingUpToTheCapacityStillGrows)
{
    MemoryStream stream(nullptr, 0);
    std::vector<uint8_t> bytes(5000, 7);
    stream.storeBuffer(bytes.data(), 10);
    EXPECT_EQ(4096u, stream.GetCapacity());
    // 10 + 4085 = 4095 stays below 4096, so nothing grows; the next single byte reaches 4096 and
    // adds another 4096.
    stream.storeBuffer(bytes.data(), 4085);
    EXPECT_EQ(4096u, stream.GetCapacity());
    EXPECT_EQ(4095u, stream.GetWritePosition());
    stream.storeByte(1);
    EXPECT_EQ(8192u, stream.GetCapacity());
    EXPECT_EQ(4096u, stream.GetWritePosition());

    MemoryStream large(nullptr, 0);
    // 5000 is more than the 4096 step, so the growth is 2 * 5000.
    large.storeBuffer(bytes.data(), 5000);
    EXPECT_EQ(10000u, large.GetCapacity());
}

TEST(MemoryStreamTest, ReadsBackWhatWasStoredAndStopsAtTheCapacity)
{
    MemoryStream stream(nullptr, 0);
    stream.storeByte(0xab).storeWord(0x1234).storeDword(0xdeadbeef).storeFloat(1.5f).storeDouble(-2.25);
    EXPECT_EQ(0xab, stream.readByte());
    EXPECT_EQ(0x1234, stream.readWord());
    EXPECT_EQ(0xdeadbeefu, stream.readDword());
    EXPECT_EQ(1.5f, stream.readFloat());
    EXPECT_EQ(-2.25, stream.readDouble());
    // Past what was written the grown buffer reads as zeroes, up to the capacity.
    EXPECT_EQ(0u, stream.readDword());

    uint8_t owned[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    MemoryStream fixed(owned, sizeof(owned));
    uint8_t skip[6];
    fixed.readBuffer(skip, sizeof(skip));
    // Four bytes from position 6 would end at 10, past 8. The two bytes left, 7 and 8, still read
    // as a little-endian word.
    EXPECT_EQ(0u, fixed.readDword());
    EXPECT_EQ(6u, fixed.GetReadPosition());
    EXPECT_EQ(0x0807, fixed.readWord());
}
