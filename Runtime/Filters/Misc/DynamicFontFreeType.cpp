/*
 * Turns a character into a grayscale bitmap with FreeType, taking faces from font data in memory
 * or from the system's font files. BuildOSFontMap records which file holds each family and style,
 * GetFace opens such files on demand into a per-font cache, and FindFaceForCharacter picks the
 * first face that has the character. All faces hang on one library handle, so
 * InitializeDynamicFonts has to run before any face is opened and CleanupDynamicFonts closes the
 * cached faces before it releases the library.
 */
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"

#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    FT_Library s_Library = nullptr;
    bool s_FreeTypeInitialized = false;
    // Created by the first glyph that needs conversion and then reused, so each conversion
    // overwrites the pixels of the one before.
    FT_Bitmap* s_ConvertBitmap = nullptr;
    OSFontMap* s_OSFontMap = nullptr;

    // Indexed by the style bits of StyleOfFace: 1 is bold, 2 is italic, 3 is both.
    const char* const kCanonicalStyleNames[4] = { "Regular", "Bold", "Italic", "Bold Italic" };

    int StyleOfFace(long styleFlags)
    {
        return ((styleFlags & FT_STYLE_FLAG_BOLD) ? 1 : 0) | ((styleFlags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
    }
}

FT_Library GetFreeTypeLibrary()
{
    return s_Library;
}

const OSFontMap* GetOSFontMap()
{
    return s_OSFontMap;
}

void InitializeDynamicFonts()
{
    InitializeGetFonts();
    if (s_OSFontMap == nullptr)
        s_OSFontMap = KESTO_NEW(OSFontMap, kMemFont)();
    if (FT_Init_FreeType(&s_Library) != 0)
    {
        ErrorString("Could not initialize FreeType");
        s_Library = nullptr;
    }
    BuildOSFontMap();
    // Set even when FreeType failed to start, which is why cleanup tests the library handle
    // separately.
    s_FreeTypeInitialized = true;
}

void CleanupDynamicFonts()
{
    // Has to come before the library is released, because FT_Bitmap_Done needs the handle.
    if (s_ConvertBitmap != nullptr)
    {
        FT_Bitmap_Done(s_Library, s_ConvertBitmap);
        KESTO_DELETE(s_ConvertBitmap, kMemFont);
    }
    if (s_FreeTypeInitialized)
    {
        // Faces belong to the library: fonts still alive close theirs first.
        dynamic_array<Object*> fonts(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Font::GetClassIDStatic(), &fonts, false);
        for (Object* font : fonts)
            CloseFontFaces(static_cast<Font*>(font)->m_FaceCache);
        // This also destroys faces that are still open, so any handle left in a cache would
        // dangle; the loop above empties the caches first.
        if (s_Library != nullptr)
            FT_Done_FreeType(s_Library);
        s_Library = nullptr;
        s_FreeTypeInitialized = false;
    }
    KESTO_DELETE(s_OSFontMap, kMemFont);
    CleanupGetFonts();
}

void BuildOSFontMap()
{
    if (s_OSFontMap == nullptr)
        return;
    dynamic_array<EngineString> paths(kMemTempAlloc);
    GetFontFilePaths(paths);
    for (const EngineString& path : paths)
    {
        // A file can hold several faces. GetFontMetadata takes the face index in faceIndex and
        // hands back the number of faces in the same variable: with 4 faces the first pass raises
        // count from 1 to 4. If face 0 cannot be read, count stays 1 and the file is dropped.
        int count = 1;
        for (int j = 0; j < count; ++j)
        {
            FontMetadata metadata;
            int faceIndex = j;
            if (!GetFontMetadata(path, metadata, faceIndex))
                continue;
            count = faceIndex;
            // Fonts with only fixed bitmap sizes are left out, since glyphs are requested at
            // arbitrary sizes.
            if ((metadata.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const int style = StyleOfFace(metadata.styleFlags);
            const FontRef key(metadata.family, style);
            OSFontMap::iterator found = s_OSFontMap->find(key);
            if (found == s_OSFontMap->end())
            {
                OSFontLocation location;
                location.path = path;
                location.faceIndex = j;
                s_OSFontMap->insert(std::make_pair(key, location));
            }
            else if ((found->second.faceIndex != j || found->second.path != path) && style <= 3 &&
                     metadata.styleName == kCanonicalStyleNames[style])
            {
                found->second.path = path;
                found->second.faceIndex = j;
            }
        }
    }
}

// The flags also carry the render mode in bits 16 to 19, which RenderGlyphBitmap extracts again.
int GetLoadFlagsForRenderingMode(int mode)
{
    switch (mode)
    {
    case 0: return FT_LOAD_NO_HINTING;
    case 1: return FT_LOAD_DEFAULT;
    case 2: return FT_LOAD_TARGET_MONO;
    case 3: return FT_LOAD_NO_HINTING;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

FT_Face GetFace(FontFaceCache& cache, const FontRef& key, const dynamic_array<PPtr<Font> >& fallbacks)
{
    FontFaceCache::iterator found = cache.find(key);
    // The entry may be null: an earlier failed open is remembered, and the fallbacks are not asked
    // either.
    if (found != cache.end())
        return found->second;
    for (const PPtr<Font>& fallback : fallbacks)
        if (Font* font = fallback)
        {
            FontFaceCache::iterator other = font->m_FaceCache.find(key);
            // The face stays in the fallback's cache only. Storing it here too would make
            // CloseFontFaces close it twice.
            if (other != font->m_FaceCache.end())
                return other->second;
        }
    // Only files fontconfig listed are opened: the name selects, the map gives the path.
    if (s_OSFontMap == nullptr || s_Library == nullptr)
        return nullptr;
    OSFontMap::const_iterator location = s_OSFontMap->find(key);
    if (location == s_OSFontMap->end() || location->second.path.empty())
        return nullptr;
    // The entry is made before opening and stays null on failure, so a broken file is tried once
    // per cache. Names missing from the map leave no entry.
    FT_Face& entry = cache[key];
    entry = nullptr;
    if (FT_New_Face(s_Library, location->second.path.c_str(), location->second.faceIndex, &entry) != 0)
        entry = nullptr;
    return entry;
}

FT_Face GetFaceWithCharacter(FontFaceCache& cache, const FontRef& key, const dynamic_array<PPtr<Font> >& fallbacks,
    unsigned character)
{
    FT_Face face = GetFace(cache, key, fallbacks);
    // Glyph index 0 is the missing glyph, so a face without the character counts as not found.
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    // The regular face stands in for a missing style; RenderGlyphBitmap then widens or slants it.
    if (key.style != 0)
    {
        face = GetFace(cache, FontRef(key.family, 0), fallbacks);
        if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
            return face;
    }
    return nullptr;
}

FT_Face FindFaceForCharacter(FontFaceCache& cache, const dynamic_array<EngineString>& names,
    const dynamic_array<PPtr<Font> >& fallbacks, int style, unsigned character)
{
    for (const EngineString& name : names)
    {
        if (FT_Face face = GetFaceWithCharacter(cache, FontRef(name, style), fallbacks, character))
            return face;
        // Style words in the name become style bits: "Foo Bold Italic" with style 0 is retried as
        // "Foo" with style 3.
        EngineString shortened = name;
        int shortenedStyle = style;
        const size_t bold = shortened.find(" Bold");
        if (bold != EngineString::npos)
        {
            shortened.erase(bold, 5);
            shortenedStyle |= 1;
        }
        const size_t italic = shortened.find(" Italic");
        if (italic != EngineString::npos)
        {
            shortened.erase(italic, 7);
            shortenedStyle |= 2;
        }
        if (shortened != name)
            if (FT_Face face = GetFaceWithCharacter(cache, FontRef(shortened, shortenedStyle), fallbacks, character))
                return face;
    }
    for (const EngineString& name : GetFallbackFontNames())
        if (FT_Face face = GetFaceWithCharacter(cache, FontRef(name, style), fallbacks, character))
            return face;
    return nullptr;
}

void CloseFontFaces(FontFaceCache& cache)
{
    for (FontFaceCache::value_type& entry : cache)
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    cache.clear();
}

void Font::OpenMemoryFace()
{
    if (m_FontData.empty() || s_Library == nullptr)
    {
        if (!m_FontData.empty())
            ErrorString("Failed to load font from memory");
        return;
    }
    // FreeType reads from m_FontData without copying it, so the data must stay in place while the
    // face is open.
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_Library, m_FontData.data(), FT_Long(m_FontData.size()), 0, &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    const EngineString family(face->family_name != nullptr ? face->family_name : "Unreadeable font name.");
    // Placed first so that the lookup tries the embedded font before other names.
    if (m_FontNames.empty() || m_FontNames[0] != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int style = StyleOfFace(face->style_flags);
    const FontRef key(family, style);
    FontFaceCache::iterator old = m_FaceCache.find(key);
    // Overwriting the entry without closing its face would leak it.
    if (old != m_FaceCache.end() && old->second != nullptr)
        FT_Done_Face(old->second);
    m_FaceCache[key] = face;
    if (style != 0)
    {
        // Regular requests of the family find the file too.
        FT_Face regular = nullptr;
        // A second face object instead of a shared handle, because each cache entry is closed on
        // its own.
        if (FT_New_Memory_Face(s_Library, m_FontData.data(), FT_Long(m_FontData.size()), 0, &regular) == 0)
        {
            FT_Face& entry = m_FaceCache[FontRef(family, 0)];
            if (entry != nullptr)
                FT_Done_Face(entry);
            entry = regular;
        }
    }
}

// The returned pixels belong to the face's glyph slot or to s_ConvertBitmap and last only until
// the next glyph, so the caller has to copy them. Null means failure, with the outputs untouched,
// or a glyph without pixels such as a space, with the metrics filled in.
uint8_t* Font::RenderGlyphBitmap(int character, int size, unsigned style, int& width, int& height, int& pitch,
    Rectf& vert, float& advance)
{
    if (size == 0)
        size = m_FontSize;
    // A glyph larger than the largest texture could never be packed.
    if (size <= 0 || size > 4096)
        return nullptr;
    FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, int(style), unsigned(character));
    if (face == nullptr)
    {
        Font* builtin = GetBuiltinFont();
        // The built-in font is searched with this font's names but its own cache and fallbacks.
        if (builtin != nullptr && builtin != this)
            face = FindFaceForCharacter(builtin->m_FaceCache, m_FontNames, builtin->m_FallbackFonts, int(style),
                unsigned(character));
    }
    if (face == nullptr)
        return nullptr;
    FT_Matrix matrix;
    // 16.16 fixed point: 0x14000 widens by 1.25 and 0x4000 slants by 0.25, each only if the face
    // lacks the style itself.
    matrix.xx = (style & 1) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    matrix.xy = (style & 2) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    // Set on every call, even to identity, because the cached face keeps the transform of its last
    // use.
    FT_Set_Transform(face, &matrix, nullptr);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 16 is passed as 1024.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64.0), 72, 72) != 0)
        return nullptr;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(character));
    if (index == 0)
        return nullptr;
    const int flags = GetLoadFlagsForRenderingMode(m_FontRenderingMode);
    if (FT_Load_Glyph(face, index, flags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((flags >> 16) & 15)) != 0)
        return nullptr;
    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (s_ConvertBitmap == nullptr)
        {
            s_ConvertBitmap = KESTO_NEW(FT_Bitmap, kMemFont)();
            FT_Bitmap_New(s_ConvertBitmap);
        }
        // Converts to one byte a pixel with rows padded to a multiple of 4. A monochrome glyph
        // yields levels 0 and 1, which the loop below turns into 0 and 255.
        if (FT_Bitmap_Convert(s_Library, bitmap, s_ConvertBitmap, 4) != 0)
            return nullptr;
        bitmap = s_ConvertBitmap;
        // Spread the levels over 0..255; with fewer than two levels there is nothing to spread.
        const int levels = bitmap->num_grays;
        if (levels != 256 && levels > 1)
        {
            // The pitch is negative for bitmaps stored bottom up, so the byte count uses its
            // magnitude.
            const size_t bytes = size_t(bitmap->rows) * size_t(std::abs(bitmap->pitch));
            for (size_t i = 0; i < bytes; ++i)
                bitmap->buffer[i] = uint8_t(int(1.0 / (levels - 1) * 255.0 * bitmap->buffer[i]));
        }
    }
    width = int(bitmap->width);
    height = int(bitmap->rows);
    pitch = bitmap->pitch;
    // The top edge is measured from the ascent and the height is negative: top 12, ascent 15 and
    // 10 rows give y = -3 and height -10.
    vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(width), -float(height));
    // Rounds 1/64 pixels to the nearest whole pixel: 600 / 64 = 9.375 becomes 9.
    advance = float(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    return width * height != 0 ? bitmap->buffer : nullptr;
}
