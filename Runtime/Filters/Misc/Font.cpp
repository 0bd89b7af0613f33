/*
 * Stores fonts and answers lookups of their characters, for bitmap and dynamic fonts alike.
 * Transfer moves the saved fields; AwakeAfterLoad then rescales the measures if m_PixelScale is
 * negative and calls CacheRects, which builds two lookup tables from m_CharacterRects. One is
 * indexed directly, for indices below 256 in the default size and style; the other is sorted and
 * holds the rest. Glyph and width queries go through FindCharacter, so a change to the records
 * must reach the tables as well. In both tables size 0 stands for m_FontSize.
 */
#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char kOverrideError[] = "Font size and style overrides are only supported for dynamic fonts.";

    // Table order: index (unsigned), size, style.
    bool CharacterLess(const CharacterInfo& a, uint32_t index, int size, uint32_t style)
    {
        // Indices compare as unsigned, so one that wrapped below zero sorts behind the small ones.
        // The search in FindCharacter and the insertion in AddToLookup depend on this same order.
        if (a.index != index)
            return a.index < index;
        if (a.size != size)
            return a.size < size;
        return a.style < style;
    }

    // A kerning pair as stored: ((first, second), offset).
    struct KerningRecord
    {
        std::pair<uint16_t, uint16_t> codes;
        float offset = 0.0f;
        static const char* GetTypeString() { return "pair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(codes, "first");
            transfer.Transfer(offset, "second");
        }
    };
}

// size, style and lastUsedInFrame are not stored; a freshly constructed record that is read keeps
// 0 for them, which means the font's own size and plain style.
template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

// A new font counts as a bitmap font, because m_ConvertCase starts at 0 rather than kDynamicFont.
// With m_FontSize 0, GetLineSpacing does not scale.
Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_KerningValues(kMemFont),
      m_Kerning(1.0f),
      m_LineSpacing(0.1f),
      m_CharacterSpacing(1),
      m_CharacterPadding(0),
      m_AsciiStartOffset(0),
      m_FontSize(0),
      m_ConvertCase(0),
      m_PixelScale(0.1f),
      m_CharacterRects(kMemFont),
      m_FontData(kMemFont),
      m_FontNames(kMemFont),
      m_FallbackFonts(kMemFont),
      m_DefaultStyle(0),
      m_Ascent(0.0f),
      m_FontRenderingMode(0),
      m_TexWidth(256),
      m_TexHeight(256),
      m_BlockSize(1),
      m_BlockIndex(0),
      m_CharacterTable(kMemFont),
      m_PlacedRects(kMemFont)
{
    ResetPacker();
}

Font::~Font()
{
    // The cache holds raw face pointers, which the map's own destructor would not release.
    CloseFontFaces(m_FaceCache);
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // m_ConvertCase must be transferred before this test, since IsDynamic reads it. The scratch
    // array keeps the field in the stream: writing puts out an empty list, and reading consumes
    // the stored one without touching m_CharacterRects.
    if (IsDynamic() && !TransferFunction::IsRemapPPtrTransfer())
    {
        // A dynamic font's characters never persist.
        dynamic_array<CharacterInfo> scratch(kMemTempAlloc);
        transfer.Transfer(scratch, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMetaFlag);
    if (!TransferFunction::IsRemapPPtrTransfer())
    {
        dynamic_array<KerningRecord> kerning(kMemTempAlloc);
        if (TransferFunction::IsWriting())
            for (const KerningPair& pair : m_KerningValues)
            {
                KerningRecord record;
                record.codes = std::make_pair(pair.first, pair.second);
                record.offset = pair.offset;
                kerning.push_back(record);
            }
        // The pairs are held as a flat array but typed as a map in the stream, which is why
        // KerningRecord calls itself "pair" and names its members "first" and "second".
        transfer.TransferWithTypeString(kerning, "m_KerningValues", "map", kHideInEditorMetaFlag);
        if (TransferFunction::IsReading())
        {
            m_KerningValues.clear();
            for (const KerningRecord& record : kerning)
                m_KerningValues.push_back({ record.codes.first, record.codes.second, record.offset });
        }
    }
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHideInEditorMetaFlag);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kHideInEditorMetaFlag);
    transfer.Align();
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMetaFlag);
    // The size is a float in the stream. Converting a float outside the range of int is undefined,
    // so such values become 0, as does NaN, which fails both comparisons; 13.7 becomes 13.
    if (TransferFunction::IsReading())
        m_FontSize = fontSize > -2147483648.0f && fontSize < 2147483648.0f ? int(fontSize) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent", kHideInEditorMetaFlag);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHideInEditorMetaFlag);
    transfer.Transfer(m_FontNames, "m_FontNames", kHideInEditorMetaFlag);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kHideInEditorMetaFlag);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

