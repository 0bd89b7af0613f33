// The converting scanline functions: the generic ones driven by the plan's shifts and masks, and
// the hand-written ones for every pair of known layouts. Each has a nearest-neighbour twin that
// reads the source pixel at column x >> 16.
#include "Runtime/Graphics/Blitter/BlitRules.h"
#include <type_traits>

// The size is a run-time value here, so the switch picks a fixed-size load. The default case
// covers 4 and also any size outside 1 to 3, so a caller passing 0 or 5 still reads four bytes.
uint32_t LoadPixelOfSize(const uint8_t* p, int bytes)
{
    switch (bytes)
    {
        case 1: return LoadPixel<1>(p);
        case 2: return LoadPixel<2>(p);
        case 3: return LoadPixel<3>(p);
        default: return LoadPixel<4>(p);
    }
}

// The store drops the bits of v above the chosen size. A size of 3 writes exactly three bytes, so
// the first byte of the next packed pixel is left alone; any size outside 1 to 3 writes four.
void StorePixelOfSize(uint8_t* p, int bytes, uint32_t v)
{
    switch (bytes)
    {
        case 1: StorePixel<1>(p, v); break;
        case 2: StorePixel<2>(p, v); break;
        case 3: StorePixel<3>(p, v); break;
        default: StorePixel<4>(p, v); break;
    }
}

namespace
{
    // Scaled is a template argument, so the choice of index costs nothing per pixel. The scaled
    // form takes the whole part of the 16.16 position: x = 0x00028000 reads column 2. Nothing is
    // clamped here, so the span's start and step must keep x >> 16 inside the source row.
    template<int SrcBytes, bool Scaled>
    inline const uint8_t* SourcePixel(const BlitSpan& span, int i, uint32_t x)
    {
        if constexpr (Scaled)
            return span.src + size_t(x >> 16) * SrcBytes;
        else
            return span.src + size_t(i) * SrcBytes;
    }

    template<int SrcBytes, int DstBytes, bool Scaled>
    void GenericToMask(const BlitPlan& plan, const BlitSpan& span)
    {
        // The channels are copied to locals so that the loop works on its own values and not
        // through the plan reference while it writes pixels.
        const BlitChannel r = plan.channels[0], g = plan.channels[1], b = plan.channels[2], a = plan.channels[3];
        const uint32_t fill = plan.alphaFill;
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += span.xStep)
        {
            const uint32_t p = LoadPixel<SrcBytes>(SourcePixel<SrcBytes, Scaled>(span, i, x));
            // A channel missing on either side has a zero mask and adds nothing, so no test is
            // needed per pixel. With red going from mask 0xF800 to mask 0xFF the plan holds a
            // right shift of 8 and a mask of 0xF8, so full red 0xF800 becomes 0xF8: the low bits
            // are not filled in.
            const uint32_t out = fill | ApplyChannel(p, r) | ApplyChannel(p, g) | ApplyChannel(p, b) | ApplyChannel(p, a);
            StorePixel<DstBytes>(span.dst + size_t(i) * DstBytes, out);
        }
    }

    // Here the three colour channels do not hold destination positions as in GenericToMask: they
    // bring each colour to 8 bits for the weighted sum. The separate luminance channel then moves
    // that sum into the destination mask. Alpha skips the sum and goes straight from source to
    // destination position.
    template<int SrcBytes, int DstBytes, bool Scaled>
    void GenericToLuminance(const BlitPlan& plan, const BlitSpan& span)
    {
        const LuminanceWeights& w = GetLuminanceWeights();
        const BlitChannel r = plan.channels[0], g = plan.channels[1], b = plan.channels[2], a = plan.channels[3];
        const BlitChannel l = plan.luminance;
        const uint32_t fill = plan.alphaFill;
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += span.xStep)
        {
            const uint32_t p = LoadPixel<SrcBytes>(SourcePixel<SrcBytes, Scaled>(span, i, x));
            const uint32_t lum = LuminanceOf(w, ApplyChannel(p, r), ApplyChannel(p, g), ApplyChannel(p, b));
            // The alpha channel is applied to the source pixel p, while the luminance channel is
            // applied to lum; swapping the two inputs would mix their bit positions.
            StorePixel<DstBytes>(span.dst + size_t(i) * DstBytes, fill | ApplyChannel(lum, l) | ApplyChannel(p, a));
        }
    }


