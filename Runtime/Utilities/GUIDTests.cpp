/*
 * Checks the numeral order of the GUID text and the version, variant and distinctness of generated
 * GUIDs.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "Runtime/Utilities/GUID.h"

TEST(GUID, ToStringWritesEachWordLeastSignificantNumeralFirst)
{
    KestoGUID guid;
    guid.data[0] = 0x12345678;
    guid.data[3] = 0xABCDEF01;
    // The two middle words keep their initial 0, which gives the sixteen zeros.
    EXPECT_EQ(GUIDToString(guid), EngineString("87654321000000000000000010fedcba"));
}

TEST(GUID, GeneratedGuidsAreVersion4AndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        unsigned char bytes[16];
        GenerateGUID(bytes);
        EXPECT_EQ(bytes[6] >> 4, 4);
        // The top two bits are binary 10, hence 2.
        EXPECT_EQ(bytes[8] >> 6, 2);
        seen.insert(std::string((const char*)bytes, 16));
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_TRUE(GenerateGUID().IsValid());
}