// Case conversion touches ASCII letters only. With m_ConvertCase 1 and an offset of 32, 'a' (97)
// becomes 'A' (65) and then index 33. Character 10 with that offset wraps to a huge unsigned
// index, which misses the direct table and is searched for in the sorted one.
int Font::ConvertCharacterIndex(int character) const
{
    if (m_ConvertCase == 1 && character >= 'a' && character <= 'z')
        character += 'A' - 'a';
    else if (m_ConvertCase == 2 && character >= 'A' && character <= 'Z')
        character += 'a' - 'A';
    // Any offset a file holds: the difference wraps as the unsigned index it is looked up by.
    return int(uint32_t(character) - uint32_t(m_AsciiStartOffset));
}

CharacterInfo* Font::FindEntry(int character, int size, unsigned style)
{
    // Dropping const is legal here because the entry belongs to this object, which is not const in
    // this method.
    return const_cast<CharacterInfo*>(FindCharacter(character, size, style));
}

const CharacterInfo* Font::FindCharacter(int character, int size, unsigned style) const
{
    const uint32_t index = uint32_t(ConvertCharacterIndex(character));
    // This comes before the override check, so asking a bitmap font for its own size by number is
    // not reported as an error.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString(kOverrideError);
        size = 0;
        style = 0;
    }
    // The result is non-null even for a slot that was never filled; such an entry has width 0 and
    // empty rectangles.
    if (index < kAsciiTableSize && size == 0 && style == 0)
        return &m_AsciiTable[index];
    // The 0 is a placeholder for the searched value; the real key is captured by the lambda. The
    // returned pointer holds only until m_CharacterTable next changes.
    const CharacterInfo* found = std::lower_bound(m_CharacterTable.begin(), m_CharacterTable.end(), 0,
        [&](const CharacterInfo& a, int) { return CharacterLess(a, index, size, style); });
    // lower_bound gives the first entry not below the key, which may be a different character.
    if (found == m_CharacterTable.end() || found->index != index || found->size != size || found->style != style)
        return nullptr;
    return found;
}

void Font::GetCharacterRenderInfo(int character, int size, unsigned style, Rectf& uv, Rectf& vert, bool& flipped) const
{
    const CharacterInfo* info = FindCharacter(character, size, style);
    uv = info != nullptr ? info->uv : Rectf();
    vert = info != nullptr ? info->vert : Rectf();
    flipped = info != nullptr && info->flipped;
}

bool Font::HasCharacterInTexture(int character, int size, unsigned style)
{
    CharacterInfo* info = FindEntry(character, size, style);
    // An ASCII entry of width 0 is absent.
    if (info == nullptr || (info >= m_AsciiTable && info < m_AsciiTable + kAsciiTableSize && info->width == 0.0f))
        return false;
    // The stamp goes to the entry in the lookup table, not to its copy in m_CharacterRects.
    info->lastUsedInFrame = FontFrameCounter;
    return true;
}

// A dynamic font says yes to any code from 32 up without looking at the texture, so a true result
// does not mean the glyph has been rendered, and no use is stamped.
bool Font::HasCharacter(int character, int size, unsigned style)
{
    return IsDynamic() ? HasDynamicCharacter(character) : HasCharacterInTexture(character, size, style);
}

// m_Kerning is a factor on the advance, separate from the pair offsets of GetKerning: a width of 8
// with m_Kerning 1.5 gives 12.
float Font::GetCharacterWidth(int character, int size, unsigned style) const
{
    const CharacterInfo* info = FindCharacter(character, size, style);
    return info != nullptr ? m_Kerning * info->width : 0.0f;
}

