// ETC1, ETC2 and EAC blocks: 64-bit words read most significant byte first; texel indices run
// down the columns (texel (x, y) is index x * 4 + y).
#include "Runtime/Graphics/TextureDecompression/BlockDecoders.h"

namespace
{
    // Small and large brightness offset of each table; bit 0 of the texel index picks the column
    // and bit 1 the sign.
    const int kIntensity[8][2] = {
        { 2, 8 }, { 5, 17 }, { 9, 29 }, { 13, 42 }, { 18, 60 }, { 24, 80 }, { 33, 106 }, { 47, 183 } };
    const int kDistance[8] = { 3, 6, 11, 16, 23, 32, 41, 64 };
    // The low four bits of a block's second byte pick the row, the 3-bit texel index the column.
    // Columns 0 to 3 are negative, 4 to 7 zero or positive.
    const int kEACModifiers[16][8] = {
        { -3, -6, -9, -15, 2, 5, 8, 14 }, { -3, -7, -10, -13, 2, 6, 9, 12 }, { -2, -5, -8, -13, 1, 4, 7, 12 },
        { -2, -4, -6, -13, 1, 3, 5, 12 }, { -3, -6, -8, -12, 2, 5, 7, 11 }, { -3, -7, -9, -11, 2, 6, 8, 10 },
        { -4, -7, -8, -11, 3, 6, 7, 10 }, { -3, -5, -8, -11, 2, 4, 7, 10 }, { -2, -6, -8, -10, 1, 5, 7, 9 },
        { -2, -5, -8, -10, 1, 4, 7, 9 }, { -2, -4, -8, -10, 1, 3, 7, 9 }, { -2, -5, -7, -10, 1, 4, 6, 9 },
        { -3, -4, -7, -10, 2, 3, 6, 9 }, { -1, -2, -3, -10, 0, 1, 2, 9 }, { -4, -6, -8, -9, 3, 5, 7, 8 },
        { -3, -5, -7, -9, 2, 4, 6, 8 } };

    inline uint8_t Clamp255(int v)
    {
        return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }

    inline int Extend4(int v) { return v * 17; }
    inline int Extend5(int v) { return (v << 3) | (v >> 2); }
    inline int Extend6(int v) { return (v << 2) | (v >> 4); }
    inline int Extend7(int v) { return (v << 1) | (v >> 6); }
    // A 3-bit two's-complement difference.
    inline int Delta3(int v) { return v >= 4 ? v - 8 : v; }

    // The 2-bit index of texel i (row-major i = y * 4 + x).
    inline unsigned TexelIndex(const uint8_t* b, int i)
    {
        // Turns the row-major index into the column-major bit number: i = 6 is texel (2, 1), so
        // bit 9. Bit 0 is the lowest bit of bytes 5 and 7, since each 16-bit plane is big-endian.
        const int bit = (i % 4) * 4 + i / 4;
        const uint32_t msb = (uint32_t(b[4]) << 8) | b[5];
        const uint32_t lsb = (uint32_t(b[6]) << 8) | b[7];
        return (((msb >> bit) & 1) << 1) | ((lsb >> bit) & 1);
    }

    // Callers pass unclamped sums, such as 255 + 183 or 0 - 64; clamping happens here and nowhere
    // earlier.
    void SetTexel(DecodedBlock& out, int i, int r, int g, int b)
    {
        out[i][0] = Clamp255(r);
        out[i][1] = Clamp255(g);
        out[i][2] = Clamp255(b);
        out[i][3] = 255;
    }

    void SetTransparent(DecodedBlock& out, int i)
    {
        out[i][0] = out[i][1] = out[i][2] = out[i][3] = 0;
    }

    // Individual and differential modes: two sub-blocks with their base colours and tables.
    void DecodeSubBlocks(const uint8_t* b, const int base[2][3], bool punchThrough, bool opaque, DecodedBlock& out)
    {
        // Set: the halves are the top and bottom two rows. Clear: the left and right two columns.
        const bool flip = (b[3] & 1) != 0;
        const int table[2] = { (b[3] >> 5) & 7, (b[3] >> 2) & 7 };
        for (int i = 0; i < 16; ++i)
        {
            const int x = i % 4, y = i / 4;
            const int sub = flip ? (y >= 2) : (x >= 2);
            const unsigned index = TexelIndex(b, i);
            // With the opaque bit clear, index 2 stops being a colour and marks a transparent
            // texel.
            if (punchThrough && !opaque && index == 2)
            {
                SetTransparent(out, i);
                continue;
            }
            int modifier = kIntensity[table[sub]][index & 1];
            // Indices 0 to 3 thus mean +small, +large, -small, -large; for table 0 that is +2, +8,
            // -2, -8.
            if (index & 2)
                modifier = -modifier;
            // Index 2 has already left the loop, so this affects index 0 alone: it shows the plain
            // base colour, while 1 and 3 keep the large offset.
            if (punchThrough && !opaque && (index & 1) == 0)
                modifier = 0;
            SetTexel(out, i, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier);
        }
    }

