#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureDecompression/GLDecodeTestSupport.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // Random blocks; ETC1 keeps to the blocks that format defines (no differential overflow).
    std::vector<uint8_t> RandomBlocks(int format, int width, int height, uint32_t seed)
    {
        std::mt19937 random(seed);
        const int blockBytes = GetCompressedBlockBytes(format);
        std::vector<uint8_t> blocks(size_t((width + 3) / 4) * size_t((height + 3) / 4) * size_t(blockBytes));
        for (uint8_t& b : blocks)
            b = uint8_t(random());
        if (format == kTexFormatETC_RGB4)
            for (size_t i = 0; i < blocks.size(); i += 8)
                blocks[i + 3] &= ~2;
        // Some blocks of every mode: for ETC2 a quarter each of individual, differential, and the
        // overflowing T, H and planar modes come from random bytes alone; DXT sees both colour orders.
        return blocks;
    }

    struct OracleCase
    {
        int format;
        unsigned glFormat;
        const char* name;
        int tolerance;
    };

    // The driver widens signed EAC values its own way: those may differ by one step. Everything
    // else is exact.
    const OracleCase kOracleCases[] = {
        { kTexFormatDXT1, 0x83F0, "DXT1", 0 },          // GL_COMPRESSED_RGB_S3TC_DXT1_EXT
        { kTexFormatDXT3, 0x83F2, "DXT3", 0 },
        { kTexFormatDXT5, 0x83F3, "DXT5", 0 },
        { kTexFormatETC_RGB4, 0x8D64, "ETC1", 0 },       // GL_ETC1_RGB8_OES
        { kTexFormatEAC_R, 0x9270, "EAC_R", 0 },
        { kTexFormatEAC_R_SIGNED, 0x9271, "EAC_R_SIGNED", 1 },
        { kTexFormatEAC_RG, 0x9272, "EAC_RG", 0 },
        { kTexFormatEAC_RG_SIGNED, 0x9273, "EAC_RG_SIGNED", 1 },
        { kTexFormatETC2_RGB, 0x9274, "ETC2_RGB", 0 },
        { kTexFormatETC2_RGBA1, 0x9276, "ETC2_RGBA1", 0 },
        { kTexFormatETC2_RGBA8, 0x9278, "ETC2_RGBA8", 0 },
    };
}

TEST(TextureDecompression, BlockFormatsMatchTheGLDriverOnRandomBlocks)
{
    const int size = 64;
    for (const OracleCase& c : kOracleCases)
    {
        SCOPED_TRACE(c.name);
        if (!GLDecode::IsAvailable(c.glFormat))
        {
            ADD_FAILURE() << "the GL driver does not decode " << c.name;
            continue;
        }
        const std::vector<uint8_t> blocks = RandomBlocks(c.format, size, size, 1234u + unsigned(c.format));
        const std::vector<uint8_t> expected = GLDecode::Decode(c.glFormat, size, size, blocks);
        ASSERT_EQ(size_t(size * size * 4), expected.size());
        std::vector<uint8_t> decoded(expected.size(), 0xCD);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, size, size, 0, blocks.data(), blocks.size(), size, size,
            decoded.data()));
        int mismatches = 0;
        for (size_t i = 0; i < decoded.size() && mismatches < 5; ++i)
            if (std::abs(int(decoded[i]) - int(expected[i])) > c.tolerance)
            {
                ++mismatches;
                ADD_FAILURE() << "texel " << (i / 4) % size << ", " << (i / 4) / size << " channel " << i % 4 << ": "
                              << int(decoded[i]) << " instead of " << int(expected[i]);
            }
    }
}

TEST(TextureDecompression, PartialLevelsAreDecodedIntoTheDestinationSize)
{
    // A 6 x 6 level fills an 8 x 8 destination from its 4 blocks; a destination of the level's
    // own size keeps the block texels that fall inside it.
    const std::vector<uint8_t> blocks = RandomBlocks(kTexFormatETC2_RGB, 8, 8, 7);
    std::vector<uint8_t> full(8 * 8 * 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 6, 6, 0, blocks.data(), blocks.size(), 8, 8,
        full.data()));
    for (size_t i = 3; i < full.size(); i += 4)
        EXPECT_EQ(255, full[i]) << i / 4;
    std::vector<uint8_t> exact(6 * 6 * 4 + 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 6, 6, 0, blocks.data(), blocks.size(), 6, 6,
        exact.data()));
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(0, memcmp(&exact[size_t(y) * 6 * 4], &full[size_t(y) * 8 * 4], 6 * 4)) << y;
    EXPECT_EQ(0xCD, exact[6 * 6 * 4]);
}

