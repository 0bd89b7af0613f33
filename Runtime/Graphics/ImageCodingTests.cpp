/*
 * Tests the image coding functions against bytes made by libpng and libjpeg themselves, so that an
 * error shared by the engine's own writer and reader would still show. The helpers build small
 * valid files, then cut them, splice bytes into them or rewrite their declared sizes. The tests
 * load the results into a texture and check the return value, the fault, the pixels and what the
 * libraries printed. Textures come from NewTexture, which registers the engine classes on first
 * use, and the test that made one destroys it. Where a test must show that a texture was or was
 * not touched, it is first set to a known small size and format.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    Texture2D* NewTexture()
    {
        // Class 28 is looked up first because the tests share one process and the classes need
        // registering only once. Object is registered before Texture2D, and InitializeAllClasses
        // runs when both are known; only then can a texture be created by its ID.
        if (Object::FindClassInfo(28) == nullptr)
        {
            RegisterClass_Object();
            Texture2D::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
    }

    // ok stays false until the pixels have been read, so a failed decode can't pass for an empty
    // image. alpha tells what the file itself stored, since rgba holds four bytes a pixel either
    // way.
    struct DecodedPNG
    {
        bool ok = false;
        int width = 0, height = 0;
        bool alpha = false;
        std::vector<uint8_t> rgba; // top row first
    };

    DecodedPNG Decode(const dynamic_array<uint8_t>& bytes)
    {
        DecodedPNG out;
        png_image image;
        memset(&image, 0, sizeof(image));
        // libpng's simplified reader refuses an image structure whose version isn't set, so the
        // clearing and this line must come before the read begins.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return out;
        // After the header is read, format describes the file. It must be looked at here, as the
        // next line overwrites it with the layout wanted for the output, and RGBA would make alpha
        // true for RGB files too.
        out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        out.rgba.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows with the top one first, which fits the
        // buffer sized by PNG_IMAGE_SIZE: 2 x 2 pixels take 16 bytes.
        out.ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
        out.width = int(image.width);
        out.height = int(image.height);
        return out;
    }

    // A JPEG of the pixels (top row first), written by the library itself.
    std::vector<uint8_t> EncodeJPEG(const std::vector<uint8_t>& pixels, int width, int height, int components)
    {
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        // The standard error handler prints a message and ends the process on a fatal error, so
        // the calls below have no results to check.
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer the library allocates the memory, enlarges it as needed and leaves it
        // to the caller to free.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = components;
        info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        // The defaults depend on in_color_space, so the input's description has to be complete
        // before this call, and the quality is set after it because it would be overwritten
        // otherwise.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 100, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            // next_scanline is advanced by jpeg_write_scanlines, which also ends the loop. For 16
            // pixels of 3 components, row 2 starts at byte 2 * 48 = 96. The cast is there because
            // the library's row type isn't const, though it only reads the row.
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * size_t(width * components));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // buffer and size hold their final values only once compression has finished, and the
        // bytes must be copied before the library's memory is freed.
        std::vector<uint8_t> out(buffer, buffer + size);
        free(buffer);
        return out;
    }


    // libpng hands over the file in many small pieces, so they are appended. The I/O pointer is
    // the vector given to png_set_write_fn.
    void AppendBytes(png_structp png, png_bytep data, png_size_t length)
    {
        std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + length);
    }

    // Given a null flush function, libpng would fall back to its stdio one, which treats the I/O
    // pointer as a FILE; here that pointer is a vector.
    void NoFlush(png_structp)
    {
    }

    // A 1 x 1 PNG of the given kind; palettes hold black and (200, 100, 50) with alpha 0 and 77.
    std::vector<uint8_t> WriteOnePixelPNG(int colorType, int bitDepth, const std::vector<uint8_t>& row)
    {
        std::vector<uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back to this point. The write structures are then freed
        // and an empty vector is returned, which the caller asserts against.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            return {};
        }
        png_set_write_fn(png, &out, &AppendBytes, &NoFlush);
        png_set_IHDR(png, info, 1, 1, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
            PNG_FILTER_TYPE_DEFAULT);
        png_color palette[2] = { { 0, 0, 0 }, { 200, 100, 50 } };
        png_byte alpha[2] = { 0, 77 };
        // Both tables have to be set before png_write_info, which writes them out. A row holding
        // index 1 then stands for colour (200, 100, 50) with alpha 77.
        if (colorType == PNG_COLOR_TYPE_PALETTE)
        {
            png_set_PLTE(png, info, palette, 2);
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
        png_write_info(png, info);
        png_write_row(png, const_cast<png_bytep>(row.data()));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return out;
    }

    // Copies into a standard vector, which the test framework can compare and print, and which the
    // splicing and resizing helpers take.
    std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& a)
    {
        return std::vector<uint8_t>(a.begin(), a.end());
    }
}

TEST(ImageCoding, PNGColourTypeFollowsTheImageFormatAndRowsGoTopFirst)
{
    // 2 x 2 RGB24, bottom row first: red, green / blue, white.
    uint8_t rgb[12] = { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 };
    dynamic_array<uint8_t> png;
    // The third argument is the row stride in bytes: 2 pixels of 3 bytes give 6. The later images
    // follow the same rule, 4 for RGB565, 2 for Alpha8 and 32 for four floats a pixel.
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 2, 6, kTexFormatRGB24, rgb), png));
    DecodedPNG decoded = Decode(png);
    ASSERT_TRUE(decoded.ok);
    EXPECT_FALSE(decoded.alpha);
    // The image's second row, blue and white, comes first here because the file starts at the top.
    // Decode adds the alpha of 255 to the RGB pixels.
    const std::vector<uint8_t> expected = { 0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255 };
    EXPECT_EQ(expected, decoded.rgba);

    uint16_t rgb565[4] = { 0xF800, 0x07E0, 0x001F, 0xFFFF };
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 2, 4, kTexFormatRGB565, rgb565), png));
    EXPECT_FALSE(Decode(png).alpha) << "RGB565 writes RGB";

    // Alpha8 writes RGBA: colour 0, alpha from the image.
    uint8_t alpha[4] = { 10, 20, 30, 40 };
    // The same buffer is passed again on purpose: a writer that appended to it would leave the
    // earlier RGB file in front, and alpha would decode as false.
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 2, 2, kTexFormatAlpha8, alpha), png));
    decoded = Decode(png);
    ASSERT_TRUE(decoded.alpha);
    // The first decoded pixel is the top left one, which is the first of the second row in memory:
    // 30, not 10.
    EXPECT_EQ(30, decoded.rgba[3]);
    EXPECT_EQ(0, decoded.rgba[0]);

    float floats[16] = {};
    EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(2, 2, 32, kTexFormatARGBFloat, floats), png));
    EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(), png));
}

TEST(ImageCoding, PNGRoundTripsThroughATexture)
{
    Texture2D* source = NewTexture();
    ASSERT_TRUE(source->InitTexture(3, 2, kTexFormatARGB32, 0, 1, 0));
    // 3 x 2 pixels of 4 bytes make 24 bytes. The values run from 5 to 235 without wrapping, so
    // they all differ and a swapped channel, column or row can't go unnoticed. Alpha varies too,
    // which would reveal colours being multiplied by it.
    for (int i = 0; i < 24; ++i)
        source->GetRawImageData()[i] = uint8_t(i * 10 + 5);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(source->EncodeToPNG(png));

    Texture2D* loaded = NewTexture();
    // The JPEG library prints its complaints, so empty output shows that it never saw these bytes.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadImageIntoTexture(*loaded, png.data(), int(png.size()), false, 0));
    EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "a PNG is never offered to the JPEG reader";
    EXPECT_EQ(kTexFormatARGB32, loaded->GetTextureFormat());
    EXPECT_EQ(3, loaded->GetDataWidth());
    EXPECT_EQ(2, loaded->GetDataHeight());
    EXPECT_EQ(0, memcmp(source->GetRawImageData(), loaded->GetRawImageData(), 24));
    dynamic_array<uint8_t> again;
    ASSERT_TRUE(loaded->EncodeToPNG(again));
    EXPECT_EQ(ToVector(png), ToVector(again));

    // Truncated: the PNG decode fails and the texture shows the question mark.
    EXPECT_FALSE(LoadPNGIntoTexture(*loaded, png.data(), int(png.size()) - 20));
    DestroySingleObject(source);
    DestroySingleObject(loaded);
}

TEST(ImageCoding, PNGTransformationsGiveARGB32)
{
    // An RGB PNG gets alpha 255 in front.
    uint8_t rgb[3] = { 10, 20, 30 };
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(1, 1, 3, kTexFormatRGB24, rgb), png));
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(LoadPNGIntoTexture(*texture, png.data(), int(png.size())));
    // ARGB32 keeps alpha in the first byte in memory, so the file's RGB moves up by one.
    const uint8_t expected[4] = { 255, 10, 20, 30 };
    EXPECT_EQ(0, memcmp(expected, texture->GetRawImageData(), 4));

    // A palette with transparency and a 16-bit grey image, one pixel each, without a gamma chunk.
    struct Case
    {
        const char* name;
        int colorType, bitDepth;
        std::vector<uint8_t> row;
        uint8_t argb[4];
    };
    // In the palette case the row byte is an index, not a colour. In the grey case the sample is
    // 0x8010: its high byte is 128, and scaling gives 32784 / 257 = 127.56, which also rounds to
    // 128, so the expected value doesn't depend on how 16 bits are reduced to 8.
    const Case cases[] = {
        { "palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, { 1 }, { 77, 200, 100, 50 } },
        { "16-bit grey", PNG_COLOR_TYPE_GRAY, 16, { 0x80, 0x10 }, { 255, 128, 128, 128 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = WriteOnePixelPNG(c.colorType, c.bitDepth, c.row);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(LoadPNGIntoTexture(*texture, bytes.data(), int(bytes.size())));
        EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
        const uint8_t* p = texture->GetRawImageData();
        EXPECT_EQ(0, memcmp(c.argb, p, 4)) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]);
    }
    DestroySingleObject(texture);
}

TEST(ImageCoding, JPEGKeepsRedInTheFirstByteAndGreyBecomesRGB)
{
    // 2 x 1 solid red; a larger flat image so the codec keeps the colour.
    std::vector<uint8_t> red(16 * 8 * 3);
    for (size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    const std::vector<uint8_t> jpeg = EncodeJPEG(red, 16, 8, 3);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(LoadJPEGIntoTexture(*texture, jpeg.data(), int(jpeg.size())));
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    const uint8_t* p = texture->GetRawImageData();
    // JPEG is lossy and converts the colours on the way, so the channels are compared with limits
    // rather than exact values.
    EXPECT_GT(p[0], 240);
    EXPECT_LT(p[1], 16);
    EXPECT_LT(p[2], 16);
    // The same size and format again reuses the texture's memory.
    const uint8_t* before = texture->GetRawImageData();
    ASSERT_TRUE(LoadJPEGIntoTexture(*texture, jpeg.data(), int(jpeg.size())));
    // An equal pointer shows that the pixel memory was kept: the texture is set up again only when
    // its size or format changes.
    EXPECT_EQ(before, texture->GetRawImageData());

    std::vector<uint8_t> grey(8 * 8, 100);
    const std::vector<uint8_t> greyJpeg = EncodeJPEG(grey, 8, 8, 1);
    ASSERT_TRUE(LoadJPEGIntoTexture(*texture, greyJpeg.data(), int(greyJpeg.size())));
    // The pointer is fetched again because the 8 x 8 image differs in size from the 16 x 8 one,
    // and the old memory may be gone.
    p = texture->GetRawImageData();
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(100, p[0], 2);

    // Truncated data fails cleanly.
    testing::internal::CaptureStdout();
    // Forty bytes end among the header segments, before the image size is reached. The library's
    // message is captured only to keep it out of the test's output.
    EXPECT_FALSE(LoadJPEGIntoTexture(*texture, jpeg.data(), 40));
    testing::internal::GetCapturedStdout();
    DestroySingleObject(texture);
}

TEST(ImageCoding, UndecodableBytesShowTheQuestionMarkAndFail)
{
    const uint8_t garbage[7] = { 1, 2, 3, 4, 5, 6, 7 };
    Texture2D* texture = NewTexture();
    // Starting from 4 x 4 ARGB32 makes the checks below meaningful, since neither the size nor the
    // format matches the question mark.
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1, 0));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadImageIntoTexture(*texture, garbage, 7, false, 0));
    // Null data with size 0 must take the same path as garbage: false, with the question mark in
    // the texture.
    EXPECT_FALSE(LoadImageIntoTexture(*texture, nullptr, 0, false, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    ASSERT_NE(nullptr, texture->GetRawImageData());
    EXPECT_EQ(0, memcmp(GetErrorImageRGB24(), texture->GetRawImageData(), 192));
    // Memory row 7 (the top) is "..XXXX..": red at x 2.
    const uint8_t* top = texture->GetRawImageData() + 7 * 24;
    EXPECT_EQ(255, top[6]);
    EXPECT_EQ(0, top[7]);
    EXPECT_EQ(255, top[1]) << "white at x 0";
    DestroySingleObject(texture);
}

namespace
{
    // A picture with detail in every block, so that its scan holds real entropy-coded data.
    std::vector<uint8_t> DetailedPixels(int width, int height, int components)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(components));
        // A fixed seed gives the same pixels on each run, so cuts and splices land in the same
        // places. The arithmetic wraps at 32 bits, and the top byte is used because the low bits
        // of such a generator repeat quickly.
        uint32_t state = 12345;
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            state = state * 1103515245u + 12345u;
            pixels[i] = uint8_t((i * 7) ^ (state >> 24));
        }
        return pixels;
    }

    // Unlike EncodeJPEG, this makes its own detailed pixels and takes the colour space from the
    // caller, so it can also write CMYK. components must match space: 1 for greyscale, 3 for RGB,
    // 4 for CMYK.
    std::vector<uint8_t> EncodeJPEGAs(int width, int height, J_COLOR_SPACE space, int components, bool progressive)
    {
        const std::vector<uint8_t> pixels = DetailedPixels(width, height, components);
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = components;
        info.in_color_space = space;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 85, TRUE);
        // The progressive script is built from the component settings, so it has to follow
        // jpeg_set_defaults and precede the start of compression. It also changes the frame marker
        // from 0xC0 to 0xC2.
        if (progressive)
            jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * size_t(width * components));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::vector<uint8_t> out(buffer, buffer + size);
        free(buffer);
        return out;
    }

    // The offset of the first marker 0xFF code in a JPEG's header segments (scan data is skipped
    // over only by its segment's length, so use it for markers before the first scan).
    size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t code)
    {
        // Skips the two-byte start-of-image marker, which has no length.
        size_t at = 2;
        while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF)
        {
            if (jpeg[at + 1] == code)
                return at;
            // A segment's length is big-endian and counts its own two bytes but not the marker's
            // two. A segment at 2 with length 16 is thus followed by one at 2 + 2 + 16 = 20. The
            // loop condition keeps both length bytes within the file.
            at += 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
        }
        return std::string::npos;
    }

    // bytes is taken by value, so the caller's file stays intact for the next case. at may equal
    // the size, which appends.
    std::vector<uint8_t> Spliced(std::vector<uint8_t> bytes, size_t at, const std::string& insert)
    {
        bytes.insert(bytes.begin() + long(at), insert.begin(), insert.end());
        return bytes;
    }

    std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, int percent)
    {
        // The division rounds down, so 99% of 1001 bytes keeps 990.
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() * size_t(percent) / 100));
    }

    // The frame header's size fields rewritten.
    std::vector<uint8_t> WithJPEGSize(std::vector<uint8_t> jpeg, int width, int height)
    {
        // The file must have a baseline (0xC0) or progressive (0xC2) frame header. After the
        // marker, the length and one precision byte, the height sits at offset 5 and the width at
        // 7, both big-endian: 30000 is stored as 0x75, 0x30.
        size_t at = FindMarker(jpeg, 0xC0);
        if (at == std::string::npos)
            at = FindMarker(jpeg, 0xC2);
        jpeg[at + 5] = uint8_t(height >> 8);
        jpeg[at + 6] = uint8_t(height);
        jpeg[at + 7] = uint8_t(width >> 8);
        jpeg[at + 8] = uint8_t(width);
        return jpeg;
    }

    uint32_t CRC32(const uint8_t* data, size_t size)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= data[i];
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // The header's size rewritten, its checksum made again: a valid header over a small body.
    std::vector<uint8_t> WithPNGSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
    {
        // The signature takes 8 bytes, the header chunk's length 4 and its type 4, which puts the
        // width at 16 and the height at 20, high byte first.
        for (int i = 0; i < 4; ++i)
        {
            png[16 + i] = uint8_t(width >> (24 - 8 * i));
            png[20 + i] = uint8_t(height >> (24 - 8 * i));
        }
        // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
        // offset 12, with the checksum itself following at 29. Left stale, it would make the
        // header itself corrupt.
        const uint32_t crc = CRC32(png.data() + 12, 17);
        for (int i = 0; i < 4; ++i)
            png[29 + i] = uint8_t(crc >> (24 - 8 * i));
        return png;
    }

    // Compared as text so that a failed check prints the fault's name instead of a number. A new
    // fault needs a case here, or it would read as "?".
    const char* FaultName(ImageDecodeFault fault)
    {
        switch (fault)
        {
        case kImageDecoded: return "decoded";
        case kImageNotThisFormat: return "not this format";
        case kImageDamaged: return "damaged";
        case kImageTooLarge: return "too large";
        case kImageUnsupportedColourSpace: return "unsupported colour space";
        case kImageNoTexture: return "no texture";
        }
        return "?";
    }
}

// Valid files load, with whatever harmless extras they carry; cut or corrupt ones, sizes beyond
// the largest texture and colour spaces other than greyscale and RGB are refused, each named.
TEST(ImageCoding, JPEGRefusesMissingRowsCorruptDataLargeSizesAndCMYKButKeepsHarmlessExtras)
{
    const std::vector<uint8_t> base = EncodeJPEGAs(96, 64, JCS_RGB, 3, false);
    const std::vector<uint8_t> progressive = EncodeJPEGAs(96, 64, JCS_RGB, 3, true);
    const size_t quantTables = FindMarker(base, 0xDB);
    ASSERT_NE(std::string::npos, quantTables);
    // The scan's data: from after its header to the end-of-image marker.
    const size_t scan = FindMarker(base, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    // The scan header's length is added as in FindMarker, which gives the first byte of
    // entropy-coded data.
    const size_t scanData = scan + 2 + ((size_t(base[scan + 2]) << 8) | base[scan + 3]);
    const size_t end = base.size() - 2;
    ASSERT_EQ(0xFF, base[end]);
    ASSERT_EQ(0xD9, base[end + 1]);
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The literal is
    // split after \x10 because the E of Exif would be read as another hex digit. The segment's
    // length of 16 is 2 + 6 + 8, and the marker makes it 18.
    const std::string exif("\xFF\xE1\x00\x10" "Exif\0\0" "ZZZZZZZZ", 18);
    const std::string adobe("\xFF\xEE\x00\x0E" "Adobe" "\x00\x64\x00\x00\x00\x00\x01", 16);
    const std::string comment("\xFF\xFE\x00\x07" "hello", 9);
    // A width of 0 means that the size isn't checked, for files that break off or fail before
    // declaring one.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        ImageDecodeFault fault;
        int width, height;
    };
    const Case cases[] = {
        { "baseline", base, kImageDecoded, 96, 64 },
        { "progressive", progressive, kImageDecoded, 96, 64 },
        { "greyscale", EncodeJPEGAs(40, 24, JCS_GRAYSCALE, 1, false), kImageDecoded, 40, 24 },
        { "bytes after the image", Spliced(base, base.size(), "trailing bytes of another file"), kImageDecoded, 96, 64 },
        { "an Exif segment", Spliced(base, 2, exif), kImageDecoded, 96, 64 },
        { "an Adobe segment", Spliced(base, 2, adobe), kImageDecoded, 96, 64 },
        { "a comment", Spliced(base, quantTables, comment), kImageDecoded, 96, 64 },
        { "bytes between header segments", Spliced(base, quantTables, std::string("\x00\x00\x00", 3)), kImageDecoded, 96, 64 },
        { "cut to 10%", Cut(base, 10), kImageDamaged, 0, 0 },
        { "cut to 50%", Cut(base, 50), kImageDamaged, 96, 64 },
        { "cut to 90%", Cut(base, 90), kImageDamaged, 96, 64 },
        { "cut before its end marker", Cut(base, 99), kImageDamaged, 96, 64 },
        { "progressive cut to 50%", Cut(progressive, 50), kImageDamaged, 96, 64 },
        { "bytes after the scan's data", Spliced(base, end, "left over"), kImageDamaged, 96, 64 },
        { "a restart marker inside the scan", Spliced(base, (scanData + end) / 2, "\xFF\xD3"), kImageDamaged, 96, 64 },
        { "10001 wide", WithJPEGSize(base, 10001, 64), kImageTooLarge, 10001, 64 },
        { "30000 x 30000", WithJPEGSize(base, 30000, 30000), kImageTooLarge, 30000, 30000 },
        { "CMYK", EncodeJPEGAs(16, 16, JCS_CMYK, 4, false), kImageUnsupportedColourSpace, 16, 16 },
        { "not a JPEG", std::vector<uint8_t>(40, 7), kImageDamaged, 0, 0 },
    };
    Texture2D* texture = NewTexture();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the same texture, so a 4 x 4 ARGB32 one afterwards proves that the
        // load left it alone.
        ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1, 0));
        int width = -1, height = -1;
        testing::internal::CaptureStdout();
        const ImageDecodeFault header = ReadImageFileSize(c.bytes.data(), int(c.bytes.size()), &width, &height);
        // Starts at a fault that no case expects, so a load that forgot to report would be caught.
        ImageDecodeFault fault = kImageNoTexture;
        const bool loaded = LoadJPEGIntoTexture(*texture, c.bytes.data(), int(c.bytes.size()), &fault);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.fault == kImageDecoded, loaded);
        EXPECT_STREQ(FaultName(c.fault), FaultName(fault));
        if (c.width != 0)
        {
            EXPECT_EQ(c.width, width);
            EXPECT_EQ(c.height, height);
        }
        if (c.fault == kImageDecoded)
        {
            EXPECT_EQ(kImageDecoded, header);
            EXPECT_EQ(c.width, texture->GetDataWidth());
            EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
            EXPECT_EQ("", printed) << "nothing said of a valid file";
        }
        else if (c.fault != kImageDamaged)
        {
            // Size and colour space stand in the header, so ReadImageFileSize must give the same
            // answer as the load. Damaged files are left out of this check, since many of them
            // have a sound header and fail only in the scan.
            EXPECT_STREQ(FaultName(c.fault), FaultName(header)) << "known from the header alone";
            EXPECT_EQ(4, texture->GetDataWidth()) << "refused before the texture was touched";
            EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
        }
        else
            EXPECT_NE("", printed) << "the library says why";
    }

    // The player's reader: a cut download shows the question mark.
    const std::vector<uint8_t> cut = Cut(base, 50);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadImageIntoTexture(*texture, cut.data(), int(cut.size()), false, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Premature end of JPEG file"));
    EXPECT_EQ(8, texture->GetDataWidth());
    ASSERT_NE(nullptr, texture->GetRawImageData());
    EXPECT_EQ(0, memcmp(GetErrorImageRGB24(), texture->GetRawImageData(), 192));
    DestroySingleObject(texture);
}

// A PNG's declared size is checked before anything is made for it: one beyond the largest
// texture (and beyond the PNG library's own limit) is too large, not damaged.
TEST(ImageCoding, PNGSizesBeyondTheLargestTextureAreTooLargeBeforeAnyPixel)
{
    uint8_t rgb[3] = { 10, 20, 30 };
    dynamic_array<uint8_t> encoded;
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(1, 1, 3, kTexFormatRGB24, rgb), encoded));
    const std::vector<uint8_t> png = ToVector(encoded);
    struct Case
    {
        uint32_t width, height;
        ImageDecodeFault fault;
    };
    // 2000000 exceeds libpng's default limit of a million a side, and 0x7FFFFFFF is the largest
    // side that PNG allows, which still fits an int. The 9000 x 9000 file is within the limits, so
    // its header must read as decodable; it isn't loaded here.
    const Case cases[] = {
        { 10001, 1, kImageTooLarge },
        { 30000, 30000, kImageTooLarge },
        { 2000000, 1, kImageTooLarge },
        { 1, 0x7FFFFFFF, kImageTooLarge },
        { 9000, 9000, kImageDamaged },
    };
    Texture2D* texture = NewTexture();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> bytes = WithPNGSize(png, c.width, c.height);
        int width = 0, height = 0;
        EXPECT_STREQ(FaultName(c.fault == kImageTooLarge ? c.fault : kImageDecoded),
            FaultName(ReadImageFileSize(bytes.data(), int(bytes.size()), &width, &height)));
        // The declared size has to be reported even when it is refused.
        EXPECT_EQ(int(c.width), width);
        EXPECT_EQ(int(c.height), height);
        if (c.fault == kImageTooLarge)
        {
            ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGB24, 0, 1, 0));
            ImageDecodeFault fault = kImageDecoded;
            EXPECT_FALSE(LoadPNGIntoTexture(*texture, bytes.data(), int(bytes.size()), &fault));
            EXPECT_STREQ(FaultName(c.fault), FaultName(fault));
            EXPECT_EQ(4, texture->GetDataWidth()) << "the texture was never given the size";
        }
    }
    // Cut: the header reads, the pixels do not.
    ImageDecodeFault fault = kImageDecoded;
    EXPECT_FALSE(LoadPNGIntoTexture(*texture, png.data(), int(png.size()) - 20, &fault));
    EXPECT_STREQ("damaged", FaultName(fault));
    // Three bytes are too few for the PNG signature, so the answer is a different fault from that
    // of a cut file. It also shows that fault is written anew on each call.
    EXPECT_FALSE(LoadPNGIntoTexture(*texture, rgb, 3, &fault));
    EXPECT_STREQ("not this format", FaultName(fault));
    DestroySingleObject(texture);
}
