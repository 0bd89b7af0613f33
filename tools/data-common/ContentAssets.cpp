/*
 * Turns the bytes of images, fonts and sounds into engine objects, and also writes baked glyph
 * tables and WAV data. The makers share one course: settings and headers are checked first,
 * decoding follows, and the asset is created only once its input has passed. A failure gives null,
 * or false from the WAV writer, with a phrase in error that starts with a verb, so a caller can
 * put the file's name before it; the atlas packer does this with the texture maker's phrases.
 * FreeType handles, decoders and intermediate textures live only inside one call, and no state is
 * kept between calls.
 */
#include "tools/data-common/ContentAssets.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoders.h"
#include "Platform/AudioKit/MpegFrames.h"
#include "Platform/AudioKit/WavReader.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontFileTables.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // The object is registered and Reset here, so whatever callers set comes after Reset. A null
    // from the factory is passed on, and callers test for it. A texture that fails later has to be
    // given back with DestroySingleObject.
    template<class T>
    T* Create(MemoryLabel label)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, label, kRegisterNow));
        if (object != nullptr)
            object->Reset();
        return object;
    }

    // The length test comes first, so memcmp does not read past the end of a file shorter than the
    // signature.
    bool StartsWith(const dynamic_array<uint8_t>& bytes, const char* head, size_t size)
    {
        return bytes.size() >= size && memcmp(bytes.data(), head, size) == 0;
    }

    // The dynamic font's glyph texture: alpha only, filled as text is drawn.
    const int kFontTextureSize = 256;

    std::string SizeText(int width, int height)
    {
        return std::to_string(width) + " x " + std::to_string(height);
    }

    // What a header check of an image found, as the error of a file that cannot be made a
    // texture; empty when the image may be decoded. The largest texture is the one
    // Texture2D::InitTexture makes (Texture2D::kMaxTextureSize a side).
    std::string ImageHeaderError(ImageDecodeFault fault, bool png, int width, int height)
    {
        switch (fault)
        {
        // An empty string means "go on" to the callers, so a fault that reaches this function must
        // not end up with empty text.
        case kImageDecoded: return std::string();
        case kImageTooLarge:
            return "is too large: " + SizeText(width, height) + " pixels, and the largest texture is " +
                SizeText(Texture2D::kMaxTextureSize, Texture2D::kMaxTextureSize);
        case kImageUnsupportedColourSpace:
            return "is a JPEG image in an unsupported colour space (CMYK or another): only greyscale and RGB are read";
        case kImageNoTexture: return "cannot be made a texture of " + SizeText(width, height);
        // Faults without a text of their own land here, kImageDamaged among them. This is the one
        // place where png chooses the wording.
        default: return png ? "is a damaged PNG image: it is cut or its data is corrupt" : "is a damaged JPEG image: rows are missing or its data is corrupt";
        }
    }

    // The error of a font file whose table directory does not describe it; empty when it does.
    std::string FontTablesError(const dynamic_array<uint8_t>& bytes)
    {
        // The tag and end are used only by the cases that name a table or a byte position. For a
        // whole font the text built from them is dropped.
        const FontTablesCheck check = CheckFontTables(bytes.data(), bytes.size());
        const std::string table = std::string("its '") + check.tag + "' table";
        const std::string size = std::to_string(bytes.size());
        switch (check.fault)
        {
        case kFontTablesWhole: return std::string();
        case kFontTablesNotAFont: return "is not a TrueType or OpenType font";
        case kFontTablesDirectoryCut:
            return "is a cut font file: its table directory needs " + std::to_string(check.end) + " bytes and the file has " + size;
        case kFontTablesTableOutside:
            return "is a cut font file: " + table + " ends at byte " + std::to_string(check.end) + " and the file has " + size;
        case kFontTablesTableChecksum: return "is a damaged font file: " + table + " does not match its checksum";
        case kFontTablesFontChecksum: return "is a damaged font file: it does not match the checksum of the whole font";
        case kFontTablesOverlapping: return "is a damaged font file: its tables lie over one another";
        }
        // Reached only by a fault value that the switch does not list, so a new one still gives an
        // error instead of passing as a whole font.
        return "is a damaged font file";
    }

    // A glyph may reach past its em, not this far: larger ones are damage, not design.
    const int kMaxGlyphEms = 4;
}

