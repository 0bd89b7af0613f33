/*
 * Runs the pixel functions on small images built by hand in local arrays, so that expected bytes
 * and colours can be worked out on paper. Writes are checked mostly through the raw bytes and
 * reads through the returned colour. Error cases capture the log and compare its text, so a
 * reworded message fails here too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureFormat.h"

// Repeating must land in 0..size - 1 for negative input too: -9 in size 4 is -9 + 12 = 3, where
// the % operator alone gives -1. A size of 0 gives 0 and must not be divided by.
TEST(PixelAccess, WrapClampsOrRepeats)
{
    struct Case
    {
        int c, size, clamp, expected;
    } cases[] = {
        { -1, 4, 0, 3 }, { 5, 4, 0, 1 }, { -1, 4, 1, 0 }, { 5, 4, 1, 3 }, { -9, 4, 0, 3 }, { 2, 4, 0, 2 },
        { 7, 0, 0, 0 }, { 7, 0, 1, 0 }, { -2147483647 - 1, 3, 0, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WrapPixelCoordinate(c.c, c.size, c.clamp)) << c.c << " in " << c.size;

    uint8_t pixels[4 * 4 * 4] = {};
    ImageReference image(4, 4, 16, kTexFormatRGBA32, pixels);
    // (-1, 5) repeats to (3, 1), byte 28, and clamps to (0, 3), byte 48, so the two modes touch
    // different pixels.
    SetImagePixel(image, -1, 5, 0, ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(255, pixels[(1 * 4 + 3) * 4]);
    SetImagePixel(image, -1, 5, 1, ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(255, pixels[(3 * 4 + 0) * 4]);
}

TEST(PixelAccess, ColoursConvertByFormat)
{
    uint8_t rgba[4] = {};
    ImageReference image(1, 1, 4, kTexFormatRGBA32, rgba);
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.25
    // gives 63.75 and so 64.
    SetImagePixel(image, 0, 0, 1, ColorRGBA(1.2f, 0.5f, -0.1f, 0.25f));
    EXPECT_EQ((std::vector<uint8_t> { 255, 128, 0, 64 }), std::vector<uint8_t>(rgba, rgba + 4));
    // NaN has to become 0. The red byte still holds 255 from the write before, so a skipped write
    // would show.
    SetImagePixel(image, 0, 0, 1, ColorRGBA(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1));
    EXPECT_EQ(0, rgba[0]);

    // Bytes in memory order and the colour they must read as. Channels a format lacks read as 255.
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBA32 color;
    } cases[] = {
        { kTexFormatAlpha8, { 128 }, ColorRGBA32(255, 255, 255, 128) },
        { kTexFormatRGB24, { 1, 2, 3 }, ColorRGBA32(1, 2, 3, 255) },
        { kTexFormatRGBA32, { 1, 2, 3, 4 }, ColorRGBA32(1, 2, 3, 4) },
        { kTexFormatARGB32, { 10, 20, 30, 40 }, ColorRGBA32(20, 30, 40, 10) },
        { kTexFormatBGRA32, { 1, 2, 3, 4 }, ColorRGBA32(3, 2, 1, 4) },
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 out;
        GetImagePixel(out, c.bytes.data(), 1, 1, c.format, 0, 0, 0);
        EXPECT_EQ(c.color, out) << c.format;
        ColorRGBA block;
        ASSERT_TRUE(GetImagePixelBlock(c.bytes.data(), 1, 1, c.format, 0, 0, 1, 1, &block));
        EXPECT_EQ(c.color.ToColorRGBA(), block) << c.format;
    }
    // Writing: Alpha8 keeps only alpha, RGB24 ignores it, ARGB32 puts it first.
    uint8_t a8 = 0, rgb[3] = {}, argb[4] = {};
    // Times 255 these are 51, 102, 153 and 204, all different, so swapped channels are noticed.
    const ColorRGBA c(0.2f, 0.4f, 0.6f, 0.8f);
    ImageReference a8Image(1, 1, 1, kTexFormatAlpha8, &a8), rgbImage(1, 1, 3, kTexFormatRGB24, rgb),
        argbImage(1, 1, 4, kTexFormatARGB32, argb);
    SetImagePixel(a8Image, 0, 0, 0, c);
    SetImagePixel(rgbImage, 0, 0, 0, c);
    SetImagePixel(argbImage, 0, 0, 0, c);
    EXPECT_EQ(204, a8);
    EXPECT_EQ((std::vector<uint8_t> { 51, 102, 153 }), std::vector<uint8_t>(rgb, rgb + 3));
    EXPECT_EQ((std::vector<uint8_t> { 204, 51, 102, 153 }), std::vector<uint8_t>(argb, argb + 4));
}

TEST(PixelAccess, BilinearSamplesAtTheLowerLeftCorner)
{
    // 2 x 2 RGBA32, red 0, 100 / 200, 40. At (0.5, 0.5) the four samples are (1, 1), (2, 1),
    // (1, 2), (2, 2) with no fraction: pixel (1, 1) with either wrap.
    const uint8_t p[16] = { 0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255, 40, 0, 0, 255 };
    // The neighbours at x = 2 or y = 2 wrap to different pixels in the two modes, but their weight
    // is 0, so both give 40.
    for (int clamp : { 0, 1 })
    {
        ColorRGBA out;
        GetImagePixelBilinear(out, p, 2, 2, kTexFormatRGBA32, clamp, 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(40.0f / 255.0f, out.r) << clamp;
    }
    ColorRGBA mid;
    // 0.25 x 2 = 0.5 lies halfway between red 0 and red 100 in row 0, hence 50.
    GetImagePixelBilinear(mid, p, 2, 2, kTexFormatRGBA32, 1, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(50.0f / 255.0f, mid.r);
    LogCapture log;
    GetImagePixelBilinear(mid, p, 2, 2, kTexFormatRGB565, 1, 0.25f, 0.0f);
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), mid);
    EXPECT_TRUE(log.Contains("needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(PixelAccess, DXTImagesAreReadThroughTheirBlocks)
{
    // A 6 x 4 DXT1 image has two blocks across: red (c0 = c1 = 0xF800) and blue.
    uint8_t blocks[16] = { 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0 };
    ColorRGBA32 out;
    // The second block starts at x = 4 and byte 8, so (3, 2) is red and (5, 3) blue. The index
    // bits are all 0 and pick c0.
    GetImagePixel(out, blocks, 6, 4, kTexFormatDXT1, 0, 3, 2);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), out);
    GetImagePixel(out, blocks, 6, 4, kTexFormatDXT1, 0, 5, 3);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), out);
    std::vector<ColorRGBA> row(4);
    // Covers x = 2 to 5 across the block edge: elements 0 and 1 are red, 2 and 3 blue.
    ASSERT_TRUE(GetImagePixelBlock(blocks, 6, 4, kTexFormatDXT1, 2, 1, 4, 1, row.data()));
    EXPECT_EQ(ColorRGBA(1, 0, 0, 1), row[1]);
    EXPECT_EQ(ColorRGBA(0, 0, 1, 1), row[2]);
}

TEST(PixelAccess, BlockErrorsAndTheirTexts)
{
    uint8_t pixels[4 * 4 * 4] = {};
    std::vector<ColorRGBA> colors(16, ColorRGBA(1, 1, 1, 1));
    // With x and y both negative the text names y. In the last case x + width does not fit an int,
    // so the check must not depend on that sum.
    struct ReadCase
    {
        int x, y, w, h, format;
        const char* text;
    } reads[] = {
        { -1, -2, 1, 1, kTexFormatRGBA32, "Texture rectangle is out of bounds (-2 < 0)" },
        { 3, 0, 2, 1, kTexFormatRGBA32, "Texture rectangle is out of bounds (3 + 2 > 4)" },
        { 0, 0, 0, 1, kTexFormatRGBA32, "Width and height must be positive" },
        { 0, 0, 1, 1, kTexFormatRGB565, "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT" },
        { 2147483647, 0, 2, 1, kTexFormatRGBA32, "Texture rectangle is out of bounds (2147483647 + 2 > 4)" },
    };
    for (const ReadCase& c : reads)
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixelBlock(pixels, 4, 4, c.format, c.x, c.y, c.w, c.h, colors.data())) << c.text;
        ASSERT_EQ(1u, log.entries().size()) << c.text;
        EXPECT_EQ(c.text, log.entries()[0]);
    }
    // BGRA32 can be read but not written, and 4 x 4 needs 16 colours, so an array size of 15 is
    // refused.
    struct WriteCase
    {
        int x, y, w, h, arraySize, format;
        const char* text;
    } writes[] = {
        { 0, 0, 1, 1, 16, kTexFormatDXT5, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8" },
        { 0, 0, 1, -1, 16, kTexFormatRGBA32, "Width and height must be positive" },
        { 0, 0, 4, 4, 15, kTexFormatRGBA32, "Array size must be at least width*height" },
        { 1, 0, 4, 1, 16, kTexFormatRGBA32, "Texture rectangle is out of bounds" },
        { 0, 0, 1, 1, 16, kTexFormatBGRA32, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8" },
    };
    for (const WriteCase& c : writes)
    {
        LogCapture log;
        EXPECT_FALSE(SetImagePixelBlock(pixels, 4, 4, c.format, c.x, c.y, c.w, c.h, c.arraySize, colors.data())) << c.text;
        ASSERT_EQ(1u, log.entries().size()) << c.text;
        EXPECT_EQ(c.text, log.entries()[0]);
    }
    // The source colours are white, so a refused call that wrote anything would leave a non-zero
    // byte.
    EXPECT_EQ(std::vector<uint8_t>(64, 0), std::vector<uint8_t>(pixels, pixels + 64));

    // A rectangle is written row-major.
    std::vector<ColorRGBA> two = { ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1) };
    // One wide and two high: element 0 goes to (1, 2), its red at byte 36, and element 1 to (1,
    // 3), its green at byte 53.
    ASSERT_TRUE(SetImagePixelBlock(pixels, 4, 4, kTexFormatRGBA32, 1, 2, 1, 2, 2, two.data()));
    EXPECT_EQ(255, pixels[(2 * 4 + 1) * 4 + 0]);
    EXPECT_EQ(255, pixels[(3 * 4 + 1) * 4 + 1]);
}
