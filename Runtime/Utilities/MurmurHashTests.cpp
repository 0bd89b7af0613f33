/*
 * Pins the hash functions to their published verification values and checks that the address of
 * the key does not matter. Verification drives any hash through a common callback that writes its
 * result as raw bytes; the lambdas adapt each function to it. A change to a constant, a shift or
 * the tail handling should show up as a different value here.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Utilities/MurmurHash.h"

namespace
{
    // The published verification: hash keys {}, {0}, {0,1}, ... {0..254} with seed 256 - n,
    // hash the concatenated results with seed 0 and read the first four bytes little-endian.
    template<class Hash>
    uint32_t Verification(int hashBytes, Hash hash)
    {
        unsigned char key[256];
        // Sized for the widest hash, 8 bytes; a 4-byte hash fills and rehashes only the first
        // 1024.
        unsigned char hashes[256 * 8];
        unsigned char result[8];
        memset(key, 0, sizeof(key));
        memset(hashes, 0, sizeof(hashes));
        for (int i = 0; i < 256; ++i)
        {
            // Byte i is set before the call but lies just past the i bytes hashed, so it first
            // counts in the next round. The seed runs from 256 for the empty key down to 1.
            key[i] = (unsigned char)i;
            hash(key, i, uint32_t(256 - i), hashes + i * hashBytes);
        }
        hash(hashes, hashBytes * 256, 0, result);
        return uint32_t(result[0]) | uint32_t(result[1]) << 8 | uint32_t(result[2]) << 16 | uint32_t(result[3]) << 24;
    }
}

TEST(MurmurHash, MatchesThePublishedVerificationValues)
{
    uint32_t v64 = Verification(8, [](const void* key, int length, uint32_t seed, void* out) {
        uint64_t h = MurmurHash64A(key, length, seed);
        memcpy(out, &h, 8);
    });
    EXPECT_EQ(v64, 0x1F0D3804u);

    uint32_t v2a = Verification(4, [](const void* key, int length, uint32_t seed, void* out) {
        uint32_t h = MurmurHash2A(key, length, seed);
        memcpy(out, &h, 4);
    });
    EXPECT_EQ(v2a, 0x7FBD4396u);

    uint32_t v2 = Verification(4, [](const void* key, int length, uint32_t seed, void* out) {
        uint32_t h = MurmurHash2(key, length, seed);
        memcpy(out, &h, 4);
    });
    EXPECT_EQ(v2, 0x27864C1Eu);
}

TEST(MurmurHash, UnalignedInputHashesLikeAligned)
{
    alignas(8) unsigned char buffer[64];
    for (int i = 0; i < 64; ++i)
        buffer[i] = (unsigned char)(i * 7 + 3);
    alignas(8) unsigned char copy[64];
    // The same 40 bytes at an 8-aligned address, while buffer + 1 is misaligned for both word
    // sizes.
    memcpy(copy, buffer + 1, 40);
    EXPECT_EQ(MurmurHash64A(buffer + 1, 40, 9), MurmurHash64A(copy, 40, 9));
    // 39 bytes make nine 4-byte words and a 3-byte tail, so the tail is read from an odd address
    // as well; the 40 bytes above are five whole 8-byte blocks.
    EXPECT_EQ(MurmurHash2A(buffer + 1, 39, 9), MurmurHash2A(copy, 39, 9));
}
