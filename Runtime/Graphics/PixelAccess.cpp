/*
 * Reads and writes pixels in raw image memory: one at a time, blended from four neighbours, or as
 * a rectangle. Single-pixel access wraps or clamps coordinates into the image, while rectangle
 * access rejects anything that sticks out. DXT data can be read, by decoding the 4 x 4 block
 * around a pixel, but not written. Problems go to ErrorString, and the rectangle functions also
 * return false. Functions taking a bare pointer assume uncompressed rows packed without padding.
 */
#include "Runtime/Graphics/PixelAccess.h"

#include <cmath>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kWriteFormatError = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    const char* const kReadFormatError =
        "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

    bool IsDXT(int format)
    {
        return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    }

    bool IsReadablePlain(int format)
    {
        return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
            format == kTexFormatARGB32 || format == kTexFormatBGRA32;
    }

    // Narrower than the readable set: BGRA32 can be read but not written.
    bool IsWritable(int format)
    {
        return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
            format == kTexFormatARGB32;
    }

    // Callers must have checked IsReadablePlain, since whatever is not listed is read as BGRA32.
    // Formats lacking a channel report it as 255, so Alpha8 reads as white with its own alpha.
    ColorRGBA32 ReadPlain(const uint8_t* p, int format)
    {
        switch (format)
        {
            case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, p[0]);
            case kTexFormatRGB24: return ColorRGBA32(p[0], p[1], p[2], 255);
            case kTexFormatRGBA32: return ColorRGBA32(p[0], p[1], p[2], p[3]);
            case kTexFormatARGB32: return ColorRGBA32(p[1], p[2], p[3], p[0]);
            default: return ColorRGBA32(p[2], p[1], p[0], p[3]);
        }
    }

    // Callers must have checked IsWritable, as the default case writes ARGB32 order. Alpha8 drops
    // the colour and RGB24 drops the alpha.
    void WritePixel(uint8_t* p, int format, const ColorRGBA& c)
    {
        const uint8_t r = ColorRGBA32::ToByte(c.r), g = ColorRGBA32::ToByte(c.g), b = ColorRGBA32::ToByte(c.b);
        const uint8_t a = ColorRGBA32::ToByte(c.a);
        switch (format)
        {
            case kTexFormatAlpha8: p[0] = a; break;
            case kTexFormatRGB24: p[0] = r; p[1] = g; p[2] = b; break;
            case kTexFormatRGBA32: p[0] = r; p[1] = g; p[2] = b; p[3] = a; break;
            default: p[0] = a; p[1] = r; p[2] = g; p[3] = b; break;
        }
    }

    // Decodes the DXT block at block coordinates (bx, by).
    void DecodeDXTBlockAt(const uint8_t* pixels, int width, int format, int bx, int by, uint8_t out[64])
    {
        const size_t blockBytes = size_t(GetCompressedBlockBytes(format));
        const size_t blocksAcross = (size_t(width) + 3) / 4;
        // Blocks are stored row by row, with a partial last block counted whole. For a DXT1 image
        // 10 wide, 3 blocks go across, so block (1, 2) is number 7 and starts at byte 56.
        const uint8_t* block = pixels + (size_t(by) * blocksAcross + size_t(bx)) * blockBytes;
        DecompressNativeTextureFormat(format, 4, 4, 0, block, blockBytes, 4, 4, out);
    }

    // The 64-bit parameters keep x + blockWidth from overflowing for int arguments. Touching the
    // edge is allowed: 6 + 2 fits a width of 8.
    bool OutOfBounds(int64_t x, int64_t y, int64_t blockWidth, int64_t blockHeight, int width, int height)
    {
        return x < 0 || y < 0 || x + blockWidth > width || y + blockHeight > height;
    }
}

