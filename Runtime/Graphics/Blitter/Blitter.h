#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Blitter/PixelFormat.h"

// The conversion blitter: moves rectangles of pixels between layouts a scanline at a time,
// copying, converting and scaling. It owns no pixel memory and allocates nothing.

struct BlitSurface
{
    int width;
    int height;
    int rowBytes;
    PixelFormatDescriptor format;
    uint8_t* pixels;
};
BlitSurface MakeBlitSurface(int width, int height, int rowBytes, const PixelFormatDescriptor& format, void* pixels);

// How one channel moves: out = ((P >> right) << left) & mask.
struct BlitChannel
{
    int left;
    int right;
    uint32_t mask;
};

struct BlitPlan;
struct BlitSpan;
typedef void (*BlitConverter)(const BlitPlan& plan, const BlitSpan& span);

enum BlitPlanMode
{
    kBlitPlanCopy = 0,
    kBlitPlanScale = 1,
    kBlitPlanConvert = 2,
    kBlitPlanConvertScale = 3,
    kBlitPlanFilter = 5,
};

struct BlitPlan
{
    BlitChannel channels[4];   // red, green, blue, alpha
    BlitChannel luminance;
    uint32_t alphaFill;
    int mode;
    BlitConverter converter;
    // The filtered plan's exact halving in both directions (null where the layout has none) and
    // the bytes its channels cover.
    BlitConverter halving;
    uint32_t halvingKeep;
};

// One scanline call: count destination pixels from dst on. Scaling spans step through the source
// row in 16.16 fixed point; the filtered ones also read the next source row.
struct BlitSpan
{
    uint8_t* dst;
    const uint8_t* src;
    const uint8_t* srcNext;
    int count;
    uint32_t xStart;
    uint32_t xStep;
    uint32_t yFraction;
    int lastColumn;   // the last source column a filtered read may use
};

enum BlitMode { kBlitCopy = 0, kBlitNearest = 1, kBlitFiltered = 2 };

// Mode 0 copies or converts the overlapping part; modes 1 and 2 scale when the sizes differ.
void Blit(const BlitSurface& dst, const BlitSurface& src, int blitMode);
// Fills the plan; the converter stays null when the pair has no plan.
void PrepareBlitPlan(BlitPlan& plan, const PixelFormatDescriptor& dst, const PixelFormatDescriptor& src, int planMode);

// Mirrors the rows.
void FlipSurfaceVertical(const BlitSurface& surface);
// Sets the colour channels (flag bit 0) and/or alpha (bit 1) of every pixel from an ARGB8888
// word; other bits are kept.
void ClearSurface(const BlitSurface& surface, uint32_t argb8888, int clearFlags);

// The scanline converter families, chosen by PrepareBlitPlan.
BlitConverter GetGenericConverter(int srcBytes, int dstBytes, bool luminanceDestination, bool scaled);
BlitConverter GetDedicatedConverter(int srcKnown, int dstKnown, bool scaled);
BlitConverter GetNearestCopyConverter(int bytes);
BlitConverter GetFilteredConverter(const PixelFormatDescriptor& format);
// The filter's exact 2:1 halving in both directions for layouts whose channels are whole bytes
// (the same bytes as the filter gives there, with less work); null for the others. It keeps the
// bytes of the plan's halvingKeep only.
BlitConverter GetFilteredHalvingConverter(const PixelFormatDescriptor& format);
