// The scaling scanline functions of one layout: nearest-neighbour copies and bilinear filters.
// Filters read the 2 x 2 neighbourhood at (x >> 16, row) with the right neighbour clamped to the
// row's last column, and interpolate horizontally, then vertically, truncating each stage.
#include "Runtime/Graphics/Blitter/BlitRules.h"

namespace
{
    // The pixel moves as raw bytes, so one function per size serves any layout. Halving four
    // columns to two gives a start of 0x10000 and a step of 0x20000, which picks columns 1 and 3.
    template<int Bytes>
    void NearestCopy(const BlitPlan&, const BlitSpan& span)
    {
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += span.xStep)
            memcpy(span.dst + size_t(i) * Bytes, span.src + size_t(x >> 16) * Bytes, Bytes);
    }

    struct Neighbourhood
    {
        // The first digit is the horizontal offset and the second the vertical one: p10 is the
        // right neighbour in the same row, p01 the pixel below.
        uint32_t p00, p10, p01, p11;
    };

    template<int Bytes>
    inline Neighbourhood ReadNeighbourhood(const BlitSpan& span, uint32_t x)
    {
        const int xi = int(x >> 16);
        // At the last column the neighbour is the pixel itself, so the blend returns that pixel's
        // value and nothing past the row is read. The column xi is not clamped; the span's start
        // and step must keep it in range.
        const int xn = xi < span.lastColumn ? xi + 1 : span.lastColumn;
        return Neighbourhood { LoadPixel<Bytes>(span.src + size_t(xi) * Bytes),
            LoadPixel<Bytes>(span.src + size_t(xn) * Bytes), LoadPixel<Bytes>(span.srcNext + size_t(xi) * Bytes),
            LoadPixel<Bytes>(span.srcNext + size_t(xn) * Bytes) };
    }

    // One field of the known layouts: its bits at a shift, interpolated in place.
    template<uint32_t Shift, uint32_t Bits, int WeightBits>
    inline uint32_t FilterField(const Neighbourhood& n, uint32_t fx, uint32_t fy)
    {
        // The two weights of a stage add up to w, so a result cannot exceed the largest input and
        // never spills into the next field.
        constexpr uint32_t mask = (1u << Bits) - 1u;
        constexpr uint32_t w = 1u << WeightBits;
        // With five weight bits, fields 10 and 21 at fx = 16 give (160 + 336) >> 5 = 15, where the
        // exact mean is 15.5. The widest case, 8-bit fields with 8 weight bits, stays far below 32
        // bits.
        const uint32_t h0 = (((n.p00 >> Shift) & mask) * (w - fx) + ((n.p10 >> Shift) & mask) * fx) >> WeightBits;
        const uint32_t h1 = (((n.p01 >> Shift) & mask) * (w - fx) + ((n.p11 >> Shift) & mask) * fx) >> WeightBits;
        return ((h0 * (w - fy) + h1 * fy) >> WeightBits) << Shift;
    }

    template<int Known>
    void KnownFilter(const BlitPlan&, const BlitSpan& span)
    {
        // RGB332 must not be passed here, as it would fall into the two-byte case;
        // GetFilteredConverter sends it to GenericFilter instead.
        constexpr int bytes = Known == kKnownL8 ? 1 : Known == kKnownRGB888 ? 3 : Known == kKnownARGB8888 ? 4 : 2;
        // The number of weight bits depends on the layout, so these filters can round differently
        // from GenericFilter, which uses all 16 fraction bits.
        constexpr int wb = (Known == kKnownRGB565 || Known == kKnownARGB1555) ? 5 : Known == kKnownARGB4444 ? 4 : 8;
        // Only the top wb bits of the fraction are kept: one half, 0x8000, becomes 16 of 32 with
        // five bits and 8 of 16 with four.
        const uint32_t fy = (span.yFraction & 0xFFFFu) >> (16 - wb);
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += span.xStep)
        {
            const Neighbourhood n = ReadNeighbourhood<bytes>(span, x);
            const uint32_t fx = (x & 0xFFFFu) >> (16 - wb);
            uint32_t out;
            // FilterField returns each field already in its place, so the parts are simply joined.
            // ARGB1555 takes its alpha bit from the upper-left pixel, since one bit cannot hold a
            // blended value.
            if constexpr (Known == kKnownL8)
                out = FilterField<0, 8, wb>(n, fx, fy);
            else if constexpr (Known == kKnownRGB565)
                out = FilterField<11, 5, wb>(n, fx, fy) | FilterField<5, 6, wb>(n, fx, fy) | FilterField<0, 5, wb>(n, fx, fy);
            else if constexpr (Known == kKnownRGB888)
                out = FilterField<16, 8, wb>(n, fx, fy) | FilterField<8, 8, wb>(n, fx, fy) | FilterField<0, 8, wb>(n, fx, fy);
            else if constexpr (Known == kKnownARGB1555)
                out = (n.p00 & 0x8000u) | FilterField<10, 5, wb>(n, fx, fy) | FilterField<5, 5, wb>(n, fx, fy) |
                    FilterField<0, 5, wb>(n, fx, fy);
            else if constexpr (Known == kKnownARGB4444)
                out = FilterField<12, 4, wb>(n, fx, fy) | FilterField<8, 4, wb>(n, fx, fy) | FilterField<4, 4, wb>(n, fx, fy) |
                    FilterField<0, 4, wb>(n, fx, fy);
            else
                out = FilterField<24, 8, wb>(n, fx, fy) | FilterField<16, 8, wb>(n, fx, fy) |
                    FilterField<8, 8, wb>(n, fx, fy) | FilterField<0, 8, wb>(n, fx, fy);
            StorePixel<bytes>(span.dst + size_t(i) * bytes, out);
        }
    }

    // Each channel of the plan is read as 8 bits aligned on its top bit (its own bits only) and
    // interpolated with 16-bit weights.
    inline uint32_t FilterChannel(const BlitChannel& c, const Neighbourhood& n, uint32_t fx, uint32_t fy)
    {
        // A plan fills either the three colour channels or the luminance channel, so GenericFilter
        // calls this with empty channels as a matter of course.
        if (c.mask == 0)
            return 0;
        // Masking comes before shifting so that bits of a neighbouring field cannot leak in. For
        // mask 0x1F the left shift is 3, and the full value 31 becomes 0xF8.
        const uint32_t c00 = ((n.p00 & c.mask) >> c.right) << c.left, c10 = ((n.p10 & c.mask) >> c.right) << c.left;
        const uint32_t c01 = ((n.p01 & c.mask) >> c.right) << c.left, c11 = ((n.p11 & c.mask) >> c.right) << c.left;
        // The aligned values are at most 255 and the weights sum to 65536, so the sum stays within
        // 255 * 65536 and fits 32 bits.
        const uint32_t h0 = (c00 * (65536u - fx) + c10 * fx) >> 16;
        const uint32_t h1 = (c01 * (65536u - fx) + c11 * fx) >> 16;
        const uint32_t v = (h0 * (65536u - fy) + h1 * fy) >> 16;
        // The shifts are undone in reverse order. The fraction gained below a narrow channel is
        // dropped: with a left shift of 3, 0xF8 returns to 31.
        return ((v >> c.left) << c.right) & c.mask;
    }

    template<int Bytes>
    void GenericFilter(const BlitPlan& plan, const BlitSpan& span)
    {
        const uint32_t fy = span.yFraction & 0xFFFFu;
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += span.xStep)
        {
            const Neighbourhood n = ReadNeighbourhood<Bytes>(span, x);
            const uint32_t fx = x & 0xFFFFu;
            // Source bits that belong to no channel are not carried over; they come out as 0.
            const uint32_t out = FilterChannel(plan.channels[0], n, fx, fy) | FilterChannel(plan.channels[1], n, fx, fy) |
                FilterChannel(plan.channels[2], n, fx, fy) | FilterChannel(plan.channels[3], n, fx, fy) |
                FilterChannel(plan.luminance, n, fx, fy);
            StorePixel<Bytes>(span.dst + size_t(i) * Bytes, out);
        }
    }
}

