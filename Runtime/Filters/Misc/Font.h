#pragma once

#include <cstdint>
#include <map>
#include <set>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/TextFormat.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;
class Texture2D;
namespace Kesto { class Material; }

// One character of one size and style: its glyph in the texture, its quad and its advance.
struct CharacterInfo
{
    uint32_t index = uint32_t(-1);
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    int size = 0;
    uint32_t style = 0;
    int lastUsedInFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct KerningPair
{
    uint16_t first = 0;
    uint16_t second = 0;
    float offset = 0.0f;
};

// A family name with FontStyle bits; ordered by name (bytes), then style.
struct FontRef
{
    EngineString family;
    int style = 0;
    FontRef() {}
    FontRef(const EngineString& f, int s) : family(f), style(s) {}
    bool operator<(const FontRef& other) const
    {
        const int c = family.compare(other.family);
        return c != 0 ? c < 0 : style < other.style;
    }
};

// FreeType faces opened for one font; a file that failed to open is kept as null.
typedef std::map<FontRef, struct FT_FaceRec_*> FontFaceCache;

struct PackedRect
{
    int x, y, width, height;
};

// Candidate corners for the next glyph cell, by x + y, then x.
struct PackerPointLess
{
    bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
    {
        const int sa = a.first + a.second, sb = b.first + b.second;
        return sa != sb ? sa < sb : a.first < b.first;
    }
};
typedef std::set<std::pair<int, int>, PackerPointLess> PackerPoints;

// A font asset: bitmap (glyphs made with the asset) or dynamic (m_ConvertCase -2: rendered at
// run time from m_FontData and packed into a texture the font owns).
class Font : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Font, NamedObject, 128, false)
public:
    enum { kDynamicFont = -2, kAsciiTableSize = 256 };

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    int ConvertCharacterIndex(int character) const;

    void GetCharacterRenderInfo(int character, int size, unsigned style, Rectf& uv, Rectf& vert, bool& flipped) const;
    bool HasCharacterInTexture(int character, int size, unsigned style);
    bool HasDynamicCharacter(int character) const { return character >= 32; }
    bool HasCharacter(int character, int size, unsigned style);
    float GetCharacterWidth(int character, int size, unsigned style) const;
    float GetLineSpacing(int size) const;
    // The pair's offset when the pair has one.
    bool GetKerning(int previous, int character, float& offset) const;

    void CacheRects();
    void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped, int size,
        unsigned style);
    void AddToLookup(const CharacterInfo& info);
    void SetFontNames(const dynamic_array<EngineString>& names);

    // Dynamic texture.
    bool CacheFontForText(const uint16_t* text, int length, int size, unsigned style,
        const dynamic_array<TextFormatChange>& changes);
    bool ResetCachedTexture();
    // After the GL context was lost: every dynamic font whose glyphs lived only on the device
    // clears its texture and tables, its text meshes are built again (asking for their glyphs
    // anew) and each font's scripts hear that its texture was rebuilt.
    static void RebuildLostTextures();
    bool AddCharacterToTexture(int character, int size, unsigned style);
    void GrowTexture(int largestSize);
    bool IsRectFree(const PackedRect& r) const;
    bool PrepareCachedTexture(Texture2D& texture);
    void ResetPacker();

    // Faces.
    void OpenMemoryFace();
    // 8-bit pixels of the glyph, or null (blank glyph or failure).
    uint8_t* RenderGlyphBitmap(int character, int size, unsigned style, int& width, int& height, int& pitch,
        Rectf& vert, float& advance);

    // Fields read by the layout, the text mesh and tests.
    dynamic_array<KerningPair> m_KerningValues;
    float m_Kerning;
    float m_LineSpacing;
    int m_CharacterSpacing;
    int m_CharacterPadding;
    int m_AsciiStartOffset;
    int m_FontSize;
    int m_ConvertCase;
    PPtr<Kesto::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale;
    dynamic_array<CharacterInfo> m_CharacterRects;
    dynamic_array<uint8_t> m_FontData;
    dynamic_array<EngineString> m_FontNames;
    dynamic_array<PPtr<Font> > m_FallbackFonts;
    unsigned m_DefaultStyle;
    float m_Ascent;
    int m_FontRenderingMode;

    int m_TexWidth;
    int m_TexHeight;
    int m_BlockSize;
    int m_BlockIndex;
    FontFaceCache m_FaceCache;

    Texture2D* GetTexture2D() const;
    const CharacterInfo* FindCharacter(int character, int size, unsigned style) const;
    const dynamic_array<CharacterInfo>& GetCharacterTable() const { return m_CharacterTable; }

private:
    CharacterInfo* FindEntry(int character, int size, unsigned style);
    void WriteGlyphPixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height);
    // The text followed by every character used in this frame, with their sizes and styles
    // (-1 for the text's own positions).
    void AppendUsedCharacters(const uint16_t* text, int& length, dynamic_array<uint16_t>& extended,
        dynamic_array<int>& sizes, dynamic_array<int>& styles);

    dynamic_array<CharacterInfo> m_CharacterTable;
    CharacterInfo m_AsciiTable[kAsciiTableSize];
    dynamic_array<PackedRect> m_PlacedRects;
    PackerPoints m_Points;
    PackerPoints::iterator m_Resume;
};

// Every text mesh rebuilds its mesh (glyph rectangles changed).
void RebuildAllTextMeshes();
// The built-in default font "Arial.ttf", looked up once.
Font* GetBuiltinFont();

void RegisterClass_Font();
void InstallFontClassImplementation();
