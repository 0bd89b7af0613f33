/*
 * Converts between pixel memory and PNG or JPEG data through libpng and libjpeg. Encoding first
 * converts the image to 8-bit RGB or RGBA, then WritePNG appends the file to a growing buffer.
 * Decoding reads the header, checks the declared size and only then asks PrepareTexture for the
 * texture's memory, into which the rows go bottom first. Library errors return to a setjmp point
 * in each reader or writer and become a fault code or false. LoadImageIntoTexture sits on top: it
 * picks the reader and fills in an error image when decoding fails.
 */
#include "Runtime/Graphics/ImageCoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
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
        // The buffer arrives as libpng's io pointer, set in WritePNG. Each call adds to the end,
        // so the chunks must arrive in file order.
        dynamic_array<uint8_t>* out = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
        const size_t start = out->size();
        if (out->capacity() < start + length)
            out->reserve(start + length);
        out->resize_uninitialized(start + length);
        // Tells a failed growth from a good one. png_error does not return but jumps back into
        // WritePNG, so the copy below runs only with enough room.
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
        // Errors in the calls below land here. Both png and info are assigned before this point
        // and not changed between it and the jump, so their values can be relied on for the
        // clean-up.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_set_write_fn(png, out, &AppendPNGBytes, &FlushNothing);
        // Level 1 is zlib's fastest compression and trades file size for speed.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
            alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
            PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Memory starts with the bottom row and PNG with the top one, so the rows are written from
        // last to first.
        for (int row = height - 1; row >= 0; --row)
            png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * size_t(rowBytes)));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    // PNG reading.

    struct PNGReadCursor
    {
        // The unread rest of the file: data moves forward and left shrinks by the same amount with
        // each read.
        const uint8_t* data;
        size_t left;
    };

    void ReadPNGBytes(png_structp png, png_bytep out, png_size_t length)
    {
        PNGReadCursor* cursor = static_cast<PNGReadCursor*>(png_get_io_ptr(png));
        // Must come before the copy: a cut file makes libpng ask for more than is left, and the
        // error call leaves by long jump.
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
        // libpng requires its error handler not to return; the jump lands at the setjmp in
        // ReadPNG.
        png_longjmp(png, 1);
    }

    // Gives the destination for a decoded image: rows of the given bytes, bottom row first.
    typedef uint8_t* PrepareDestination(void* userData, int width, int height, int* rowBytes);

    // The declared size against the largest texture, before anything the size asks for is made.
    ImageDecodeFault CheckDeclaredSize(uint64_t width, uint64_t height)
    {
        // An empty side counts as damage, not as a size problem. The sides are compared separately
        // and in 64 bits, so no product can overflow.
        if (width == 0 || height == 0)
            return kImageDamaged;
        if (width > uint64_t(kMaxDecodedSide) || height > uint64_t(kMaxDecodedSide))
            return kImageTooLarge;
        return kImageDecoded;
    }

    // Reads the header and, with a destination, the pixels. The header's size is checked before
    // the destination is asked for; every fault is given back, the header's size with it.
    ImageDecodeFault ReadPNG(const uint8_t* data, size_t size, PrepareDestination* prepare, void* userData, png_bytep* rows,
        size_t rowCapacity, int* outWidth, int* outHeight)
    {
        // Lives in this frame and is handed to libpng by address, so it has to outlast every read
        // call below.
        PNGReadCursor cursor = { data, size };
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &FailPNGSilently, &IgnorePNGWarning);
        if (png == nullptr)
            return kImageDamaged;
        png_infop info = png_create_info_struct(png);
        if (info == nullptr)
        {
            png_destroy_read_struct(&png, nullptr, nullptr);
            return kImageDamaged;
        }
        // Every long jump comes from the library: a fault of the data.
        if (setjmp(png_jmpbuf(png)))
        {
            // Frees what libpng holds. The row table belongs to the caller because a long jump
            // would skip a destructor in this frame.
            png_destroy_read_struct(&png, &info, nullptr);
            return kImageDamaged;
        }
        // The library's own limit stays above ours, so that a large size is named as such.
        png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
        png_set_read_fn(png, &cursor, &ReadPNGBytes);
        png_read_info(png, info);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
        *outWidth = int(std::min<png_uint_32>(width, 0x7fffffff));
        *outHeight = int(std::min<png_uint_32>(height, 0x7fffffff));
        const ImageDecodeFault sizeFault = CheckDeclaredSize(width, height);
        // Three cases leave here: a bad size, a caller that wants the size only, and a row table
        // with fewer entries than the image has rows. The second returns kImageDecoded and the
        // third kImageTooLarge.
        if (sizeFault != kImageDecoded || prepare == nullptr || height > rowCapacity)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return sizeFault != kImageDecoded || prepare == nullptr ? sizeFault : kImageTooLarge;
        }
        // From here to the filler, the transforms bring every PNG kind to four 8-bit channels with
        // alpha first. 16-bit samples lose their low byte, and samples packed below 8 bits get a
        // byte each.
        png_set_strip_16(png);
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        // A tRNS chunk gives transparency to images without an alpha channel. The answer is kept
        // because the filler below must not be added on top of it.
        const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (hasTransparency)
            png_set_tRNS_to_alpha(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // Moves alpha in front of the colour, as the ARGB32 target of the PNG loader needs it.
        png_set_swap_alpha(png);
        // Images with neither alpha nor tRNS get an opaque 0xFF before each RGB triple, so their
        // pixels are also 4 bytes.
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        double gamma = 0.0;
        // Only files with a gAMA chunk are adjusted. A file gamma of 0.5 times 2.0 is 1, which
        // leaves the samples unchanged.
        if (png_get_gAMA(png, info, &gamma))
            png_set_gamma(png, 2.0, gamma);
        // Interlaced files need seven passes and others one. The call has to come before
        // png_read_update_info, which settles the final row layout.
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // Confirms that the transforms really gave 4 bytes per pixel; a longer row would run over
        // the end of the destination's rows.
        if (png_get_rowbytes(png, info) != size_t(width) * 4)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return kImageDamaged;
        }
        int rowBytes = 0;
        // The destination is asked for only after the header has passed, so a file refused earlier
        // leaves the texture as it was. A failure later on may leave it resized and partly filled.
        uint8_t* pixels = prepare(userData, int(width), int(height), &rowBytes);
        if (pixels == nullptr)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return kImageNoTexture;
        }
        // File row 0 is the top one and goes to the last memory row: with height 4, k = 0 points
        // at row 3.
        for (png_uint_32 k = 0; k < height; ++k)
            rows[k] = pixels + size_t(height - 1 - k) * size_t(rowBytes);
        // Every pass writes to the same rows, because a later pass fills in pixels between those
        // of the earlier ones.
        for (int pass = 0; pass < passes; ++pass)
            png_read_rows(png, rows, nullptr, height);
        // Reads the chunks after the pixels, so an error there still fails the decode although the
        // rows are complete.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        return kImageDecoded;
    }

    // JPEG reading.

    struct JPEGErrorManager
    {
        // Must stay the first member: the library passes back a pointer to this part, and the
        // handlers cast it to the whole struct.
        jpeg_error_mgr base;
        // Filled by setjmp in ReadJPEG before the first library call that could report an error.
        jmp_buf jump;
        // Past the header: the image's data is being read.
        bool inImage;
    };

    void PrintJPEGMessage(j_common_ptr info)
    {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        PrintConsole("%s\n", message);
    }

    // libjpeg expects this handler not to return. The message is formatted before the jump, since
    // the code at the target destroys the decoder.
    void JPEGErrorExit(j_common_ptr info)
    {
        PrintJPEGMessage(info);
        longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
    }

    // The library carries on after a warning, filling what it could not read with grey. A cut
    // file (missing rows) and corrupt data in the image fail the decode as errors do; the
    // harmless ones (an unknown revision or transform, bytes between the header's segments,
    // trace lines of the markers it reads) are kept quiet.
    bool RefusesWarning(j_common_ptr info)
    {
        const int code = info->err->msg_code;
        // Tested ahead of inImage, so data that ends inside the header is refused as well.
        if (code == JWRN_JPEG_EOF)
            return true;
        if (!reinterpret_cast<JPEGErrorManager*>(info->err)->inImage)
            return false;
        if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC || code == JWRN_EXTRANEOUS_DATA)
            return true;
        // The library names the rest of its corrupt-data warnings the same way.
        const char* format = code > 0 && code <= info->err->last_jpeg_message && info->err->jpeg_message_table != nullptr
            ? info->err->jpeg_message_table[code] : nullptr;
        // Compares the 17 characters of the prefix in the library's own message table, which holds
        // the unformatted text, so the parameters in a message don't matter.
        return format != nullptr && strncmp(format, "Corrupt JPEG data", 17) == 0;
    }

    void JPEGEmitMessage(j_common_ptr info, int level)
    {
        // Negative levels are warnings and the others trace messages. A refused warning takes the
        // same way out as an error; all the rest is dropped without printing.
        if (level < 0 && RefusesWarning(info))
            JPEGErrorExit(info);
    }

    // Greyscale and the three-component colour spaces are read; CMYK, YCCK and the rest are not.
    bool IsReadableColourSpace(const jpeg_decompress_struct& info)
    {
        // The component count and the colour space must agree, so a single component counts as
        // grey only if the file's colour space says so too.
        if (info.num_components == 1)
            return info.jpeg_color_space == JCS_GRAYSCALE;
        return info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
    }

    // As ReadPNG: the header's size and colour space are checked before the destination is
    // asked for; missing rows and corrupt data fail the decode.
    ImageDecodeFault ReadJPEG(const uint8_t* data, size_t size, PrepareDestination* prepare, void* userData, int* outWidth,
        int* outHeight)
    {
        jpeg_decompress_struct info;
        JPEGErrorManager error;
        // Clears the library's memory manager pointer, which jpeg_destroy_decompress tests, so the
        // clean-up after an early error finds either a real manager or none.
        memset(&info, 0, sizeof(info));
        // The error handlers have to be in place before jpeg_create_decompress, which already
        // reports through them.
        info.err = jpeg_std_error(&error.base);
        error.base.error_exit = &JPEGErrorExit;
        error.base.emit_message = &JPEGEmitMessage;
        error.inImage = false;
        if (setjmp(error.jump))
        {
            jpeg_destroy_decompress(&info);
            return kImageDamaged;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, (unsigned long)size);
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        {
            jpeg_destroy_decompress(&info);
            return kImageDamaged;
        }
        *outWidth = int(std::min<JDIMENSION>(info.image_width, 0x7fffffff));
        *outHeight = int(std::min<JDIMENSION>(info.image_height, 0x7fffffff));
        // The size is judged before the colour space, so an oversized CMYK file is reported as too
        // large.
        ImageDecodeFault fault = CheckDeclaredSize(info.image_width, info.image_height);
        if (fault == kImageDecoded && !IsReadableColourSpace(info))
            fault = kImageUnsupportedColourSpace;
        if (fault != kImageDecoded || prepare == nullptr)
        {
            jpeg_destroy_decompress(&info);
            return fault;
        }
        // Set before decompression starts, because for files with several scans
        // jpeg_start_decompress may already read image data, and corruption there must be refused.
        error.inImage = true;
        // Grey stays a single channel here and is widened in the row loop; YCbCr is converted to
        // RGB by the library.
        info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_start_decompress(&info);
        const int components = info.output_components;
        if (components != 1 && components != 3)
        {
            jpeg_destroy_decompress(&info);
            return kImageUnsupportedColourSpace;
        }
        const int width = int(info.output_width), height = int(info.output_height);
        // One row taken from the library's image pool, so destroying the decoder frees it on every
        // path, long jumps included.
        JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
            JDIMENSION(width * components), 1);
        int rowBytes = 0;
        uint8_t* pixels = prepare(userData, width, height, &rowBytes);
        if (pixels == nullptr)
        {
            jpeg_destroy_decompress(&info);
            return kImageNoTexture;
        }
        while (info.output_scanline < info.output_height)
        {
            // Read before jpeg_read_scanlines, which advances the counter; taken afterwards, every
            // row would land one too low.
            const int k = int(info.output_scanline);
            if (jpeg_read_scanlines(&info, line, 1) != 1)
                break;
            uint8_t* row = pixels + size_t(height - 1 - k) * size_t(rowBytes);
            const uint8_t* in = line[0];
            // The texture has three channels, so each grey sample is written three times: 77
            // becomes 77, 77, 77.
            if (components == 1)
                for (int x = 0; x < width; ++x)
                    row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = in[x];
            else
                // The library delivers red first.
                memcpy(row, in, size_t(width) * 3);
        }
        // Reached with rows missing only if the loop stopped early; the decoder is then destroyed
        // without jpeg_finish_decompress, which expects all rows to have been read.
        if (info.output_scanline < info.output_height)
        {
            jpeg_destroy_decompress(&info);
            return kImageDamaged;
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return kImageDecoded;
    }

    // What PrepareTexture gets through userData: the texture to fill and the format its reader
    // writes, RGB24 for JPEG and ARGB32 for PNG.
    struct TextureTarget
    {
        Texture2D* texture;
        int format;
    };

    // Keeps the texture's memory if size and format already match and pixels exist. Otherwise it
    // initialises the texture as a single image, keeping its choice of having mip levels or not.
    // The returned memory belongs to the texture, and null makes the reader report
    // kImageNoTexture.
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
        // Face 0, mip 0: the decoders fill only the largest level.
        if (!texture.GetWriteImageReference(&reference, 0, 0))
            return nullptr;
        *rowBytes = reference.GetRowBytes();
        return reference.GetImageData();
    }

    const uint8_t kPNGSignature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
}

