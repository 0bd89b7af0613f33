#include <gtest/gtest.h>

#include "Runtime/Utilities/dynamic_bitset.h"

TEST(DynamicBitset, FindsTheLowestClearBitAcrossWordsAndGrows)
{
    dynamic_bitset bits(70);
    for (size_t i = 0; i < 65; ++i)
        bits.set(i);
    EXPECT_EQ(65u, bits.find_first_clear());
    bits.reset(3);
    EXPECT_EQ(3u, bits.find_first_clear());
    bits.set(3);
    for (size_t i = 65; i < 70; ++i)
        bits.set(i);
    EXPECT_EQ(70u, bits.find_first_clear());
    bits.resize(71, true);
    EXPECT_TRUE(bits.test(70));
    EXPECT_FALSE(bits.test(500));
    bits.resize(2);
    bits.resize(70);
    EXPECT_FALSE(bits.test(10)); // bits cut away come back clear
}
