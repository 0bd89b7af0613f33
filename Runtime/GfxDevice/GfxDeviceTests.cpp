#include <gtest/gtest.h>

#include <png.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/ImageEncoding.h"
#include "Runtime/GfxDevice/RenderBufferManager.h"

namespace
{
    struct DecodedPNG
    {
        bool ok = false;
        int width = 0;
        int height = 0;
        int colorType = -1;
        std::vector<uint8_t> rows; // top row first
    };

    DecodedPNG Decode(const dynamic_array<uint8_t>& bytes)
    {
        DecodedPNG out;
        png_image image;
        memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return out;
        out.colorType = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 1 : 0;
        image.format = PNG_FORMAT_RGB;
        out.rows.resize(PNG_IMAGE_SIZE(image));
        out.ok = png_image_finish_read(&image, nullptr, out.rows.data(), 0, nullptr) != 0;
        out.width = int(image.width);
        out.height = int(image.height);
        return out;
    }
}

TEST(ImageEncoding, PNGHoldsTheRGBPixelsWithTheBottomRowLast)
{
    // 2 x 2 RGB, first row is the bottom one: red, green / blue, white.
    std::vector<uint8_t> rgb = { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 };
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodePNG(rgb.data(), 2, 2, png));
    DecodedPNG decoded = Decode(png);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(2, decoded.width);
    EXPECT_EQ(2, decoded.height);
    EXPECT_EQ(0, decoded.colorType) << "no alpha channel";
    const std::vector<uint8_t> expected = { 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0 };
    EXPECT_EQ(expected, decoded.rows);

    EXPECT_FALSE(EncodePNG(rgb.data(), 0, 2, png));
    EXPECT_FALSE(EncodePNG(nullptr, 2, 2, png));
    // 1 GiB of pixels is the limit; the size is refused before any pixel is read.
    EXPECT_FALSE(EncodePNG(rgb.data(), 32768, 16384, png));
}

TEST(RenderBufferManager, FreeBuffersUnusedForMoreThanFifteenFramesAreReleased)
{
    CreateRenderBufferManager();
    RenderBufferManager& pool = *GetRenderBufferManagerPtr();
    int kept = pool.GetTempBuffer(64, 64);
    int freed = pool.GetTempBuffer(32, 32);
    pool.ReleaseTempBuffer(freed);
    EXPECT_EQ(freed, pool.GetTempBuffer(32, 32)) << "a free buffer of the size is reused";
    pool.ReleaseTempBuffer(freed);
    for (int frame = 0; frame < 15; ++frame)
        ReleaseUnusedRenderBuffers();
    EXPECT_EQ(2u, pool.GetBufferCount()) << "15 frames unused is not yet more than 15";
    ReleaseUnusedRenderBuffers();
    EXPECT_EQ(1u, pool.GetBufferCount());
    for (int frame = 0; frame < 40; ++frame)
        ReleaseUnusedRenderBuffers();
    EXPECT_EQ(1u, pool.GetBufferCount()) << "a buffer in use stays";
    pool.ReleaseTempBuffer(kept);
    ReleaseAllRenderBuffers();
    EXPECT_EQ(0u, pool.GetBufferCount());
    DeleteRenderBufferManager();
    EXPECT_EQ(nullptr, GetRenderBufferManagerPtr());
}