// The image passes through two textures: a temporary one that the decoder fills in its own format,
// and the result in the format asked for. Between them the picture exists only as RGBA pixels in a
// temporary array, and the first texture is destroyed before the second is made.
Texture2D* MakeContentTexture(const dynamic_array<uint8_t>& bytes, const std::string& name,
    const ContentTextureImport& import, std::string& error)
{
    // The leading bytes alone choose the decoder; the name plays no part and only labels the
    // texture.
    const bool png = StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8);
    const bool jpeg = StartsWith(bytes, "\xff\xd8\xff", 3);
    if (!png && !jpeg)
    {
        error = "is not a PNG or JPEG image";
        return nullptr;
    }
    if (import.format != kTexFormatRGBA32 && import.format != kTexFormatRGB24 && import.format != kTexFormatAlpha8)
    {
        error = "needs the format RGBA32, RGB24 or Alpha8";
        return nullptr;
    }
    if (import.wrapMode < 0 || import.wrapMode > 1 || import.filterMode < 0 || import.filterMode > 2)
    {
        error = "has an unknown wrap or filter mode";
        return nullptr;
    }
    // The header reader and both decoders take the length as an int, so this test must stay ahead
    // of the casts below.
    if (bytes.size() > size_t(INT32_MAX))
    {
        error = "is too large";
        return nullptr;
    }
    // The header first: a size beyond the largest texture or a colour space the reader does not
    // take is named before any pixel is decoded.
    int declaredWidth = 0, declaredHeight = 0;
    const ImageDecodeFault header = ReadImageFileSize(bytes.data(), int(bytes.size()), &declaredWidth, &declaredHeight);
    // The assignment also clears any older text in error when the header is good.
    error = ImageHeaderError(header, png, declaredWidth, declaredHeight);
    if (!error.empty())
        return nullptr;
    // Decoded first into a texture of the decoder's own format, then converted.
    Texture2D* decoded = Create<Texture2D>(kMemTexture);
    if (decoded == nullptr)
    {
        error = "cannot be decoded: no texture class";
        return nullptr;
    }
    ImageDecodeFault fault = kImageDecoded;
    const bool ok = png ? LoadPNGIntoTexture(*decoded, bytes.data(), int(bytes.size()), &fault)
                        : LoadJPEGIntoTexture(*decoded, bytes.data(), int(bytes.size()), &fault);
    // The size is read now because the decoded texture is destroyed before the size is used for
    // the final one.
    const int width = decoded->GetDataWidth(), height = decoded->GetDataHeight();
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    // An empty array is the single sign of failure from here on: a failed load, a zero side and a
    // failed GetPixels32 all leave it empty.
    if (ok && width > 0 && height > 0)
    {
        pixels.resize_uninitialized(size_t(width) * size_t(height));
        if (!decoded->GetPixels32(0, pixels.data()))
            pixels.clear();
    }
    DestroySingleObject(decoded);
    if (pixels.empty())
    {
        // A decode can fail without setting a fault. kImageDecoded would then give empty text, and
        // the caller would get null without a reason, so it is replaced by kImageDamaged.
        error = ImageHeaderError(fault == kImageDecoded ? kImageDamaged : fault, png, declaredWidth, declaredHeight);
        return nullptr;
    }
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    if (texture == nullptr || !texture->InitTexture(width, height, import.format, import.mipmaps ? Texture2D::kMipmapMask : 0, 1, 0))
    {
        if (texture != nullptr)
            DestroySingleObject(texture);
        error = "cannot be made a texture of " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    texture->SetName(name.c_str());
    // Level 0 has to be filled before the mip maps are rebuilt, because the smaller levels are
    // computed from it.
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    // The tool writes the pixels and never draws them: no upload, whose copies at the device's
    // size would take several times the picture.
    texture->RebuildMipMap();
    texture->SetWrapMode(import.wrapMode);
    texture->SetFilterMode(import.filterMode);
    texture->SetIsReadable(import.readable);
    return texture;
}