    // Shared tail of the T and H modes: the texel index picks one of four ready colours for the
    // whole block, without sub-blocks.
    void DecodePaints(const uint8_t* b, const int paint[4][3], bool punchThrough, bool opaque, DecodedBlock& out)
    {
        for (int i = 0; i < 16; ++i)
        {
            const unsigned index = TexelIndex(b, i);
            if (punchThrough && !opaque && index == 2)
                SetTransparent(out, i);
            else
                SetTexel(out, i, paint[index][0], paint[index][1], paint[index][2]);
        }
    }

    void DecodeT(const uint8_t* b, bool punchThrough, bool opaque, DecodedBlock& out)
    {
        // Red is split around bit 2 of byte 0. That bit and bits 5 to 7 are not read as colour,
        // which leaves them free to force the red overflow that leads to this mode.
        const int c1[3] = { Extend4((((b[0] >> 3) & 3) << 2) | (b[0] & 3)), Extend4(b[1] >> 4), Extend4(b[1] & 15) };
        const int c2[3] = { Extend4(b[2] >> 4), Extend4(b[2] & 15), Extend4(b[3] >> 4) };
        // Skips bit 1 of byte 3, the differential or opaque bit. Low bits 1101 give index 7,
        // distance 64.
        const int d = kDistance[(((b[3] >> 2) & 3) << 1) | (b[3] & 1)];
        // The order is fixed by the format: the first colour stands alone, and the second comes as
        // plus, plain and minus the distance. The plain one is entry 2, so it is lost in a
        // non-opaque punch-through block.
        const int paint[4][3] = { { c1[0], c1[1], c1[2] }, { c2[0] + d, c2[1] + d, c2[2] + d }, { c2[0], c2[1], c2[2] },
            { c2[0] - d, c2[1] - d, c2[2] - d } };
        DecodePaints(b, paint, punchThrough, opaque, out);
    }

    void DecodeH(const uint8_t* b, bool punchThrough, bool opaque, DecodedBlock& out)
    {
        const int r1 = (b[0] >> 3) & 15;
        const int g1 = ((b[0] & 7) << 1) | ((b[1] >> 4) & 1);
        // Blue is gathered from bit 3 and bits 0 to 1 of byte 1 and the top bit of byte 2; bit 2
        // of byte 1 is passed over, as it takes part in the green overflow that selects this mode.
        const int b1 = (((b[1] >> 3) & 1) << 3) | ((b[1] & 3) << 1) | (b[2] >> 7);
        const int r2 = (b[2] >> 3) & 15;
        const int g2 = ((b[2] & 7) << 1) | (b[3] >> 7);
        const int b2 = (b[3] >> 3) & 15;
        const int v1 = (r1 << 8) | (g1 << 4) | b1, v2 = (r2 << 8) | (g2 << 4) | b2;
        // Only two distance bits are stored; the third is the order of the two packed colours,
        // equality counting as 1. With both stored bits 0, v1 >= v2 gives distance 6 and v1 < v2
        // gives 3, so exchanging the colours changes the picture.
        const int d = kDistance[(((b[3] >> 2) & 1) << 2) | ((b[3] & 1) << 1) | (v1 >= v2 ? 1 : 0)];
        const int c1[3] = { Extend4(r1), Extend4(g1), Extend4(b1) };
        const int c2[3] = { Extend4(r2), Extend4(g2), Extend4(b2) };
        const int paint[4][3] = { { c1[0] + d, c1[1] + d, c1[2] + d }, { c1[0] - d, c1[1] - d, c1[2] - d },
            { c2[0] + d, c2[1] + d, c2[2] + d }, { c2[0] - d, c2[1] - d, c2[2] - d } };
        DecodePaints(b, paint, punchThrough, opaque, out);
    }

