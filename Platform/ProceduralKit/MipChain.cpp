/*
 * Computes mip level sizes for RGBA8 and PVRTC textures and builds each smaller RGBA8 level from
 * the one above. Byte counts rest on the same clamped sides throughout, so adding up level sizes
 * gives the offset of a level in a chain.
 */
#include "Platform/ProceduralKit/MipChain.h"

#include "Platform/ProceduralKit/ProceduralKit.h"

namespace ProceduralMipChain
{
namespace
{
    int Side(int side, int level)
    {
        // Shifting an int by its full width is undefined, so large levels skip the shift and end
        // at 1.
        const int v = level < 31 ? side >> level : 0;
        return v > 1 ? v : 1;
    }
}

int FullChainCount(int width, int height)
{
    int side = width > height ? width : height, count = 1;
    while (side > 1)
    {
        side >>= 1;
        ++count;
    }
    return count;
}

size_t LevelBytes(int width, int height, int format, int level)
{
    const size_t w = size_t(Side(width, level)), h = size_t(Side(height, level));
    // At 4 bits per texel, 32 x 16 takes 256 bytes, while 8 x 4 counts as 8 x 8 and takes 32.
    if (format == kSubstancePixelPVRTC4)
        return (w > 8 ? w : 8) * (h > 8 ? h : 8) / 2;
    return w * h * 4;
}

size_t ChainBytes(int width, int height, int format, int levelCount)
{
    size_t total = 0;
    for (int level = 0; level < levelCount; ++level)
        total += LevelBytes(width, height, format, level);
    return total;
}

void HalveRGBA8(const uint8_t* src, int width, int height, uint8_t* dst)
{
    const int nw = width > 1 ? width / 2 : 1, nh = height > 1 ? height / 2 : 1;
    // A step of 0 along a side of 1 makes both samples the same texel, so the sum still has four
    // terms and the divisor holds.
    const int sx = width > 1 ? 1 : 0, sy = height > 1 ? 1 : 0;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
        {
            const int x0 = x * 2 < width ? x * 2 : width - 1, y0 = y * 2 < height ? y * 2 : height - 1;
            const uint8_t* p00 = src + (size_t(y0) * width + x0) * 4;
            const uint8_t* p10 = p00 + sx * 4;
            const uint8_t* p01 = p00 + size_t(sy) * width * 4;
            const uint8_t* p11 = p01 + sx * 4;
            uint8_t* out = dst + (size_t(y) * nw + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((p00[c] + p10[c] + p01[c] + p11[c] + 2) / 4);
        }
}
}
