/*
 * Checks the format tables at the edges of their ranges and the render-texture size sum under
 * different graphics caps. The first two tests need no setup, while the size test changes the
 * shared caps and resets them before and after.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"

TEST(TextureFormat, TableColumns)
{
    // One row per format, mostly at range ends: 13/14, 29/30, 47/48 and -1. Row 39 stands for the
    // reserved formats, which are valid and compressed yet have a multiple of 1.
    struct Case
    {
        int format, bytes;
        bool valid, compressed;
        int multiple, decode;
    } cases[] = {
        { 0, 0, false, false, 0, 0 }, { 1, 1, true, false, 1, 1 }, { 3, 3, true, false, 1, 1 },
        { 6, 16, true, false, 1, 1 }, { 9, 2, true, false, 1, 1 }, { 10, 0, true, true, 4, 4 },
        { 13, 2, true, false, 1, 1 }, { 14, 0, false, false, 0, 0 }, { 29, 0, false, false, 0, 0 },
        { 30, 0, true, true, 1, 16 }, { 33, 0, true, true, 1, 8 }, { 34, 0, true, true, 4, 4 },
        { 37, 4, true, false, 1, 1 }, { 39, 0, true, true, 1, 1 }, { 41, 0, true, true, 4, 4 },
        { 47, 0, true, true, 4, 4 }, { 48, 0, false, false, 0, 0 }, { -1, 0, false, false, 0, 0 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bytes, GetBytesFromTextureFormat(c.format)) << c.format;
        EXPECT_EQ(c.valid, IsValidTextureFormat(c.format)) << c.format;
        EXPECT_EQ(c.compressed, IsCompressedTextureFormat(c.format)) << c.format;
        EXPECT_EQ(c.multiple, GetTextureSizeAllowedMultiple(c.format)) << c.format;
        EXPECT_EQ(c.decode, GetTextureDecompressionBlockSize(c.format)) << c.format;
    }
    EXPECT_EQ(30, GetRowBytesFromWidthAndFormat(10, kTexFormatRGB24));
    EXPECT_EQ(16, GetMaxTextureFormatBytesPerPixel());
}

TEST(TextureFormat, RenderTextureFormats)
{
    // Runs to 20, one past the last table index, so an unknown format is covered too.
    for (int f = 0; f < 21; ++f)
    {
        EXPECT_EQ(f == 1 || f == 3, IsDepthRTFormat(f)) << f;
        EXPECT_EQ(f == 1 || f == 2 || f == 3 || f == 13 || f == 15, IsUnfilterableRTFormat(f)) << f;
    }
    EXPECT_EQ(16, GetRenderTextureColorBytesPerPixel(11));
    EXPECT_EQ(0, GetRenderTextureColorBytesPerPixel(20));
}

TEST(TextureFormat, RenderTextureMemorySizeIn64Bits)
{
    ResetGraphicsCaps();
    // A reference to the caps that the size function reads, so each assignment below affects the
    // next call.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToMipmaps = true;
    caps.hasNativeDepthTexture = false;
    caps.hasNativeShadowMap = false;
    // Colour and depth each take 256 * 256 * 4 = 262144 bytes.
    EXPECT_EQ(524288, GetRenderTextureMemorySize(256, 256, 1, 0, 2, kTexDim2D, false));
    // Six faces of colour, a third of that for mips, and a single depth buffer.
    EXPECT_EQ(1572864 + 524288 + 262144, GetRenderTextureMemorySize(256, 256, 1, 0, 2, kTexDimCUBE, true));
    EXPECT_EQ(4 * 4 * 2 * 8, GetRenderTextureMemorySize(4, 4, 8, kRTFormatRGB565, 0, kTexDim3D, false));
    // 16384 x 16384 of 16-byte pixels is 4 GiB, beyond any 32-bit count.
    EXPECT_EQ(int64_t(16384) * 16384 * 16, GetRenderTextureMemorySize(16384, 16384, 1, kRTFormatARGBFloat, 0, kTexDim2D, false));
    // From here depth and shadow-map formats add no colour bytes, so only the depth buffer counts.
    caps.hasNativeDepthTexture = true;
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(256 * 256 * 2, GetRenderTextureMemorySize(256, 256, 1, kRTFormatDepth, 1, kTexDim2D, false));
    EXPECT_EQ(0, GetRenderTextureMemorySize(256, 256, 1, kRTFormatShadowMap, 0, kTexDim2D, false));
    // Mips are requested below but the caps lack them, so no third is added.
    caps.hasRenderToMipmaps = false;
    EXPECT_EQ(256 * 256 * 4, GetRenderTextureMemorySize(256, 256, 1, 0, 0, kTexDim2D, true));
    ResetGraphicsCaps();
}
