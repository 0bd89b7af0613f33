/*
 * Copies pixels between two surfaces, converting their layout or resizing them when needed. Blit
 * settles the mode first; equal layouts with nothing to scale go straight to CopyRows. Otherwise
 * PrepareBlitPlan turns the mode and the two formats into a plan with a row function, plus shifts
 * and masks where that function needs them. ConvertRows or ScaleRows then calls it once for each
 * destination row, passing the row's pointers and 16.16 positions in a BlitSpan. A plan whose
 * converter is null must not be run.
 */
#include "Runtime/Graphics/Blitter/Blitter.h"

#include <cstring>
#include "Runtime/Graphics/Blitter/BlitRules.h"
#include "Runtime/Utilities/LogAssert.h"

// The surface only points at the caller's pixels, so that memory must stay valid while the surface
// is in use.
BlitSurface MakeBlitSurface(int width, int height, int rowBytes, const PixelFormatDescriptor& format, void* pixels)
{
    BlitSurface s;
    s.width = width;
    s.height = height;
    s.rowBytes = rowBytes;
    s.format = format;
    s.pixels = static_cast<uint8_t*>(pixels);
    return s;
}

namespace
{
    const BlitChannel kNoChannel = { 0, 0, 0 };

    uint32_t SourceColorMask(const PixelFormatDescriptor& src, int channel)
    {
        // Alpha is tested first so that a luminance format with alpha still reports its own alpha
        // mask. The three colour channels of a luminance source all get the same mask.
        if (channel == 3)
            return src.alphaMask;
        if (src.IsLuminance())
            return src.GetLuminanceMask();
        return channel == 0 ? src.redMask : channel == 1 ? src.greenMask : src.blueMask;
    }

    void PrepareConvertingPlan(BlitPlan& plan, const PixelFormatDescriptor& dst, const PixelFormatDescriptor& src,
        bool scaled)
    {
        const int srcKnown = FindKnownPixelFormat(src);
        const int dstKnown = FindKnownPixelFormat(dst);
        if (srcKnown != kKnownPixelFormatNone && dstKnown != kKnownPixelFormatNone)
        {
            // The dedicated functions carry their own constants, so the channels can stay zero.
            // Two equal known layouts have no such function and fall through to the generic setup.
            plan.converter = GetDedicatedConverter(srcKnown, dstKnown, scaled);
            if (plan.converter != nullptr)
                return;
        }
        // A destination with alpha becomes opaque when the source has none: with a destination
        // mask of 0xFF000000, those bits are set in each pixel.
        plan.alphaFill = src.alphaMask == 0 ? dst.alphaMask : 0;
        // The meaning of channels 0 to 2 depends on this branch: 8-bit inputs to the weighted sum,
        // or final positions in the destination. The converter chosen below must match, which is
        // why it gets the same IsLuminance result.
        if (dst.IsLuminance())
        {
            for (int c = 0; c < 3; ++c)
                plan.channels[c] = ToByteChannel(SourceColorMask(src, c));
            plan.channels[3] = (src.alphaMask != 0 && dst.alphaMask != 0) ? MaskRuleChannel(src.alphaMask, dst.alphaMask)
                                                                         : kNoChannel;
            plan.luminance = FromByteChannel(dst.GetLuminanceMask());
        }
        else
        {
            const uint32_t dstMasks[4] = { dst.redMask, dst.greenMask, dst.blueMask, dst.alphaMask };
            for (int c = 0; c < 4; ++c)
                plan.channels[c] = MaskRuleChannel(SourceColorMask(src, c), dstMasks[c]);
        }
        plan.converter = GetGenericConverter(src.GetBytesPerPixel(), dst.GetBytesPerPixel(), dst.IsLuminance(), scaled);
    }

    // A channel of the filtered plan: 8 bits aligned on the channel's top bit.
    BlitChannel FilterPlanChannel(uint32_t mask)
    {
        if (mask == 0)
            return kNoChannel;
        const int d = 7 - TopBit(mask);
        const int left = d >= 1 ? d : 0;
        const int right = d >= 1 ? 0 : -d;
        // The mask stays in the pixel's own position and keeps at most the top eight bits. For
        // 0x3FF the right shift is 2 and the mask becomes 0x3FC; for 0x1F the left shift is 3 and
        // the mask is unchanged.
        return BlitChannel { left, right, mask & ((0xFFu >> left) << right) };
    }

