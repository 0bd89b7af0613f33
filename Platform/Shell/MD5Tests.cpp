/*
 * Checks the hex digest against known values and around the lengths where MD5's padding changes
 * shape.
 */
#include <gtest/gtest.h>

#include "Platform/Shell/MD5.h"

TEST(MD5, KnownDigests)
{
    // Padding needs one marker byte and eight length bytes in 64-byte blocks: 55 bytes still fit
    // one block, 56 spill into a second.
    struct Case { std::string input; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), nullptr}, {std::string(56, 'x'), nullptr}, {std::string(64, 'x'), nullptr},
    };
    for (const Case& c : cases)
    {
        std::string hex = PlatformShell::MD5Hex(c.input);
        EXPECT_EQ(32u, hex.size());
        // Rows without a digest check only the length of the result.
        if (c.digest != nullptr)
        {
            EXPECT_EQ(c.digest, hex) << c.input;
        }
    }
    // The padding edges give distinct digests.
    EXPECT_NE(PlatformShell::MD5Hex(std::string(55, 'x')), PlatformShell::MD5Hex(std::string(56, 'x')));
    // Exactly one full block of input, so the padding takes a block of its own.
    EXPECT_EQ("c1bb4f81d892b2d57947682aeb252456", PlatformShell::MD5Hex(std::string(64, 'x')));
}
