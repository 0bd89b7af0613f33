/*
 * Encodes RGBA8 levels as PVRTC 4 bpp blocks by averaging each 4 x 4 cell, packing the average
 * into two colour words and storing the block at its Morton position.
 */
#include "Platform/ProceduralKit/PVRTCEncoder.h"

namespace ProceduralPVRTC
{
namespace
{
    // Rounds to the nearest step: 128 with max 31 gives 4095 / 255 = 16. A byte never exceeds max,
    // so it can't spill into the next bit field.
    uint32_t Quantize(uint32_t v, uint32_t max)
    {
        return (v * max + 127) / 255;
    }

    // Block (x, y) in Morton order of the block grid; the longer side's extra bits follow.
    uint32_t MortonIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
    {
        // In a 4 x 2 grid, block (3, 1) interleaves one bit of each side to 3, then the remaining
        // x bit adds 4, giving 7. Sides must be powers of two for the indices to be gapless.
        const uint32_t minSide = blocksX < blocksY ? blocksX : blocksY;
        uint32_t index = 0, shift = 0;
        for (uint32_t bit = 1; bit < minSide; bit <<= 1, ++shift)
        {
            if (y & bit)
                index |= 1u << (2 * shift);
            if (x & bit)
                index |= 1u << (2 * shift + 1);
        }
        const uint32_t rest = (blocksX < blocksY ? y : x) >> shift;
        return index | (rest << (2 * shift));
    }

    void Put32(uint8_t* p, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
}

uint16_t ColorA(const uint8_t c[4])
{
    // Opaque: 1 R5 G5 B4 and the mode bit; with alpha: 0 A3 R4 G4 B3 and the mode bit.
    if (c[3] == 255)
        return uint16_t(0x8000 | Quantize(c[0], 31) << 10 | Quantize(c[1], 31) << 5 | Quantize(c[2], 15) << 1);
    return uint16_t(Quantize(c[3], 7) << 12 | Quantize(c[0], 15) << 8 | Quantize(c[1], 15) << 4 | Quantize(c[2], 7) << 1);
}

// Colour B has no mode bit to make room for, so its blue is one bit wider than in colour A.
uint16_t ColorB(const uint8_t c[4])
{
    if (c[3] == 255)
        return uint16_t(0x8000 | Quantize(c[0], 31) << 10 | Quantize(c[1], 31) << 5 | Quantize(c[2], 31));
    return uint16_t(Quantize(c[3], 7) << 12 | Quantize(c[0], 15) << 8 | Quantize(c[1], 15) << 4 | Quantize(c[2], 15));
}

void EncodeLevel4bpp(const uint8_t* rgba, int width, int height, uint8_t* blocks)
{
    const uint32_t blocksX = width / 4 > 2 ? uint32_t(width / 4) : 2;
    const uint32_t blocksY = height / 4 > 2 ? uint32_t(height / 4) : 2;
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            uint32_t sum[4] = {};
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x)
                {
                    // The remainder repeats small levels: in a 2 x 2 level, columns 0 to 3 read
                    // texels 0, 1, 0, 1.
                    const uint32_t px = (bx * 4 + x) % uint32_t(width), py = (by * 4 + y) % uint32_t(height);
                    const uint8_t* p = rgba + (size_t(py) * uint32_t(width) + px) * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            uint8_t average[4];
            for (int c = 0; c < 4; ++c)
                average[c] = uint8_t((sum[c] + 8) / 16);
            uint8_t* block = blocks + size_t(MortonIndex(bx, by, blocksX, blocksY)) * 8;
            Put32(block, 0);
            // Colour A fills the low half of the second word and colour B the high half.
            Put32(block + 4, uint32_t(ColorA(average)) | uint32_t(ColorB(average)) << 16);
        }
}
}
