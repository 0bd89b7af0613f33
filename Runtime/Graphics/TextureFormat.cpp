/*
 * Answers size and capability questions about texture and render-texture formats from two constant
 * tables and a few range checks. The texture table is read only through Info, which maps an
 * out-of-range format to an all-zero entry, so those lookups give 0 or false and never read past
 * the table. GetRenderTextureMemorySize combines the render-texture table with the current
 * graphics caps, so its result can change when the caps do.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
    struct FormatInfo
    {
        // Zero for compressed formats, whose sizes have to be worked out per block.
        int8_t bytesPerPixel;
        bool compressed;
        int8_t allowedMultiple;
        int8_t decodeSize;
    };

    // Indexed by format 0..47; entries not valid are all zero.
    const FormatInfo kFormats[48] = {
        { 0, false, 0, 0 },  // 0
        { 1, false, 1, 1 },  // Alpha8
        { 2, false, 1, 1 },  // ARGB4444
        { 3, false, 1, 1 },  // RGB24
        { 4, false, 1, 1 },  // RGBA32
        { 4, false, 1, 1 },  // ARGB32
        { 16, false, 1, 1 }, // ARGBFloat
        { 2, false, 1, 1 },  // RGB565
        { 3, false, 1, 1 },  // 24-bit like RGB24
        { 2, false, 1, 1 },  // 16-bit single channel
        { 0, true, 4, 4 },   // DXT1
        { 0, true, 4, 4 },   // DXT3
        { 0, true, 4, 4 },   // DXT5
        { 2, false, 1, 1 },  // RGBA4444
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, // 14-29
        { 0, true, 1, 16 },  // PVRTC_RGB2
        { 0, true, 1, 16 },  // PVRTC_RGBA2
        { 0, true, 1, 8 },   // PVRTC_RGB4
        { 0, true, 1, 8 },   // PVRTC_RGBA4
        { 0, true, 4, 4 },   // ETC_RGB4
        { 0, true, 4, 4 },   // ATC_RGB4
        { 0, true, 4, 4 },   // ATC_RGBA8
        { 4, false, 1, 1 },  // BGRA32
        { 0, true, 1, 1 },   // 38-40: reserved
        { 0, true, 1, 1 },
        { 0, true, 1, 1 },
        { 0, true, 4, 4 },   // EAC_R
        { 0, true, 4, 4 },   // EAC_R_SIGNED
        { 0, true, 4, 4 },   // EAC_RG
        { 0, true, 4, 4 },   // EAC_RG_SIGNED
        { 0, true, 4, 4 },   // ETC2_RGB
        { 0, true, 4, 4 },   // ETC2_RGBA1
        { 0, true, 4, 4 },   // ETC2_RGBA8
    };

    const FormatInfo& Info(int format)
    {
        // Static, so the returned reference stays valid after the call.
        static const FormatInfo kNone = {};
        return format >= 0 && format < 48 ? kFormats[format] : kNone;
    }

    const int8_t kRenderTextureBytes[20] = { 4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4 };
}

int GetBytesFromTextureFormat(int format)
{
    return Info(format).bytesPerPixel;
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    return width * GetBytesFromTextureFormat(format);
}

bool IsValidTextureFormat(int format)
{
    // The gap 14-29 matches the empty rows of kFormats, and the reserved 38-40 count as valid;
    // keep the ranges and the table in step.
    return (format >= 1 && format <= 13) || (format >= 30 && format <= 47);
}

bool IsCompressedTextureFormat(int format)
{
    return Info(format).compressed;
}

int GetTextureSizeAllowedMultiple(int format)
{
    return Info(format).allowedMultiple;
}

int GetTextureDecompressionBlockSize(int format)
{
    return Info(format).decodeSize;
}

int GetMinimumTextureMipSizeForFormat(int format)
{
    // For valid formats these results equal the decodeSize column, so change both together. An
    // unknown format gives 1 here but 0 there.
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33)
        return 8;
    if ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47))
        return 4;
    return 1;
}

int GetRenderTextureColorBytesPerPixel(int format)
{
    // The bound must match the length of kRenderTextureBytes.
    return format >= 0 && format < 20 ? kRenderTextureBytes[format] : 0;
}

bool IsDepthRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

bool IsUnfilterableRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatARGBHalf || format == kRTFormatShadowMap ||
        format == kRTFormatRGHalf || format == kRTFormatRHalf;
}

int64_t GetRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
    int dimension, bool mipmap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int64_t bytes = GetRenderTextureColorBytesPerPixel(colorFormat);
    // With native support the surface is counted only through depthFormat below, so its pixels are
    // not added twice.
    if ((colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap) ||
        (colorFormat == kRTFormatDepth && caps.hasNativeDepthTexture))
        bytes = 0;
    // Sides beyond any target (stored data can hold anything) count as the largest, so the sum
    // stays far inside 64 bits.
    auto side = [](int value) { return int64_t(value < 0 ? 0 : (value > 65536 ? 65536 : value)); };
    const int64_t pixels = side(width) * side(height);
    int64_t color = bytes * pixels;
    // volumeDepth matters only for a volume; the other dimensions ignore it.
    if (dimension == kTexDimCUBE)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= side(volumeDepth);
    // Each 2D level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (mipmap && caps.hasRenderToMipmaps)
        color += color / 3;
    // Depth is added once, without faces, slices or mips: 24-bit depth at 256 x 256 adds 262144
    // bytes.
    const int depthBytes = depthFormat == kDepthFormat16 ? 2 : depthFormat == kDepthFormat24 ? 4 : 0;
    return color + pixels * depthBytes;
}
