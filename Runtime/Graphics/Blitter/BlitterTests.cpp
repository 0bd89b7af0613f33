/*
 * Checks the blitter mostly by reaching one result along two routes and comparing bytes: dedicated
 * converters against generic ones, the exact halving against the filter, and the filter against
 * its rule written out in plain loops. Hand-worked values cover the rounding, alpha and layout
 * cases where both routes could share a mistake. The helpers pack pixel values into byte buffers,
 * run Blit on surfaces that point into them and unpack what was written. Output buffers usually
 * start as 0xEE, so pixels that were skipped and bytes that should have stayed untouched both show
 * up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Blitter/Blitter.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // Indexed by the same number as GetKnownPixelFormat, so the order has to follow the kKnown
    // constants; the names only label failures.
    const char* const kKnownNames[] = { "L8", "RGB332", "RGB565", "RGB888", "ARGB1555", "ARGB4444", "ARGB8888" };

    // The same layout under a format word no known layout has (an unused bit), so the plan takes
    // the generic path.
    PixelFormatDescriptor GenericTwin(PixelFormatDescriptor d)
    {
        // The masks stay as they are, so the twin describes the same pixels and its results can be
        // compared value for value.
        d.format |= 0x00010000u;
        return d;
    }

    // Every source pixel value of a 1- or 2-byte layout, a spread of them for wider ones.
    std::vector<uint32_t> SourceValues(int bytes)
    {
        // One-byte layouts give 256 values and two-byte ones 65536. Wider ones give 4092 + 4 =
        // 4096, also a multiple of 256, which ConvertRow needs to fill whole rows.
        std::vector<uint32_t> values;
        if (bytes <= 2)
            for (uint32_t v = 0; v < (1u << (8 * bytes)); ++v)
                values.push_back(v);
        else
        {
            // A fixed start value makes every run test the same pixels. For three bytes the top 24
            // bits are taken, because the low bits of such a generator repeat after short cycles.
            uint32_t x = 0x12345678u;
            for (int i = 0; i < 4092; ++i)
            {
                x = x * 1664525u + 1013904223u;
                values.push_back(bytes == 3 ? (x >> 8) : x);
            }
            // The edge values: all bits clear, all set, and only the highest or only the lowest
            // bit of each byte.
            for (uint32_t v : { 0u, 0xFFFFFFFFu, 0x80808080u, 0x01010101u })
                values.push_back(bytes == 3 ? (v & 0xFFFFFF) : v);
        }
        return values;
    }

    // Writes each value lowest byte first, the order the channel masks assume: 0xF800 in two bytes
    // becomes 0x00, 0xF8. Eight zero bytes follow the last pixel.
    std::vector<uint8_t> Pack(const std::vector<uint32_t>& values, int bytes)
    {
        std::vector<uint8_t> out(values.size() * size_t(bytes) + 8);
        for (size_t i = 0; i < values.size(); ++i)
            for (int b = 0; b < bytes; ++b)
                out[i * size_t(bytes) + size_t(b)] = uint8_t(values[i] >> (8 * b));
        return out;
    }

    // The inverse of Pack for one pixel; the unused high bytes of the result are zero.
    uint32_t Unpack(const uint8_t* p, int bytes)
    {
        uint32_t v = 0;
        for (int b = 0; b < bytes; ++b)
            v |= uint32_t(p[b]) << (8 * b);
        return v;
    }

    // Converts one row of values; the rows start `offset` bytes into their buffers so the
    // two-pixels-per-word paths see unaligned starts.
    std::vector<uint32_t> ConvertRow(const PixelFormatDescriptor& dst, const PixelFormatDescriptor& src,
        const std::vector<uint32_t>& values, int offset, int widthFactor = 1)
    {
        // Both buffers are shifted by the same offset, so source and destination are unaligned
        // together.
        const int sb = src.GetBytesPerPixel(), db = dst.GetBytesPerPixel();
        std::vector<uint8_t> in = Pack(values, sb);
        in.insert(in.begin(), size_t(offset), 0);
        // The values must not be empty, and from 256 on their count must be a multiple of 256, as
        // height is rounded down. 65536 values become 256 rows, 4096 become 16. Rows carry no
        // padding, so the result can be read back as one run.
        const int count = int(values.size());
        // Rows of 256 pixels keep scaled blits within their size limit.
        const int width = count < 256 ? count : 256, height = count / width;
        // A pixel the blit leaves out keeps its 0xEE bytes and fails the comparison in the caller.
        std::vector<uint8_t> out(size_t(count) * widthFactor * size_t(db) + size_t(offset) + 8, 0xEE);
        // Only the width grows with the factor. A factor of 2 goes through the scaling converters,
        // and source pixel i must then appear at 2 * i and 2 * i + 1.
        Blit(MakeBlitSurface(width * widthFactor, height, width * widthFactor * db, dst, out.data() + offset),
            MakeBlitSurface(width, height, width * sb, src, in.data() + offset), widthFactor == 1 ? kBlitCopy : kBlitNearest);
        std::vector<uint32_t> result;
        for (int i = 0; i < count * widthFactor; ++i)
            result.push_back(Unpack(out.data() + offset + size_t(i) * db, db));
        return result;
    }

    // Alpha of the three pairs that replicate a narrow alpha.
    bool ReplicatesAlpha(int src, int dst, uint32_t& alphaMask)
    {
        // Set even when the answer is false; the caller uses it only for the pairs that replicate.
        alphaMask = GetKnownPixelFormat(dst).alphaMask;
        return (src == kKnownARGB1555 && (dst == kKnownARGB4444 || dst == kKnownARGB8888)) ||
            (src == kKnownARGB4444 && dst == kKnownARGB8888);
    }

    // The alpha a dedicated converter writes where the generic rule would only shift the bits up.
    // The result is already in its place in the destination pixel.
    uint32_t ReplicatedAlpha(int src, int dst, uint32_t p)
    {
        // A single alpha bit becomes all or nothing: 0xF000 for ARGB4444 and 0xFF000000 for
        // ARGB8888.
        if (src == kKnownARGB1555)
            return (p & 0x8000) ? GetKnownPixelFormat(dst).alphaMask : 0;
        // Multiplying by 0x11 repeats the four bits in both halves of the byte: 0xA gives 0xAA,
        // and 15 gives 255 where a plain shift gives 240.
        return (((p >> 12) & 0xF) * 0x11) << 24;
    }
}

// Takes the generic path as the rule and holds every dedicated converter to it, unscaled and at
// double width, except for the alpha of the three replicating pairs.
TEST(Blitter, DedicatedConvertersAgreeWithTheGenericRuleForEveryKnownPair)
{
    for (int s = 0; s < kKnownPixelFormatCount; ++s)
        for (int d = 0; d < kKnownPixelFormatCount; ++d)
        {
            // Equal layouts need no conversion; copying has its own test.
            if (s == d)
                continue;
            SCOPED_TRACE(std::string(kKnownNames[s]) + " -> " + kKnownNames[d]);
            const PixelFormatDescriptor src = GetKnownPixelFormat(s), dst = GetKnownPixelFormat(d);
            BlitPlan plan;
            PrepareBlitPlan(plan, dst, src, kBlitPlanConvert);
            // Without this check, a plan that fell back to the generic converter would be compared
            // with itself and pass.
            ASSERT_EQ(GetDedicatedConverter(s, d, false), plan.converter);

            const std::vector<uint32_t> values = SourceValues(src.GetBytesPerPixel());
            // Converted once at offset 0, as the expected values depend neither on alignment nor
            // on scaling.
            const std::vector<uint32_t> generic = ConvertRow(GenericTwin(dst), GenericTwin(src), values, 0);
            uint32_t alphaMask = 0;
            const bool replicates = ReplicatesAlpha(s, d, alphaMask);
            // With two-byte pixels, offset 2 starts in the middle of a 32-bit word and offset 3 at
            // an odd address.
            for (int offset : { 0, 2, 3 })
            {
                const std::vector<uint32_t> dedicated = ConvertRow(dst, src, values, offset);
                const std::vector<uint32_t> doubled = ConvertRow(dst, src, values, offset, 2);
                // At most three failures are reported for an offset, so one wrong converter does
                // not print up to 65536 lines.
                int failures = 0;
                for (size_t i = 0; i < values.size() && failures < 3; ++i)
                {
                    uint32_t expected = generic[i];
                    // Only the alpha bits are replaced; the colour bits must still be those of the
                    // generic path.
                    if (replicates)
                        expected = (expected & ~alphaMask) | ReplicatedAlpha(s, d, values[i]);
                    if (dedicated[i] != expected || doubled[2 * i] != expected || doubled[2 * i + 1] != expected)
                    {
                        ++failures;
                        ADD_FAILURE() << "offset " << offset << " source " << std::hex << values[i] << ": " << dedicated[i]
                                      << " / nearest " << doubled[2 * i] << " instead of " << expected;
                    }
                }
            }
        }
}

TEST(Blitter, ConversionsBetweenTextureFormats)
{
    // Bytes are given in memory order. In the RGBA4444 row, 0x4F, 0x8C is the word 0x8C4F: red 8,
    // green 12, blue 4 and alpha 15, each moved to the top of its byte, giving 0x80, 0xC0, 0x40,
    // 0xF0.
    struct Case
    {
        int src, dst;
        std::vector<uint8_t> in, out;
        const char* what;
    } cases[] = {
        { kTexFormatRGB24, kTexFormatRGBA32, { 255, 255, 255, 0, 0, 0 }, { 255, 255, 255, 255, 0, 0, 0, 255 }, "alpha filled" },
        { kTexFormatRGB565, kTexFormatRGB24, { 0x00, 0xF8 }, { 248, 0, 0 }, "widening leaves low bits 0" },
        { kTexFormatARGB4444, kTexFormatRGBA32, { 0x00, 0xF0 }, { 0, 0, 0, 240 }, "generic alpha 15 -> 240" },
        { kTexFormatARGB4444, kTexFormatBGRA32, { 0x00, 0xF0 }, { 0, 0, 0, 255 }, "dedicated alpha 15 -> 255" },
        { kTexFormatRGBA32, kTexFormatRGB565, { 255, 0, 255, 7 }, { 0x1F, 0xF8 }, "alpha dropped" },
        { kTexFormatAlpha8, kTexFormatRGBA32, { 77 }, { 0, 0, 0, 77 }, "no colour from Alpha8" },
        { kTexFormatRGBA32, kTexFormatAlpha8, { 10, 20, 30, 99 }, { 99 }, "only alpha kept" },
        { kTexFormatARGB32, kTexFormatRGBA32, { 1, 2, 3, 4 }, { 2, 3, 4, 1 }, "byte order" },
        { kTexFormatRGBA4444, kTexFormatRGBA32, { 0x4F, 0x8C }, { 0x80, 0xC0, 0x40, 0xF0 }, "RGBA4444 generic" },
        { kTexFormatBGR24, kTexFormatRGB24, { 1, 2, 3 }, { 1, 2, 3 }, "format 8 like RGB24" },
    };
    for (const Case& c : cases)
    {
        // Four bytes more than the pixels need; the first of them is checked afterwards to catch a
        // write past the end of the row.
        std::vector<uint8_t> out(c.out.size() + 4, 0xEE);
        std::vector<uint8_t> in = c.in;
        // The source bytes fix the pixel count, so each case must list whole pixels.
        const int pixels = int(c.in.size()) / GetBytesFromTextureFormat(c.src);
        Blit(MakeBlitSurface(pixels, 1, int(out.size()), GetTextureFormatDescriptor(c.dst), out.data()),
            MakeBlitSurface(pixels, 1, int(in.size()), GetTextureFormatDescriptor(c.src), in.data()), kBlitCopy);
        EXPECT_EQ(c.out, std::vector<uint8_t>(out.begin(), out.begin() + ptrdiff_t(c.out.size()))) << c.what;
        EXPECT_EQ(0xEE, out[c.out.size()]) << c.what;
    }
}

TEST(Blitter, LuminanceAndWorkedValuesOfTheKnownPairs)
{
    const PixelFormatDescriptor l8 = GetKnownPixelFormat(kKnownL8);
    // White gives 254, black 0, and (1, 1, 1) rounds down to 0; the dedicated RGB888 source and
    // the generic RGB24 one agree.
    for (int src : { kTexFormatRGB24, kTexFormatBGRA32 })
    {
        const PixelFormatDescriptor d = GetTextureFormatDescriptor(src);
        const int bytes = d.GetBytesPerPixel();
        // White, black and (1, 1, 1) are greys, so the same values serve both layouts although
        // their red and blue are swapped. White is 29 + 149 + 76 = 254 because each weighted
        // channel is truncated before the sum.
        std::vector<uint32_t> in = { 0xFFFFFFFFu, 0xFF000000u, 0xFF010101u };
        if (bytes == 3)
            for (uint32_t& v : in)
                v &= 0xFFFFFF;
        EXPECT_EQ((std::vector<uint32_t> { 254, 0, 0 }), ConvertRow(l8, d, in, 0)) << src;
    }
    const PixelFormatDescriptor argb8888 = GetKnownPixelFormat(kKnownARGB8888);
    // The grey goes to all three colours, and alpha, which L8 lacks, is filled with 255.
    EXPECT_EQ((std::vector<uint32_t> { 0xFF000000u, 0xFF7F7F7Fu }), ConvertRow(argb8888, l8, { 0, 0x7F }, 0));
    // 200 is cut to 25 for the five-bit channels and to 50 for the six-bit green.
    EXPECT_EQ((std::vector<uint32_t> { (200u >> 3) << 11 | (200u >> 2) << 5 | (200u >> 3) }),
        ConvertRow(GetKnownPixelFormat(kKnownRGB565), l8, { 200 }, 0));
    // RGB565 -> ARGB1555 keeps red, blue and the top 5 bits of green and sets alpha; back doubles green.
    EXPECT_EQ((std::vector<uint32_t> { 0x8000u | (31u << 10) | (21u << 5) | 7u }),
        ConvertRow(GetKnownPixelFormat(kKnownARGB1555), GetKnownPixelFormat(kKnownRGB565), { (31u << 11) | (43u << 5) | 7u }, 0));
    // Green 43 became 21 above, and 21 comes back as 42: the lowest green bit is lost on the round
    // trip.
    EXPECT_EQ((std::vector<uint32_t> { (5u << 11) | (42u << 5) | 9u }),
        ConvertRow(GetKnownPixelFormat(kKnownRGB565), GetKnownPixelFormat(kKnownARGB1555), { (5u << 10) | (21u << 5) | 9u }, 0));
    // RGB332 -> RGB888: bytes B2 << 6, G3 << 5, R3 << 5.
    EXPECT_EQ((std::vector<uint32_t> { (5u << 21) | (6u << 13) | (3u << 6) }),
        ConvertRow(GetKnownPixelFormat(kKnownRGB888), GetKnownPixelFormat(kKnownRGB332), { (5u << 5) | (6u << 2) | 3u }, 0));
    // Two adjacent ARGB1555 pixels with different alpha bits, in one 32-bit word.
    EXPECT_EQ((std::vector<uint32_t> { 0xF000u, 0x0000u }),
        ConvertRow(GetKnownPixelFormat(kKnownARGB4444), GetKnownPixelFormat(kKnownARGB1555), { 0x8000u, 0x0000u }, 0));
}

// Covers the blits that move pixels unchanged, then the float requests that are refused with a log
// message.
TEST(Blitter, SameFormatCopiesTheOverlapAndFloatLayoutsOnlyCopy)
{
    // 3 x 2 into 2 x 3 RGB24 with padded rows: the first 2 pixels of the first 2 rows.
    std::vector<uint8_t> src(2 * 12), dst(3 * 8, 0xEE);
    // Each byte holds its own offset, so the expected values below name the source bytes that were
    // copied.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i);
    const PixelFormatDescriptor rgb = GetTextureFormatDescriptor(kTexFormatRGB24);
    Blit(MakeBlitSurface(2, 3, 8, rgb, dst.data()), MakeBlitSurface(3, 2, 12, rgb, src.data()), kBlitCopy);
    // The second row starts at 12, the source row size, and not at 9, where its pixels end. The
    // two padding bytes of each destination row and the whole third row stay 0xEE, as the source
    // has only two rows.
    const std::vector<uint8_t> expected = { 0, 1, 2, 3, 4, 5, 0xEE, 0xEE, 12, 13, 14, 15, 16, 17, 0xEE, 0xEE,
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE };
    EXPECT_EQ(expected, dst);

    const PixelFormatDescriptor f = GetTextureFormatDescriptor(kTexFormatARGBFloat);
    std::vector<float> a(8, 0.5f), b(8, 0.25f);
    // With equal sizes the filtered mode has nothing to scale, so even a float layout is copied.
    Blit(MakeBlitSurface(2, 1, 32, f, b.data()), MakeBlitSurface(2, 1, 32, f, a.data()), kBlitFiltered);
    EXPECT_EQ(a, b);
    // Capturing starts after the copy that is allowed. Of the next two blits one scales and one
    // converts; each must log once and leave its destination alone.
    LogCapture log;
    std::vector<float> c(16, 0.25f);
    std::vector<uint8_t> rgba(16, 0xEE);
    Blit(MakeBlitSurface(4, 1, 64, f, c.data()), MakeBlitSurface(2, 1, 32, f, a.data()), kBlitFiltered);
    Blit(MakeBlitSurface(2, 1, 8, GetTextureFormatDescriptor(kTexFormatRGBA32), rgba.data()),
        MakeBlitSurface(2, 1, 32, f, a.data()), kBlitCopy);
    EXPECT_EQ(2, log.Count("Float blitting is not supported in the standalone player"));
    EXPECT_EQ(std::vector<float>(16, 0.25f), c);
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), rgba);
}

namespace
{
    // Scales between tightly packed RGBA32 images. The source is copied first because
    // MakeBlitSurface takes a pointer to writable pixels.
    std::vector<uint8_t> ScaleRGBA32(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh, int mode)
    {
        std::vector<uint8_t> in = src, out(size_t(dw) * size_t(dh) * 4, 0xEE);
        const PixelFormatDescriptor d = GetTextureFormatDescriptor(kTexFormatRGBA32);
        Blit(MakeBlitSurface(dw, dh, dw * 4, d, out.data()), MakeBlitSurface(sw, sh, sw * 4, d, in.data()), mode);
        return out;
    }
}

TEST(Blitter, FilteredScalingStepsIn16Dot16)
{
    // Halving averages each 2 x 2 block, truncating after each stage.
    std::vector<uint8_t> src(4 * 4 * 4);
    // Channel c of pixel i is 10 * i + c, so each result shows which pixels and which channel it
    // came from.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c)
            src[size_t(i) * 4 + c] = uint8_t(i * 10 + c);
    const std::vector<uint8_t> half = ScaleRGBA32(src, 4, 4, 2, 2, kBlitFiltered);
    // (0 + 10) / 2 = 5, (40 + 50) / 2 = 45, (5 + 45) / 2 = 25.
    EXPECT_EQ(25, half[0]);
    // One output pixel to the right is two source pixels on, 2 * 10 more. One output row down is
    // two source rows, 8 * 10 more.
    EXPECT_EQ(25 + 20, half[4]);
    EXPECT_EQ(25 + 80, half[8]);
    // Channel 3 goes through the same stages: (3 + 13) / 2 = 8, (43 + 53) / 2 = 48, (8 + 48) / 2 =
    // 28.
    EXPECT_EQ(28, half[3]);

    // Magnifying 2 -> 4 steps by 65536 / 3: red 0, 84, 169, 254.
    const std::vector<uint8_t> wide = ScaleRGBA32({ 0, 0, 0, 255, 255, 0, 0, 255 }, 2, 1, 4, 1, kBlitFiltered);
    // The step is truncated to 21845, so the last pixel sits at 65535, just short of column 1: 255
    // * 65535 >> 16 is 254, not 255.
    EXPECT_EQ((std::vector<uint8_t> { 0, 84, 169, 254 }), (std::vector<uint8_t> { wide[0], wide[4], wide[8], wide[12] }));
    // The two weights add up to 65536, so neighbours of equal value lose nothing to truncation.
    EXPECT_EQ(255, wide[15]);

    // One pixel wide into one pixel wide: step 0, the column stays put.
    const std::vector<uint8_t> tall = ScaleRGBA32({ 9, 0, 0, 0, 200, 0, 0, 0 }, 1, 2, 1, 4, kBlitFiltered);
    // The rows are weighted at 0, 21845, 43690 and 65535; the second is (9 * 43691 + 200 * 21845)
    // >> 16 = 72.
    EXPECT_EQ((std::vector<uint8_t> { 9, 72, 136, 199 }), (std::vector<uint8_t> { tall[0], tall[4], tall[8], tall[12] }));
}

namespace
{
    // The filtered rule written out: 16.16 steps per axis, 8-bit channels with 16-bit weights.
    void FilteredSteps(int src, int dst, uint32_t& start, uint32_t& step)
    {
        // Shrinking samples around the centre of the source span each output pixel covers: 4 to 2
        // steps by 131072 from 32768, midway between columns 0 and 1. The product is computed in
        // int, so src has to stay below 32768.
        if (dst < src)
        {
            step = uint32_t(src * 65536 / dst);
            start = step / 2 - 32768;
        }
        else
        {
            // Enlarging, or keeping the size, runs from the first source pixel to the last, so dst
            // - 1 steps cover src - 1 pixels. A single output pixel would divide by zero and uses
            // 1 instead.
            step = uint32_t((src * 65536 - 65536) / (dst > 1 ? dst - 1 : 1));
            start = 0;
        }
    }

    std::vector<uint8_t> ReferenceFilterRGBA32(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh)
    {
        uint32_t xs, xd, ys, yd;
        FilteredSteps(sw, dw, xs, xd);
        FilteredSteps(sh, dh, ys, yd);
        std::vector<uint8_t> out(size_t(dw) * size_t(dh) * 4);
        for (int j = 0; j < dh; ++j)
        {
            // The high 16 bits pick the row and the low 16 are the weight of the row after it.
            const uint32_t y = ys + uint32_t(j) * yd, fy = y & 0xFFFF;
            // The last row has no successor and is paired with itself; the columns below are
            // treated alike.
            const int r0 = int(y >> 16), r1 = r0 + 1 < sh ? r0 + 1 : r0;
            for (int i = 0; i < dw; ++i)
            {
                const uint32_t x = xs + uint32_t(i) * xd, fx = x & 0xFFFF;
                const int c0 = int(x >> 16), c1 = c0 + 1 < sw ? c0 + 1 : c0;
                for (int k = 0; k < 4; ++k)
                {
                    auto at = [&](int c, int r) { return uint32_t(src[(size_t(r) * sw + c) * 4 + k]); };
                    // Both rows are blended horizontally and truncated before the vertical blend.
                    // The order matters, as truncating only once at the end could give a byte one
                    // higher. The largest sum, 255 * 65536, fits in 32 bits.
                    const uint32_t h0 = (at(c0, r0) * (65536 - fx) + at(c1, r0) * fx) >> 16;
                    const uint32_t h1 = (at(c0, r1) * (65536 - fx) + at(c1, r1) * fx) >> 16;
                    out[(size_t(j) * dw + i) * 4 + k] = uint8_t((h0 * (65536 - fy) + h1 * fy) >> 16);
                }
            }
        }
        return out;
    }
}

TEST(Blitter, FilteredScalingFollowsTheRuleForAnySizes)
{
    std::vector<uint8_t> src(13 * 7 * 4);
    uint32_t seed = 99;
    // Takes bits 16 to 23 of the generator, as its low bits repeat quickly. The fixed seed keeps
    // failures reproducible.
    for (uint8_t& b : src)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    // From 13 x 7 these shrink or enlarge both axes, reduce one or both to a single pixel, keep
    // one axis unchanged, and shrink the width while enlarging the height.
    const int sizes[][2] = { { 5, 3 }, { 26, 14 }, { 1, 1 }, { 13, 1 }, { 40, 7 }, { 6, 20 } };
    for (const auto& size : sizes)
        EXPECT_EQ(ReferenceFilterRGBA32(src, 13, 7, size[0], size[1]), ScaleRGBA32(src, 13, 7, size[0], size[1], kBlitFiltered))
            << size[0] << "x" << size[1];
}

// An exact halving takes a shortcut where every channel is a whole byte (as mip maps are built):
// it gives the filter's own bytes whatever the values, both weights being one half with each
// stage truncated; the other layouts keep the filter.
TEST(Blitter, ExactHalvingGivesTheFiltersBytes)
{
    const struct
    {
        int format;
        bool shortcut;
    } formats[] = {
        { kTexFormatAlpha8, true }, { kTexFormatRGB24, true }, { kTexFormatRGBA32, true }, { kTexFormatARGB32, true },
        { kTexFormatBGRA32, true }, { kTexFormatRGB565, false }, { kTexFormatARGB4444, false }, { kTexFormatRGBA4444, false },
    };
    uint32_t seed = 7;
    for (const auto& entry : formats)
        for (bool generic : { false, true })
        {
            PixelFormatDescriptor f = GetTextureFormatDescriptor(entry.format);
            // The twin has the same masks, so the shortcut must be found with or without a known
            // layout.
            if (generic)
                f = GenericTwin(f);
            SCOPED_TRACE(testing::Message() << "format " << entry.format << (generic ? " (generic)" : ""));
            BlitPlan plan;
            PrepareBlitPlan(plan, f, f, kBlitPlanFilter);
            ASSERT_NE(nullptr, plan.converter);
            EXPECT_EQ(entry.shortcut, plan.halving != nullptr);
            if (plan.halving == nullptr)
                continue;
            // Seven output pixels: the four-byte shortcut's pairs and its odd one.
            const int bytes = f.GetBytesPerPixel(), count = 7;
            // Two source rows of 2 * count pixels each, with no padding between them.
            std::vector<uint8_t> rows(size_t(4 * count * bytes));
            for (uint8_t& b : rows)
                b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
            // The fills differ, so a byte that either converter fails to write cannot match by
            // accident.
            std::vector<uint8_t> filtered(size_t(count * bytes), 0xAB), halved(size_t(count * bytes), 0xCD);
            BlitSpan span = {};
            span.src = rows.data();
            span.srcNext = rows.data() + 2 * count * bytes;
            span.count = count;
            // The values FilteredSteps gives for 14 to 7: start half a pixel in and step two
            // columns, with both rows weighing one half. The last output pixel reads columns 12
            // and 13, so lastColumn is 13.
            span.xStart = 32768;
            span.xStep = 131072;
            span.yFraction = 32768;
            span.lastColumn = 2 * count - 1;
            span.dst = filtered.data();
            plan.converter(plan, span);
            span.dst = halved.data();
            plan.halving(plan, span);
            EXPECT_EQ(filtered, halved);
        }

    // Through the blitter: an even image halved is the filter's rule.
    std::vector<uint8_t> src(26 * 14 * 4);
    for (uint8_t& b : src)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    EXPECT_EQ(ReferenceFilterRGBA32(src, 26, 14, 13, 7), ScaleRGBA32(src, 26, 14, 13, 7, kBlitFiltered));
    // The smallest halving: one 2 x 2 block into a single pixel.
    EXPECT_EQ(ReferenceFilterRGBA32(src, 2, 2, 1, 1), ScaleRGBA32(std::vector<uint8_t>(src.begin(), src.begin() + 16), 2, 2, 1, 1, kBlitFiltered));
}

TEST(Blitter, NearestScalingSamplesPixelCentres)
{
    const std::vector<uint8_t> two = { 1, 0, 0, 0, 2, 0, 0, 0 };
    const std::vector<uint8_t> doubled = ScaleRGBA32(two, 2, 1, 4, 1, kBlitNearest);
    // The output centres fall at source positions 0.25, 0.75, 1.25 and 1.75, so each column is
    // taken twice.
    EXPECT_EQ((std::vector<uint8_t> { 1, 1, 2, 2 }), (std::vector<uint8_t> { doubled[0], doubled[4], doubled[8], doubled[12] }));
    const std::vector<uint8_t> four = { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0 };
    const std::vector<uint8_t> halved = ScaleRGBA32(four, 4, 1, 2, 1, kBlitNearest);
    // The centres fall at 1.0 and 3.0, which picks the second and fourth pixels and not the first
    // and third.
    EXPECT_EQ(2, halved[0]);
    EXPECT_EQ(4, halved[4]);

    // A filtered request between two formats is nearest: RGB24 -> RGB565 of a two-pixel row.
    std::vector<uint8_t> rgb = { 255, 0, 0, 0, 0, 255 };
    std::vector<uint8_t> out(8, 0);
    Blit(MakeBlitSurface(4, 1, 8, GetTextureFormatDescriptor(kTexFormatRGB565), out.data()),
        MakeBlitSurface(2, 1, 6, GetTextureFormatDescriptor(kTexFormatRGB24), rgb.data()), kBlitFiltered);
    // Red is 0xF800 and blue 0x001F, each written twice; blending would have put mixed colours
    // between them.
    EXPECT_EQ((std::vector<uint8_t> { 0x00, 0xF8, 0x00, 0xF8, 0x1F, 0x00, 0x1F, 0x00 }), out);
}

TEST(Blitter, KnownFilteredLayoutsKeepTheirChannelsApart)
{
    // ARGB1555 never blends alpha: each pixel takes the alpha bit of its first sample.
    const PixelFormatDescriptor argb1555 = GetKnownPixelFormat(kKnownARGB1555);
    // A 2 x 2 block: the left pixels have alpha set, the right ones do not. Averaging alpha with
    // truncation would give 0, so the set bit in the result shows it was taken from the first
    // pixel.
    std::vector<uint16_t> in = { uint16_t(0x8000 | (30 << 10)), uint16_t(10 << 10), uint16_t(0x8000), 0 };
    std::vector<uint16_t> out(1, 0);
    Blit(MakeBlitSurface(1, 1, 2, argb1555, out.data()), MakeBlitSurface(2, 2, 4, argb1555, in.data()), kBlitFiltered);
    EXPECT_EQ(0x8000 | (((30 + 10) / 2 / 2) << 10), out[0]);

    // RGB565 at 5-bit weights, RGBA4444 (generic) without bits leaking between its channels.
    const PixelFormatDescriptor rgb565 = GetKnownPixelFormat(kKnownRGB565);
    // Red 31 and 0 average to 15 after truncation. Both rows are the same, so the vertical stage
    // keeps 15.
    std::vector<uint16_t> in565 = { uint16_t(31 << 11), 0, uint16_t(31 << 11), 0 };
    Blit(MakeBlitSurface(1, 1, 2, rgb565, out.data()), MakeBlitSurface(2, 2, 4, rgb565, in565.data()), kBlitFiltered);
    EXPECT_EQ(15 << 11, out[0]);
    const PixelFormatDescriptor rgba4444 = GetTextureFormatDescriptor(kTexFormatRGBA4444);
    // Averaging the whole words would give 0x2700, with the half left over from red pushed into
    // green. Each channel has to be blended on its own.
    std::vector<uint16_t> in4444 = { 0x1F00, 0x2F00, 0x1F00, 0x2F00 };
    Blit(MakeBlitSurface(1, 1, 2, rgba4444, out.data()), MakeBlitSurface(2, 2, 4, rgba4444, in4444.data()), kBlitFiltered);
    EXPECT_EQ(0x1F00, out[0]);   // red (1 + 2) / 2 = 1, green 15
}

// Three requests with nothing to do or no plan: a destination of zero width, a source without
// pixels, and a 48-bit source layout. They share one output buffer, so the single comparison at
// the end covers them all.
TEST(Blitter, EmptySurfacesAndWideLayoutsWriteNothing)
{
    std::vector<uint8_t> out(16, 0xEE), in(16, 1);
    const PixelFormatDescriptor rgba = GetTextureFormatDescriptor(kTexFormatRGBA32);
    Blit(MakeBlitSurface(0, 1, 16, rgba, out.data()), MakeBlitSurface(4, 1, 16, rgba, in.data()), kBlitCopy);
    Blit(MakeBlitSurface(4, 1, 16, rgba, out.data()), MakeBlitSurface(4, 1, 16, rgba, nullptr), kBlitCopy);
    const PixelFormatDescriptor wide = MakeMaskFormat(48, 0xFF, 0xFF00, 0xFF0000, 0, PixelFormatDescriptor::kPixelInteger);
    Blit(MakeBlitSurface(4, 1, 16, rgba, out.data()), MakeBlitSurface(2, 1, 12, wide, in.data()), kBlitCopy);
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), out);
}