    // Bytes 4 to 7 hold colour bits here, not texel indices, so no texel can be transparent: alpha
    // is 255 even when a punch-through block has its opaque bit clear.
    void DecodePlanar(const uint8_t* b, DecodedBlock& out)
    {
        // Three 6:7:6 colours follow: the one at texel (0, 0), then those the gradient would reach
        // at x = 4 and at y = 4, just outside the block.
        const int ro = Extend6((b[0] >> 1) & 63);
        const int go = Extend7(((b[0] & 1) << 6) | ((b[1] >> 1) & 63));
        const int bo = Extend6(((b[1] & 1) << 5) | (((b[2] >> 3) & 3) << 3) | ((b[2] & 3) << 1) | (b[3] >> 7));
        const int rh = Extend6((((b[3] >> 2) & 31) << 1) | (b[3] & 1));
        const int gh = Extend7(b[4] >> 1);
        const int bh = Extend6(((b[4] & 1) << 5) | (b[5] >> 3));
        const int rv = Extend6(((b[5] & 7) << 3) | (b[6] >> 5));
        const int gv = Extend7(((b[6] & 31) << 2) | (b[7] >> 6));
        const int bv = Extend6(b[7] & 63);
        for (int i = 0; i < 16; ++i)
        {
            const int x = i % 4, y = i / 4;
            // Works in quarters, with 2 added for rounding: ro = 0, rh = 255, rv = 0 at x = 3, y =
            // 0 gives 767 >> 2 = 191. Extrapolation can leave the byte range: ro = 255 with rh =
            // rv = 0 gives -127 at (3, 3), which SetTexel clamps to 0.
            SetTexel(out, i, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2, (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
        }
    }

    // The eight 3-bit EAC indices' modifiers of texel i.
    inline int EACModifier(const uint8_t* b, int i)
    {
        uint64_t bits = 0;
        for (int k = 2; k < 8; ++k)
            bits = (bits << 8) | b[k];
        const int texel = (i % 4) * 4 + i / 4;
        // Texel 0 sits in the top three of the 48 bits (shift 45) and texel 15 in the lowest
        // (shift 0).
        const unsigned index = unsigned(bits >> (45 - 3 * texel)) & 7;
        return kEACModifiers[b[1] & 15][index];
    }
}

void DecodeETC2ColorBlock(const uint8_t* b, bool punchThrough, DecodedBlock& out)
{
    const bool diffBit = (b[3] & 2) != 0;
    // Punch-through blocks have no individual mode, so the same bit is free to carry opacity.
    const bool opaque = punchThrough ? diffBit : true;
    if (!punchThrough && !diffBit)
    {
        const int base[2][3] = { { Extend4(b[0] >> 4), Extend4(b[1] >> 4), Extend4(b[2] >> 4) },
            { Extend4(b[0] & 15), Extend4(b[1] & 15), Extend4(b[2] & 15) } };
        DecodeSubBlocks(b, base, false, true, out);
        return;
    }
    const int r = b[0] >> 3, g = b[1] >> 3, bl = b[2] >> 3;
    // The second colour is the first plus a signed step in 5-bit units. A sum outside 0 to 31 is
    // not an error but the mode switch: r = 30 with step 3 gives 33 and selects T.
    const int r2 = r + Delta3(b[0] & 7), g2 = g + Delta3(b[1] & 7), b2 = bl + Delta3(b[2] & 7);
    // The order matters: in a T block the green and blue bytes hold colour bits that may overflow
    // by chance, so red has to be tested first, then green.
    if (r2 < 0 || r2 > 31)
        DecodeT(b, punchThrough, opaque, out);
    else if (g2 < 0 || g2 > 31)
        DecodeH(b, punchThrough, opaque, out);
    else if (b2 < 0 || b2 > 31)
        DecodePlanar(b, out);
    else
    {
        const int base[2][3] = { { Extend5(r), Extend5(g), Extend5(bl) }, { Extend5(r2), Extend5(g2), Extend5(b2) } };
        DecodeSubBlocks(b, base, punchThrough, opaque, out);
    }
}

// Has to run after DecodeETC2ColorBlock on the same output, because that writes all four bytes and
// would reset alpha.
void DecodeEACAlphaBlock(const uint8_t* b, DecodedBlock& out)
{
    const int base = b[0], multiplier = b[1] >> 4;
    // A zero multiplier gives a flat block of the base value, unlike in DecodeEACChannelBlock.
    // Base 100, multiplier 3 and modifier -15 give 55.
    for (int i = 0; i < 16; ++i)
        out[i][3] = Clamp255(base + EACModifier(b, i) * multiplier);
}

// Leaves the other three bytes of each pixel untouched, so the caller has to fill them.
void DecodeEACChannelBlock(const uint8_t* b, bool isSigned, int channel, DecodedBlock& out)
{
    const int multiplier = b[1] >> 4;
    for (int i = 0; i < 16; ++i)
    {
        const int modifier = EACModifier(b, i);
        int byte;
        if (!isSigned)
        {
            // An 11-bit value: the base counts in steps of 8 from the middle of its step. A zero
            // multiplier applies the modifier unscaled, for finer steps: base 128 with modifier 2
            // gives 1030.
            int v = int(b[0]) * 8 + 4 + (multiplier != 0 ? modifier * multiplier * 8 : modifier);
            v = v < 0 ? 0 : v > 2047 ? 2047 : v;
            // Widens to 16 bits by x 32, then rounds to 8: 2047 becomes 65504 and ends as 255.
            byte = int((uint32_t(v) * 32 * 255 + 32767) / 65535);
        }
        else
        {
            int base = int(int8_t(b[0]));
            // Keeps the signed range symmetric, with -127 as the lowest base.
            if (base == -128)
                base = -127;
            int v = base * 8 + (multiplier != 0 ? modifier * multiplier * 8 : modifier);
            v = v < -1023 ? -1023 : v > 1023 ? 1023 : v;
            // The sign test has to precede the cast, since a negative v would wrap to a huge
            // unsigned number. 1023 ends as 255.
            byte = v > 0 ? int((uint32_t(v) * 32 * 255 + 16383) / 32767) : 0;
        }
        out[i][channel] = uint8_t(byte);
    }
}
