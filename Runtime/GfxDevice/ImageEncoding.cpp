/*
 * Encodes an RGB24 image as a PNG in memory. libpng hands its output piece by piece to a callback
 * that appends it to the caller's array, and a libpng error jumps back into EncodePNG, which frees
 * the structures and empties the array.
 */
#include "Runtime/GfxDevice/ImageEncoding.h"

#include <png.h>
#include <cstring>
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    void AppendToArray(png_structp png, png_bytep data, png_size_t length)
    {
        dynamic_array<uint8_t>* out = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
        size_t start = out->size();
        out->resize_uninitialized(start + length);
        // A size that did not change means the array could not grow; png_error does not return, so
        // the copy below is skipped.
        if (out->size() != start + length)
            png_error(png, "out of memory");
        memcpy(out->data() + start, data, length);
    }

    // Has to exist though it does nothing: given a null flush function, libpng falls back to one
    // that treats the io pointer as a FILE.
    void FlushNothing(png_structp)
    {
    }
}

bool EncodePNG(const uint8_t* rgb24, int width, int height, dynamic_array<uint8_t>& out)
{
    if (rgb24 == nullptr || width <= 0 || height <= 0 ||
        CalculateImageSize(width, height, kTexFormatRGB24) > int64_t(kMaxImageBytes))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    out.clear();
    // libpng reports its errors by long jump; nothing with a destructor lives in this frame
    // between here and the end.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, &AppendToArray, &FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(width) * 3;
    // Memory starts with the bottom row and PNG with the top one. At width 2 and height 2 the
    // stride is 6, so offset 6 is written before offset 0.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(rgb24 + size_t(row) * stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