int WrapPixelCoordinate(int c, int size, int wrapClamp)
{
    if (c >= 0 && c < size)
        return c;
    if (wrapClamp)
    {
        // An empty size yields 0, so callers must rule out empty images before using the result as
        // an index.
        if (size <= 0 || c < 0)
            return 0;
        return c < size - 1 ? c : size - 1;
    }
    if (size == 0)
        return 0;
    int64_t v = c;
    // Adds enough whole sizes to make v positive. For -5 and size 4: -5 / 4 is -1, so 2 x 4 is
    // added, giving 3. For -4 the sum is 4, which the final remainder brings to 0. Working in 64
    // bits leaves room for the most negative int.
    if (v < 0)
        v += (1 - v / size) * int64_t(size);
    return int(v % size);
}

void SetImagePixel(ImageReference& image, int x, int y, int wrapClamp, const ColorRGBA& color)
{
    const int format = image.GetFormat();
    if (!IsWritable(format))
    {
        ErrorString(kWriteFormatError);
        return;
    }
    if (image.GetImageData() == nullptr)
        return;
    // Both coordinates have to be brought into range before the row pointer is taken.
    x = WrapPixelCoordinate(x, image.GetWidth(), wrapClamp);
    y = WrapPixelCoordinate(y, image.GetHeight(), wrapClamp);
    WritePixel(image.GetRowPtr(y) + size_t(x) * GetBytesFromTextureFormat(format), format, color);
}

void GetImagePixel(ColorRGBA32& out, const uint8_t* pixels, int width, int height, int format, int wrapClamp, int x,
    int y)
{
    // White is the answer for an unsupported format or an unusable image, so out is set before the
    // checks.
    out = ColorRGBA32(255, 255, 255, 255);
    if (!IsDXT(format) && !IsReadablePlain(format))
    {
        ErrorString(kReadFormatError);
        return;
    }
    if (pixels == nullptr || width < 1 || height < 1)
        return;
    x = WrapPixelCoordinate(x, width, wrapClamp);
    y = WrapPixelCoordinate(y, height, wrapClamp);
    if (IsDXT(format))
    {
        uint8_t block[64];
        DecodeDXTBlockAt(pixels, width, format, x / 4, y / 4, block);
        // The remainders pick the pixel inside the decoded block: (6, 5) lies in block (1, 1) at
        // column 2, row 1, so at byte (4 + 2) x 4 = 24.
        const uint8_t* p = block + ((y % 4) * 4 + (x % 4)) * 4;
        out = ColorRGBA32(p[0], p[1], p[2], p[3]);
        return;
    }
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    out = ReadPlain(pixels + size_t(y) * size_t(width) * bpp + size_t(x) * bpp, format);
}

void GetImagePixelBilinear(ColorRGBA& out, const uint8_t* pixels, int width, int height, int format, int wrapClamp,
    float u, float v)
{
    // Checking the format here reports the error once rather than once for each of the four reads
    // below.
    if (!IsDXT(format) && !IsReadablePlain(format))
    {
        ErrorString(kReadFormatError);
        out = ColorRGBA(1, 1, 1, 1);
        return;
    }
    // There is no half-pixel shift: u = 0.5 on a width of 4 gives 2.0, which is exactly column 2.
    const float px = u * float(width), py = v * float(height);
    const float fxi = std::floor(px), fyi = std::floor(py);
    // Coordinates far outside the image land on its edge rather than overflow.
    const int xi = std::isfinite(fxi) && std::fabs(fxi) < 1e9f ? int(fxi) : 0;
    const int yi = std::isfinite(fyi) && std::fabs(fyi) < 1e9f ? int(fyi) : 0;
    // A NaN or infinite coordinate gets weight 0, which keeps it out of the blend.
    const float fx = std::isfinite(px) ? px - fxi : 0.0f, fy = std::isfinite(py) ? py - fyi : 0.0f;
    ColorRGBA c[4];
    // Each neighbour is wrapped on its own. At column 3 of 4, the right neighbour 4 becomes 0 when
    // wrapping or 3 when clamping.
    const int sx[4] = { xi, xi + 1, xi, xi + 1 }, sy[4] = { yi, yi, yi + 1, yi + 1 };
    for (int i = 0; i < 4; ++i)
    {
        ColorRGBA32 b;
        GetImagePixel(b, pixels, width, height, format, wrapClamp, sx[i], sy[i]);
        c[i] = b.ToColorRGBA();
    }
    // Blends along x in both rows, then between the rows. With fx = 0.25 and fy = 0, the result is
    // 0.75 of the first pixel plus 0.25 of the second.
    for (int ch = 0; ch < 4; ++ch)
        out[ch] = (1.0f - fy) * ((1.0f - fx) * c[0][ch] + fx * c[1][ch]) + fy * ((1.0f - fx) * c[2][ch] + fx * c[3][ch]);
}

bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
    int blockHeight, ColorRGBA* out)
{
    // Must come before the bounds test, which would let a negative size through.
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (OutOfBounds(x, y, blockWidth, blockHeight, width, height))
    {
        // Each failing test replaces the text of the one before.
        EngineString text;
        if (x < 0)
            text = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            text = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
        if (int64_t(x) + blockWidth > width)
            text = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
        if (int64_t(y) + blockHeight > height)
            text = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
        ErrorString(text.c_str());
        return false;
    }
    if (IsReadablePlain(format))
    {
        const size_t bpp = size_t(GetBytesFromTextureFormat(format));
        for (int j = 0; j < blockHeight; ++j)
        {
            const uint8_t* row = pixels + (size_t(y) + j) * size_t(width) * bpp;
            // Output rows are blockWidth apart, not width, so out needs blockWidth x blockHeight
            // entries.
            for (int i = 0; i < blockWidth; ++i)
                out[size_t(j) * blockWidth + i] = ReadPlain(row + (size_t(x) + i) * bpp, format).ToColorRGBA();
        }
        return true;
    }
    if (IsDXT(format))
    {
        uint8_t block[64];
        // Visits each block the rectangle touches once. For x = 3 and blockWidth = 2, that is
        // block columns 0 and 1.
        for (int by = y / 4; by <= (y + blockHeight - 1) / 4; ++by)
            for (int bx = x / 4; bx <= (x + blockWidth - 1) / 4; ++bx)
            {
                DecodeDXTBlockAt(pixels, width, format, bx, by, block);
                for (int k = 0; k < 16; ++k)
                {
                    // Turns the pixel's place in the block into a place in the rectangle. With x =
                    // 3, pixel 3 of block 0 lands at px = 0 and pixel 0 of block 1 at px = 1. The
                    // others fall outside and are skipped.
                    const int px = bx * 4 + k % 4 - x, py = by * 4 + k / 4 - y;
                    if (px < 0 || py < 0 || px >= blockWidth || py >= blockHeight)
                        continue;
                    const uint8_t* p = block + k * 4;
                    out[size_t(py) * blockWidth + px] = ColorRGBA32(p[0], p[1], p[2], p[3]).ToColorRGBA();
                }
            }
        return true;
    }
    ErrorString(kReadFormatError);
    return false;
}

// All checks come before the first write, so a rejected call leaves the image unchanged. The order
// decides which message appears when several apply.
bool SetImagePixelBlock(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
    int blockHeight, int arraySize, const ColorRGBA* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kWriteFormatError);
        return false;
    }
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is formed in 64 bits, since 65536 x 65536 would not fit in an int and could slip
    // past the test.
    if (int64_t(arraySize) < int64_t(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (OutOfBounds(x, y, blockWidth, blockHeight, width, height))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // Catches formats that are uncompressed but still cannot be written, such as BGRA32.
    if (!IsWritable(format))
    {
        ErrorString(kWriteFormatError);
        return false;
    }
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    for (int j = 0; j < blockHeight; ++j)
    {
        uint8_t* row = pixels + (size_t(y) + j) * size_t(width) * bpp;
        for (int i = 0; i < blockWidth; ++i)
            WritePixel(row + (size_t(x) + i) * bpp, format, colors[size_t(j) * blockWidth + i]);
    }
    return true;
}
