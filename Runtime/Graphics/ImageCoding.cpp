#include "Runtime/Graphics/ImageCoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

// The libraries report errors by long jump: the functions that call them keep only plain data
// in their frames, and every owner lives with the caller.
namespace
{
    const int kMaxDecodedSide = Texture2D::kMaxTextureSize;

    // PNG writing.

    void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
    {
        dynamic_array<uint8_t>* out = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
        const size_t start = out->size();
        if (out->capacity() < start + length)
            out->reserve(start + length);
        out->resize_uninitialized(start + length);
        if (out->size() != start + length)
            png_error(png, "out of memory");
        memcpy(out->data() + start, data, length);
    }

    void FlushNothing(png_structp)
    {
    }

    bool WritePNG(const uint8_t* pixels, int width, int height, int rowBytes, bool alpha, dynamic_array<uint8_t>* out)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png == nullptr)
            return false;
        png_infop info = png_create_info_struct(png);
        if (info == nullptr)
        {
            png_destroy_write_struct(&png, nullptr);
            return false;
        }
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_set_write_fn(png, out, &AppendPNGBytes, &FlushNothing);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
            alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
            PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = height - 1; row >= 0; --row)
            png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * size_t(rowBytes)));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    // PNG reading.

    struct PNGReadCursor
    {
        const uint8_t* data;
        size_t left;
    };

    void ReadPNGBytes(png_structp png, png_bytep out, png_size_t length)
    {
        PNGReadCursor* cursor = static_cast<PNGReadCursor*>(png_get_io_ptr(png));
        if (length > cursor->left)
            png_error(png, "read past the end of the data");
        memcpy(out, cursor->data, length);
        cursor->data += length;
        cursor->left -= length;
    }

    void IgnorePNGWarning(png_structp, png_const_charp)
    {
    }

    // Undecodable files only fail the decode; nothing is printed.
    void FailPNGSilently(png_structp png, png_const_charp)
    {
        png_longjmp(png, 1);
    }

    // Gives the destination for a decoded image: rows of the given bytes, bottom row first.
    typedef uint8_t* PrepareDestination(void* userData, int width, int height, int* rowBytes);

    bool ReadPNG(const uint8_t* data, size_t size, PrepareDestination* prepare, void* userData, png_bytep* rows,
        size_t rowCapacity, int* outHeight)
    {
        PNGReadCursor cursor = { data, size };
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &FailPNGSilently, &IgnorePNGWarning);
        if (png == nullptr)
            return false;
        png_infop info = png_create_info_struct(png);
        if (info == nullptr)
        {
            png_destroy_read_struct(&png, nullptr, nullptr);
            return false;
        }
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
        png_set_read_fn(png, &cursor, &ReadPNGBytes);
        png_read_info(png, info);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
        if (width == 0 || height == 0 || width > png_uint_32(kMaxDecodedSide) || height > png_uint_32(kMaxDecodedSide) ||
            height > rowCapacity)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_set_strip_16(png);
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (hasTransparency)
            png_set_tRNS_to_alpha(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_swap_alpha(png);
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        double gamma = 0.0;
        if (png_get_gAMA(png, info, &gamma))
            png_set_gamma(png, 2.0, gamma);
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != size_t(width) * 4)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        int rowBytes = 0;
        uint8_t* pixels = prepare(userData, int(width), int(height), &rowBytes);
        if (pixels == nullptr)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        for (png_uint_32 k = 0; k < height; ++k)
            rows[k] = pixels + size_t(height - 1 - k) * size_t(rowBytes);
        for (int pass = 0; pass < passes; ++pass)
            png_read_rows(png, rows, nullptr, height);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        *outHeight = int(height);
        return true;
    }

    // JPEG reading.

    struct JPEGErrorManager
    {
        jpeg_error_mgr base;
        jmp_buf jump;
    };

    void JPEGErrorExit(j_common_ptr info)
    {
        JPEGErrorManager* manager = reinterpret_cast<JPEGErrorManager*>(info->err);
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        PrintConsole("%s\n", message);
        longjmp(manager->jump, 1);
    }

    void JPEGOutputNothing(j_common_ptr)
    {
    }

    bool ReadJPEG(const uint8_t* data, size_t size, PrepareDestination* prepare, void* userData)
    {
        jpeg_decompress_struct info;
        JPEGErrorManager error;
        memset(&info, 0, sizeof(info));
        info.err = jpeg_std_error(&error.base);
        error.base.error_exit = &JPEGErrorExit;
        error.base.output_message = &JPEGOutputNothing;
        if (setjmp(error.jump))
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, (unsigned long)size);
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
            info.image_width > JDIMENSION(kMaxDecodedSide) || info.image_height > JDIMENSION(kMaxDecodedSide))
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
        info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_start_decompress(&info);
        const int components = info.output_components;
        if (components != 1 && components != 3)
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
        const int width = int(info.output_width), height = int(info.output_height);
        JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
            JDIMENSION(width * components), 1);
        int rowBytes = 0;
        uint8_t* pixels = prepare(userData, width, height, &rowBytes);
        if (pixels == nullptr)
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
        while (info.output_scanline < info.output_height)
        {
            const int k = int(info.output_scanline);
            if (jpeg_read_scanlines(&info, line, 1) != 1)
                break;
            uint8_t* row = pixels + size_t(height - 1 - k) * size_t(rowBytes);
            const uint8_t* in = line[0];
            if (components == 1)
                for (int x = 0; x < width; ++x)
                    row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = in[x];
            else
                // The library delivers red first.
                memcpy(row, in, size_t(width) * 3);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }

    struct TextureTarget
    {
        Texture2D* texture;
        int format;
    };

    uint8_t* PrepareTexture(void* userData, int width, int height, int* rowBytes)
    {
        TextureTarget* target = static_cast<TextureTarget*>(userData);
        Texture2D& texture = *target->texture;
        if (texture.GetDataWidth() != width || texture.GetDataHeight() != height ||
            texture.GetTextureFormat() != target->format || texture.GetRawImageData() == nullptr)
        {
            if (!texture.InitTexture(width, height, target->format, texture.HasMipMap() ? Texture2D::kMipmapMask : 0,
                    1, 0))
                return nullptr;
        }
        ImageReference reference;
        if (!texture.GetWriteImageReference(&reference, 0, 0))
            return nullptr;
        *rowBytes = reference.GetRowBytes();
        return reference.GetImageData();
    }

    const uint8_t kPNGSignature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
}