namespace
{
    // The generic filter for layouts whose channels are whole bytes (RGBA32, RGB24 and the like):
    // the same 16-bit weights, byte by byte. Bytes no channel covers stay 0.
    template<int Bytes>
    void ByteFilter(const BlitPlan& plan, const BlitSpan& span)
    {
        // GetFilteredConverter picks this function only after HasWholeByteChannels has passed, so
        // every byte of the union is either 0xFF or 0.
        const uint32_t covered = plan.channels[0].mask | plan.channels[1].mask | plan.channels[2].mask |
            plan.channels[3].mask | plan.luminance.mask;
        uint8_t keep[Bytes];
        // Byte k of a little-endian pixel holds bits 8k to 8k + 7. A union of 0x00FFFFFF in a
        // four-byte pixel keeps bytes 0 to 2 and clears byte 3.
        for (int k = 0; k < Bytes; ++k)
            keep[k] = uint8_t(covered >> (8 * k));
        const uint32_t fy = span.yFraction & 0xFFFFu, wy = 65536u - fy;
        uint32_t x = span.xStart;
        uint8_t* out = span.dst;
        for (int i = 0; i < span.count; ++i, x += span.xStep, out += Bytes)
        {
            const int xi = int(x >> 16);
            const int xn = xi < span.lastColumn ? xi + 1 : span.lastColumn;
            const uint8_t* a = span.src + size_t(xi) * Bytes;
            const uint8_t* b = span.src + size_t(xn) * Bytes;
            const uint8_t* c = span.srcNext + size_t(xi) * Bytes;
            const uint8_t* d = span.srcNext + size_t(xn) * Bytes;
            const uint32_t fx = x & 0xFFFFu, wx = 65536u - fx;
            for (int k = 0; k < Bytes; ++k)
            {
                // Both stages truncate exactly as FilterChannel does, so the two give the same
                // bytes for these layouts.
                const uint32_t h0 = (a[k] * wx + b[k] * fx) >> 16;
                const uint32_t h1 = (c[k] * wx + d[k] * fx) >> 16;
                out[k] = uint8_t(((h0 * wy + h1 * fy) >> 16) & keep[k]);
            }
        }
    }

