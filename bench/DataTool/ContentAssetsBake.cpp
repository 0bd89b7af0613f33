// The data tool's asset makers against the decoding they start from: a bitmap font of about 200
// glyphs of DejaVu Sans (found through fontconfig) baked at 32 pixels, against FreeType rendering
// the same glyphs alone; an atlas of 100 PNG images of 24 x 24 packed, against decoding the same
// images alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/data-common/ContentAssets.h"

namespace
{
    // Times font baking and atlas packing, each beside the plain decoding of the same input, and
    // prints the ratios. main installs a recording graphics device and registers the texture class
    // before it makes a texture. It then prepares the inputs in memory, the font's bytes and 100
    // encoded PNG images, so that reading and encoding stay out of the figures. The work is passed
    // as lambdas to Best, which averages the runs of a round and returns the lowest average. Each
    // lambda is also called once untimed beforehand.
    template <typename F>
    double Best(int rounds, int runs, F f)
    {
        double best = 1e30;
        for (int r = 0; r < rounds; ++r)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < runs; ++i)
                f();
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs);
        }
        return best;
    }

    // Asks fc-match for the font's path and appends that file to bytes. False when no path comes
    // back, the file cannot be opened or it is empty.
    bool ReadFontFile(dynamic_array<uint8_t>& bytes)
    {
        // The format prints the path alone with no newline after it, so the line read can go
        // straight to fopen.
        FILE* match = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book'", "r");
        char path[4096] = {};
        const bool named = match != nullptr && fgets(path, sizeof(path), match) != nullptr;
        if (match != nullptr)
            pclose(match);
        FILE* file = named ? fopen(path, "rb") : nullptr;
        if (file == nullptr)
            return false;
        uint8_t buffer[65536];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            for (size_t i = 0; i < n; ++i)
                bytes.push_back(buffer[i]);
        fclose(file);
        return !bytes.empty();
    }
}

int main()
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    RegisterClass_Object();
    Texture2D::RegisterClassStatic();
    Object::InitializeAllClasses();

    dynamic_array<uint8_t> font(kMemTempAlloc);
    if (!ReadFontFile(font))
    {
        printf("fontconfig finds no DejaVu Sans\n");
        return 1;
    }
    dynamic_array<uint32_t> characters(kMemTempAlloc);
    // The characters 32 to 126 are 95 and those from 161 to 265 are 105, 200 in all. The control
    // characters and the no-break space between the two ranges are left out.
    for (uint32_t c = 32; c < 127; ++c)
        characters.push_back(c);
    for (uint32_t c = 161; c < 266; ++c)
        characters.push_back(c);
    // Taken from the baked font, so the printed number is that of the glyphs it holds, not of the
    // characters asked for.
    int glyphs = 0;
    auto bake = [&] {
        BakedFont baked;
        std::string error;
        if (Texture2D* texture = BakeContentFont(font, "bench", 32, characters, baked, error))
        {
            glyphs = int(baked.glyphs.size());
            DestroySingleObject(texture);
        }
    };
    // Opens FreeType and the face anew in each run, so their setup counts in the baseline. A
    // character the font lacks has glyph index 0 and is skipped.
    auto render = [&] {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) == 0 && FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face) == 0 &&
            FT_Set_Pixel_Sizes(face, 0, 32) == 0)
            for (uint32_t c : characters)
                if (const FT_UInt index = FT_Get_Char_Index(face, c))
                    FT_Load_Glyph(face, index, FT_LOAD_RENDER);
        // The face belongs to the library, so it is released first.
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    };
    bake();
    render();
    // Five rounds of five runs each: the result is the lowest of five averages.
    const double baked = Best(5, 5, bake), rendered = Best(5, 5, render);
    printf("bitmap font of %d glyphs at 32 px baked %.3f ms / the glyphs rendered alone %.3f ms: ratio %.2f\n",
        glyphs, baked * 1000, rendered * 1000, baked / rendered);

    std::vector<AtlasImage> images(100);
    for (int i = 0; i < 100; ++i)
    {
        Texture2D* source = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        source->InitTexture(24, 24, kTexFormatRGBA32, 0, 1, 0);
        dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
        // The casts wrap at 256: image 7 has a red of 259, stored as 3. As 37 is odd, no two of
        // the 100 images get the same red, so all of them differ.
        for (int p = 0; p < 24 * 24; ++p)
            pixels.push_back(ColorRGBA32(uint8_t(i * 37), uint8_t(p), uint8_t(i + p), 255));
        source->SetPixels32(0, pixels.data(), int(pixels.size()));
        images[size_t(i)].name = "sprite" + std::to_string(i);
        images[size_t(i)].file = images[size_t(i)].name + ".png";
        // Only the PNG bytes are kept; the source texture is destroyed right after.
        source->EncodeToPNG(images[size_t(i)].bytes);
        DestroySingleObject(source);
    }
    size_t sprites = 0;
    // The atlas is destroyed within the run, so textures do not pile up over the rounds. The
    // sprite count comes from the packer's output.
    auto pack = [&] {
        std::vector<PackedSprite> packed;
        std::string error;
        if (Texture2D* atlas = PackContentAtlas(images, "bench", 1024, packed, error))
            DestroySingleObject(atlas);
        sprites = packed.size();
    };
    // One texture takes all the images in turn, so the baseline holds no creation or destruction
    // of textures.
    Texture2D* decoded = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    auto decode = [&] {
        for (const AtlasImage& image : images)
            LoadPNGIntoTexture(*decoded, image.bytes.data(), int(image.bytes.size()));
    };
    pack();
    decode();
    const double packed = Best(5, 5, pack), decodedAlone = Best(5, 5, decode);
    printf("atlas of %zu sprites of 24 x 24 packed %.3f ms / the PNG images decoded alone %.3f ms: ratio %.2f\n",
        sprites, packed * 1000, decodedAlone * 1000, packed / decodedAlone);
    // The device is a local of main, so it is uninstalled before it goes out of scope.
    SetGfxDevice(nullptr);
    return 0;
}