// An 8 x 8 picture of red marks on white, built on the first call and kept for the whole run, so
// callers must not free it. Text row 0 goes to memory row 0, the bottom of the picture, so the
// strings read from the bottom up.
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
                // Red is 255 in both colours; clearing green and blue turns a white pixel into a
                // red one.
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
    // RGB24 and RGB565 have no alpha and are written as RGB; every other accepted format becomes
    // RGBA.
    const bool alpha = format != kTexFormatRGB24 && format != kTexFormatRGB565;
    // Owned here and not in WritePNG, whose frame a libpng error may leave by long jump.
    Image converted(image.GetWidth(), image.GetHeight(), alpha ? kTexFormatRGBA32 : kTexFormatRGB24);
    if (converted.GetImageData() == nullptr)
        return false;
    // Both images have the same size, so the unscaled copy covers every pixel and only the format
    // changes.
    converted.BlitImage(image, 0);
    buffer.clear();
    buffer.reserve(4096);
    if (!WritePNG(converted.GetImageData(), converted.GetWidth(), converted.GetHeight(), converted.GetRowBytes(), alpha,
            &buffer))
    {
        // A failed write may have appended part of a file; emptying the buffer keeps callers from
        // using it.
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

namespace
{
    void SetFault(ImageDecodeFault* out, ImageDecodeFault fault)
    {
        // The fault is optional; callers that need only success or failure pass null.
        if (out != nullptr)
            *out = fault;
    }

    bool HasPNGSignature(const void* data, int size)
    {
        // The size is tested before the comparison, so data shorter than the signature is not read
        // past its end.
        return data != nullptr && size >= 8 && memcmp(data, kPNGSignature, 8) == 0;
    }

    bool HasJPEGSignature(const void* data, int size)
    {
        return data != nullptr && size >= 3 && memcmp(data, "\xff\xd8\xff", 3) == 0;
    }
}

bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, int size, ImageDecodeFault* fault)
{
    // Only missing or tiny data is refused up front; whether the bytes are a JPEG file is left to
    // the library, which then reports kImageDamaged and not kImageNotThisFormat.
    if (data == nullptr || size < 2)
    {
        SetFault(fault, kImageNotThisFormat);
        return false;
    }
    TextureTarget target = { &texture, kTexFormatRGB24 };
    int width = 0, height = 0;
    const ImageDecodeFault result = ReadJPEG(static_cast<const uint8_t*>(data), size_t(size), &PrepareTexture, &target, &width, &height);
    SetFault(fault, result);
    return result == kImageDecoded;
}