// A row fixes the source size and runs over the destination sizes 1 to 4; the table below stacks
// the rows by source size. GetGenericConverter relies on this order when it indexes.
#define KESTO_GENERIC_ROW(F, S, SCALED) { &F<S, 1, SCALED>, &F<S, 2, SCALED>, &F<S, 3, SCALED>, &F<S, 4, SCALED> }
#define KESTO_GENERIC_TABLE(F, SCALED) { KESTO_GENERIC_ROW(F, 1, SCALED), KESTO_GENERIC_ROW(F, 2, SCALED), \
    KESTO_GENERIC_ROW(F, 3, SCALED), KESTO_GENERIC_ROW(F, 4, SCALED) }

    // Indexed as [scaled][source bytes - 1][destination bytes - 1], with the unscaled functions
    // first.
    const BlitConverter kGenericToMask[2][4][4] = {
        KESTO_GENERIC_TABLE(GenericToMask, false), KESTO_GENERIC_TABLE(GenericToMask, true) };
    const BlitConverter kGenericToLuminance[2][4][4] = {
        KESTO_GENERIC_TABLE(GenericToLuminance, false), KESTO_GENERIC_TABLE(GenericToLuminance, true) };

#undef KESTO_GENERIC_TABLE
#undef KESTO_GENERIC_ROW

    // The known layouts as compile-time constants (the luminance mask in the blue slot).
    struct KnownLayout
    {
        int bytes;
        bool luminance;
        uint32_t r, g, b, a;
    };
    // The kKnown constants index this array directly, so its order must follow theirs. A zero
    // alpha mask means the layout has no alpha, which KnownPixel uses to decide on the opaque
    // fill.
    constexpr KnownLayout kLayouts[kKnownPixelFormatCount] = {
        { 1, true, 0, 0, 0xFF, 0 },                               // L8
        { 1, false, 0xE0, 0x1C, 0x03, 0 },                        // RGB332
        { 2, false, 0xF800, 0x07E0, 0x001F, 0 },                  // RGB565
        { 3, false, 0xFF0000, 0x00FF00, 0x0000FF, 0 },            // RGB888
        { 2, false, 0x7C00, 0x03E0, 0x001F, 0x8000 },             // ARGB1555
        { 2, false, 0x0F00, 0x00F0, 0x000F, 0xF000 },             // ARGB4444
        { 4, false, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000 },   // ARGB8888
    };

    // The per-pixel result of a known pair: the generic rule with constant shifts, except three
    // pairs that replicate a narrow alpha into the wider one.
    template<int Src, int Dst>
    inline uint32_t KnownPixel(uint32_t p, const LuminanceWeights& w)
    {
        constexpr KnownLayout s = kLayouts[Src];
        constexpr KnownLayout d = kLayouts[Dst];
        // A luminance source has one mask, in b, and it feeds red, green and blue alike, so a grey
        // pixel stays grey in a colour destination.
        constexpr uint32_t sr = s.luminance ? s.b : s.r;
        constexpr uint32_t sg = s.luminance ? s.b : s.g;
        constexpr uint32_t sb = s.b;
        // A source without alpha gives an opaque result by setting the whole destination alpha
        // mask. If the destination has no alpha either, d.a is 0 and the fill vanishes.
        constexpr uint32_t fill = s.a == 0 ? d.a : 0;
        if constexpr (d.luminance)
        {
            constexpr BlitChannel cr = ToByteChannel(sr), cg = ToByteChannel(sg), cb = ToByteChannel(sb);
            constexpr BlitChannel cl = FromByteChannel(d.b);
            constexpr BlitChannel ca = (s.a != 0 && d.a != 0) ? MaskRuleChannel(s.a, d.a) : BlitChannel { 0, 0, 0 };
            const uint32_t lum = LuminanceOf(w, ApplyChannel(p, cr), ApplyChannel(p, cg), ApplyChannel(p, cb));
            return fill | ApplyChannel(lum, cl) | ApplyChannel(p, ca);
        }
        else
        {
            // Channels line up on their top bits. RGB565 green 0x07E0 going to 0x00FF00 shifts
            // left by 5 under the mask 0xFC00, so the full value 63 becomes 0xFC and not 0xFF.
            constexpr BlitChannel cr = MaskRuleChannel(sr, d.r), cg = MaskRuleChannel(sg, d.g);
            constexpr BlitChannel cb = MaskRuleChannel(sb, d.b), ca = MaskRuleChannel(s.a, d.a);
            const uint32_t color = fill | ApplyChannel(p, cr) | ApplyChannel(p, cg) | ApplyChannel(p, cb);
            // Moving only the top bits would turn the single alpha bit of ARGB1555 into 8 of 15 or
            // 128 of 255, leaving opaque pixels half transparent. The bit is therefore spread over
            // the whole alpha mask. A four-bit alpha is multiplied by 0x11 for the same reason:
            // 0xA becomes 0xAA and 0xF becomes 0xFF.
            if constexpr (Src == kKnownARGB1555 && Dst == kKnownARGB4444)
                return color | ((p & 0x8000u) ? 0xF000u : 0u);
            else if constexpr (Src == kKnownARGB1555 && Dst == kKnownARGB8888)
                return color | ((p & 0x8000u) ? 0xFF000000u : 0u);
            else if constexpr (Src == kKnownARGB4444 && Dst == kKnownARGB8888)
                return color | ((((p >> 12) & 0xFu) * 0x11u) << 24);
            else
                return color | ApplyChannel(p, ca);
        }
    }

    // The plan goes unread because the shifts and masks are constants of the template; the
    // parameter is there to fit the BlitConverter signature. That is why PrepareConvertingPlan can
    // return early without filling in the channels.
    template<int Src, int Dst, bool Scaled>
    void KnownConvert(const BlitPlan&, const BlitSpan& span)
    {
        constexpr int sBytes = kLayouts[Src].bytes;
        constexpr int dBytes = kLayouts[Dst].bytes;
        const LuminanceWeights& w = GetLuminanceWeights();
        int i = 0;
        // Scaled rows are left out because their source pixels are not consecutive, and three-byte
        // pixels because no integer type has that size.
        if constexpr (!Scaled && !kLayouts[Dst].luminance && !kLayouts[Src].luminance && sBytes != 3 && dBytes != 3)
        {
            // Eight pixels a step through fixed-size blocks, which the compiler turns into vector
            // shifts and masks.
            using SrcWord = std::conditional_t<sBytes == 1, uint8_t, std::conditional_t<sBytes == 2, uint16_t, uint32_t>>;
            using DstWord = std::conditional_t<dBytes == 1, uint8_t, std::conditional_t<dBytes == 2, uint16_t, uint32_t>>;
            // The bound keeps both copies inside the row: with 19 pixels the loop runs twice and
            // stops with i at 16.
            for (; i + 8 <= span.count; i += 8)
            {
                SrcWord in[8];
                DstWord out[8];
                memcpy(in, span.src + size_t(i) * sBytes, sizeof(in));
                for (int k = 0; k < 8; ++k)
                    out[k] = DstWord(KnownPixel<Src, Dst>(in[k], w));
                memcpy(span.dst + size_t(i) * dBytes, out, sizeof(out));
            }
        }
        if constexpr (!Scaled && sBytes == 2 && dBytes == 2)
        {
            // Two pixels per 32-bit word when both rows agree on the word alignment.
            const uintptr_t sa = uintptr_t(span.src), da = uintptr_t(span.dst);
            if (((sa ^ da) & 3) == 0)
            {
                if ((sa & 3) != 0 && i < span.count)
                {
                    StorePixel<2>(span.dst, KnownPixel<Src, Dst>(LoadPixel<2>(span.src), w));
                    ++i;
                }
                for (; i + 2 <= span.count; i += 2)
                {
                    uint32_t pair;
                    memcpy(&pair, span.src + size_t(i) * 2, 4);
                    // On a little-endian machine the low half of the word is the earlier pixel.
                    // Each half is converted by itself, and since a 16-bit layout's result fits in
                    // 16 bits, the OR cannot mix the two.
                    const uint32_t out = KnownPixel<Src, Dst>(pair & 0xFFFFu, w) |
                        (KnownPixel<Src, Dst>(pair >> 16, w) << 16);
                    memcpy(span.dst + size_t(i) * 2, &out, 4);
                }
            }
        }
        // In the scaled twin the block paths above are compiled out, so i is still 0 here and x
        // starts in step with it. The unscaled twin never uses x to find a pixel.
        uint32_t x = span.xStart;
        for (; i < span.count; ++i, x += span.xStep)
        {
            const uint32_t p = LoadPixel<sBytes>(SourcePixel<sBytes, Scaled>(span, i, x));
            StorePixel<dBytes>(span.dst + size_t(i) * dBytes, KnownPixel<Src, Dst>(p, w));
        }
    }

    // The null on the diagonal makes PrepareConvertingPlan go on to the generic converter. The
    // constexpr test also keeps KnownConvert from being instantiated for a layout paired with
    // itself.
    template<int Src, int Dst, bool Scaled>
    constexpr BlitConverter KnownEntry()
    {
        if constexpr (Src == Dst)
            return nullptr;
        else
            return &KnownConvert<Src, Dst, Scaled>;
    }

