/*
 * Describes pixel layouts by channel masks, built from a texture format or taken from a table of
 * known layouts that others are matched against, and supplies the luminance weights. Both tables
 * are shared and built on first use through call_once, so threads arriving together wait for a
 * finished table. They must be reached through the functions at the end, which trigger the build.
 */
#include "Runtime/Graphics/Blitter/PixelFormat.h"

#include <mutex>
#include "Runtime/Graphics/TextureFormat.h"

PixelFormatDescriptor MakeMaskFormat(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
    uint32_t numberFlag)
{
    PixelFormatDescriptor d;
    // The bit count is stored unshifted beside the flags, so it must not reach into their bits.
    d.format = uint32_t(bitsPerPixel) | numberFlag | PixelFormatDescriptor::kPixelMaskKind;
    d.redMask = red;
    d.greenMask = green;
    d.blueMask = blue;
    d.alphaMask = alpha;
    return d;
}

PixelFormatDescriptor MakeLuminanceAlphaFormat(int bitsPerPixel, uint32_t luminance, uint32_t alpha, uint32_t numberFlag)
{
    PixelFormatDescriptor d;
    d.format = uint32_t(bitsPerPixel) | numberFlag | PixelFormatDescriptor::kPixelLuminanceKind;
    d.redMask = 0;
    d.greenMask = 0;
    // Luminance has no mask of its own and is kept in blueMask, with red and green left empty.
    d.blueMask = luminance;
    d.alphaMask = alpha;
    return d;
}

PixelFormatDescriptor GetTextureFormatDescriptor(int textureFormat)
{
    const uint32_t integer = PixelFormatDescriptor::kPixelInteger;
    switch (textureFormat)
    {
        // The luminance mask is 0, so converting from this format yields alpha and black.
        case kTexFormatAlpha8: return MakeLuminanceAlphaFormat(8, 0, 0xFF, integer);
        case kTexFormatARGB4444: return MakeMaskFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, integer);
        // Masks apply to the pixel read lowest byte first, so 0x0000FF is the first byte in
        // memory.
        case kTexFormatRGB24:
        case kTexFormatBGR24: return MakeMaskFormat(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, integer);
        case kTexFormatRGBA32: return MakeMaskFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, integer);
        case kTexFormatARGB32: return MakeMaskFormat(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, integer);
        case kTexFormatARGBFloat: return MakeMaskFormat(128, 2, 4, 8, 1, PixelFormatDescriptor::kPixelFloat);
        case kTexFormatRGB565: return MakeMaskFormat(16, 0xF800, 0x07E0, 0x001F, 0, integer);
        case kTexFormatRGBA4444: return MakeMaskFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F, integer);
        case kTexFormatBGRA32: return MakeMaskFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, integer);
        default:
        {
            // An unlisted format yields a descriptor of zeros, with no bits per pixel and no
            // channels.
            PixelFormatDescriptor none = {};
            return none;
        }
    }
}

namespace
{
    PixelFormatDescriptor s_Known[kKnownPixelFormatCount];
    std::once_flag s_KnownOnce;

    void BuildKnownFormats()
    {
        const uint32_t integer = PixelFormatDescriptor::kPixelInteger;
        s_Known[kKnownL8] = MakeLuminanceAlphaFormat(8, 0xFF, 0, integer);
        s_Known[kKnownRGB332] = MakeMaskFormat(8, 0xE0, 0x1C, 0x03, 0, integer);
        s_Known[kKnownRGB565] = MakeMaskFormat(16, 0xF800, 0x07E0, 0x001F, 0, integer);
        // Red is in the highest byte here, the reverse of the RGB24 texture format, which
        // therefore does not match this entry. BGRA32 does match ARGB8888 below.
        s_Known[kKnownRGB888] = MakeMaskFormat(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, integer);
        s_Known[kKnownARGB1555] = MakeMaskFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000, integer);
        s_Known[kKnownARGB4444] = MakeMaskFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, integer);
        s_Known[kKnownARGB8888] = MakeMaskFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, integer);
    }

    LuminanceWeights s_Weights;
    std::once_flag s_WeightsOnce;

    void BuildLuminanceWeights()
    {
        for (int v = 0; v < 256; ++v)
        {
            // The columns run blue, green, red. Each product is truncated, so 255 gives 29, 149
            // and 76; they sum to 254 and can never overflow a byte.
            s_Weights[v][0] = uint8_t(float(v) * 0.114f);
            s_Weights[v][1] = uint8_t(float(v) * 0.587f);
            s_Weights[v][2] = uint8_t(float(v) * 0.299f);
            s_Weights[v][3] = 0;
        }
    }
}

int FindKnownPixelFormat(const PixelFormatDescriptor& format)
{
    std::call_once(s_KnownOnce, &BuildKnownFormats);
    for (int i = 0; i < kKnownPixelFormatCount; ++i)
        if (s_Known[i] == format)
            return i;
    return kKnownPixelFormatNone;
}

// The index must lie inside the table, so kKnownPixelFormatNone may not be passed.
const PixelFormatDescriptor& GetKnownPixelFormat(int known)
{
    std::call_once(s_KnownOnce, &BuildKnownFormats);
    return s_Known[known];
}

const LuminanceWeights& GetLuminanceWeights()
{
    std::call_once(s_WeightsOnce, &BuildLuminanceWeights);
    return s_Weights;
}
