/*
 * Writes the files that the download samples load into the data folder's "Raw" subfolder, then
 * adds a text asset and the scripted objects to the caller's scene list. The two image writers
 * also hand back their encoded bytes, and the cut and damaged variants are made by shortening
 * those bytes, so the intact files must come first. A file that cannot be written ends the work
 * with false before any object is added.
 */
#include "tools/sample-data/SampleDownloads.h"

#include <jpeglib.h>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "tools/sample-data/SampleAudio.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    // Each group has its own range of local IDs, so the variant's IDs stay the same however many
    // objects the first group takes. The first group has room for 300 entries, 8100 to 8399.
    const int32_t kFirstDownloadsLocalID = 8100;
    const int32_t kFirstVariantLocalID = 8400;

    bool WriteBytes(const std::string& path, const void* data, size_t size)
    {
        if (WriteBytesToFile(data, size, EngineString(path.c_str())))
            return true;
        fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
        return false;
    }

    // 16 x 8, pixel (x, y) counted from the bottom row = (16 x, 32 y, 200, 255).
    bool WriteGradientPNG(const std::string& path, std::vector<uint8_t>& bytes)
    {
        // The row's start is taken from GetRowBytes and not from 16 * 4, so the loop also holds if
        // rows are padded. The largest values are 16 * 15 = 240 and 32 * 7 = 224, so both fit in a
        // byte.
        Image image(16, 8, kTexFormatRGBA32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                uint8_t* p = image.GetImageData() + y * image.GetRowBytes() + x * 4;
                p[0] = uint8_t(16 * x);
                p[1] = uint8_t(32 * y);
                p[2] = 200;
                p[3] = 255;
            }
        dynamic_array<uint8_t> png(kMemTempAlloc);
        if (!ConvertImageToPNGBuffer(image, png))
            return false;
        bytes.assign(png.begin(), png.end());
        return WriteBytes(path, png.data(), png.size());
    }

    // 32 x 16 at full quality: grey 64 on the left half, grey 192 on the right. Grey blocks of one
    // value come back exactly.
    bool WriteGreyJPEG(const std::string& path, std::vector<uint8_t>& bytes)
    {
        const int width = 32, height = 16;
        std::vector<uint8_t> pixels(size_t(width * height * 3));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[size_t((y * width + x) * 3 + c)] = x < width / 2 ? 64 : 192;
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        // libjpeg needs its error handler in place before the compressor is created, since
        // creating it can already report an error.
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer and a size of 0, the library allocates the memory itself and enlarges
        // it as needed. Pointer and size are final only after jpeg_finish_compress.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on the input colour space, so that is set first. The quality comes
        // after them, or they would replace it.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 100, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            // One row is 32 * 3 = 96 bytes, so scanline 5 starts at byte 480. The library moves
            // next_scanline on after each write, which ends the loop.
            JSAMPROW row = pixels.data() + size_t(info.next_scanline) * size_t(width * 3);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        bytes.assign(buffer, buffer + size);
        const bool ok = WriteBytes(path, buffer, size);
        // The buffer came from the library and belongs to the caller, so it is freed here, after
        // its bytes have been copied and written.
        free(buffer);
        return ok;
    }
}

bool AddSampleDownloads(const std::string& dataFolder, const std::string& variantClass, std::vector<ObjectToWrite>& objects,
    MonoManager& scripting)
{
    const std::string raw = dataFolder + "/Raw";
    if (!CreateDirectoryRecursive(EngineString(raw.c_str())))
    {
        fprintf(stderr, "KestoSampleData: cannot create %s\n", raw.c_str());
        return false;
    }
    std::vector<uint8_t> png, jpeg;
    if (!WriteGradientPNG(raw + "/sample-gradient.png", png) || !WriteGreyJPEG(raw + "/sample-grey.jpg", jpeg))
        return false;
    // The JPEG's first half: a download cut inside the image's data, which shows the error picture.
    jpeg.resize(jpeg.size() / 2);
    if (!WriteBytes(raw + "/sample-cut.jpg", jpeg.data(), jpeg.size()))
        return false;
    // The PNG's first 40 bytes: its signature and header, cut before any image data.
    png.resize(40);
    if (!WriteBytes(raw + "/sample-damaged.png", png.data(), png.size()) || !WriteSampleDownloadTone(raw + "/sample-tone-550.wav"))
        return false;
    // A WAV file cut inside its format chunk: the audio kit refuses it (the undecodable-download
    // variant's file).
    static const char kCutWAV[] = "RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00";
    // The array has zero bytes inside, so its length comes from sizeof and not from a string
    // function. The 1 taken off is the literal's own closing zero.
    if (!WriteBytes(raw + "/sample-damaged.wav", kCutWAV, sizeof(kCutWAV) - 1))
        return false;

    int32_t localID = kFirstDownloadsLocalID;
    TextAsset* text = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (text != nullptr)
    {
        text->Reset();
        text->SetName("Sample Text");
        // A zero byte inside: the text ends before it, the bytes go on.
        static const char kContent[] = "Kesto sample text\0and more";
        text->SetScriptUnchecked(EngineString(kContent, sizeof(kContent) - 1));
        objects.push_back({ text, localID++ });
    }
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample App Bindings", "Transform", nullptr);
    // The script is added before the loop over the components, so that what it puts on the object
    // gets an entry too.
    AddSampleScript(go, "SampleAppBindings", scripting, objects, localID);
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });

    // No class name means no variant object. Otherwise the counter jumps to the variant's own
    // range first.
    if (!variantClass.empty())
    {
        localID = kFirstVariantLocalID;
        Kesto::GameObject& variant = CreateGameObjectWithComponents("Sample App Variant", "Transform", nullptr);
        AddSampleScript(variant, variantClass.c_str(), scripting, objects, localID);
        objects.push_back({ &variant, localID++ });
        for (int i = 0; i < variant.GetComponentCount(); ++i)
            objects.push_back({ &variant.GetComponentAtIndex(i), localID++ });
    }
    return true;
}