#define KESTO_KNOWN_ROW(S, SCALED) { KnownEntry<S, 0, SCALED>(), KnownEntry<S, 1, SCALED>(), KnownEntry<S, 2, SCALED>(), \
    KnownEntry<S, 3, SCALED>(), KnownEntry<S, 4, SCALED>(), KnownEntry<S, 5, SCALED>(), KnownEntry<S, 6, SCALED>() }
#define KESTO_KNOWN_TABLE(SCALED) { KESTO_KNOWN_ROW(0, SCALED), KESTO_KNOWN_ROW(1, SCALED), KESTO_KNOWN_ROW(2, SCALED), \
    KESTO_KNOWN_ROW(3, SCALED), KESTO_KNOWN_ROW(4, SCALED), KESTO_KNOWN_ROW(5, SCALED), KESTO_KNOWN_ROW(6, SCALED) }

    // Indexed as [scaled][source layout][destination layout], both in the order of kLayouts.
    const BlitConverter kKnown[2][kKnownPixelFormatCount][kKnownPixelFormatCount] = {
        KESTO_KNOWN_TABLE(false), KESTO_KNOWN_TABLE(true) };

#undef KESTO_KNOWN_TABLE
#undef KESTO_KNOWN_ROW
}

// Sizes outside 1 to 4 give null, which Blit takes as a sign that there is nothing to run.
BlitConverter GetGenericConverter(int srcBytes, int dstBytes, bool luminanceDestination, bool scaled)
{
    if (srcBytes < 1 || srcBytes > 4 || dstBytes < 1 || dstBytes > 4)
        return nullptr;
    const BlitConverter (&table)[2][4][4] = luminanceDestination ? kGenericToLuminance : kGenericToMask;
    return table[scaled ? 1 : 0][srcBytes - 1][dstBytes - 1];
}

// Null comes back for an index outside the known layouts, including a format that was not
// recognised, and also for two equal layouts. Callers must check before using it.
BlitConverter GetDedicatedConverter(int srcKnown, int dstKnown, bool scaled)
{
    if (srcKnown < 0 || srcKnown >= kKnownPixelFormatCount || dstKnown < 0 || dstKnown >= kKnownPixelFormatCount)
        return nullptr;
    return kKnown[scaled ? 1 : 0][srcKnown][dstKnown];
}
