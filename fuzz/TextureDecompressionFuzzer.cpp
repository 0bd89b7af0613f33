// max_len: 8192
// Compressed texture levels from asset files and downloads: every software decoder, with the
// level's size and the destination's size from the input, over exactly the bytes given; and the
// pixel reads of DXT images through their blocks. Input: format index, width and height
// (1-64 each), destination padding, then the blocks.
#include <cstring>
#include <vector>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
const int kFormats[] = { kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2,
    kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatETC_RGB4, kTexFormatATC_RGB4, kTexFormatATC_RGBA8,
    kTexFormatEAC_R, kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG, kTexFormatEAC_RG_SIGNED, kTexFormatETC2_RGB,
    kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8, 38 };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = false;
    if (!quiet)
    {
        quiet = true;
        QuietFuzzConsole();
    }
    if (size < 4)
        return 0;
    const int format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    const int dstWidth = width + (data[3] & 7), dstHeight = height + (data[3] >> 3 & 7);
    // The blocks in a buffer of their own size, so any read past them is caught.
    const std::vector<uint8_t> blocks(data + 4, data + size);
    std::vector<uint8_t> dst(size_t(dstWidth) * size_t(dstHeight) * 4);
    DecompressNativeTextureFormat(format, width, height, 0, blocks.data(), blocks.size(), dstWidth, dstHeight, dst.data());
    if ((format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5) &&
        int64_t(blocks.size()) >= CalculateImageSize(width, height, format))
    {
        ColorRGBA32 pixel;
        GetImagePixel(pixel, blocks.data(), width, height, format, data[3] & 1, int(data[1]) - 32, int(data[2]) - 32);
        std::vector<ColorRGBA> rect(size_t(width) * size_t(height));
        GetImagePixelBlock(blocks.data(), width, height, format, 0, 0, width, height, rect.data());
        ColorRGBA bilinear;
        GetImagePixelBilinear(bilinear, blocks.data(), width, height, format, data[3] & 1, data[1] / 37.0f, data[2] / 41.0f);
    }
    return 0;
}
