/*
 * Checks Animator::StringToHash against zlib's crc32 as an independent reference, and pins 0 as
 * the result for both null and the empty string.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <zlib.h>
#include "Runtime/Animation/Animator.h"

TEST(AnimatorStringToHash, IsTheCRC32OfTheNameBytes)
{
    EXPECT_EQ(Animator::StringToHash(nullptr), 0);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    const char* names[] = { "Speed", "Base Layer.Idle", "a", "Grounded", "\xc3\xa9t\xc3\xa9" };
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(name), uInt(strlen(name)));
        // Both sides are cut to 32 unsigned bits, since uLong can be wider and the hash can be
        // negative.
        EXPECT_EQ(uint32_t(Animator::StringToHash(name)), uint32_t(expected));
    }
    // Signed: the top bit makes it negative.
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle") < 0, (crc32(0L, reinterpret_cast<const Bytef*>("Base Layer.Idle"), 15) & 0x80000000u) != 0);
}
