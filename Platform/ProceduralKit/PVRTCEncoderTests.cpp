/*
 * Checks the PVRTC encoder by decoding its blocks with the runtime's decoder and comparing texels.
 * Uniform levels must come back exactly, a checker must keep its colours at block centres, and a
 * shuffled output must survive the whole path from package through linker and kit to decoded
 * levels. The test colours are chosen to lose nothing in quantization, so the comparisons can be
 * exact.
 */
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "Platform/ProceduralKit/MipChain.h"
#include "Platform/ProceduralKit/PVRTCEncoder.h"
#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"
#include "Runtime/Graphics/TextureDecompression/PVRTCDecoder.h"

namespace
{
    // Colours the block words hold exactly: 5-bit channels replicated into 8 bits for opaque
    // colours; 4-bit red and green, 3-bit blue and alpha for translucent ones.
    uint8_t Five(int v) { return uint8_t(v << 3 | v >> 2); }
    // Widens 4 bits to 5 and then to 8, for channels stored in 4 bits, such as the blue of an
    // opaque colour A. For example 9 becomes 19 and then 156, which the encoder quantizes back to
    // 9.
    uint8_t FourOfFive(int v) { return Five(v << 1 | v >> 3); }

    std::vector<uint8_t> Decode(const std::vector<uint8_t>& blocks, int width, int height)
    {
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        EXPECT_TRUE(DecodePVRTCLevel(blocks.data(), blocks.size(), width, height, false, rgba.data()));
        return rgba;
    }

    // The buffer is sized by LevelBytes, so even a 2 x 2 level gets the 32 bytes of the four
    // blocks that the encoder writes.
    std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgba, int width, int height)
    {
        std::vector<uint8_t> blocks(ProceduralMipChain::LevelBytes(width, height, kSubstancePixelPVRTC4, 0));
        ProceduralPVRTC::EncodeLevel4bpp(rgba.data(), width, height, blocks.data());
        return blocks;
    }
}