    void PrepareFilteredPlan(BlitPlan& plan, const PixelFormatDescriptor& format)
    {
        // The group not filled here stays zero from PrepareBlitPlan, and the filters skip or
        // ignore zero masks.
        if (format.IsLuminance())
            plan.luminance = FilterPlanChannel(format.GetLuminanceMask());
        else
        {
            plan.channels[0] = FilterPlanChannel(format.redMask);
            plan.channels[1] = FilterPlanChannel(format.greenMask);
            plan.channels[2] = FilterPlanChannel(format.blueMask);
        }
        plan.channels[3] = FilterPlanChannel(format.alphaMask);
        plan.converter = GetFilteredConverter(format);
        plan.halving = GetFilteredHalvingConverter(format);
        // The union is built last because it needs the finished channels.
        plan.halvingKeep = plan.channels[0].mask | plan.channels[1].mask | plan.channels[2].mask | plan.channels[3].mask |
            plan.luminance.mask;
    }

    void CopyRows(const BlitSurface& dst, const BlitSurface& src)
    {
        // Surfaces of different sizes are cropped to their common upper-left part.
        const int rows = dst.height < src.height ? dst.height : src.height;
        const int width = dst.width < src.width ? dst.width : src.width;
        const size_t bytes = size_t(width) * size_t(src.format.GetBitsPerPixel() / 8);
        // The row index is widened before the multiplication so that offsets in large surfaces do
        // not overflow a 32-bit int on 64-bit targets.
        for (int i = 0; i < rows; ++i)
            memmove(dst.pixels + ptrdiff_t(i) * dst.rowBytes, src.pixels + ptrdiff_t(i) * src.rowBytes, bytes);
    }

    void ConvertRows(const BlitPlan& plan, const BlitSurface& dst, const BlitSurface& src)
    {
        BlitSpan span = {};
        span.count = dst.width < src.width ? dst.width : src.width;
        // One whole source column per pixel. The unscaled converters index by pixel number, so the
        // step only keeps the span consistent.
        span.xStep = 0x10000;
        const int rows = dst.height < src.height ? dst.height : src.height;
        for (int i = 0; i < rows; ++i)
        {
            span.dst = dst.pixels + ptrdiff_t(i) * dst.rowBytes;
            span.src = src.pixels + ptrdiff_t(i) * src.rowBytes;
            span.srcNext = span.src;
            plan.converter(plan, span);
        }
    }

    void NearestSteps(int srcSize, int dstSize, uint32_t& start, uint32_t& step)
    {
        // Sampling starts half a step in, at the middle of the area each pixel covers. Going from
        // 3 to 2 gives a step of 98304 and a start of 49152, so positions 0.75 and 2.25 read
        // columns 0 and 2.
        step = uint32_t((srcSize * 65536) / dstSize);
        start = step / 2;
    }

    void FilteredSteps(int srcSize, int dstSize, uint32_t& start, uint32_t& step)
    {
        // Shrinking puts samples at the centres of the covered areas, less half a pixel because
        // the filter blends from a pixel's centre: 4 to 2 gives 0.5 and 2.5. The start cannot go
        // negative, as the step exceeds 65536.
        if (dstSize < srcSize)
        {
            step = uint32_t((srcSize * 65536) / dstSize);
            start = step / 2 - 32768;
        }
        else
        {
            // Enlarging maps the first and last pixels onto each other: 2 to 4 has a step of 21845
            // and ends at 65535, just short of column 1. An axis of equal size steps by exactly
            // 65536. The inner test avoids dividing by zero when the destination is one pixel
            // wide.
            step = uint32_t((srcSize * 65536 - 65536) / (dstSize > 1 ? dstSize - 1 : 1));
            start = 0;
        }
    }