TEST(TextureDecompression, RefusesWithoutWriting)
{
    std::vector<uint8_t> blocks(1024, 0x5A);
    struct Case
    {
        int format, width, height;
        size_t srcSize;
        int dstWidth, dstHeight;
        const char* why;
    } cases[] = {
        { kTexFormatATC_RGB4, 8, 8, 1024, 8, 8, "no ATC decoder" },
        { kTexFormatATC_RGBA8, 8, 8, 1024, 8, 8, "no ATC decoder" },
        { 38, 8, 8, 1024, 8, 8, "reserved" },
        { kTexFormatRGBA32, 8, 8, 1024, 8, 8, "not compressed" },
        { kTexFormatDXT5, 8, 8, 63, 8, 8, "source one byte short" },
        { kTexFormatETC2_RGBA8, 8, 4, 31, 8, 4, "source one byte short" },
        { kTexFormatPVRTC_RGB4, 8, 8, 31, 8, 8, "source one byte short" },
        { kTexFormatPVRTC_RGB2, 16, 8, 31, 16, 8, "source one byte short" },
        { kTexFormatPVRTC_RGBA4, 12, 8, 1024, 12, 8, "PVRTC sides are powers of two" },
        { kTexFormatDXT1, 8, 8, 1024, 4, 8, "destination narrower than the level" },
        { kTexFormatDXT1, 0, 8, 1024, 8, 8, "empty level" },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> dst(size_t(16 * 16 * 4), 0xCD);
        EXPECT_FALSE(DecompressNativeTextureFormat(c.format, c.width, c.height, 0, blocks.data(), c.srcSize, c.dstWidth,
            c.dstHeight, dst.data())) << c.why;
        EXPECT_EQ(std::vector<uint8_t>(dst.size(), 0xCD), dst) << c.why;
    }
    EXPECT_FALSE(CanDecompressNativeTextureFormat(kTexFormatATC_RGB4));
    EXPECT_TRUE(CanDecompressNativeTextureFormat(kTexFormatDXT5));
    std::vector<uint8_t> filled(2 * 4, 0);
    FillUndecodableLevel(filled.data(), 2, 1);
    EXPECT_EQ((std::vector<uint8_t> { 255, 0, 255, 255, 255, 0, 255, 255 }), filled);
}

namespace
{
    void PutBlock(std::vector<uint8_t>& level, int index, uint32_t modulation, uint32_t color)
    {
        for (int i = 0; i < 4; ++i)
        {
            level[size_t(index) * 8 + i] = uint8_t(modulation >> (8 * i));
            level[size_t(index) * 8 + 4 + i] = uint8_t(color >> (8 * i));
        }
    }

    // Opaque colour A (R5 G5 B4) and B (R5 G5 B5) in one colour word, mode bit as given.
    uint32_t OpaqueColors(int ar, int ag, int ab4, int br, int bg, int bb, bool modeBit)
    {
        const uint32_t a = 0x8000u | (uint32_t(ar) << 10) | (uint32_t(ag) << 5) | (uint32_t(ab4) << 1);
        const uint32_t b = 0x8000u | (uint32_t(br) << 10) | (uint32_t(bg) << 5) | uint32_t(bb);
        return a | (b << 16) | (modeBit ? 1u : 0u);
    }

    std::vector<uint8_t> DecodePVRTC(int format, int width, int height, const std::vector<uint8_t>& level)
    {
        std::vector<uint8_t> out(size_t(width) * size_t(height) * 4, 0xCD);
        EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, 0, level.data(), level.size(), width, height,
            out.data()));
        return out;
    }
}

TEST(TextureDecompression, PVRTCFourBitsModulatesBetweenTheBlockColours)
{
    // Every block of the 2 x 2 grid holds A = black and B = white, so the interpolation leaves
    // them exact and each texel shows its modulation weight: 0, 3, 5 or 8 eighths of white.
    std::vector<uint8_t> level(32);
    // Texel (x, y) of each block gets the value x (rows alike).
    uint32_t modulation = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            modulation |= uint32_t(x) << (2 * (y * 4 + x));
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, modulation, OpaqueColors(0, 0, 0, 31, 31, 31, false));
    const std::vector<uint8_t> out = DecodePVRTC(kTexFormatPVRTC_RGB4, 8, 8, level);
    const int expected[4] = { 0, 255 * 3 / 8, 255 * 5 / 8, 255 };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* p = &out[size_t(y * 8 + x) * 4];
            EXPECT_EQ(expected[x % 4], p[0]) << x << "," << y;
            EXPECT_EQ(p[0], p[2]);
            EXPECT_EQ(255, p[3]);
        }

    // The punch-through mode: values 1 and 2 are halfway, 2 is transparent.
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, modulation, OpaqueColors(0, 0, 0, 31, 31, 31, true));
    const std::vector<uint8_t> punch = DecodePVRTC(kTexFormatPVRTC_RGBA4, 8, 8, level);
    for (int x = 0; x < 4; ++x)
    {
        const uint8_t* p = &punch[size_t(x) * 4];
        EXPECT_EQ(x == 0 ? 0 : x == 3 ? 255 : 127, p[0]) << x;
        EXPECT_EQ(x == 2 ? 0 : 255, p[3]) << x;
    }
}

