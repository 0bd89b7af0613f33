#pragma once

#include <cstdint>

// A pixel layout: bits per pixel and the bit masks of its channels in the little-endian pixel
// word. The luminance kind keeps its luminance mask in the blue slot.
struct PixelFormatDescriptor
{
    uint32_t format;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;

    bool operator==(const PixelFormatDescriptor& o) const
    {
        return format == o.format && redMask == o.redMask && greenMask == o.greenMask && blueMask == o.blueMask &&
            alphaMask == o.alphaMask;
    }
    bool operator!=(const PixelFormatDescriptor& o) const { return !(*this == o); }

    int GetBitsPerPixel() const { return int(format & 0xFFFF); }
    // Bits per pixel rounded down to whole bytes.
    int GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }
    bool IsInteger() const { return (format & kPixelInteger) != 0; }
    bool IsLuminance() const { return (format & kPixelLuminanceKind) != 0; }
    bool IsHalfFloat() const { return (format & kPixelHalfFloat) != 0; }
    bool IsFloat() const { return (format & kPixelFloat) != 0; }
    uint32_t GetLuminanceMask() const { return blueMask; }

    enum : uint32_t
    {
        kPixelInteger = 0x80000000u,
        kPixelHalfFloat = 0x40000000u,
        kPixelFloat = 0x20000000u,
        kPixelMaskKind = 0x10000000u,
        kPixelLuminanceKind = 0x08000000u,
    };
};

PixelFormatDescriptor MakeMaskFormat(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
    uint32_t numberFlag);
PixelFormatDescriptor MakeLuminanceAlphaFormat(int bitsPerPixel, uint32_t luminance, uint32_t alpha, uint32_t numberFlag);

// The descriptor of an uncompressed texture format; all zero for every other format.
PixelFormatDescriptor GetTextureFormatDescriptor(int textureFormat);

// The layouts with hand-written converters.
enum KnownPixelFormat
{
    kKnownL8 = 0, kKnownRGB332, kKnownRGB565, kKnownRGB888, kKnownARGB1555, kKnownARGB4444, kKnownARGB8888,
    kKnownPixelFormatCount,
    kKnownPixelFormatNone = -1,
};
// Index of the known layout equal to the descriptor, or kKnownPixelFormatNone. Builds the table
// once, under a one-time guard.
int FindKnownPixelFormat(const PixelFormatDescriptor& format);
const PixelFormatDescriptor& GetKnownPixelFormat(int known);

// Index of the highest set bit of a non-zero mask.
constexpr int TopBit(uint32_t mask)
{
    return mask == 0 ? 0 : 31 - __builtin_clz(mask);
}

// The luminance weights of v = 0..255: [v][0] blue, [v][1] green, [v][2] red (v x 0.114, 0.587,
// 0.299 truncated). Built once, under a one-time guard.
typedef uint8_t LuminanceWeights[256][4];
const LuminanceWeights& GetLuminanceWeights();
inline uint32_t LuminanceOf(const LuminanceWeights& w, uint32_t r8, uint32_t g8, uint32_t b8)
{
    return uint32_t(w[r8][2]) + w[g8][1] + w[b8][0];
}