// FreeType is used here only to prove that the file is usable and to read its metrics. The font
// keeps the file's bytes, and its glyph texture starts without any glyphs drawn into it.
Font* MakeContentFont(const dynamic_array<uint8_t>& bytes, const std::string& name, int size, Shader& shader,
    std::string& error)
{
    if (size < 1 || size > 500)
    {
        error = "needs a font size from 1 to 500";
        return nullptr;
    }
    // The assignment inside the condition empties error when the tables are whole, so a successful
    // call leaves no old message behind.
    if (!(error = FontTablesError(bytes)).empty())
        return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "cannot be read: the font library did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    float ascent = 0.0f, lineHeight = 0.0f;
    // The order matters, since face may be read only after it has been opened. At 72 dpi a point
    // equals a pixel, so size 32 is passed as 32 * 64 = 2048 in FreeType's 26.6 units. FreeType
    // reads from bytes without copying them, so they must outlive the face.
    const bool ok = FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) == 0 &&
        (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0 && FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 72, 72) == 0 &&
        FT_Get_Char_Index(face, 'A') != 0;
    if (ok)
    {
        // Metrics come in 64ths of a pixel: 950 becomes 14.84. The fraction is kept here, while
        // BakeContentFont rounds to whole pixels.
        ascent = float(face->size->metrics.ascender) / 64.0f;
        lineHeight = float(face->size->metrics.height) / 64.0f;
    }
    // The family name belongs to the face, so it is copied before the face is released.
    const std::string family = ok && face->family_name != nullptr ? face->family_name : "";
    // A face that opened but failed a later condition, such as having no 'A', is not null while ok
    // is false. It is therefore released here for both outcomes, and before its library.
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok)
    {
        error = "is not a TrueType or OpenType font with Latin letters";
        return nullptr;
    }
    Font* font = Create<Font>(kMemFont);
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    Kesto::Material* material = Create<Kesto::Material>(kMemBaseObject);
    if (font == nullptr || texture == nullptr || material == nullptr)
    {
        error = "cannot be made a font: no font class";
        return nullptr;
    }
    texture->SetName(name.c_str());
    texture->InitTexture(kFontTextureSize, kFontTextureSize, kTexFormatAlpha8, 0, 1, 0);
    material->SetName(name.c_str());
    material->SetShader(&shader);
    // The glyph texture is bound under _MainTex directly in the saved properties. It must be the
    // same object as the font's m_Texture below, or the material would sample a texture other than
    // the font's own.
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(texture);
    font->SetName(name.c_str());
    font->m_FontData.assign(bytes.begin(), bytes.end());
    // The mark of a dynamic font is stored in m_ConvertCase, so this field must not be taken for a
    // letter case setting alone.
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    font->m_Ascent = ascent;
    font->m_LineSpacing = lineHeight;
    if (!family.empty())
        font->m_FontNames.push_back(EngineString(family.c_str()));
    font->m_DefaultMaterial = PPtr<Kesto::Material>(material);
    font->m_Texture = PPtr<Texture>(texture);
    return font;
}

