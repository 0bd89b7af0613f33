// Row flipping and channel clearing of a whole surface.
#include "Runtime/Graphics/Blitter/Blitter.h"

#include <algorithm>
#include "Runtime/Graphics/Blitter/BlitRules.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Bytes of one row's pixels for the layouts that flip; 0 for the others.
    size_t FlippedRowBytes(const BlitSurface& s)
    {
        // The two kinds have different limits: a float layout passes with any multiple of 16 bits,
        // an integer one only with 8, 16, 24 or 32. The result leaves out row padding, so three
        // 24-bit pixels give 9 bytes whatever the surface's row bytes are.
        const int bpp = s.format.GetBitsPerPixel();
        const bool floatKind = s.format.IsHalfFloat() || s.format.IsFloat();
        if (floatKind ? (bpp % 16 != 0) : (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
            return 0;
        return size_t(s.width) * size_t(bpp / 8);
    }

    // Exchanges two ranges through a small stack buffer, so no heap memory is needed; 600 bytes go
    // as 256, 256 and 88. The ranges must not overlap, since memcpy does the copying.
    void SwapBytes(uint8_t* a, uint8_t* b, size_t bytes)
    {
        uint8_t chunk[256];
        while (bytes > 0)
        {
            const size_t n = std::min(bytes, sizeof(chunk));
            memcpy(chunk, a, n);
            memcpy(a, b, n);
            memcpy(b, chunk, n);
            a += n;
            b += n;
            bytes -= n;
        }
    }
}

void FlipSurfaceVertical(const BlitSurface& surface)
{
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr)
        return;
    const size_t bytes = FlippedRowBytes(surface);
    if (bytes == 0)
        return;
    // The two indices walk towards each other, so the middle row of an odd height stays put: with
    // height 5, rows 0 and 4 swap, then 1 and 3.
    for (int low = 0, high = surface.height - 1; low < high; ++low, --high)
        SwapBytes(surface.pixels + ptrdiff_t(low) * surface.rowBytes, surface.pixels + ptrdiff_t(high) * surface.rowBytes,
            bytes);
}

void ClearSurface(const BlitSurface& surface, uint32_t argb8888, int clearFlags)
{
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr)
        return;
    const PixelFormatDescriptor& f = surface.format;
    if (!f.IsInteger())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const int bytes = f.GetBytesPerPixel();
    if (bytes < 1 || bytes > 4)
        return;
    const bool color = (clearFlags & 1) != 0, alpha = (clearFlags & 2) != 0;
    uint32_t writeMask, value;
    // Alpha is converted the same way for both kinds of layout, so its channel is set up ahead of
    // the branch.
    const BlitChannel a = MaskRuleChannel(0xFF000000u, f.alphaMask);
    if (f.IsLuminance())
    {
        writeMask = (color ? f.GetLuminanceMask() : 0) | (alpha ? f.alphaMask : 0);
        // The three colour bytes collapse into one luminance value, which is then placed by the
        // luminance mask alone.
        const uint32_t lum = LuminanceOf(GetLuminanceWeights(), (argb8888 >> 16) & 0xFF, (argb8888 >> 8) & 0xFF,
            argb8888 & 0xFF);
        value = ApplyChannel(lum, FromByteChannel(f.GetLuminanceMask())) | ApplyChannel(argb8888, a);
    }
    else
    {
        writeMask = (color ? (f.redMask | f.greenMask | f.blueMask) : 0) | (alpha ? f.alphaMask : 0);
        value = ApplyChannel(argb8888, MaskRuleChannel(0x00FF0000u, f.redMask)) |
            ApplyChannel(argb8888, MaskRuleChannel(0x0000FF00u, f.greenMask)) |
            ApplyChannel(argb8888, MaskRuleChannel(0x000000FFu, f.blueMask)) | ApplyChannel(argb8888, a);
    }
    // Bits outside the write mask come from the existing pixel. A colour-only clear of an 8888
    // layout with alpha on top writes 0x00FFFFFF and keeps 0xFF000000, so the old alpha survives.
    const uint32_t keep = ~writeMask;
    value &= writeMask;
    for (int y = 0; y < surface.height; ++y)
    {
        uint8_t* row = surface.pixels + ptrdiff_t(y) * surface.rowBytes;
        for (int x = 0; x < surface.width; ++x)
        {
            uint8_t* p = row + size_t(x) * bytes;
            StorePixelOfSize(p, bytes, value | (LoadPixelOfSize(p, bytes) & keep));
        }
    }
}
