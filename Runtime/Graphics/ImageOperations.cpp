/*
 * Works out the byte sizes of mip levels and chains, and does the memory work on them: building
 * mip chains, copying and widening compressed blocks, and padding borders. The chain size is the
 * sum of the level sizes over the level count, so a change to one level's size moves the offset of
 * each later level. The functions receive raw pointers without lengths, so the caller must size
 * the buffers first. Apart from one scratch slice used for volumes, nothing is allocated here.
 */
#include "Runtime/Graphics/ImageOperations.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // __builtin_clz is undefined for 0, hence the early return. For 64 it counts 25 leading zeros,
    // giving 31 - 25 = 6.
    int FloorLog2OrMinusOne(int v)
    {
        if (v <= 0)
            return -1;
        return 31 - __builtin_clz(uint32_t(v));
    }

    // Rounds up to whole 4-pixel blocks: 5 gives 2, 0 gives 0. Widening before adding 3 keeps
    // sizes near the int limit from overflowing.
    int64_t BlocksOf(int size)
    {
        return (int64_t(size) + 3) / 4;
    }
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    // The largest side decides: 256 x 64 x 1 gives 1 + max(8, 6, 0) = 9. With all sides 0 the
    // result is 1 - 1 = 0 levels.
    return 1 + std::max(FloorLog2OrMinusOne(width), std::max(FloorLog2OrMinusOne(height), FloorLog2OrMinusOne(depth)));
}

int GetCompressedBlockBytes(int format)
{
    switch (format)
    {
        case kTexFormatDXT1: case kTexFormatETC_RGB4: case kTexFormatATC_RGB4: case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED: case kTexFormatETC2_RGB: case kTexFormatETC2_RGBA1:
            return 8;
        default:
            return 16;
    }
}

int64_t CalculateImageSize(int width, int height, int format)
{
    const int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    switch (format)
    {
        case kTexFormatDXT1: case kTexFormatATC_RGB4:
            return BlocksOf(int(w)) * BlocksOf(int(h)) * 8;
        case kTexFormatDXT3: case kTexFormatDXT5: case kTexFormatATC_RGBA8:
            return BlocksOf(int(w)) * BlocksOf(int(h)) * 16;
        case kTexFormatPVRTC_RGB2: case kTexFormatPVRTC_RGBA2:
            // A level takes at least 16 x 8 pixels at 2 bits each, so 1 x 1 still needs 256 bits,
            // or 32 bytes.
            return (2 * std::max<int64_t>(w, 16) * std::max<int64_t>(h, 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4: case kTexFormatPVRTC_RGBA4:
            return (4 * std::max<int64_t>(w, 8) * std::max<int64_t>(h, 8) + 7) / 8;
        case kTexFormatETC_RGB4: case kTexFormatEAC_R: case kTexFormatEAC_R_SIGNED: case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return (4 * std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4) + 7) / 8;
        case kTexFormatEAC_RG: case kTexFormatEAC_RG_SIGNED: case kTexFormatETC2_RGBA8:
            return (8 * std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4) + 7) / 8;
        case 38: case 39: case 40:
            return 0;
        default:
            return h * w * GetBytesFromTextureFormat(format);
    }
}

int64_t CalculateMipMapsSize(int width, int height, int format, int levelCount)
{
    // A zero side has to be caught here, because the loop raises each shifted side to at least 1
    // and would count pixels that do not exist.
    if (width == 0 || height == 0 || levelCount <= 0)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < levelCount; ++i)
    {
        // Shifting an int by 32 or more is undefined. From the cap on, sides stay at 1, so extra
        // levels each add the size of a 1 x 1 level.
        const int shift = std::min(i, 31);
        total += CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return total;
}

