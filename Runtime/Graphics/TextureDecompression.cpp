/*
 * Turns one level of a compressed texture into RGBA32 pixels. PVRTC levels go whole to their own
 * decoder, while the 4x4 block formats are decoded block by block into a small buffer and copied
 * out texel by texel. The tight variant wraps the general one and always yields rows of width * 4
 * bytes, using a padded scratch image when a block format's sides are not multiples of 4.
 * Arguments and source size are checked before any block is decoded, so a refused block level
 * leaves the destination untouched.
 */
#include "Runtime/Graphics/TextureDecompression.h"

#include <cstring>
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression/BlockDecoders.h"
#include "Runtime/Graphics/TextureDecompression/PVRTCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // Expects a format that IsBlockFormat accepts. Whatever has no case of its own is decoded as
    // EAC, so a format added there needs a case here too.
    void DecodeBlock(int format, const uint8_t* block, DecodedBlock& out)
    {
        switch (format)
        {
            case kTexFormatDXT1: DecodeDXT1Block(block, out); break;
            case kTexFormatDXT3: DecodeDXT3Block(block, out); break;
            case kTexFormatDXT5: DecodeDXT5Block(block, out); break;
            // ETC2 extends ETC1 and decodes its blocks unchanged, so both share one decoder.
            case kTexFormatETC_RGB4:
            case kTexFormatETC2_RGB: DecodeETC2ColorBlock(block, false, out); break;
            case kTexFormatETC2_RGBA1: DecodeETC2ColorBlock(block, true, out); break;
            case kTexFormatETC2_RGBA8:
                // The 16-byte block holds alpha in its first half and colour in its second. Alpha
                // is decoded last so that nothing overwrites it.
                DecodeETC2ColorBlock(block + 8, false, out);
                DecodeEACAlphaBlock(block, out);
                break;
            default:
            {
                // EAC: red (and green), blue 0, opaque.
                memset(out, 0, sizeof(out));
                for (int i = 0; i < 16; ++i)
                    out[i][3] = 255;
                const bool isSigned = format == kTexFormatEAC_R_SIGNED || format == kTexFormatEAC_RG_SIGNED;
                // The first 8 bytes carry red; two-channel formats add 8 more for green.
                DecodeEACChannelBlock(block, isSigned, 0, out);
                if (format == kTexFormatEAC_RG || format == kTexFormatEAC_RG_SIGNED)
                    DecodeEACChannelBlock(block + 8, isSigned, 1, out);
                break;
            }
        }
    }

    bool IsBlockFormat(int format)
    {
        switch (format)
        {
            case kTexFormatDXT1: case kTexFormatDXT3: case kTexFormatDXT5: case kTexFormatETC_RGB4:
            case kTexFormatEAC_R: case kTexFormatEAC_R_SIGNED: case kTexFormatEAC_RG: case kTexFormatEAC_RG_SIGNED:
            case kTexFormatETC2_RGB: case kTexFormatETC2_RGBA1: case kTexFormatETC2_RGBA8:
                return true;
            default:
                return false;
        }
    }

    // Relies on the PVRTC formats having consecutive values in the enumeration.
    bool IsPVRTCFormat(int format)
    {
        return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
    }
}

bool CanDecompressNativeTextureFormat(int format)
{
    return IsBlockFormat(format) || IsPVRTCFormat(format);
}

bool DecompressNativeTextureFormat(int format, int width, int height, int, const uint8_t* src, size_t srcSize,
    int dstWidth, int dstHeight, uint8_t* dst)
{
    if (src == nullptr || dst == nullptr || width < 1 || height < 1 || dstWidth < width || dstHeight < height)
        return false;
    // This path ignores dstWidth and dstHeight, so its rows are always width * 4 bytes apart.
    if (IsPVRTCFormat(format))
        return DecodePVRTCLevel(src, srcSize, width, height,
            format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2, dst);
    if (!IsBlockFormat(format))
        return false;
    const size_t blockBytes = size_t(GetCompressedBlockBytes(format));
    // Partly covered blocks are stored whole, so the count rounds up: a width of 5 takes 2 blocks.
    const size_t blocksX = (size_t(width) + 3) / 4, blocksY = (size_t(height) + 3) / 4;
    // Dividing instead of multiplying the block counts avoids overflow. A 5x5 DXT1 level needs 2 x
    // 2 blocks of 8 bytes: 32 bytes give 32 / 8 / 2 = 2 rows and pass, 31 give 1 and fail.
    if (srcSize / blockBytes / blocksX < blocksY)
        return false;
    DecodedBlock block;
    for (size_t by = 0; by < blocksY; ++by)
        for (size_t bx = 0; bx < blocksX; ++bx)
        {
            DecodeBlock(format, src + (by * blocksX + bx) * blockBytes, block);
            for (int i = 0; i < 16; ++i)
            {
                // Texels run row by row within a block: texel 6 is column 2 of row 1.
                const size_t x = bx * 4 + size_t(i % 4), y = by * 4 + size_t(i / 4);
                // Clips to the destination, not to the level. With width 5 and dstWidth 8, columns
                // 5 to 7 are written as well.
                if (x < size_t(dstWidth) && y < size_t(dstHeight))
                    memcpy(dst + (y * size_t(dstWidth) + x) * 4, block[i], 4);
            }
        }
    return true;
}

void FillUndecodableLevel(uint8_t* rgba32, int width, int height)
{
    if (rgba32 == nullptr || width < 1 || height < 1)
        return;
    static const uint8_t kMagenta[4] = { 255, 0, 255, 255 };
    // Multiplied as size_t, so a large level does not overflow int.
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        memcpy(rgba32 + i * 4, kMagenta, 4);
}

bool DecompressNativeTextureFormatTight(int format, int width, int height, int mipLevel, const uint8_t* src,
    size_t srcSize, uint8_t* dst)
{
    // dst has to be checked here, because on the padded path the inner call sees only the scratch
    // buffer.
    if (width < 1 || height < 1 || dst == nullptr)
        return false;
    if (IsPVRTCFormat(format))
        return DecompressNativeTextureFormat(format, width, height, mipLevel, src, srcSize, width, height, dst);
    if (!IsBlockFormat(format))
        return false;
    if ((width & 3) == 0 && (height & 3) == 0)
        return DecompressNativeTextureFormat(format, width, height, mipLevel, src, srcSize, width, height, dst);
    // Rounds up to whole blocks: a 5x3 level is decoded as 8x4.
    const int paddedWidth = (width + 3) & ~3, paddedHeight = (height + 3) & ~3;
    dynamic_array<uint8_t> scratch(size_t(paddedWidth) * size_t(paddedHeight) * 4, uint8_t(0), kMemTempAlloc);
    // A failure returns before the first copy, so dst stays as it was.
    if (!DecompressNativeTextureFormat(format, width, height, mipLevel, src, srcSize, paddedWidth, paddedHeight,
            scratch.data()))
        return false;
    // Drops the padding. In the 5x3 case each 32-byte scratch row gives its first 20 bytes, and
    // the fourth row is left out.
    for (int y = 0; y < height; ++y)
        memcpy(dst + size_t(y) * size_t(width) * 4, scratch.data() + size_t(y) * size_t(paddedWidth) * 4,
            size_t(width) * 4);
    return true;
}