const uint8_t* GetErrorImageRGB24()
{
    static uint8_t s_Pixels[8 * 8 * 3];
    static bool s_Built = false;
    if (!s_Built)
    {
        static const char* const kRows[8] = {
            "...XX...", "...XX...", "........", "...XX...", "....XX..", ".XX..XX.", ".XX..XX.", "..XXXX..",
        };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                uint8_t* p = s_Pixels + (y * 8 + x) * 3;
                const bool red = kRows[y][x] == 'X';
                p[0] = 255;
                p[1] = p[2] = red ? 0 : 255;
            }
        s_Built = true;
    }
    return s_Pixels;
}

bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& buffer)
{
    const int format = image.GetFormat();
    if (image.GetImageData() == nullptr || format == kTexFormatARGBFloat)
        return false;
    const bool alpha = format != kTexFormatRGB24 && format != kTexFormatRGB565;
    Image converted(image.GetWidth(), image.GetHeight(), alpha ? kTexFormatRGBA32 : kTexFormatRGB24);
    if (converted.GetImageData() == nullptr)
        return false;
    converted.BlitImage(image, 0);
    buffer.clear();
    buffer.reserve(4096);
    if (!WritePNG(converted.GetImageData(), converted.GetWidth(), converted.GetHeight(), converted.GetRowBytes(), alpha,
            &buffer))
    {
        buffer.clear();
        return false;
    }
    return !buffer.empty();
}

bool ConvertImageToPNGFile(const ImageReference& image, const EngineString& path)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    if (!ConvertImageToPNGBuffer(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, int size)
{
    if (data == nullptr || size < 2)
        return false;
    TextureTarget target = { &texture, kTexFormatRGB24 };
    return ReadJPEG(static_cast<const uint8_t*>(data), size_t(size), &PrepareTexture, &target);
}

bool LoadPNGIntoTexture(Texture2D& texture, const void* data, int size)
{
    if (data == nullptr || size < 8 || memcmp(data, kPNGSignature, 8) != 0)
        return false;
    TextureTarget target = { &texture, kTexFormatARGB32 };
    dynamic_array<png_bytep> rows(kMemTempAlloc);
    rows.resize_initialized(size_t(kMaxDecodedSide), nullptr);
    int height = 0;
    return ReadPNG(static_cast<const uint8_t*>(data), size_t(size), &PrepareTexture, &target, rows.data(), rows.size(),
        &height);
}

bool LoadImageIntoTexture(Texture2D& texture, const void* data, int size, bool, int markNotReadable)
{
    // Neither device compresses loaded images, so the DXT path never applies here. Bytes with the
    // PNG signature go to the PNG reader alone: they are never a JPEG file, and the JPEG library
    // would print its refusal of them for every PNG download.
    const bool png = data != nullptr && size >= 8 && memcmp(data, kPNGSignature, 8) == 0;
    bool decoded = png ? LoadPNGIntoTexture(texture, data, size)
                       : LoadJPEGIntoTexture(texture, data, size) || LoadPNGIntoTexture(texture, data, size);
    if (!decoded)
    {
        if (texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, 0) && texture.GetRawImageData() != nullptr)
            memcpy(texture.GetRawImageData(), GetErrorImageRGB24(), 8 * 8 * 3);
    }
    if (markNotReadable == 1)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return decoded;
}