// Works in three stages: render and copy each usable glyph, lay the glyphs out in rows while
// widening the texture until they fit, then write their coverage into it. Glyphs and kerning are
// appended to baked, which should therefore come in empty. Its contents count only when a texture
// is returned, because the metrics and kerning are filled before the later stages can fail.
Texture2D* BakeContentFont(const dynamic_array<uint8_t>& bytes, const std::string& name, int size,
    const dynamic_array<uint32_t>& characters, BakedFont& baked, std::string& error)
{
    const int kMaxTextureSize = 4096;
    const int kPadding = 1;
    if (size < 1 || size > 500)
    {
        error = "needs a pixel size from 1 to 500";
        return nullptr;
    }
    if (!(error = FontTablesError(bytes)).empty())
        return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "cannot be read: the font library did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0 || (face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
    {
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        error = "is not a TrueType or OpenType font";
        return nullptr;
    }
    // The line height is rounded up so that lines do not lose a part of a pixel: 1180 / 64 = 18.4
    // gives 19. The baseline goes to the nearest pixel: 950 / 64 = 14.84 gives 15.
    baked.lineHeight = int((face->size->metrics.height + 63) / 64);
    baked.baseline = int((face->size->metrics.ascender + 32) / 64);

    // Each glyph's coverage, kept until the texture's size is known.
    struct Rendered
    {
        BakedGlyph glyph;
        dynamic_array<uint8_t> coverage = dynamic_array<uint8_t>(kMemTempAlloc);
    };
    // Runs parallel to rendered: the same position holds the FreeType index of the same glyph. The
    // kerning loop relies on this, so the two must be pushed together.
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    std::vector<Rendered> rendered;
    for (uint32_t code : characters)
    {
        bool seen = false;
        for (const Rendered& r : rendered)
            seen = seen || uint32_t(r.glyph.code) == code;
        // Index 0 is FreeType's missing glyph. A character seen before is given it too, so
        // duplicates and characters the font lacks are skipped by the same test.
        const FT_UInt index = seen ? 0 : FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The copy below expects one byte of coverage for each pixel. A glyph without width, such
        // as a space, has nothing to copy and is kept for its advance, whatever its pixel mode.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0)
            continue;
        Rendered r;
        // bitmap_top counts upwards from the baseline, while offsetY counts down from the line's
        // top: with the baseline at 15 and a top of 12, the glyph starts 3 pixels down. An advance
        // of 600 / 64 = 9.4 is rounded to 9.
        r.glyph = { int(code), 0, 0, int(bitmap.width), int(bitmap.rows), slot->bitmap_left, baked.baseline - slot->bitmap_top,
            int((slot->advance.x + 32) / 64) };
        // At size 16 the limit is 4 * 16 + 2 = 66 pixels a side: 66 is kept, and 67 refuses the
        // whole font.
        if (r.glyph.width > kMaxGlyphEms * size + 2 || r.glyph.height > kMaxGlyphEms * size + 2)
        {
            FT_Done_Face(face);
            FT_Done_FreeType(library);
            char codeText[16];
            snprintf(codeText, sizeof(codeText), "U+%04X", unsigned(code));
            error = "is a damaged font file: its glyph for " + std::string(codeText) + " is " + SizeText(r.glyph.width, r.glyph.height) +
                " pixels, more than " + std::to_string(kMaxGlyphEms) + " times the pixel size " + std::to_string(size);
            return nullptr;
        }
        // The slot's bitmap is replaced by the next FT_Load_Glyph, so its coverage is copied now.
        // Rows are stepped by pitch, which can be larger than the width; the copy is packed
        // tightly, and the pixel loop at the end indexes it by width.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
                r.coverage.push_back(bitmap.buffer[int(row) * bitmap.pitch + int(column)]);
        indices.push_back(index);
        rendered.push_back(std::move(r));
    }
    // Both orders of a pair are asked for, since "AV" and "VA" can kern differently, and a glyph
    // is also paired with itself. The work grows with the square of the glyph count: 100 glyphs
    // take 10,000 lookups. Amounts of zero are not stored. This needs the face, so it runs before
    // the release.
    if (FT_HAS_KERNING(face))
        for (size_t a = 0; a < rendered.size(); ++a)
            for (size_t b = 0; b < rendered.size(); ++b)
            {
                FT_Vector kern = {};
                if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_DEFAULT, &kern) == 0 && (kern.x + 32) / 64 != 0)
                    baked.kerning.push_back({ rendered[a].glyph.code, rendered[b].glyph.code, int((kern.x + 32) / 64) });
            }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (rendered.empty())
    {
        error = "has none of the characters asked for";
        return nullptr;
    }

    // Rows of glyphs left to right, the texture as wide as the widest row needs (a power of two)
    // and as high as the rows take.
    int width = 64;
    int height = 0;
    // Each pass lays out all glyphs again for the current width and overwrites their places, so
    // those of the last pass stand. Ten glyphs of 20 x 20 go three to a row at width 64 and use 85
    // rows, which makes the height 128. That is taller than wide, so width 128 is tried: six to a
    // row, 43 rows used, and a texture of 128 x 64.
    for (;;)
    {
        int x = kPadding, y = kPadding, rowHeight = 0;
        bool fits = true;
        for (Rendered& r : rendered)
        {
            // The padding to the right of the glyph counts too. At width 64 a glyph 20 wide still
            // fits at x = 43, since 43 + 20 + 1 is exactly 64.
            if (x + r.glyph.width + kPadding > width)
            {
                x = kPadding;
                y += rowHeight + kPadding;
                rowHeight = 0;
            }
            // A glyph too wide even for a row of its own cannot be helped by wrapping, so the pass
            // is marked as failed and the width grows.
            if (r.glyph.width + 2 * kPadding > width)
                fits = false;
            r.glyph.x = x;
            r.glyph.y = y;
            x += r.glyph.width + kPadding;
            rowHeight = std::max(rowHeight, r.glyph.height);
        }
        const int used = y + rowHeight + kPadding;
        // The height is the smallest power of two that holds the rows: 85 used rows give 128.
        height = 1;
        while (height < used)
            height *= 2;
        if (fits && height <= width)
            break;
        if (width >= kMaxTextureSize)
        {
            if (fits && height <= kMaxTextureSize)
                break;
            error = "has more glyphs at " + std::to_string(size) + " pixels than fit a texture of 4096 x 4096";
            return nullptr;
        }
        width *= 2;
    }
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    if (texture == nullptr || !texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0))
    {
        if (texture != nullptr)
            DestroySingleObject(texture);
        error = "cannot be made a glyph texture";
        return nullptr;
    }
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    // Transparent pixels are white too, not black, so bilinear filtering at a glyph's edge blends
    // only the alpha and leaves no dark fringe.
    pixels.resize_initialized(size_t(width) * size_t(height), ColorRGBA32(255, 255, 255, 0));
    for (const Rendered& r : rendered)
    {
        for (int row = 0; row < r.glyph.height; ++row)
            for (int column = 0; column < r.glyph.width; ++column)
            {
                // Row 0 of the image is the bottom of the texture; the glyphs' y counts from the top.
                const int y = height - 1 - (r.glyph.y + row);
                // Only alpha is written. In a texture 64 high, the first row of a glyph at y = 1
                // goes to texture row 62.
                pixels[size_t(y) * size_t(width) + size_t(r.glyph.x + column)].a = r.coverage[size_t(row) * size_t(r.glyph.width) + size_t(column)];
            }
        baked.glyphs.push_back(r.glyph);
    }
    texture->SetName(name.c_str());
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    texture->UpdateImageData();
    texture->SetWrapMode(1);
    texture->SetFilterMode(1);
    return texture;
}