bool LoadPNGIntoTexture(Texture2D& texture, const void* data, int size, ImageDecodeFault* fault)
{
    if (!HasPNGSignature(data, size))
    {
        SetFault(fault, kImageNotThisFormat);
        return false;
    }
    TextureTarget target = { &texture, kTexFormatARGB32 };
    dynamic_array<png_bytep> rows(kMemTempAlloc);
    // One pointer for each row of the tallest image allowed, made before the height is known,
    // because ReadPNG must not own memory across a long jump.
    rows.resize_initialized(size_t(kMaxDecodedSide), nullptr);
    int width = 0, height = 0;
    const ImageDecodeFault result = ReadPNG(static_cast<const uint8_t*>(data), size_t(size), &PrepareTexture, &target, rows.data(),
        rows.size(), &width, &height);
    SetFault(fault, result);
    return result == kImageDecoded;
}

ImageDecodeFault ReadImageFileSize(const void* data, int size, int* width, int* height)
{
    *width = *height = 0;
    // Without a destination the readers stop after the header. The declared size is filled in even
    // when the result is kImageTooLarge, so a caller can report it.
    if (HasPNGSignature(data, size))
        return ReadPNG(static_cast<const uint8_t*>(data), size_t(size), nullptr, nullptr, nullptr, 0, width, height);
    if (HasJPEGSignature(data, size))
        return ReadJPEG(static_cast<const uint8_t*>(data), size_t(size), nullptr, nullptr, width, height);
    return kImageNotThisFormat;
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
        // On failure the texture becomes the 8 x 8 error picture without mip levels, and 192 bytes
        // are copied. The function still returns false, so callers can tell it from a decoded
        // image.
        if (texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, 0) && texture.GetRawImageData() != nullptr)
            memcpy(texture.GetRawImageData(), GetErrorImageRGB24(), 8 * 8 * 3);
    }
    // Only the value 1 has this effect; any other leaves both flags as they are.
    if (markNotReadable == 1)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    // Runs after success and failure alike, so the error picture is handed on in the same way as a
    // decoded one.
    texture.UpdateImageData();
    return decoded;
}