    void ScaleRows(const BlitPlan& plan, const BlitSurface& dst, const BlitSurface& src)
    {
        uint32_t xStart, xStep, yStart, yStep;
        // A scale that also converts takes the nearest-neighbour steps, since its converters read
        // a single source pixel.
        if (plan.mode == kBlitPlanFilter)
        {
            FilteredSteps(src.width, dst.width, xStart, xStep);
            FilteredSteps(src.height, dst.height, yStart, yStep);
        }
        else
        {
            NearestSteps(src.width, dst.width, xStart, xStep);
            NearestSteps(src.height, dst.height, yStart, yStep);
        }
        // An exact halving (as mip maps are built) samples each 2 x 2 block at its middle.
        const bool halving = plan.mode == kBlitPlanFilter && plan.halving != nullptr && src.width == 2 * dst.width &&
            src.height == 2 * dst.height;
        const BlitConverter converter = halving ? plan.halving : plan.converter;
        BlitSpan span = {};
        span.count = dst.width;
        span.xStart = xStart;
        span.xStep = xStep;
        span.lastColumn = src.width - 1;
        for (int i = 0; i < dst.height; ++i)
        {
            const uint32_t y = yStart + uint32_t(i) * yStep;
            int row = int(y >> 16);
            if (row > src.height - 1)
                row = src.height - 1;
            // On the last row the filter blends the row with itself and does not read below the
            // surface.
            const int next = row + 1 < src.height ? row + 1 : row;
            span.dst = dst.pixels + ptrdiff_t(i) * dst.rowBytes;
            span.src = src.pixels + ptrdiff_t(row) * src.rowBytes;
            span.srcNext = src.pixels + ptrdiff_t(next) * src.rowBytes;
            span.yFraction = y & 0xFFFFu;
            converter(plan, span);
        }
    }

    // Sizes times 65536 must fit a signed 32-bit integer.
    const int kMaxScaledSide = 32767;
}

void PrepareBlitPlan(BlitPlan& plan, const PixelFormatDescriptor& dst, const PixelFormatDescriptor& src, int planMode)
{
    // Clearing the plan leaves absent channels with zero masks and the converter null, so each
    // early exit below reports failure without further work.
    memset(&plan, 0, sizeof(plan));
    plan.mode = planMode;
    const int srcBytes = src.GetBytesPerPixel(), dstBytes = dst.GetBytesPerPixel();
    if (srcBytes > 4 || dstBytes > 4 || srcBytes < 1 || dstBytes < 1)
        return;
    switch (planMode)
    {
        case kBlitPlanConvert: PrepareConvertingPlan(plan, dst, src, false); break;
        case kBlitPlanConvertScale: PrepareConvertingPlan(plan, dst, src, true); break;
        // This mode and the filter describe only the source format, so both expect the destination
        // to have the same one.
        case kBlitPlanScale: plan.converter = GetNearestCopyConverter(srcBytes); break;
        case kBlitPlanFilter: PrepareFilteredPlan(plan, src); break;
        default: break;
    }
}

void Blit(const BlitSurface& dst, const BlitSurface& src, int blitMode)
{
    GetLuminanceWeights();
    if (dst.width <= 0 || dst.height <= 0 || dst.pixels == nullptr || src.width <= 0 || src.height <= 0 ||
        src.pixels == nullptr)
        return;
    const bool sameFormat = dst.format == src.format;
    const bool sizesDiffer = dst.width != src.width || dst.height != src.height;
    int planMode = sameFormat ? kBlitPlanCopy : kBlitPlanConvert;
    // Any other blit mode adds no scaling, and surfaces of different sizes are then cropped to the
    // common part.
    if (sizesDiffer)
        planMode |= blitMode == kBlitFiltered ? kBlitPlanFilter : blitMode == kBlitNearest ? kBlitPlanScale : 0;
    // The plain copy comes before the integer check, so a float format can still be copied to a
    // surface of the same format.
    if (planMode == kBlitPlanCopy)
    {
        CopyRows(dst, src);
        return;
    }
    if (!dst.format.IsInteger() || !src.format.IsInteger())
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    if (!sameFormat)
        planMode &= ~4;
    // Copies have already returned, so any mode but the plain conversion steps through the source
    // by 16.16 positions.
    const bool scaling = planMode != kBlitPlanConvert;
    // 32767 * 65536 still fits a signed 32-bit int and 32768 * 65536 does not. Unscaled
    // conversions do no such multiplication and are not limited.
    if (scaling && (dst.width > kMaxScaledSide || dst.height > kMaxScaledSide || src.width > kMaxScaledSide ||
        src.height > kMaxScaledSide))
    {
        ErrorString("Scaled blits are limited to 32767 pixels per side");
        return;
    }
    BlitPlan plan;
    PrepareBlitPlan(plan, dst.format, src.format, planMode);
    // Pixel sizes outside 1 to 4 bytes end here, with the destination untouched and no message.
    if (plan.converter == nullptr)
        return;
    if (scaling)
        ScaleRows(plan, dst, src);
    else
        ConvertRows(plan, dst, src);
}