// Codes are written as decimal numbers, so 'A' is 65. Glyphs keep the order in which they were
// baked, kerning lines follow them all, and the last line ends with a newline too.
std::string BakedFontTableText(const BakedFont& baked)
{
    std::string text = "font " + std::to_string(baked.lineHeight) + " " + std::to_string(baked.baseline) + "\n";
    for (const BakedGlyph& g : baked.glyphs)
        text += "glyph " + std::to_string(g.code) + " " + std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.width) + " " +
            std::to_string(g.height) + " " + std::to_string(g.offsetX) + " " + std::to_string(g.offsetY) + " " + std::to_string(g.advance) + "\n";
    for (const BakedKerning& k : baked.kerning)
        text += "kerning " + std::to_string(k.first) + " " + std::to_string(k.second) + " " + std::to_string(k.amount) + "\n";
    return text;
}

// Cheap checks come first: names, then declared sizes, then the total area. Only after those are
// the images decoded and given to the packer, whose result is checked against the original sizes.
// Sprites are appended on success and the list is emptied when packing fails, so it should come in
// empty.
Texture2D* PackContentAtlas(const std::vector<AtlasImage>& images, const std::string& name, int maxSize,
    std::vector<PackedSprite>& sprites, std::string& error)
{
    if (images.empty())
    {
        error = "holds no PNG image";
        return nullptr;
    }
    if (maxSize < 1 || maxSize > 4096)
    {
        error = "needs a largest size from 1 to 4096";
        return nullptr;
    }
    // Each pair is compared once with j below i, so the message names the earlier file first.
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (images[i].name == images[j].name)
            {
                error = "has two sprites named " + images[i].name + ": " + images[j].file + " and " + images[i].file;
                return nullptr;
            }
    // Every image's declared size first, from its header alone: nothing is decoded when one is
    // damaged or larger than the atlas, or when together they cover more than it.
    const int kPadding = 1;
    const std::string atlasSize = SizeText(maxSize, maxSize);
    uint64_t area = 0;
    for (const AtlasImage& image : images)
    {
        int width = 0, height = 0;
        const bool png = StartsWith(image.bytes, "\x89PNG\r\n\x1a\n", 8);
        const ImageDecodeFault header = png && image.bytes.size() <= size_t(INT32_MAX)
            ? ReadImageFileSize(image.bytes.data(), int(image.bytes.size()), &width, &height) : kImageNotThisFormat;
        const std::string fault = png ? ImageHeaderError(header, true, width, height) : "is not a PNG image";
        if (!fault.empty())
        {
            error = "has " + image.file + ", which " + fault;
            return nullptr;
        }
        // One pixel of padding is counted for each image, so with a maxSize of 256 a side of 255
        // passes and 256 does not.
        if (width + kPadding > maxSize || height + kPadding > maxSize)
        {
            error = "does not fit its images into a texture of " + atlasSize + ": " + image.file + " is " + SizeText(width, height);
            return nullptr;
        }
        area += uint64_t(width + kPadding) * uint64_t(height + kPadding);
    }
    // This is a quick refusal, not a proof of fit. At maxSize 64, four images of 31 x 31 count 32
    // * 32 each and reach 4096 exactly, which passes; a fifth is refused. Shapes that pass here
    // may still not pack, which the size comparison after packing finds. The sum is 64-bit because
    // many images could overflow 32 bits.
    if (area > uint64_t(maxSize) * uint64_t(maxSize))
    {
        error = "does not fit its images into a texture of " + atlasSize + ": together they cover " + std::to_string(area) + " pixels";
        return nullptr;
    }
    std::vector<Texture2D*> items;
    // The decoded textures are temporary and belong to this function. The list is captured by
    // reference, so the call also covers items added after this point.
    auto destroyItems = [&items]() {
        for (Texture2D* item : items)
            DestroySingleObject(item);
    };
    // In member order: RGBA32, no mip maps, clamp, point filter, readable.
    const ContentTextureImport import = { kTexFormatRGBA32, false, 1, 0, true };
    for (const AtlasImage& image : images)
    {
        std::string fault;
        Texture2D* item = StartsWith(image.bytes, "\x89PNG\r\n\x1a\n", 8) ? MakeContentTexture(image.bytes, image.name, import, fault) : nullptr;
        if (item == nullptr)
        {
            destroyItems();
            error = "has " + image.file + ", which " + (fault.empty() ? std::string("is not a PNG image") : fault);
            return nullptr;
        }
        // Items are pushed in the order of images, so one index later serves images, items and
        // rects alike.
        items.push_back(item);
    }
    Texture2D* atlas = Create<Texture2D>(kMemTexture);
    std::vector<Rectf> rects(items.size());
    const bool packed = atlas != nullptr && PackAtlasTextures(atlas, maxSize, int(items.size()), items.data(), rects.data(), kPadding, 0);
    const int width = packed ? atlas->GetDataWidth() : 0, height = packed ? atlas->GetDataHeight() : 0;
    // The packer shrinks what does not fit; an atlas keeps every sprite at its own size.
    bool whole = packed;
    for (size_t i = 0; whole && i < items.size(); ++i)
    {
        // The packer gives rectangles as fractions of the atlas, and adding 0.5 rounds them back
        // to whole pixels. In an atlas 128 wide, 0.2421875 * 128 + 0.5 = 31.5 gives 31. A size
        // that differs from the item's own means that it was scaled.
        const int w = int(rects[i].width * float(width) + 0.5f), h = int(rects[i].height * float(height) + 0.5f);
        whole = w == items[i]->GetDataWidth() && h == items[i]->GetDataHeight();
        // The rectangle's y counts from the bottom, the sprite's from the top. In an atlas 128
        // high, a sprite 31 high starting at 32 has its upper edge at 63, so its y is 128 - 63 =
        // 65.
        if (whole)
            sprites.push_back({ images[i].name, int(rects[i].x * float(width) + 0.5f),
                height - int((rects[i].y + rects[i].height) * float(height) + 0.5f), w, h });
    }
    // The items were needed for the size comparison above. They are released here whether or not
    // the packing succeeded.
    destroyItems();
    if (!whole)
    {
        if (atlas != nullptr)
            DestroySingleObject(atlas);
        sprites.clear();
        error = "does not fit its images into a texture of " + atlasSize;
        return nullptr;
    }
    atlas->SetName(name.c_str());
    atlas->SetWrapMode(1);
    atlas->SetFilterMode(1);
    return atlas;
}