TEST(TextureDecompression, PVRTCInterpolatesColoursBetweenBlockCentres)
{
    // 4 bpp, a 2 x 2 grid in Morton order (index = x bit << 1 | y bit). Block (0, 0) has A red
    // (31, 0, 0), the others A black; every texel takes A (modulation 0). Texel (2, 2) sits on
    // the centre of block (0, 0); texel (4, 2) halfway to block (1, 0); texel (0, 0) halfway to
    // the wrapped neighbour on both axes; a translucent colour gives alpha from its 3 bits.
    std::vector<uint8_t> level(32);
    PutBlock(level, 0, 0, OpaqueColors(31, 0, 0, 0, 0, 0, false));
    for (int i = 1; i < 4; ++i)
        PutBlock(level, i, 0, OpaqueColors(0, 0, 0, 0, 0, 0, false));
    const std::vector<uint8_t> out = DecodePVRTC(kTexFormatPVRTC_RGB4, 8, 8, level);
    auto red = [&](int x, int y) { return int(out[size_t(y * 8 + x) * 4]); };
    EXPECT_EQ(255, red(2, 2));
    EXPECT_EQ(127, red(4, 2));   // 31 x 8 / 16 = 15.5 in 5 bits: 124 + 3
    EXPECT_EQ(63, red(0, 0));    // a quarter of red
    EXPECT_EQ(0, red(6, 6));     // the centre of block (1, 1)

    // Translucent A with alpha 4 of 7 (4 bits: 8), red 15 of 4 bits everywhere.
    const uint32_t translucentA = (4u << 12) | (15u << 8);
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, 0, translucentA);
    const std::vector<uint8_t> alpha = DecodePVRTC(kTexFormatPVRTC_RGBA4, 8, 8, level);
    EXPECT_EQ(255, alpha[0]);
    EXPECT_EQ(8 * 17, alpha[3]);
}

TEST(TextureDecompression, PVRTCTwoBitsDirectAndInterpolatedModulation)
{
    // 2 bpp: blocks of 8 x 4 texels, a 2 x 2 grid for 16 x 8. All blocks A black, B white.
    std::vector<uint8_t> level(32);
    // Direct mode: one bit per texel, here set for the odd columns.
    uint32_t direct = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 1; x < 8; x += 2)
            direct |= 1u << (y * 8 + x);
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, direct, OpaqueColors(0, 0, 0, 31, 31, 31, false));
    std::vector<uint8_t> out = DecodePVRTC(kTexFormatPVRTC_RGB2, 16, 8, level);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(x % 2 ? 255 : 0, out[size_t(x) * 4]) << x;

    // Interpolated mode, stored values all 3 (weight 8) except where the flag bits sit: with
    // the first value 3 the mode is "horizontal or vertical", and value 10 chooses vertical.
    // Stored texels show 255; the missing ones average their upper and lower neighbours (255).
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, 0xFFFFFFFFu, OpaqueColors(0, 0, 0, 31, 31, 31, true));
    out = DecodePVRTC(kTexFormatPVRTC_RGB2, 16, 8, level);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(255, out[size_t(x) * 4]) << x;

    // All stored values 3 but the first, which is 0 and so also selects averaging from all four
    // neighbours: the missing texel (1, 0) averages (0, 0) = 0, (2, 0) = 8, (1, 1) = 8 and the
    // wrapped (1, 7) = 8.
    uint32_t values = 0;
    for (int slot = 0; slot < 16; ++slot)
        values |= 3u << (2 * slot);
    values &= ~3u;   // slot 0 (texel (0, 0)) value 0 and the H-and-V flag
    for (int i = 0; i < 4; ++i)
        PutBlock(level, i, values, OpaqueColors(0, 0, 0, 31, 31, 31, true));
    out = DecodePVRTC(kTexFormatPVRTC_RGB2, 16, 8, level);
    // (0 + 8 + 8 + 8 + 2) / 4 = 6 eighths of white: 255 x 6 / 8.
    EXPECT_EQ(255 * 6 / 8, out[size_t(1) * 4]);
    EXPECT_EQ(0, out[0]);
}
