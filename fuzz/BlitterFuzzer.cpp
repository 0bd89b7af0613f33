// max_len: 4096
// The blitter over random layouts: two pixel descriptors (bits per pixel, kind and masks from
// the input), sizes, row padding and blit mode, converting, scaling and filtering source pixels
// from the input; then flipping and clearing the result. Input: 2 x 20 bytes of layout, 6 bytes
// of sizes and mode, then pixels.
#include <cstring>
#include <vector>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Graphics/Blitter/Blitter.h"

namespace
{
uint32_t Word(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

PixelFormatDescriptor Layout(const uint8_t* p)
{
    static const int kBits[] = { 8, 16, 24, 32, 0, 12, 40, 128 };
    const int bits = kBits[p[0] & 7];
    const uint32_t number = (p[1] & 1) ? PixelFormatDescriptor::kPixelInteger : PixelFormatDescriptor::kPixelFloat;
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
    if (p[1] & 2)
        return MakeLuminanceAlphaFormat(bits, Word(p + 4) & mask, Word(p + 8) & mask, number);
    return MakeMaskFormat(bits, Word(p + 4) & mask, Word(p + 8) & mask, Word(p + 12) & mask, Word(p + 16) & mask, number);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = false;
    if (!quiet)
    {
        quiet = true;
        QuietFuzzConsole();
    }
    if (size < 46)
        return 0;
    const PixelFormatDescriptor srcFormat = Layout(data), dstFormat = Layout(data + 20);
    const uint8_t* s = data + 40;
    const int srcWidth = 1 + s[0] % 48, srcHeight = 1 + s[1] % 48, dstWidth = 1 + s[2] % 48, dstHeight = 1 + s[3] % 48;
    const int pad = s[4] % 5, mode = s[5] % 3;
    const int srcBytes = (srcFormat.GetBitsPerPixel() + 7) / 8, dstBytes = (dstFormat.GetBitsPerPixel() + 7) / 8;
    const int srcRow = srcWidth * srcBytes + pad, dstRow = dstWidth * dstBytes + pad;
    // Both surfaces exactly as large as their rows, so any read or write past them is caught.
    std::vector<uint8_t> src(size_t(srcRow) * size_t(srcHeight));
    if (size > 46)
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = data[46 + i % (size - 46)];
    std::vector<uint8_t> dst(size_t(dstRow) * size_t(dstHeight), 0);
    const BlitSurface to = MakeBlitSurface(dstWidth, dstHeight, dstRow, dstFormat, dst.data());
    Blit(to, MakeBlitSurface(srcWidth, srcHeight, srcRow, srcFormat, src.data()), mode);
    FlipSurfaceVertical(to);
    ClearSurface(to, Word(data + 12), s[4] & 3);
    return 0;
}