// The content of the file chooses the branch, and each branch sets type and format or returns with
// an error. Decoders are opened only to test the file and learn its format; the clip is given the
// original bytes, not decoded samples.
AudioClip* MakeContentAudioClip(const dynamic_array<uint8_t>& bytes, const std::string& name, int loadType, bool threeD,
    std::string& error)
{
    if (loadType < 0 || loadType > 2)
    {
        error = "needs the load type 0 (decompress on load), 1 (compressed in memory) or 2 (streamed)";
        return nullptr;
    }
    int type = AudioKit::kSoundTypeUnknown, format = AudioKit::kFormatNone;
    AudioKit::Result result = AudioKit::kOK;
    if (StartsWith(bytes, "RIFF", 4))
    {
        AudioKit::MemorySource source(bytes.data(), bytes.size());
        AudioKit::PcmLayout layout;
        if (AudioKit::ReadWavLayout(source, &layout) != AudioKit::kOK || layout.channels <= 0 || layout.rate <= 0 || layout.dataBytes == 0)
        {
            error = "is a damaged WAV file";
            return nullptr;
        }
        // The player plays what a cut file holds; a file that is built must hold what it says.
        const uint64_t present = bytes.size() - layout.dataOffset;
        // A chunk that declares 1000 bytes with 800 left in the file is refused. Further chunks
        // after the data make present larger than declared, which passes.
        if (layout.declaredBytes > present)
        {
            error = "is a cut WAV file: its data chunk says " + std::to_string(layout.declaredBytes) + " bytes and holds " +
                std::to_string(present);
            return nullptr;
        }
        type = AudioKit::kSoundTypeWAV;
        format = layout.format;
    }
    else if (AudioKit::LooksLikeOgg(bytes.data(), bytes.size()))
    {
        auto decoder = AudioKit::OpenVorbisDecoder(std::make_unique<AudioKit::MemorySource>(bytes.data(), bytes.size()), &result);
        if (decoder == nullptr || result != AudioKit::kOK)
        {
            error = "is a damaged Ogg Vorbis file";
            return nullptr;
        }
        type = AudioKit::kSoundTypeOggVorbis;
        format = decoder->Format();
    }
    else if (AudioKit::LooksLikeMpeg(bytes.data(), bytes.size()))
    {
        auto decoder = AudioKit::OpenMpegDecoder(std::make_unique<AudioKit::MemorySource>(bytes.data(), bytes.size()), &result);
        if (decoder == nullptr || result != AudioKit::kOK)
        {
            error = "is a damaged MP3 file";
            return nullptr;
        }
        // The decoder plays the frames there are; a file that is built must hold all it says.
        const AudioKit::MpegFramesScan scan = AudioKit::ScanMpegFrames(bytes.data(), bytes.size());
        const std::string at = std::to_string(scan.at), size = std::to_string(bytes.size());
        // Opening the decoder does not show that the stream is complete, so the frames are scanned
        // to the end. A header that counts 500 frames over a stream of 480 is refused, for
        // example. Only kMpegFramesWhole goes on to the clip.
        switch (scan.fault)
        {
        case AudioKit::kMpegFramesWhole: break;
        case AudioKit::kMpegFramesCutFrame:
            error = "is a cut MP3 file: its frame at byte " + at + " needs " + std::to_string(scan.needed) + " bytes and the file has " + size;
            return nullptr;
        case AudioKit::kMpegFramesCutTag:
            error = "is a cut MP3 file: its tag at byte " + at + " says " + std::to_string(scan.needed) + " bytes and the file has " + size;
            return nullptr;
        case AudioKit::kMpegFramesFewerFrames:
            error = "is a cut MP3 file: its encoder's header counts " + std::to_string(scan.declaredFrames) + " frames and it holds " +
                std::to_string(scan.frames);
            return nullptr;
        case AudioKit::kMpegFramesStrayBytes:
            error = "is a damaged MP3 file: the bytes at " + at + " are neither a frame nor a tag";
            return nullptr;
        case AudioKit::kMpegFramesNoFrame:
            error = "is a damaged MP3 file: no frame where its stream starts";
            return nullptr;
        }
        type = AudioKit::kSoundTypeMPEG;
        format = decoder->Format();
    }
    else
    {
        error = "is not a WAV, Ogg Vorbis or MP3 file";
        return nullptr;
    }
    AudioClip* clip = Create<AudioClip>(kMemBaseObject);
    if (clip == nullptr)
    {
        error = "cannot be made a clip: no audio clip class";
        return nullptr;
    }
    clip->SetName(name.c_str());
    clip->SetAudioData(bytes.data(), bytes.size(), type, format, loadType, threeD);
    return clip;
}

