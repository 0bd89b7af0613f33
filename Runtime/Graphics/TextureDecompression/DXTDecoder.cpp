/*
 * Turns one S3TC block into sixteen RGBA pixels. The three entry points share DecodeColors, which
 * builds a four-entry palette from two 5:6:5 endpoints and looks up a 2-bit index for each texel.
 * DXT3 and DXT5 hand it their second eight bytes and then overwrite the alpha it wrote, so colours
 * have to be decoded before alpha. No state survives a call.
 */
#include "Runtime/Graphics/TextureDecompression/BlockDecoders.h"

namespace
{
    void Expand565(uint32_t c, uint8_t out[4])
    {
        const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        // Repeating the top bits in the low ones makes full scale reach 255: 31 gives 248 | 7.
        out[0] = uint8_t((r << 3) | (r >> 2));
        out[1] = uint8_t((g << 2) | (g >> 4));
        out[2] = uint8_t((b << 3) | (b >> 2));
        out[3] = 255;
    }

    // a + (b - a) x weight / 256 with the weight 255 x t / n, rounding toward minus infinity: the
    // interpolation of the GL driver here, so both decode alike.
    inline uint8_t Lerp(int a, int b, int t, int n)
    {
        // Swapping the endpoints can change the result: Lerp(0, 255, 1, 3) is 84, but Lerp(255, 0,
        // 2, 3) is 85.
        return uint8_t(a + (((b - a) * (255 * t / n)) >> 8));
    }

    // The colour half of every S3TC block; DXT3 and DXT5 always use four colours.
    void DecodeColors(const uint8_t* block, bool alwaysFourColors, DecodedBlock& out)
    {
        const uint32_t c0 = uint32_t(block[0]) | (uint32_t(block[1]) << 8);
        const uint32_t c1 = uint32_t(block[2]) | (uint32_t(block[3]) << 8);
        uint8_t palette[4][4];
        Expand565(c0, palette[0]);
        Expand565(c1, palette[1]);
        // Compares the packed 16-bit values, not the expanded colours; equal endpoints select the
        // three-colour palette.
        const bool four = alwaysFourColors || c0 > c1;
        for (int ch = 0; ch < 3; ++ch)
        {
            const int a = palette[0][ch], b = palette[1][ch];
            if (four)
            {
                palette[2][ch] = Lerp(a, b, 1, 3);
                palette[3][ch] = Lerp(a, b, 2, 3);
            }
            else
            {
                // Unlike Lerp, the midpoint rounds up: 0 and 255 give 128.
                palette[2][ch] = uint8_t((a + b + 1) >> 1);
                palette[3][ch] = 0;
            }
        }
        palette[2][3] = palette[3][3] = 255;
        for (int i = 0; i < 16; ++i)
        {
            // One byte per row, with the leftmost texel in the lowest two bits.
            const unsigned index = (block[4 + i / 4] >> ((i % 4) * 2)) & 3;
            for (int ch = 0; ch < 4; ++ch)
                out[i][ch] = palette[index][ch];
        }
    }
}

void DecodeDXT1Block(const uint8_t* block, DecodedBlock& out)
{
    DecodeColors(block, false, out);
}

void DecodeDXT3Block(const uint8_t* block, DecodedBlock& out)
{
    DecodeColors(block + 8, true, out);
    for (int i = 0; i < 16; ++i)
    {
        const unsigned a4 = (block[i / 2] >> ((i % 2) * 4)) & 15;
        out[i][3] = uint8_t(a4 * 17);
    }
}

void DecodeDXT5Block(const uint8_t* block, DecodedBlock& out)
{
    DecodeColors(block + 8, true, out);
    const int a0 = block[0], a1 = block[1];
    uint8_t alphas[8];
    alphas[0] = uint8_t(a0);
    alphas[1] = uint8_t(a1);
    if (a0 > a1)
        for (int i = 2; i < 8; ++i)
            alphas[i] = Lerp(a0, a1, i - 1, 7);
    else
    {
        // Equal endpoints also come here: four interpolated steps, then fixed 0 and 255.
        for (int i = 2; i < 6; ++i)
            alphas[i] = Lerp(a0, a1, i - 1, 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 3-bit indices cross byte borders (texel 2 uses bits 6 to 8), so all 48 bits are joined
    // first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = alphas[(bits >> (3 * i)) & 7];
}