int64_t CalculateImageMipMapSize(int width, int height, int format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format)
{
    const int bpp = GetBytesFromTextureFormat(format);
    if (pixels == nullptr || width < 1 || height < 1 || depth < 1 || !IsImageFormat(format))
        return;
    const int count = CalculateMipMapCount3D(width, height, depth);
    uint8_t* temp = nullptr;
    size_t tempBytes = 0;
    if (depth >= 2)
    {
        // One scratch slice the size of a level 1 slice is enough, since later levels are never
        // larger. If the allocation fails, the function returns with levels 1 and up unwritten.
        tempBytes = size_t(std::max(width / 2, 1)) * size_t(std::max(height / 2, 1)) * size_t(bpp);
        temp = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(TempLabelOf(kMemTexture), tempBytes + size_t(bpp), 16));
        if (temp == nullptr)
            return;
    }
    uint8_t* level = pixels;
    // Pass i writes level i + 1 from level i, so a chain of 3 levels takes 2 passes and a 1 x 1 x
    // 1 image takes none.
    for (int i = 0; i + 1 < count; ++i)
    {
        const size_t sliceBytes = size_t(bpp) * size_t(width) * size_t(height);
        const int nw = std::max(width / 2, 1), nh = std::max(height / 2, 1), nd = std::max(depth / 2, 1);
        uint8_t* next = level + sliceBytes * size_t(depth);
        const size_t nextSliceBytes = size_t(bpp) * size_t(nw) * size_t(nh);
        if (depth < 2)
        {
            ImageReference dst(nw, nh, nw * bpp, format, next);
            dst.BlitImage(ImageReference(width, height, width * bpp, format, level), 2);
        }
        else
        {
            // Slice j comes from source slices 2j and 2j + 1. As nd is depth / 2, both exist, and
            // an odd last slice is dropped: depth 3 uses slices 0 and 1 only.
            for (int j = 0; j < nd; ++j)
            {
                uint8_t* slice = next + nextSliceBytes * size_t(j);
                ImageReference dst(nw, nh, nw * bpp, format, slice);
                dst.BlitImage(ImageReference(width, height, width * bpp, format, level + sliceBytes * size_t(2 * j)), 2);
                ImageReference tmp(nw, nh, nw * bpp, format, temp);
                tmp.BlitImage(ImageReference(width, height, width * bpp, format, level + sliceBytes * size_t(2 * j + 1)), 2);
                // The sum is formed as unsigned, so 255 + 255 does not wrap. Halves round down: 40
                // and 81 give 60.
                for (size_t k = 0; k < nextSliceBytes; ++k)
                    slice[k] = uint8_t((unsigned(slice[k]) + temp[k]) >> 1);
            }
        }
        // The sizes may change only after the level is written, since the offset of next and the
        // source pitch come from the old ones.
        level = next;
        width = nw;
        height = nh;
        depth = nd;
    }
    if (temp != nullptr)
        KESTO_FREE(TempLabelOf(kMemTexture), temp);
}

void BlitCopyCompressedImage(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
    int dstHeight, bool clearRest)
{
    if (src == nullptr || dst == nullptr || srcWidth < 0 || srcHeight < 0 || dstWidth < 0 || dstHeight < 0)
        return;
    const size_t block = size_t(GetCompressedBlockBytes(format));
    const size_t srcPitch = block * size_t(BlocksOf(srcWidth)), dstPitch = block * size_t(BlocksOf(dstWidth));
    const int64_t srcRows = BlocksOf(srcHeight), dstRows = BlocksOf(dstHeight);
    const size_t copied = std::min(srcPitch, dstPitch);
    // Walks destination rows, so surplus source rows are never read. Copying 8 x 4 DXT1 into 12 x
    // 8 has pitches of 16 and 24 bytes: row 0 gets 16 copied and 8 cleared bytes, row 1 gets 24
    // cleared bytes.
    for (int64_t row = 0; row < dstRows; ++row)
    {
        uint8_t* out = dst + size_t(row) * dstPitch;
        if (row < srcRows)
        {
            memcpy(out, src + size_t(row) * srcPitch, copied);
            if (clearRest)
                memset(out + copied, 0, dstPitch - copied);
        }
        else if (clearRest)
            memset(out, 0, dstPitch);
        else
            break;
    }
}

void ConvertDXT1ToDXT5(const uint8_t* src, int width, int height, uint8_t* dst, int dstWidth)
{
    if (src == nullptr || dst == nullptr || width < 0 || height < 0 || dstWidth < 0)
        return;
    // Blocks beyond the narrower side are skipped, but each source row is written, so dst needs
    // room for BlocksOf(height) rows.
    const int64_t blocksAcross = std::min(BlocksOf(width), BlocksOf(dstWidth));
    const int64_t srcPitch = BlocksOf(width) * 8, dstPitch = BlocksOf(dstWidth) * 16;
    for (int64_t row = 0; row < BlocksOf(height); ++row)
        for (int64_t b = 0; b < blocksAcross; ++b)
        {
            uint8_t* out = dst + size_t(row * dstPitch + b * 16);
            // With both alpha endpoints 255, the first is not above the second, and in that mode
            // index 7 stands for 255. All index bits set therefore make each pixel opaque. The
            // colour half follows in bytes 8 to 15.
            memset(out, 0xFF, 8);
            memcpy(out + 8, src + size_t(row * srcPitch + b * 8), 8);
        }
}

void PadImageBorder(ImageReference& image, int usedWidth, int usedHeight)
{
    uint8_t* pixels = image.GetImageData();
    const int width = image.GetWidth(), height = image.GetHeight();
    if (pixels == nullptr || usedWidth < 1 || usedHeight < 1)
        return;
    // Clamping keeps usedWidth - 1 and usedHeight - 1 inside the image for the reads below.
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const size_t bpp = size_t(GetBytesFromTextureFormat(image.GetFormat()));
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = usedWidth; x < width; ++x)
            memcpy(row + x * bpp, row + (usedWidth - 1) * bpp, bpp);
    }
    // Rows below the used area copy the used part of this row, then repeat its last used pixel, so
    // the far corner takes the value of the last used pixel.
    const uint8_t* last = image.GetRowPtr(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        memcpy(row, last, size_t(usedWidth) * bpp);
        for (int x = usedWidth; x < width; ++x)
            memcpy(row + x * bpp, last + (usedWidth - 1) * bpp, bpp);
    }
}
