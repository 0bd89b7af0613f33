/*
 * Checks image references, owning images and the size, mip and block operations on small buffers
 * whose expected bytes can be worked out by hand. Many buffers are filled with a marker such as
 * 0xEE first, so a stray or missing write shows up. Each test builds its own data, so they do not
 * depend on one another's order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

// A null pointer, a zero width or one of these three formats must each yield a reference without
// image data, on which the operations have no effect.
TEST(ImageReference, UnusableReferencesDoNothing)
{
    uint8_t pixels[64];
    memset(pixels, 0xEE, sizeof(pixels));
    ImageReference null(4, 4, 16, kTexFormatRGBA32, nullptr);
    ImageReference empty(0, 4, 16, kTexFormatRGBA32, pixels);
    ImageReference alphaLum(4, 4, 8, kTexFormatAlphaLum16, pixels);
    ImageReference dxt(4, 4, 8, kTexFormatDXT1, pixels);
    ImageReference pvrtc(4, 4, 8, kTexFormatPVRTC_RGB2, pixels);
    ImageReference good(4, 4, 16, kTexFormatRGBA32, pixels);
    for (ImageReference* r : { &null, &empty, &alphaLum, &dxt, &pvrtc })
    {
        EXPECT_EQ(nullptr, r->GetImageData());
        // Blits run in both directions, so an unusable reference is tried as source and as
        // destination. The marker bytes checked at the end belong to the good image too.
        good.BlitImage(*r);
        r->BlitImage(good);
        r->ClearImage(ColorRGBA32(1, 2, 3, 4));
        r->FlipImageY();
    }
    for (uint8_t b : pixels)
        EXPECT_EQ(0xEE, b);
}

TEST(ImageReference, ClipImageKeepsTheRequestedWidthFromANegativeOrigin)
{
    std::vector<uint8_t> pixels(10 * 10 * 4);
    const ImageReference image(10, 10, 40, kTexFormatRGBA32, pixels.data());
    // The origin moves from -5 to 0 while the width stays 8. The height is cut to the 7 rows left
    // below row 3.
    const ImageReference clip = image.ClipImage(-5, 3, 8, 20);
    EXPECT_EQ(8, clip.GetWidth());
    EXPECT_EQ(7, clip.GetHeight());
    // The clip is a view into the same memory, so it keeps the parent's 40-byte rows and starts 3
    // x 40 bytes in.
    EXPECT_EQ(40, clip.GetRowBytes());
    EXPECT_EQ(pixels.data() + 3 * 40, clip.GetImageData());
    const ImageReference inside = image.ClipImage(2, 1, 3, 2);
    // Row 1 is 40 bytes in, and column 2 adds 2 x 4 bytes.
    EXPECT_EQ(pixels.data() + 40 + 8, inside.GetImageData());
    // An origin equal to the width leaves no columns, so the clip has no data.
    EXPECT_EQ(nullptr, image.ClipImage(10, 0, 5, 5).GetImageData());
    EXPECT_EQ(0, image.ClipImage(3, 3, -2, 5).GetWidth());
    EXPECT_EQ(nullptr, ImageReference().ClipImage(0, 0, 1, 1).GetImageData());
}

// With three rows the outer two swap and the middle one stays. A single row must come through
// unchanged.
TEST(ImageReference, FlipImageYSwapsRowsAroundTheMiddle)
{
    uint8_t rows[3][3] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } };
    ImageReference three(1, 3, 3, kTexFormatRGB24, rows);
    three.FlipImageY();
    EXPECT_EQ(7, rows[0][0]);
    EXPECT_EQ(4, rows[1][0]);
    EXPECT_EQ(1, rows[2][0]);
    ImageReference one(1, 1, 3, kTexFormatRGB24, rows);
    one.FlipImageY();
    EXPECT_EQ(7, rows[0][0]);
}

TEST(ImageReference, ClearImageSetsTheChosenChannels)
{
    uint8_t rgba[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Only bytes 3 and 7, the alpha of the two pixels, may change.
    ImageReference(2, 1, 8, kTexFormatRGBA32, rgba).ClearImage(ColorRGBA32(90, 91, 92, 93), ImageReference::kClearAlpha);
    EXPECT_EQ((std::vector<uint8_t> { 1, 2, 3, 93, 5, 6, 7, 93 }), std::vector<uint8_t>(rgba, rgba + 8));
    uint8_t alpha[2] = { 7, 7 };
    ImageReference a8(2, 1, 2, kTexFormatAlpha8, alpha);
    // Alpha8 has no colour channels, so a colour-only clear leaves the 7 in place.
    a8.ClearImage(ColorRGBA32(255, 255, 255, 50), ImageReference::kClearColor);
    EXPECT_EQ(7, alpha[0]);
    a8.ClearImage(ColorRGBA32(255, 255, 255, 50), ImageReference::kClearAlpha);
    EXPECT_EQ(50, alpha[1]);
    uint16_t rgb565[2] = { 0x1234, 0x1234 };
    ImageReference(2, 1, 4, kTexFormatRGB565, rgb565).ClearImage(ColorRGBA32(255, 128, 0, 9), ImageReference::kClearColor);
    // Red 255 becomes 31 in the top five bits (0xF800) and green 128 becomes 32 in the middle six
    // (0x0400), together 0xFC00.
    EXPECT_EQ(0xFC00, rgb565[0]);
    EXPECT_EQ(0xFC00, rgb565[1]);
    uint16_t argb4444 = 0x0ABC;
    ImageReference(1, 1, 2, kTexFormatARGB4444, &argb4444).ClearImage(ColorRGBA32(0, 0, 0, 0xFF), ImageReference::kClearAlpha);
    // Alpha is the top nibble: 0xFF shrinks to 0xF and the colour nibbles ABC stay.
    EXPECT_EQ(0xFABC, argb4444);

    // The capture has to exist before the clear that logs. Clearing a float image reports a
    // message and leaves the values alone.
    LogCapture log;
    float f[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    ImageReference(1, 1, 16, kTexFormatARGBFloat, f).ClearImage(ColorRGBA32(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(0.5f, f[0]);
}

TEST(Image, OwnsSpareBytesAndReusesItsBlock)
{
    Image image(3, 2, kTexFormatRGB24);
    ASSERT_NE(nullptr, image.GetImageData());
    // Rows are packed without padding: 3 pixels of 3 bytes.
    EXPECT_EQ(9, image.GetRowBytes());
    EXPECT_EQ(0u, uintptr_t(image.GetImageData()) % 16);
    uint8_t* block = image.GetImageData();
    // 2 x 2 RGB24 needs 12 bytes where 3 x 2 needed 18, so the block is kept and only the layout
    // changes.
    image.Reformat(2, 2, kTexFormatRGB24);
    EXPECT_EQ(block, image.GetImageData());
    EXPECT_EQ(6, image.GetRowBytes());
    image.Reformat(1, 2, kTexFormatRGB24, true);
    EXPECT_EQ(3, image.GetRowBytes());
    // A zero side leaves the image without data, as does the compressed format below.
    image.Reformat(0, 2, kTexFormatRGB24);
    EXPECT_EQ(nullptr, image.GetImageData());
    Image none(4, 4, kTexFormatDXT5);
    EXPECT_EQ(nullptr, none.GetImageData());
}

TEST(Image, SetImageFromItselfConvertsAndScales)
{
    Image image(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = { 0, 10, 20, 255, 255, 30, 40, 255 };
    memcpy(image.GetImageData(), pixels, 8);
    // Source and destination are the same image, so the old pixels must survive until they are
    // read. Stretching 2 pixels to 4 gives reds 0 at pixel 1 and 255 at pixel 2, with no blended
    // value between.
    image.ConvertImage(4, 1, kTexFormatRGBA32, 1);
    ASSERT_EQ(4, image.GetWidth());
    EXPECT_EQ(0, image.GetImageData()[4]);
    EXPECT_EQ(255, image.GetImageData()[8]);
    image.ConvertImage(4, 1, kTexFormatRGB24, 0);
    EXPECT_EQ(kTexFormatRGB24, image.GetFormat());
    EXPECT_EQ(12, image.GetRowBytes());
    // Pixel 3 starts at byte 9 in RGB24, so byte 10 is its green, still 30 from the original
    // second pixel.
    EXPECT_EQ(30, image.GetImageData()[3 * 3 + 1]);
}

// The last case needs 2^28 pixels x 16 bytes = 2^32, which a 32-bit size could not hold. The 1 x 1
// PVRTC cases check the minimum level size.
TEST(ImageOperations, LevelAndChainSizes)
{
    struct Case
    {
        int width, height, format;
        int64_t bytes;
    } cases[] = {
        { 5, 5, kTexFormatDXT1, 32 }, { 1, 1, kTexFormatPVRTC_RGB4, 32 }, { 3, 3, kTexFormatRGB24, 27 },
        { 1, 1, kTexFormatPVRTC_RGB2, 32 }, { 2, 2, kTexFormatETC2_RGBA8, 16 }, { 8, 8, 39, 0 },
        { 16384, 16384, kTexFormatARGBFloat, int64_t(1) << 32 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, c.format)) << c.width << "x" << c.height << " " << c.format;
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 64, 1));
    EXPECT_EQ(0, CalculateMipMapCount3D(0, 0, 0));
    // Depth counts like the other sides: 4 slices of 1 x 1 give 3 levels.
    EXPECT_EQ(3, CalculateMipMapCount3D(1, 1, 4));
    // Five levels of 16, 8, 4, 2 and 1 pixels at 4 bytes add up to 124.
    EXPECT_EQ(16 * 4 + 8 * 4 + 4 * 4 + 2 * 4 + 4, CalculateImageMipMapSize(16, 1, kTexFormatRGBA32));
    EXPECT_EQ(0, CalculateMipMapsSize(0, 4, kTexFormatRGBA32, 3));
    EXPECT_EQ(4 * 4 * 4 + 2 * 2 * 4, CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 2));
}

TEST(ImageOperations, CreateMipMapOfAVolumeAveragesSlicePairs)
{
    // 4 x 4 x 3 RGBA32: level 1 is 2 x 2 x 1 from slices 0 and 1, level 2 is 1 x 1 x 1.
    std::vector<uint8_t> levels(4 * 4 * 3 * 4 + 2 * 2 * 4 + 4 + 16, 0xEE);
    // Slices hold 40, 80 and 120. The third must leave no trace in level 1, as it has no partner.
    for (int slice = 0; slice < 3; ++slice)
        memset(&levels[size_t(slice) * 64], 40 * (slice + 1), 64);
    CreateMipMap(levels.data(), 4, 4, 3, kTexFormatRGBA32);
    EXPECT_EQ(60, levels[192]);          // (40 + 80) / 2
    EXPECT_EQ(60, levels[192 + 15]);
    EXPECT_EQ(60, levels[208]);          // 1 x 1 from the 2 x 2
    // The chain ends at 192 + 16 + 4 = 212, so this byte must still be the marker.
    EXPECT_EQ(0xEE, levels[212]);

    // 2D: each level filtered from the one before.
    std::vector<uint8_t> flat(4 * 4 * 4 + 2 * 2 * 4 + 4, 0);
    // Red is 0 in the upper two rows and 200 in the lower two. Level 1 keeps that split between
    // its rows, and level 2 averages it to 100.
    for (int i = 0; i < 16; ++i)
        flat[size_t(i) * 4] = uint8_t(i < 8 ? 0 : 200);
    CreateMipMap(flat.data(), 4, 4, 1, kTexFormatRGBA32);
    EXPECT_EQ(0, flat[64]);
    EXPECT_EQ(200, flat[64 + 8]);
    EXPECT_EQ(100, flat[80]);
}

TEST(ImageOperations, CompressedCopiesAndDXT1Widening)
{
    // An 8 x 4 DXT1 level (2 blocks) copied into a 12 x 8 one (3 x 2 blocks), clearing the rest.
    std::vector<uint8_t> src(16), dst(48, 0xEE);
    // Values 1 to 16 are distinct and never 0, so copied bytes cannot be mistaken for cleared ones
    // or for misplaced ones.
    for (int i = 0; i < 16; ++i)
        src[size_t(i)] = uint8_t(i + 1);
    BlitCopyCompressedImage(kTexFormatDXT1, src.data(), 8, 4, dst.data(), 12, 8, true);
    EXPECT_EQ(0, memcmp(dst.data(), src.data(), 16));
    // The 32 zeros are the third block of the first row (8 bytes) and the whole second row (24
    // bytes).
    EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(dst.begin() + 16, dst.end()));
    // Into a narrower level only what fits is copied.
    std::vector<uint8_t> narrow(8, 0xEE);
    BlitCopyCompressedImage(kTexFormatDXT1, src.data(), 8, 4, narrow.data(), 4, 4, false);
    EXPECT_EQ(0, memcmp(narrow.data(), src.data(), 8));

    // A DXT1 block widened to DXT5 decodes to the same colours with alpha 255.
    const uint8_t dxt1[8] = { 0x00, 0xF8, 0x1F, 0x00, 0x1B, 0xE4, 0x00, 0xFF };
    uint8_t dxt5[16];
    ConvertDXT1ToDXT5(dxt1, 4, 4, dxt5, 4);
    uint8_t a[64], b[64];
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 4, 4, 0, dxt1, 8, 4, 4, a));
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT5, 4, 4, 0, dxt5, 16, 4, 4, b));
    // Comparing all 64 decoded bytes covers colour and alpha of the 16 pixels.
    EXPECT_EQ(0, memcmp(a, b, 64));
    for (int i = 3; i < 64; i += 4)
        EXPECT_EQ(255, b[i]);
}

TEST(ImageOperations, PadImageBorderRepeatsTheLastUsedPixels)
{
    // A 3 x 3 Alpha8 image with a used 2 x 2 corner (memory rows 0 and 1).
    uint8_t p[9] = { 1, 2, 0, 3, 4, 0, 0, 0, 0 };
    ImageReference image(3, 3, 3, kTexFormatAlpha8, p);
    PadImageBorder(image, 2, 2);
    EXPECT_EQ((std::vector<uint8_t> { 1, 2, 2, 3, 4, 4, 3, 4, 4 }), std::vector<uint8_t>(p, p + 9));
}