float Font::GetLineSpacing(int size) const
{
    // Spacing is kept for m_FontSize and scales in proportion: 20 at font size 16 becomes 40 at
    // size 32.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

bool Font::GetKerning(int previous, int character, float& offset) const
{
    const uint16_t first = uint16_t(previous), second = uint16_t(character);
    // The binary search needs m_KerningValues sorted by first, then second. When the pair is
    // missing, offset is left as the caller set it.
    const KerningPair* found = std::lower_bound(m_KerningValues.begin(), m_KerningValues.end(), 0,
        [&](const KerningPair& p, int) { return p.first != first ? p.first < first : p.second < second; });
    if (found == m_KerningValues.end() || found->first != first || found->second != second)
        return false;
    offset = found->offset;
    return true;
}

void Font::AddToLookup(const CharacterInfo& info)
{
    // Index 65 in default size and style goes to the direct table, while index 65 at size 24 goes
    // to the sorted one. On duplicates the sorted table keeps the earlier entry; the direct table
    // takes the later one.
    if (info.index > 255 || info.size != 0 || info.style != 0)
    {
        CharacterInfo* at = std::lower_bound(m_CharacterTable.begin(), m_CharacterTable.end(), 0,
            [&](const CharacterInfo& a, int) { return CharacterLess(a, info.index, info.size, info.style); });
        if (at != m_CharacterTable.end() && at->index == info.index && at->size == info.size && at->style == info.style)
            return;
        m_CharacterTable.insert(at, info);
        return;
    }
    m_AsciiTable[info.index] = info;
}

void Font::CacheRects()
{
    for (CharacterInfo& entry : m_AsciiTable)
        entry = CharacterInfo();
    m_CharacterTable.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // A record without an index takes its position in the list, so the third one gets index 2.
        // The index is written back and stays with the record.
        if (m_CharacterRects[i].index == uint32_t(-1))
            m_CharacterRects[i].index = uint32_t(i);
        AddToLookup(m_CharacterRects[i]);
    }
}

void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped, int size,
    unsigned style)
{
    CharacterInfo info;
    info.index = uint32_t(character - m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // FindCharacter replaces m_FontSize by 0 in the same way; an entry stored under the explicit
    // size would never be found.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedInFrame = FontFrameCounter;
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    AddToLookup(info);
}

void Font::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // A negative m_PixelScale marks measures still to be converted, and the positive result keeps
    // a later call from converting them again. With -32 and a texture 256 wide, scale is 0.125: a
    // stored width of 0.5 becomes 4, and the quads become 8 by -8.
    if (m_PixelScale < 0.0f)
    {
        Texture* texture = m_Texture;
        if (texture == nullptr)
            if (Kesto::Material* material = m_DefaultMaterial)
                texture = material->GetTexture(ShaderPropertyID("_MainTex"));
        // A texture without width keeps scale 1 rather than dividing by zero.
        float scale = 1.0f;
        if (texture != nullptr && texture->GetDataWidth() != 0)
            scale = -m_PixelScale / float(texture->GetDataWidth());
        m_PixelScale = scale;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0, 0, 1.0f / scale, -1.0f / scale);
            info.width = info.width / scale;
        }
        m_LineSpacing = m_LineSpacing / scale;
    }
    // The tables hold copies of the records, so they are built only after the rescaling above.
    CacheRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back(EngineString("Arial"));
        }
        OpenMemoryFace();
        ResetCachedTexture();
    }
    if ((mode & 1) == 0)
        RebuildAllTextMeshes();
}

void Font::SetFontNames(const dynamic_array<EngineString>& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // The sizes are compared first because std::equal takes its length from the first range and
    // would read past a shorter second one.
    if (names.size() == m_FontNames.size() && std::equal(names.begin(), names.end(), m_FontNames.begin()))
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

void RebuildAllTextMeshes()
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjects(TextMesh::GetClassIDStatic(), &ids, false);
    // The ids are resolved one at a time while meshes are being rebuilt, and an id that no longer
    // yields an object is skipped.
    for (int32_t id : ids)
        if (TextMesh* mesh = static_cast<TextMesh*>(Object::FindByInstanceID(id)))
            mesh->ApplyToMesh();
}

Font* GetBuiltinFont()
{
    static PPtr<Font> s_Font;
    // When the stored reference resolves to null, as on the first call, the resource table is
    // asked again, so a failed lookup is not final.
    if (Font* font = s_Font)
        return font;
    Font* font = GetDefaultResourceTable().GetResource<Font>("Arial.ttf");
    s_Font = PPtr<Font>(font);
    return font;
}

KESTO_IMPLEMENT_OBJECT_CLASS(Font)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Font, &InitializeDynamicFonts, nullptr, &CleanupDynamicFonts)

void InstallFontClassImplementation()
{
    InstallEngineClassImplementation(Font::GetClassIDStatic(), &RegisterClass_Font, &Font::RegisterClassStatic);
}