// Writes a 44-byte header and then two bytes for each sample. The checks come before wav is
// cleared, so a refused call leaves its old contents alone.
bool EncodeWav16(const float* samples, size_t count, int rate, dynamic_array<uint8_t>& wav, std::string& error)
{
    if (count == 0)
    {
        error = "needs at least one sample";
        return false;
    }
    if (rate < 1000 || rate > 192000)
    {
        error = "needs a rate of 1000 to 192000 Hz";
        return false;
    }
    const uint64_t dataBytes = uint64_t(count) * 2;
    // The product is taken in 64 bits, so it cannot wrap before the test. The limit leaves room
    // for the header: even the largest file stays below 2^31 bytes, so the 32-bit size fields
    // hold.
    if (dataBytes > 0x7fffff00u)
    {
        error = "has too many samples for a WAV file";
        return false;
    }
    wav.clear();
    // Shifting out the lowest byte first gives the little-endian order WAV needs, whatever the
    // byte order of the machine.
    auto put32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&wav](uint16_t v) { wav.push_back(uint8_t(v)); wav.push_back(uint8_t(v >> 8)); };
    auto tag = [&wav](const char* t) { for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(t[i])); };
    wav.reserve(size_t(44 + dataBytes));
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 1000
    // samples the data takes 2000 bytes, this field says 2036, and the file is 2044 long.
    put32(uint32_t(36 + dataBytes));
    tag("WAVE");
    tag("fmt ");
    // The format chunk has 16 bytes: PCM, one channel, the rate, bytes per second (88200 at 44100
    // Hz), bytes per sample frame and bits per sample. The fields depend on one another, so a
    // change of channels or sample width must reach them all.
    put32(16);
    put16(1);
    put16(1);
    put32(uint32_t(rate));
    put32(uint32_t(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(uint32_t(dataBytes));
    for (size_t i = 0; i < count; ++i)
    {
        float v = samples[i];
        // NaN is the one value unequal to itself. It must go before the clamp, whose comparisons
        // are both false for it, or it would reach the integer cast, where its result is
        // undefined.
        if (!(v == v))
            v = 0.f;
        v = v < -1.f ? -1.f : (v > 1.f ? 1.f : v);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767. The cast
        // drops the fraction, so 0.5 gives 16383.
        put16(uint16_t(int16_t(v * 32767.f)));
    }
    return true;
}