    // A zero mask passes, since an absent channel does not stop bytewise work. A mask beyond the
    // pixel's size fails: 0xFF000000 is refused when bytes is 3.
    bool IsWholeByteMask(uint32_t mask, int bytes)
    {
        for (int k = 0; k < bytes; ++k)
            if (mask == (0xFFu << (8 * k)))
                return true;
        return mask == 0;
    }

    bool HasWholeByteChannels(const PixelFormatDescriptor& f)
    {
        const int bytes = f.GetBytesPerPixel();
        // One-byte formats are turned away here, so GetFilteredHalvingConverter has a test of its
        // own for them. Formats whose bits do not fill their bytes are refused too.
        if (bytes < 2 || bytes > 4 || f.GetBitsPerPixel() != bytes * 8)
            return false;
        if (f.IsLuminance())
            return IsWholeByteMask(f.GetLuminanceMask(), bytes) && IsWholeByteMask(f.alphaMask, bytes);
        return IsWholeByteMask(f.redMask, bytes) && IsWholeByteMask(f.greenMask, bytes) &&
            IsWholeByteMask(f.blueMask, bytes) && IsWholeByteMask(f.alphaMask, bytes);
    }
}

namespace
{
    // The truncated average of each byte of two words.
    inline uint64_t AverageBytes(uint64_t a, uint64_t b)
    {
        // Shared bits count in full and differing bits count half. Clearing the low bit of each
        // byte before the shift stops it from falling into the byte below. For 7 and 12 this gives
        // 4 + (10 >> 1) = 9, the truncated half of 19.
        return (a & b) + (((a ^ b) & 0xFEFEFEFEFEFEFEFEull) >> 1);
    }

    // An exact halving by the bilinear rule, for layouts whose channels are whole bytes: both
    // weights are one half there, so each byte is the truncated average of the truncated
    // horizontal averages of its 2 x 2 block, as the filters compute it. Bytes no channel
    // covers stay 0.
    template<int Bytes>
    void HalveBytes(const BlitPlan& plan, const BlitSpan& span)
    {
        // The span's start, step and fractions are not read. The function assumes that src and
        // srcNext are the two rows of the block and that each row holds 2 * count pixels.
        const uint32_t keep = plan.halvingKeep;
        const uint8_t* a = span.src;
        const uint8_t* c = span.srcNext;
        uint8_t* out = span.dst;
        int i = 0;
        if constexpr (Bytes == 4)
        {
            // Two output pixels a step: four source pixels of each row in two words.
            const uint64_t keep2 = uint64_t(keep) | (uint64_t(keep) << 32);
            // Each step reads 16 bytes of both rows and writes 8, so an odd last pixel is left to
            // the loop below.
            for (; i + 2 <= span.count; i += 2, a += 16, c += 16, out += 8)
            {
                uint64_t r0[2], r1[2];
                memcpy(r0, a, 16);
                memcpy(r1, c, 16);
                // Each word holds a source pair: its horizontal average sits in the low half.
                const uint64_t h0 = AverageBytes(r0[0], r0[0] >> 32) & 0xFFFFFFFFull;
                // Shifting the word by 32 lays the right pixel over the left one. The upper half
                // of the average is meaningless and must be cleared before two results are joined.
                const uint64_t h0b = AverageBytes(r0[1], r0[1] >> 32) & 0xFFFFFFFFull;
                const uint64_t h1 = AverageBytes(r1[0], r1[0] >> 32) & 0xFFFFFFFFull;
                const uint64_t h1b = AverageBytes(r1[1], r1[1] >> 32) & 0xFFFFFFFFull;
                // The order of truncation matters: rows 0, 1 and 1, 2 average to 0 and 1, then to
                // 0, whereas averaging all four at once would give 1.
                const uint64_t v = AverageBytes(h0 | (h0b << 32), h1 | (h1b << 32)) & keep2;
                memcpy(out, &v, 8);
            }
        }
        // For four-byte pixels this finishes what the paired loop left, from the pointers it
        // advanced; for other sizes it does the whole row.
        for (; i < span.count; ++i, a += 2 * Bytes, c += 2 * Bytes, out += Bytes)
            for (int k = 0; k < Bytes; ++k)
            {
                const uint32_t h0 = (uint32_t(a[k]) + a[Bytes + k]) >> 1;
                const uint32_t h1 = (uint32_t(c[k]) + c[Bytes + k]) >> 1;
                out[k] = uint8_t(((h0 + h1) >> 1) & (keep >> (8 * k)));
            }
    }
}

