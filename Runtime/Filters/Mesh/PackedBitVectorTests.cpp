/*
 * Checks the packed layout from two sides: each test packs known values, compares the bit size or
 * the raw bytes with numbers worked out by hand, and then unpacks into a buffer to compare the
 * values. Bytes and Word read m_Data directly, so an error made the same way in packing and
 * unpacking would still show. Several tests reuse one vector for successive packs, which also
 * checks that a new pack replaces the old contents. The refusal tests alter a valid record's
 * fields after packing, since packing itself would not produce such records.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Filters/Mesh/PackedBitVector.h"

namespace
{
    // Copies the stream into a std::vector so that gtest can compare it whole and print the bytes
    // on a mismatch.
    std::vector<uint8_t> Bytes(const PackedBitVector& v)
    {
        return std::vector<uint8_t>(v.m_Data.begin(), v.m_Data.end());
    }

    // index counts 32-bit words, not bytes. memcpy is used because a byte array promises no
    // alignment for a uint32_t; the word matches the stream's bit order on a little-endian
    // machine.
    uint32_t Word(const PackedBitVector& v, size_t index)
    {
        uint32_t word = 0;
        memcpy(&word, v.m_Data.data() + 4 * index, 4);
        return word;
    }
}

TEST(PackedBitVector, FloatsAreScaledOverTheirRangeAndTruncated)
{
    const float values[3] = { 0.0f, 0.5f, 1.0f };
    PackedBitVector v;
    // Two bits give codes 0 to 3. The stream is 0 | 1 << 2 | 3 << 4 = 52, which is 0x34, and the
    // top two bits of the byte stay 0.
    v.PackFloats(values, 1, sizeof(float), 3, 2, false);
    EXPECT_EQ(3u, v.m_NumItems);
    EXPECT_EQ(1.0f, v.m_Range);
    EXPECT_EQ(0.0f, v.m_Start);
    EXPECT_EQ(2, v.m_BitSize);
    // 0, 1 (0.5 x 3 = 1.5 truncated) and 3, two bits each from the lowest bit up.
    EXPECT_EQ(std::vector<uint8_t>({ 0x34 }), Bytes(v));
    // The buffer starts at -1, which none of the three values unpacks to, so an item left
    // unwritten would show.
    float back[3] = { -1, -1, -1 };
    ASSERT_TRUE(v.UnpackFloats(back, 1, sizeof(float), 0, -1));
    EXPECT_EQ(0.0f, back[0]);
    // Code 1 unpacks to 0 + 1 / 3 x 1: truncation moved 0.5 down to the step below it.
    EXPECT_NEAR(1.0f / 3.0f, back[1], 1e-6f);
    EXPECT_EQ(1.0f, back[2]);

    // Groups with a stride: the x and z of three points, then from the second value on.
    const float points[9] = { 1, 9, 2, 3, 9, 4, 5, 9, 6 };
    // With a single group the stride is never stepped over, so 0 will do; 1 group of 2 values
    // gives 2 items.
    v.PackFloats(points, 2, 0, 1, 8, false);
    EXPECT_EQ(2u, v.m_NumItems);
    PackedBitVector strided;
    // One value every 12 bytes picks floats 0, 3 and 6, which are 1, 3 and 5. That gives the start
    // 1 and the range 4; the 9s between them must not enter the range.
    strided.PackFloats(points, 1, 3 * sizeof(float), 3, 16, false);
    EXPECT_EQ(1.0f, strided.m_Start);
    EXPECT_EQ(4.0f, strided.m_Range);
    float two[2];
    // Starting at item 1, two groups give 3 and 5. A 16-bit step here is 4 / 65535, about 0.00006,
    // which is inside the tolerance of 0.0001.
    ASSERT_TRUE(strided.UnpackFloats(two, 1, sizeof(float), 1, 2));
    EXPECT_NEAR(3.0f, two[0], 1e-4f);
    EXPECT_NEAR(5.0f, two[1], 1e-4f);
}

TEST(PackedBitVector, IntegersTakeTheSmallestBitSizeThatHoldsTheLargest)
{
    const uint32_t values[3] = { 5, 0, 7 };
    PackedBitVector v;
    v.PackInts(values, 3);
    EXPECT_EQ(3, v.m_BitSize);
    // 7 needs three bits, so the stream is 5 | 0 << 3 | 7 << 6 = 0x1C5. Its nine bits take two
    // bytes, low byte first, and the last value straddles both.
    EXPECT_EQ(std::vector<uint8_t>({ 0xC5, 0x01 }), Bytes(v));
    uint32_t back[3];
    ASSERT_TRUE(v.UnpackInts(back));
    EXPECT_EQ(5u, back[0]);
    EXPECT_EQ(0u, back[1]);
    EXPECT_EQ(7u, back[2]);

    // Sizes where a float's log2 of (largest + 1) rounds; 2^24 and 2^31 need one more bit.
    const struct
    {
        uint32_t largest;
        int bits;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 2 }, { 4, 3 }, { 7, 3 }, { 255, 8 }, { 256, 9 }, { 16777215, 24 },
        { 16777216, 25 }, { 0x7FFFFFFF, 31 }, { 0x80000000u, 32 }, { 0xFFFFFFFEu, 32 }, { 0xFFFFFFFFu, 32 } };
    for (const auto& c : cases)
    {
        const uint32_t pair[2] = { c.largest, c.largest / 3 };
        v.PackInts(pair, 2);
        EXPECT_EQ(c.bits, v.m_BitSize) << c.largest;
        // The data is rounded up to whole bytes: two values of 25 bits are 50 bits, and (50 + 7) /
        // 8 gives 7 bytes.
        EXPECT_EQ(size_t((2 * c.bits + 7) / 8), v.m_Data.size()) << c.largest;
        // Starting at 1 matters for the largest value 0: it packs to zero bits and no data, yet
        // unpacking must still write the zeros.
        uint32_t out[2] = { 1, 1 };
        ASSERT_TRUE(v.UnpackInts(out));
        EXPECT_EQ(c.largest, out[0]);
        EXPECT_EQ(c.largest / 3, out[1]);
    }
    // The vector still holds the 32-bit pair of the last case, so this also shows that packing
    // nothing clears the earlier size and data.
    v.PackInts(nullptr, 0);
    EXPECT_EQ(0u, v.m_NumItems);
    EXPECT_EQ(0, v.m_BitSize);
    EXPECT_TRUE(v.m_Data.empty());

    const uint16_t shorts[3] = { 65535, 1, 300 };
    v.PackInts16(shorts, 3);
    EXPECT_EQ(16, v.m_BitSize);
    uint16_t shortBack[3];
    ASSERT_TRUE(v.UnpackInts16(shortBack));
    EXPECT_EQ(65535, shortBack[0]);
    EXPECT_EQ(300, shortBack[2]);
}

// A range of 0, a range so small that the adjusted size goes below 0, and sizes whose
// 2^n - 1 does not fit a float.
TEST(PackedBitVector, DegenerateRangesAndWideSizesStayDefined)
{
    const float same[3] = { 2.5f, 2.5f, 2.5f };
    PackedBitVector v;
    // The range is 0, so its logarithm is not used and the size stays 10. On unpacking, a code
    // scaled by a range of 0 adds nothing to the start of 2.5.
    v.PackFloats(same, 1, sizeof(float), 3, 10, true);
    EXPECT_EQ(10, v.m_BitSize);
    EXPECT_EQ(0.0f, v.m_Range);
    float back[3];
    ASSERT_TRUE(v.UnpackFloats(back, 1, sizeof(float), 0, -1));
    for (float f : back)
        EXPECT_EQ(2.5f, f);

    // The two floats differ by about 2^-20, so the adjustment is 10 - 20 = -10, which is kept at 0
    // bits. No data remains and both items unpack to the start, 1.0.
    const float tiny[2] = { 1.0f, 1.000001f };
    v.PackFloats(tiny, 1, sizeof(float), 2, 10, true);
    EXPECT_EQ(0, v.m_BitSize);
    EXPECT_TRUE(v.m_Data.empty());
    ASSERT_TRUE(v.UnpackFloats(back, 1, sizeof(float), 0, -1));
    EXPECT_EQ(1.0f, back[0]);
    EXPECT_EQ(1.0f, back[1]);

    // log2(4096) is 12, and 30 + 12 = 42 is limited to 32 bits. Word 1 is the second value, the
    // top of the range, so its bits are all set.
    const float wide[2] = { 0.0f, 4096.0f };
    v.PackFloats(wide, 1, sizeof(float), 2, 30, true);
    EXPECT_EQ(32, v.m_BitSize);
    EXPECT_EQ(0xFFFFFFFFu, Word(v, 1));
    // A float has 24 significant bits, so 2^25 - 1 = 33554431 rounds to 33554432, whose low 25
    // bits are all 0. Scaling in float alone would turn the top of the range into its start.
    for (int bits : { 25, 30, 31, 32 })
    {
        v.PackFloats(wide, 1, sizeof(float), 2, bits, false);
        ASSERT_TRUE(v.UnpackFloats(back, 1, sizeof(float), 0, -1));
        EXPECT_EQ(0.0f, back[0]) << bits;
        EXPECT_NEAR(4096.0f, back[1], 1e-3f) << bits << ": the top value must not wrap to 0";
    }

    const float none = 0.0f;
    // No groups must leave an empty record, with nothing of the eight bytes the previous pack
    // stored.
    v.PackFloats(&none, 1, sizeof(float), 0, 8, true);
    EXPECT_EQ(0u, v.m_NumItems);
    EXPECT_TRUE(v.m_Data.empty());

    // The NaN sits between two ordinary values. The expected 0 also shows that it became neither
    // the start nor the range, since either would make the unpacked values NaN.
    const float odd[3] = { 0.0f, std::nanf(""), 1.0f };
    v.PackFloats(odd, 1, sizeof(float), 3, 8, false);
    ASSERT_TRUE(v.UnpackFloats(back, 1, sizeof(float), 0, -1));
    EXPECT_EQ(0.0f, back[1]) << "a NaN is stored as the start";
}

TEST(PackedBitVector, UnpackingRefusesDataShorterThanItsItems)
{
    const uint32_t values[4] = { 1, 2, 3, 4 };
    PackedBitVector v;
    // The largest value, 4, needs three bits, so the four values take 12 bits in two bytes.
    v.PackInts(values, 4);
    uint32_t out[8] = { 9, 9, 9, 9, 9, 9, 9, 9 };

    PackedBitVector cut = v;
    cut.m_Data.resize_uninitialized(cut.m_Data.size() - 1);
    EXPECT_FALSE(cut.UnpackInts(out));
    PackedBitVector more = v;
    // Eight items of three bits need 24 bits, but the data has 16.
    more.m_NumItems = 8;
    EXPECT_FALSE(more.UnpackInts(out));
    PackedBitVector wide = v;
    wide.m_BitSize = 33;
    // Four items of 33 bits need 17 bytes and 64 are present, so only the limit of 32 bits can
    // refuse this one.
    wide.m_Data.resize_initialized(64, 0);
    EXPECT_FALSE(wide.UnpackInts(out));
    uint16_t shorts[8];
    EXPECT_FALSE(cut.UnpackInts16(shorts));
    EXPECT_EQ(9u, out[0]) << "nothing is written by a refused unpacking";

    const float floats[4] = { 0, 1, 2, 3 };
    PackedBitVector f;
    // Four items of 7 bits are 28 bits in four bytes. Items 2 to 4 would end at bit 35, past the
    // 32 stored, while items 2 and 3 end at bit 28 and fit.
    f.PackFloats(floats, 1, sizeof(float), 4, 7, false);
    float back[8];
    EXPECT_FALSE(f.UnpackFloats(back, 1, sizeof(float), 2, 3)) << "items 2 to 4 of 4";
    EXPECT_FALSE(f.UnpackFloats(back, 1, sizeof(float), -1, 1));
    EXPECT_TRUE(f.UnpackFloats(back, 1, sizeof(float), 2, 2));
    // Three bytes are 24 bits, short of the 28 needed.
    f.m_Data.resize_uninitialized(3);
    EXPECT_FALSE(f.UnpackFloats(back, 1, sizeof(float), 0, -1));

    PackedBitVector q;
    const Quaternionf identity(0, 0, 0, 1);
    q.PackQuaternions(&identity, 1);
    // One quaternion is four bytes, so a count of 2 asks for eight.
    q.m_NumItems = 2;
    Quaternionf two[2];
    EXPECT_FALSE(q.UnpackQuaternions(two));
}

TEST(PackedBitVector, QuaternionsKeepTheLargestComponentImplied)
{
    const Quaternionf identity(0, 0, 0, 1);
    PackedBitVector v;
    v.PackQuaternions(&identity, 1);
    ASSERT_EQ(4u, v.m_Data.size());
    // Index 3 without the sign flag; x follows w and takes 9 bits (255 of 511), y and z 10 bits
    // (511 of 1023 each).
    EXPECT_EQ(3u | (255u << 3) | (511u << 12) | (511u << 22), Word(v, 0));
    Quaternionf back;
    ASSERT_TRUE(v.UnpackQuaternions(&back));
    // Components are scaled from -1 to 1, and 0 falls between two codes: 255 / 511 x 2 - 1 = -1 /
    // 511 for x, and 511 / 1023 x 2 - 1 = -1 / 1023 for y and z. w is rebuilt as the square root
    // of 1 minus the three squares.
    EXPECT_NEAR(-0.0019569, back.x, 1e-6);
    EXPECT_NEAR(-0.0009775, back.y, 1e-6);
    EXPECT_NEAR(-0.0009775, back.z, 1e-6);
    EXPECT_NEAR(0.9999971, back.w, 1e-6);

    // A negative largest component sets the flag; ties keep the lower index.
    const Quaternionf flipped(0.0f, 0.6f, -0.8f, 0.0f);
    const Quaternionf tie(0.5f, 0.5f, -0.5f, 0.5f);
    // -0.8 has the largest magnitude, so the index is 2 with the flag 4. In the tie, index 0 wins
    // and is positive, so the low three bits are 0 although z is negative.
    v.PackQuaternions(&flipped, 1);
    EXPECT_EQ(2u | 4u, Word(v, 0) & 7u);
    v.PackQuaternions(&tie, 1);
    EXPECT_EQ(0u, Word(v, 0) & 7u);

    // Damaged data whose three stored components square to more than 1 gives a largest of 0,
    // not a NaN.
    const uint32_t wild = 3u | (511u << 3) | (1023u << 12) | (1023u << 22);
    // The three stored components are all at their top code, 1.0. Their squares sum to 3, so 1 - 3
    // = -2 would go into the square root for w.
    memcpy(v.m_Data.data(), &wild, 4);
    ASSERT_TRUE(v.UnpackQuaternions(&back));
    EXPECT_EQ(1.0f, back.x);
    EXPECT_EQ(0.0f, back.w);

    std::vector<Quaternionf> many;
    for (int i = 0; i < 50; ++i)
    {
        const float a = 0.13f * float(i), b = 0.07f * float(i * i % 17);
        Quaternionf q(std::sin(a) * std::cos(b), std::cos(a) * std::sin(b) - 0.3f, std::sin(a + b), std::cos(a - b) * 0.5f);
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // The inputs are brought to unit length because the largest component is not stored but
        // rebuilt from that length.
        many.push_back(Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length));
    }
    v.PackQuaternions(many.data(), many.size());
    EXPECT_EQ(many.size() * 4, v.m_Data.size());
    std::vector<Quaternionf> out(many.size());
    ASSERT_TRUE(v.UnpackQuaternions(out.data()));
    // The coarsest step, with 9 bits, is 2 / 511, about 0.004, which the tolerance exceeds.
    // Components are compared one by one, so a quaternion returned with all signs flipped would
    // fail even though it is the same rotation.
    for (size_t i = 0; i < many.size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(many[i][c], out[i][c], 0.006f) << i << " " << c;
}