TEST(ProceduralPVRTC, UniformLevelsDecodeToTheirColourEverywhere)
{
    struct Case
    {
        uint8_t color[4];
        int width, height;
    };
    // The sizes cover a square level, a wide one of 8 x 2 blocks, the smallest level that needs no
    // repeating, and one whose texels are repeated to fill its blocks. Alpha 102 takes the
    // translucent layout, where it is stored as 3.
    const Case cases[] = {
        { { Five(31), Five(10), FourOfFive(3), 255 }, 16, 16 },
        { { Five(0), Five(17), FourOfFive(15), 255 }, 32, 8 },
        { { FourOfFive(9), FourOfFive(4), Five(9) /* 3-bit blue 2 */, 102 }, 8, 8 },
        { { Five(20), Five(20), FourOfFive(5), 255 }, 2, 2 },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> rgba(size_t(c.width) * c.height * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = c.color[i % 4];
        const std::vector<uint8_t> decoded = Decode(Encode(rgba, c.width, c.height), c.width, c.height);
        for (size_t i = 0; i < rgba.size(); ++i)
            ASSERT_EQ(rgba[i], decoded[i]) << c.width << "x" << c.height << " byte " << i;
    }
}

TEST(ProceduralPVRTC, BlockCentresDecodeToTheBlockAverages)
{
    // A checker of 4 x 4 cells, one colour per block; a decoder blends neighbouring blocks but
    // returns each block's own colour at its centre texel (2, 2).
    const int side = 32;
    // Both colours are opaque and differ in every colour channel, so a blend of the two is easy to
    // tell from either.
    const uint8_t a[4] = { Five(31), Five(0), FourOfFive(0), 255 }, b[4] = { Five(0), Five(12), FourOfFive(15), 255 };
    std::vector<uint8_t> rgba(side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            memcpy(&rgba[(y * side + x) * 4], ((x / 4 + y / 4) & 1) ? b : a, 4);
    const std::vector<uint8_t> decoded = Decode(Encode(rgba, side, side), side, side);
    for (int by = 0; by < side / 4; ++by)
        for (int bx = 0; bx < side / 4; ++bx)
        {
            // Byte offset of the centre texel: block (1, 0) has it at (6, 2), which is (2 * 32 +
            // 6) * 4 = 280.
            const int p = ((by * 4 + 2) * side + bx * 4 + 2) * 4;
            EXPECT_EQ(0, memcmp(&rgba[p], &decoded[p], 4)) << bx << "," << by;
        }
    // Colours between block centres are blends: not the checker's sharp edges.
    EXPECT_NE(0, memcmp(&rgba[0], &decoded[0], 4));
}

TEST(ProceduralPVRTC, AShuffledPVRTCOutputDecodesToItsSource)
{
    // An opaque flat colour in PVRTC from the kit, with its levels, decodes to the RGBA output.
    ProceduralPackageWriter w;
    // The size is given as log2 values, so 5 and 4 make the output 32 x 16.
    w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 5, 4 }, { 10 });
    w.AddOutput(10, "flat", w.AddConstant(Rgba(Five(20) / 255.0f, Five(5) / 255.0f, FourOfFive(9) / 255.0f, 1)));
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    ASSERT_EQ(0, substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget));
    ASSERT_EQ(0, substanceLinkerHandleInit(&linker, context));
    const std::vector<uint8_t> package = w.Write();
    ASSERT_EQ(0, substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()));
    SubstanceChannelLayout layout = {};
    // Each channel reads the same channel of output 10, so the shuffle changes the format but not
    // the colour.
    for (uint32_t i = 0; i < 4; ++i)
        layout.entries[i] = { 10, i, 0, 1 };
    uint32_t uid = 0;
    ASSERT_EQ(0, substanceLinkerHandleCreateShuffledOutput(linker, &uid, kSubstancePixelPVRTC4, 0, kSubstanceLayoutChannels, &layout));
    const void* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(0, substanceLinkerHandleLink(linker, &data, &size));
    // The linked data belongs to the linker handle, so it is copied before the handle is released.
    const std::vector<uint8_t> linked(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // The handle goes first, since the context refuses release while one is open.
    EXPECT_EQ(0, substanceLinkerHandleRelease(linker));
    EXPECT_EQ(0, substanceLinkerContextRelease(context));

    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, linked);
    ASSERT_NE(nullptr, handle);
    ASSERT_EQ(0, ComputeOutputs(handle, { uid }));
    const SubstanceTexture& texture = FindFetched(recorder, uid)->texture;
    EXPECT_EQ(kSubstancePixelPVRTC4, texture.pixelFormat);
    EXPECT_EQ(32, texture.level0Width);
    EXPECT_EQ(16, texture.level0Height);
    // Six levels, 32 x 16 down to 1 x 1 (each at least 8 x 8), and one more.
    EXPECT_EQ(uint64_t(256 + 64 + 32 * 5), recorder.events[0].value);
    const uint8_t expected[4] = { Five(20), Five(5), FourOfFive(9), 255 };
    const uint8_t* level = static_cast<const uint8_t*>(texture.buffer);
    // The levels lie one after another in the buffer: 256 bytes, 64 bytes, then four of 32, so the
    // last one starts at 416. Its size is 1 x 1, but it still holds a full 2 x 2 group of blocks.
    for (int i = 0; i < 6; ++i)
    {
        // The shorter side reaches 1 first: level 5 would be 1 x 0 without the lower limit.
        const int w = std::max(32 >> i, 1), h = std::max(16 >> i, 1);
        const size_t bytes = ProceduralMipChain::LevelBytes(32, 16, kSubstancePixelPVRTC4, i);
        const std::vector<uint8_t> decoded = Decode(std::vector<uint8_t>(level, level + bytes), w, h);
        for (int p = 0; p < w * h; ++p)
            ASSERT_EQ(0, memcmp(expected, &decoded[p * 4], 4)) << "level " << i << " texel " << p;
        // Advances by the stored size and not by the texel count, which is smaller for levels
        // under 8 x 8.
        level += bytes;
    }
    EXPECT_EQ(0, substanceHandleRelease(handle));
}