// The size alone decides, because nearest scaling never looks inside a pixel.
BlitConverter GetNearestCopyConverter(int bytes)
{
    static const BlitConverter kTable[4] = { &NearestCopy<1>, &NearestCopy<2>, &NearestCopy<3>, &NearestCopy<4> };
    return bytes >= 1 && bytes <= 4 ? kTable[bytes - 1] : nullptr;
}

// The choice runs from the most specific to the most general: known layout, then whole-byte
// channels, then any masks. RGB332 has no case and ends in GenericFilter<1>. A size outside 1 to 4
// gives null.
BlitConverter GetFilteredConverter(const PixelFormatDescriptor& format)
{
    switch (FindKnownPixelFormat(format))
    {
        case kKnownL8: return &KnownFilter<kKnownL8>;
        case kKnownRGB565: return &KnownFilter<kKnownRGB565>;
        case kKnownRGB888: return &KnownFilter<kKnownRGB888>;
        case kKnownARGB1555: return &KnownFilter<kKnownARGB1555>;
        case kKnownARGB4444: return &KnownFilter<kKnownARGB4444>;
        case kKnownARGB8888: return &KnownFilter<kKnownARGB8888>;
        default: break;
    }
    const int bytes = format.GetBytesPerPixel();
    if (HasWholeByteChannels(format))
        return bytes == 2 ? &ByteFilter<2> : bytes == 3 ? &ByteFilter<3> : &ByteFilter<4>;
    static const BlitConverter kTable[4] = { &GenericFilter<1>, &GenericFilter<2>, &GenericFilter<3>, &GenericFilter<4> };
    return bytes >= 1 && bytes <= 4 ? kTable[bytes - 1] : nullptr;
}

// Null is a normal answer here: ScaleRows then uses the ordinary filter for the halving as well.
BlitConverter GetFilteredHalvingConverter(const PixelFormatDescriptor& format)
{
    switch (FindKnownPixelFormat(format))
    {
        case kKnownL8: return &HalveBytes<1>;
        case kKnownRGB888: return &HalveBytes<3>;
        case kKnownARGB8888: return &HalveBytes<4>;
        // Channels of these layouts share bytes, so a bytewise average would let one field's bits
        // run into another.
        case kKnownRGB565:
        case kKnownARGB1555:
        case kKnownARGB4444: return nullptr;
        default: break;
    }
    const int bytes = format.GetBytesPerPixel();
    // In a one-byte pixel each mask must be absent or cover the whole byte. An alpha-only format
    // with mask 0xFF passes, while a red mask of 0xE0 is refused.
    if (bytes == 1 && format.GetBitsPerPixel() == 8)
    {
        const uint32_t masks[] = { format.redMask, format.greenMask, format.blueMask, format.alphaMask };
        for (uint32_t mask : masks)
            if (mask != 0 && mask != 0xFFu)
                return nullptr;
        return &HalveBytes<1>;
    }
    if (!HasWholeByteChannels(format))
        return nullptr;
    return bytes == 2 ? &HalveBytes<2> : bytes == 3 ? &HalveBytes<3> : &HalveBytes<4>;
}
