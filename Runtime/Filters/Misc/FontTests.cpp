/*
 * Tests text from the font file to the drawn quads: character lookup, reading and writing of
 * fonts, packing of glyphs into a font's texture, layout and caching of text meshes, and the
 * search for faces among the system's fonts. The fixture registers the engine's classes, puts a
 * recording device in place and destroys what a test made. Layout tests use a bitmap font with
 * round widths, so that results can be worked out by hand; packing tests render DejaVu Sans and
 * need it installed. The last test works without the fixture, points fontconfig at a folder of its
 * own and puts the setting back at the end.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/SerializeUtility.h"

namespace
{
// Returns an empty path when the font is not listed; ReadFile then finds nothing to read and
// MakeDynamicFont returns null, which its callers assert against.
std::string InstalledFontFile(const char* fileName)
{
    dynamic_array<EngineString> paths;
    GetFontFilePaths(paths);
    for (const EngineString& path : paths)
        if (path.size() > strlen(fileName) && path.compare(path.size() - strlen(fileName), strlen(fileName), fileName) == 0 &&
            path[path.size() - strlen(fileName) - 1] == '/')
            return std::string(path.c_str());
    return std::string();
}

// A file that cannot be opened and an empty file both give no bytes and false.
bool ReadFile(const std::string& path, dynamic_array<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.assign(data.begin(), data.end());
    return !bytes.empty();
}

// The engine's classes with fonts and text meshes, on the recording device with the font
// texture's CPU image path.
class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, or it would undo the two values set after it. Tests that need a
        // smaller texture limit or the other upload path change these again for themselves.
        ResetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().adrenoFontFlag = true;
        SetGfxDevice(&m_Device);
        // Classes stay registered for the life of the process, so just the first test to run gets
        // past this condition. The implementations are installed before RegisterAllClasses, which
        // the later steps build on.
        if (Object::FindClassInfo(Font::GetClassIDStatic()) == nullptr)
        {
            InstallMeshClassImplementation();
            InstallRendererClassImplementations();
            InstallFontClassImplementation();
            InstallTextMeshClassImplementation();
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        // Unlike the classes, the message handler is made anew for each test. Its tables are built
        // last, after MeshRenderer and TextMesh have initialized their classes.
        CleanupMessageHandler();
        InitializeMessageHandler();
        MeshRenderer::InitializeClass();
        TextMesh::InitializeClass();
        BuildMessageHandlerTables();
        DestroyScene();
        CreateScene();
    }

    void TearDown() override
    {
        // Cached text meshes go before the fonts and objects they were made from.
        CachedTextMesh::Flush();
        // Objects are remembered by instance ID and looked up again, so one that is already gone,
        // such as a component destroyed with its game object, is skipped and not destroyed twice.
        for (int id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        m_Made.clear();
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        // The device is a member of the fixture and dies with it, so the global pointer must be
        // cleared here.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // Gives an object with its reset values that TearDown will destroy. It has not been awakened:
    // the caller fills in the fields first and then calls AwakeAfterLoad where the test needs it.
    template<class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        object->Reset();
        m_Made.push_back(object->GetInstanceID());
        return object;
    }

    // A bitmap font whose characters are 10 pixels square with advance 10 ("a" to "z", "A" to
    // "Z"), a space of 4 and lines of 12.
    Font* MakeBitmapFont()
    {
        Font* font = Make<Font>();
        font->m_LineSpacing = 12.0f;
        for (int c = 0; c < 128; ++c)
        {
            CharacterInfo info;
            info.index = uint32_t(c);
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // Characters other than letters and the space have width 0. Tests rely on this: the
            // brackets and slash of a tag shown as plain text add nothing to a line's width.
            info.width = c == ' ' ? 4.0f : letter ? 10.0f : 0.0f;
            if (letter)
            {
                // The height is negative because y points up in these rectangles: a glyph hangs
                // from 0 down to -10.
                info.vert = Rectf(0, 0, 10, -10);
                info.uv = Rectf(float(c) / 128.0f, 0, 1.0f / 128.0f, 1);
            }
            font->m_CharacterRects.push_back(info);
        }
        font->AwakeAfterLoad(0);
        return font;
    }

    Font* MakeDynamicFont(int fontSize)
    {
        Font* font = Make<Font>();
        Texture2D* texture = Make<Texture2D>();
        if (!ReadFile(InstalledFontFile("DejaVuSans.ttf"), font->m_FontData))
            return nullptr;
        // One field holds both the case rule and the mark of a dynamic font, so a font has either
        // one or the other.
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = fontSize;
        font->m_Ascent = float(fontSize);
        font->m_LineSpacing = float(fontSize);
        // The name differs on purpose from the family in the data, DejaVu Sans, so a test can see
        // that awakening puts the face's own family in front of it.
        font->m_FontNames.push_back(EngineString("Arial"));
        font->m_Texture = PPtr<Texture>(texture);
        // Must follow the fields above, as this is where the font data is loaded and the texture
        // set up.
        font->AwakeAfterLoad(0);
        return font;
    }

    static UTF16String Text(const char* utf8) { return UTF16String(utf8); }

    RecordingGfxDevice m_Device;
    // Instance IDs of what Make and the tests created, in order of creation.
    std::vector<int> m_Made;
};

struct Key
{
    int character, size;
    unsigned style;
};

// A size of 0 and the font's own size, here 16, name the same character, while another size or
// style must match exactly: 'A' at 20 is found with style 1 but not with style 0. Codes 255 and
// 256 lie on both sides of the step from one-byte codes to larger ones.
TEST_F(FontTest, LookupsFollowTheIndexSizeAndStyleRules)
{
    Font* font = Make<Font>();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    font->AddCharacterInfoEntry(Rectf(0, 0, 1, 1), Rectf(0, 0, 5, -5), 5, 'A', false, 0, 0);
    font->AddCharacterInfoEntry(Rectf(0, 0, 2, 2), Rectf(0, 0, 6, -6), 6, 'A', false, 20, 1);
    font->AddCharacterInfoEntry(Rectf(0, 0, 3, 3), Rectf(0, 0, 7, -7), 7, 255, false, 0, 0);
    font->AddCharacterInfoEntry(Rectf(0, 0, 4, 4), Rectf(0, 0, 8, -8), 8, 256, false, 16, 0);
    // A second entry with an existing key leaves the answer as it was.
    font->AddCharacterInfoEntry(Rectf(0, 0, 9, 9), Rectf(0, 0, 9, -9), 9, 256, false, 0, 0);
    // The second entry for 256 is stored as well, giving five. It has size 0 where the first has
    // 16, which is the same key, and lookups keep answering with the first one's width of 8 and
    // not 9.
    EXPECT_EQ(5u, font->m_CharacterRects.size());

    struct Case { Key key; float width; };
    const Case cases[] = {
        { { 'A', 0, 0 }, 5 }, { { 'A', 16, 0 }, 5 }, { { 'A', 20, 1 }, 6 }, { { 'A', 20, 0 }, 0 },
        { { 255, 0, 0 }, 7 }, { { 256, 0, 0 }, 8 }, { { 256, 16, 0 }, 8 }, { { 'B', 0, 0 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.width, font->GetCharacterWidth(c.key.character, c.key.size, c.key.style))
            << c.key.character << " " << c.key.size << " " << c.key.style;
    // This value is a factor on the width, not an addition: 5 * 2 = 10, where adding would give 7.
    font->m_Kerning = 2.0f;
    EXPECT_EQ(10.0f, font->GetCharacterWidth('A', 0, 0));

    // Line spacing grows with the size asked for: 0.1 at the font's size of 16, 0.2 at 32. Size 0
    // again stands for the font's own.
    EXPECT_EQ(16.0f * 0.1f / 16.0f, font->GetLineSpacing(16));
    EXPECT_FLOAT_EQ(0.2f, font->GetLineSpacing(32));
    EXPECT_FLOAT_EQ(0.1f, font->GetLineSpacing(0));
}

TEST_F(FontTest, BitmapFontTablesOffsetsCaseAndOverrides)
{
    Font* font = Make<Font>();
    font->m_AsciiStartOffset = 32;
    font->m_ConvertCase = 1;
    // Widths are one more than the position, so a width tells which entry was found. With an
    // offset of 32, character c is entry c - 32.
    for (int i = 0; i < 300; ++i)
    {
        CharacterInfo info;     // stored without index: the position becomes the index
        info.width = float(i + 1);
        font->m_CharacterRects.push_back(info);
    }
    // Entry 40 is character 72, 'H'. Its rectangle is set to values that can be recognised below.
    font->m_CharacterRects[40].width = 0.0f;
    font->m_CharacterRects[40].uv = Rectf(1, 2, 3, 4);
    font->AwakeAfterLoad(0);

    EXPECT_EQ(34.0f, font->GetCharacterWidth('A', 0, 0)) << "A (65) is entry 33";
    EXPECT_EQ(34.0f, font->GetCharacterWidth('a', 0, 0)) << "lower case becomes upper case";
    EXPECT_EQ(0.0f, font->GetCharacterWidth(10, 0, 0)) << "below the offset: absent";
    EXPECT_EQ(234.0f, font->GetCharacterWidth(265, 0, 0)) << "beyond the ASCII table";
    EXPECT_EQ(202.0f, font->GetCharacterWidth(233, 0, 0)) << "unchanged by the case rule";
    // Taking this offset from 'K' (75) gives a number beyond the range of int, so the lookup must
    // refuse it before it is used as an index.
    font->m_AsciiStartOffset = INT_MIN;
    EXPECT_EQ(0.0f, font->GetCharacterWidth('K', 0, 0)) << "an extreme offset names no entry";
    font->m_AsciiStartOffset = 32;

    // Present with width 0: rectangles but not in the texture.
    Rectf uv, vert;
    // Starts as true so that the false expected below must have been written by the call.
    bool flipped = true;
    font->GetCharacterRenderInfo(72, 0, 0, uv, vert, flipped);
    EXPECT_EQ(Rectf(1, 2, 3, 4), uv);
    EXPECT_FALSE(flipped);
    EXPECT_FALSE(font->HasCharacterInTexture(72, 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture(73, 0, 0));

    LogCapture log;
    // The size is refused with a message, yet the width of the plain character still comes back.
    EXPECT_EQ(34.0f, font->GetCharacterWidth('A', 20, 0));
    EXPECT_EQ(1, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    font->SetFontNames(dynamic_array<EngineString>());
    EXPECT_EQ(1, log.Count("Font.names can only be set for dynamic fonts."));
}

// A negative pixel scale marks the older form and is divided by the texture's width: 0.5 / 512 = 1
// / 1024. Distances are then divided by the new scale, so a width of 3 becomes 3072 and a line
// spacing of 2 becomes 2048. With no texture, or one of width 0, there is nothing to divide by;
// the scale becomes 1 and the distances keep their values.
TEST_F(FontTest, LegacyPixelScaleConversion)
{
    Texture2D* wide = Make<Texture2D>();
    ASSERT_TRUE(wide->InitTexture(512, 4, 1, 0, 1, 0));
    Texture2D* empty = Make<Texture2D>();     // no pixels: width 0
    struct Case { Texture* texture; float scale; };
    const Case cases[] = { { wide, 1.0f / 1024.0f }, { empty, 1.0f }, { nullptr, 1.0f } };
    for (const Case& c : cases)
    {
        Font* font = Make<Font>();
        font->m_PixelScale = -0.5f;
        font->m_LineSpacing = 2.0f;
        font->m_Texture = PPtr<Texture>(c.texture);
        CharacterInfo info;
        info.index = 'a';
        info.width = 3.0f;
        font->m_CharacterRects.push_back(info);
        font->AwakeAfterLoad(0);
        EXPECT_FLOAT_EQ(c.scale, font->m_PixelScale);
        EXPECT_EQ(Rectf(0, 0, 1.0f / c.scale, -1.0f / c.scale), font->m_CharacterRects[0].vert);
        EXPECT_FLOAT_EQ(3.0f / c.scale, font->m_CharacterRects[0].width);
        EXPECT_FLOAT_EQ(2.0f / c.scale, font->m_LineSpacing);
    }
}

TEST_F(FontTest, TransferReadsRecordsFieldByFieldAndDropsDynamicCharacters)
{
    Font* font = Make<Font>();
    font->m_FontSize = 13;
    font->m_KerningValues.push_back({ 'A', 'V', -1.5f });
    font->m_KerningValues.push_back({ 'T', 'o', -2.0f });
    CharacterInfo info;
    info.index = 'x';
    info.uv = Rectf(0.25f, 0.5f, 0.125f, -0.0625f);
    info.vert = Rectf(1, -2, 3, -4);
    info.width = 5.0f;
    info.flipped = true;
    font->m_CharacterRects.push_back(info);
    // The two byte arrays differ by one character and one kerning pair, so the difference of their
    // sizes shows what one record of each kind takes.
    dynamic_array<uint8_t> one, two;
    WriteObjectToVector(*font, &one);
    font->m_CharacterRects.push_back(info);
    font->m_KerningValues.push_back({ 'V', 'A', -1.0f });
    WriteObjectToVector(*font, &two);
    EXPECT_EQ(one.size() + 44 + 8, two.size()) << "44 bytes a character, 8 a kerning pair";

    Font* read = Make<Font>();
    ReadObjectFromVector(read, two);
    read->AwakeAfterLoad(0);
    ASSERT_EQ(2u, read->m_CharacterRects.size());
    EXPECT_EQ('x', int(read->m_CharacterRects[1].index));
    EXPECT_EQ(info.uv, read->m_CharacterRects[1].uv);
    EXPECT_EQ(info.vert, read->m_CharacterRects[1].vert);
    EXPECT_TRUE(read->m_CharacterRects[1].flipped);
    EXPECT_EQ(13, read->m_FontSize);
    float offset = 0.0f;
    // Pairs have a direction: "To" is found, "oT" is not.
    EXPECT_TRUE(read->GetKerning('T', 'o', offset));
    EXPECT_EQ(-2.0f, offset);
    EXPECT_FALSE(read->GetKerning('o', 'T', offset));

    // Cut anywhere, the read stops without reading past the bytes.
    for (size_t cut = 0; cut < two.size(); cut += 7)
    {
        // Steps of 7 share no factor with the 4-byte fields, so the cuts fall inside fields as
        // well as between them. A cut read may keep some characters but no more than were written.
        dynamic_array<uint8_t> part;
        part.assign(two.begin(), two.begin() + cut);
        Font* broken = Make<Font>();
        ReadObjectFromVector(broken, part);
        EXPECT_LE(broken->m_CharacterRects.size(), 2u);
    }

    font->m_ConvertCase = Font::kDynamicFont;
    dynamic_array<uint8_t> dynamicBytes;
    WriteObjectToVector(*font, &dynamicBytes);
    EXPECT_EQ(two.size() - 2 * 44, dynamicBytes.size()) << "a dynamic font writes no characters";

    // Stored characters of a dynamic font are read and dropped.
    const int32_t marker = 0x7a7a7a7a;
    // A dynamic font writes no characters, so bytes that have both must be made by hand. The font
    // is written with a marker in place of its case rule, which keeps the characters in, and the
    // marker is then overwritten with the value for a dynamic font. Its four bytes are alike, so
    // the search works in either byte order.
    font->m_ConvertCase = marker;
    WriteObjectToVector(*font, &two);
    for (size_t i = 0; i + 4 <= two.size(); ++i)
        if (memcmp(&two[i], &marker, 4) == 0)
        {
            const int32_t dynamicCase = Font::kDynamicFont;
            memcpy(&two[i], &dynamicCase, 4);
            // Just the first match is the field; going on could change other bytes.
            break;
        }
    Font* dynamicFont = Make<Font>();
    ReadObjectFromVector(dynamicFont, two);
    EXPECT_TRUE(dynamicFont->IsDynamic());
    EXPECT_TRUE(dynamicFont->m_CharacterRects.empty());
    EXPECT_EQ(13, dynamicFont->m_FontSize) << "the fields after the characters are read in place";
}

TEST_F(FontTest, CorruptFontDataLogsAndStillLaysOut)
{
    Font* font = Make<Font>();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    // Neither the data nor the name leads to a face, so what is left is whatever the fallbacks
    // find.
    font->m_FontNames.push_back(EngineString("No Such Family"));
    font->m_FontData.resize_initialized(100, uint8_t(7));
    font->m_Texture = PPtr<Texture>(Make<Texture2D>());
    LogCapture log;
    font->AwakeAfterLoad(0);
    EXPECT_EQ(1, log.Count("Failed to load font from memory"));
    CachedTextMesh* mesh = CachedTextMesh::Get(Text("ab"), font, 0, 0, 0, 16, 1, false, false, ColorRGBA32(255, 255, 255, 255), 0, 0);
    ASSERT_NE(nullptr, mesh);
    // Four vertices for each of the two characters and four more at the end, whether or not a
    // glyph was found. The layout tests count the same way.
    EXPECT_EQ(12u, mesh->m_Mesh->GetVertexCount());
}

TEST_F(FontTest, GlyphsArePackedTurnedAndBlockByBlock)
{
    Font* font = MakeDynamicFont(8);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(64, font->m_BlockSize) << "the next power of two of 8 x 8";

    // Glyphs of 60 pixels take a 64-pixel block each: 16 blocks, then the texture is full.
    const char* letters = "ACDGHKMNOQRUVWXY";
    for (int i = 0; letters[i] != 0; ++i)
        ASSERT_TRUE(font->AddCharacterToTexture(letters[i], 60, 0)) << letters[i];
    // The index counts from 0, so 15 is the last of the sixteen blocks, four by four in a texture
    // of 256 pixels a side. Adding a character directly reports a full texture with false;
    // resetting and growing are left to CacheFontForText.
    EXPECT_EQ(15, font->m_BlockIndex);
    EXPECT_FALSE(font->AddCharacterToTexture('Z', 60, 0));

    Font* small = MakeDynamicFont(8);
    // A space: an empty cell with its real advance.
    ASSERT_TRUE(small->AddCharacterToTexture(' ', 0, 0));
    // The space must have an entry although it has no pixels, or its advance would be lost and
    // words would run together.
    const CharacterInfo* space = small->FindCharacter(' ', 0, 0);
    ASSERT_NE(nullptr, space);
    EXPECT_GT(space->width, 0.0f);
    EXPECT_EQ(0.0f, space->uv.width);
    // A dash is wider than tall: stored turned; an l is not.
    ASSERT_TRUE(small->AddCharacterToTexture('-', 0, 0));
    EXPECT_TRUE(small->FindCharacter('-', 0, 0)->flipped);
    ASSERT_TRUE(small->AddCharacterToTexture('l', 0, 0));
    EXPECT_FALSE(small->FindCharacter('l', 0, 0)->flipped);
    // Control characters never enter the texture.
    const uint16_t control[] = { 9, 31 };
    // Skipping control characters counts as success, so text with tabs does not look like a
    // texture that is full.
    EXPECT_TRUE(small->CacheFontForText(control, 2, 0, 0, dynamic_array<TextFormatChange>()));
    EXPECT_FALSE(small->HasCharacterInTexture(31, 0, 0));
}

// Eighteen glyphs at size 60 need a 64-pixel block each, and 256 by 256 holds sixteen. The first
// overflow resets the texture in case older glyphs filled it; as these alone are too many, the
// second makes it 256 by 512, with room for 32.
TEST_F(FontTest, OverflowResetsThenGrowsUpToTheLimit)
{
    Font* font = MakeDynamicFont(8);
    ASSERT_NE(nullptr, font);
    const char* text = "ACDGHKMNOQRUVWXYZB";
    UTF16String units(text);
    dynamic_array<TextFormatChange> none;
    LogCapture log;
    EXPECT_TRUE(font->CacheFontForText(units.text, units.length, 60, 0, none));
    EXPECT_EQ(256, font->m_TexWidth);
    EXPECT_EQ(512, font->m_TexHeight) << "the second overflow doubles the smaller side";
    for (int i = 0; text[i] != 0; ++i)
        EXPECT_TRUE(font->HasCharacterInTexture(text[i], 60, 0)) << text[i];
    EXPECT_EQ(0, log.Count("Failed to generate dynamic font texture"));

    Font* limited = MakeDynamicFont(8);
    // Set to the size the texture already has, so that it cannot grow: the same text now fails,
    // with one message for the whole request and not one for each character.
    GetGraphicsCaps().maxTextureSize = 256;
    EXPECT_FALSE(limited->CacheFontForText(units.text, units.length, 60, 0, none));
    EXPECT_EQ(1, log.Count("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                           "single texture. Try using less text or a smaller font size."));
    EXPECT_EQ(256, limited->m_TexWidth);
    EXPECT_EQ(256, limited->m_TexHeight);
}

TEST_F(FontTest, AFailedRebuildLeavesTheEarlierGlyphsDrawn)
{
    Font* font = MakeDynamicFont(16);
    ASSERT_NE(nullptr, font);
    dynamic_array<TextFormatChange> none;
    UTF16String earlier("kesto");
    ASSERT_TRUE(font->CacheFontForText(earlier.text, earlier.length, 0, 0, none));
    // A copy, not a pointer, since the entries may be moved or replaced by the requests that
    // follow. It is compared with a fresh lookup afterwards.
    const CharacterInfo before = *font->FindCharacter('k', 0, 0);
    Texture2D* texture = font->GetTexture2D();
    ASSERT_NE(nullptr, texture);
    const int width = font->m_TexWidth, height = font->m_TexHeight;
    // The pixels of the text's glyph cells.
    auto glyphPixels = [&]() {
        std::vector<uint8_t> out;
        ImageReference image;
        // An empty result stands for an image or a glyph that could not be found. The first call
        // is therefore asserted not to be empty; otherwise two failures would compare as equal
        // pixels.
        if (!texture->GetWriteImageReference(&image) || image.GetHeight() != height)
            return out;
        for (const char* c = "kesto"; *c != 0; ++c)
        {
            const CharacterInfo* info = font->FindCharacter(*c, 0, 0);
            if (info == nullptr)
                return std::vector<uint8_t>();
            // Texture coordinates are fractions of the texture's size. They are rounded, not cut
            // off, because a product such as 6.9999 means pixel 7. The height of a cell may be
            // negative, hence the min and max over its rows.
            const int x0 = int(std::lround(info->uv.x * width)), x1 = int(std::lround((info->uv.x + info->uv.width) * width));
            const int ya = int(std::lround(info->uv.y * height)), yb = int(std::lround((info->uv.y + info->uv.height) * height));
            for (int y = std::min(ya, yb); y < std::max(ya, yb); ++y)
                out.insert(out.end(), image.GetRowPtr(y) + x0, image.GetRowPtr(y) + x1);
        }
        return out;
    };
    const std::vector<uint8_t> pixels = glyphPixels();
    ASSERT_FALSE(pixels.empty());
    // Guards against comparing two blank images below, which would be equal however the glyphs had
    // been treated.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; })) << "the glyphs are drawn";

    // Large glyphs that fit no texture the device allows: the request fails with the one error.
    GetGraphicsCaps().maxTextureSize = 256;
    // 36 characters at size 60 under a limit of 256 pixels. The request has to try a reset before
    // it can know that it fails, and that reset is what puts the earlier glyphs at risk.
    UTF16String huge("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    LogCapture log;
    EXPECT_FALSE(font->CacheFontForText(huge.text, huge.length, 60, 0, none));
    EXPECT_EQ(1, log.Count("Failed to generate dynamic font texture"));

    // The text of the same frame keeps its glyphs, their places and their pixels.
    for (const char* c = "kesto"; *c != 0; ++c)
        EXPECT_TRUE(font->HasCharacterInTexture(*c, 0, 0)) << *c;
    const CharacterInfo* after = font->FindCharacter('k', 0, 0);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(before.uv.x, after->uv.x);
    EXPECT_EQ(before.uv.y, after->uv.y);
    EXPECT_EQ(before.uv.width, after->uv.width);
    EXPECT_EQ(width, font->m_TexWidth);
    EXPECT_EQ(height, font->m_TexHeight);
    EXPECT_TRUE(pixels == glyphPixels()) << "their pixels were not touched";

    // A later request that fits still works, on the same texture.
    UTF16String more("ab");
    EXPECT_TRUE(font->CacheFontForText(more.text, more.length, 0, 0, none));
    EXPECT_TRUE(font->HasCharacterInTexture('a', 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('k', 0, 0));
}

TEST_F(FontTest, NewFontNamesResetTheTextureAndEqualOnesDoNot)
{
    Font* font = MakeDynamicFont(16);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("DejaVu Sans", font->m_FontNames[0]) << "the face's family goes in front";
    ASSERT_TRUE(font->AddCharacterToTexture('a', 0, 0));
    // Taken from the font after it was awakened, so the list includes the family put in front; the
    // plain "Arial" set at first would count as a change.
    dynamic_array<EngineString> same = font->m_FontNames;
    font->SetFontNames(same);
    EXPECT_TRUE(font->HasCharacterInTexture('a', 0, 0));
    dynamic_array<EngineString> other;
    other.push_back(EngineString("Arial"));
    font->SetFontNames(other);
    // Glyphs rendered from the old faces must not mix with those of the new ones, so the character
    // table is emptied together with the texture.
    EXPECT_FALSE(font->HasCharacterInTexture('a', 0, 0));
    EXPECT_TRUE(font->m_CharacterRects.empty());
}

TEST_F(FontTest, TextMeshIsRebuiltAfterATextureReset)
{
    Font* font = MakeDynamicFont(8);
    ASSERT_NE(nullptr, font);
    // The list of component names ends at the null pointer.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Text", "Transform", "MeshRenderer", "TextMesh", nullptr);
    m_Made.push_back(go.GetInstanceID());
    TextMesh* text = static_cast<TextMesh*>(go.QueryComponentExactClass(TextMesh::GetClassIDStatic()));
    text->SetFont(PPtr<Font>(font));
    text->SetText(EngineString("K"));
    const CharacterInfo before = *font->FindCharacter('K', 0, 0);

    // Filling the texture resets it: the characters land elsewhere and the mesh follows.
    UTF16String units("ACDGHKMNOQRUVWXYZB");
    // The request holds 'K' at size 60 but not at the text's own size. The reset it causes would
    // drop the smaller 'K' for good if the text mesh did not ask for it again.
    EXPECT_TRUE(font->CacheFontForText(units.text, units.length, 60, 0, dynamic_array<TextFormatChange>()));
    const CharacterInfo* after = font->FindCharacter('K', 0, 0);
    ASSERT_NE(nullptr, after);
    EXPECT_NE(before.uv, after->uv);
    StrideIterator<Vector2f> uv = text->GetMesh()->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    // The fourth vertex of a quad carries the x and y of the glyph's rectangle, so it shows
    // whether the mesh took the new place. The same vertex is checked after a lost context.
    EXPECT_EQ(Vector2f(after->uv.x, after->uv.y), uv[3]);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
    EXPECT_EQ(PPtr<Mesh>(text->GetMesh()), renderer->GetSharedMesh());
}

// A lost GL context takes a dynamic font's glyphs with it when they were written to the device
// alone: the font's texture is neither reloaded nor kept aside but made anew, and the text mesh
// asks for its characters again and finds them; a glyph nobody asks for again stays out.
TEST_F(FontTest, ALostContextRendersTheGlyphsAgainForTheTextMeshes)
{
    // Turns off the path through an image in memory that the fixture chose, so the glyphs are
    // written to the device alone.
    GetGraphicsCaps().adrenoFontFlag = false;
    Font* font = MakeDynamicFont(8);
    ASSERT_NE(nullptr, font);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Text", "Transform", "MeshRenderer", "TextMesh", nullptr);
    m_Made.push_back(go.GetInstanceID());
    TextMesh* text = static_cast<TextMesh*>(go.QueryComponentExactClass(TextMesh::GetClassIDStatic()));
    text->SetFont(PPtr<Font>(font));
    text->SetText(EngineString("K"));
    // Put in the texture by the test and used by no text mesh, so after the loss nobody asks for
    // it.
    ASSERT_TRUE(font->AddCharacterToTexture('Q', 0, 0));
    Texture2D* texture = font->GetTexture2D();
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_TRUE(texture->IsRebuiltByOwner());
    EXPECT_EQ(0, texture->GetRestoreCopySize());

    Texture2D::AddLostTextureOwner(&Font::RebuildLostTextures);
    // Cleared after the glyphs were first written, so the counts below take in the restoring
    // alone.
    m_Device.ClearCalls();
    Texture2D::RestoreLostTextures();
    int uploads = 0, glyphs = 0;
    char prefix[64];
    // The space after the number matters: without it texture 1 would also match calls for texture
    // 12.
    snprintf(prefix, sizeof(prefix), "UploadTexture2D %u ", texture->GetTextureID());
    char glyphPrefix[64];
    snprintf(glyphPrefix, sizeof(glyphPrefix), "UploadTextureSubData2D %u ", texture->GetTextureID());
    for (const EngineString& call : m_Device.GetCalls())
    {
        uploads += strncmp(call.c_str(), prefix, strlen(prefix)) == 0 ? 1 : 0;
        glyphs += strncmp(call.c_str(), glyphPrefix, strlen(glyphPrefix)) == 0 ? 1 : 0;
    }
    EXPECT_EQ(1, uploads) << "the texture is made again once";
    EXPECT_GE(glyphs, 2) << "cleared, then the K written";
    EXPECT_TRUE(texture->IsUploaded());
    const CharacterInfo* k = font->FindCharacter('K', 0, 0);
    ASSERT_NE(nullptr, k);
    StrideIterator<Vector2f> uv = text->GetMesh()->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    EXPECT_EQ(Vector2f(k->uv.x, k->uv.y), uv[3]);
    EXPECT_FALSE(font->HasCharacterInTexture('Q', 0, 0));
}

TEST_F(FontTest, LayoutOfLinesSpacesTabsAndWrapping)
{
    Font* font = MakeBitmapFont();
    const ColorRGBA32 white(255, 255, 255, 255);
    struct Case { const char* text; int alignment; float wrap; float width, height; };
    // Letters advance by 10, a space by 4, and lines are 12 high. In "ab ab" the second word would
    // begin at 24 and its first letter end at 34, past 25, so it moves to a line of its own. In
    // "abcd" the third letter would end at 30, so the word is broken after the second. The tab
    // takes the cursor from 10 to 16, and the b ends at 26.
    const Case cases[] = {
        { "", 0, 0, 0, 12 },
        { "ab\n", 0, 0, 20, 24 },
        { "ab  ", 1, 0, 20, 12 },          // trailing spaces do not count
        { "ab ab", 0, 25, 20, 24 },        // the second word moves whole
        { "abcd", 0, 25, 20, 24 },         // a word longer than the wrap is broken
        { "a\tb", 0, 0, 26, 12 },          // tab stop at 16
    };
    for (const Case& c : cases)
    {
        CachedTextMesh* mesh = CachedTextMesh::Get(Text(c.text), font, 0, c.alignment, c.wrap, 16, 1, false, false, white, 0, 0);
        ASSERT_NE(nullptr, mesh) << c.text;
        EXPECT_EQ(c.width, mesh->m_Bounds.width) << c.text;
        EXPECT_EQ(c.height, mesh->m_Bounds.height) << c.text;
        // Spaces, tabs and line breaks get four vertices as well, so a character's place in the
        // text gives its vertices directly.
        EXPECT_EQ(uint32_t(4 * strlen(c.text) + 4), mesh->m_Mesh->GetVertexCount()) << c.text;
    }

    CachedTextMesh* centred = CachedTextMesh::Get(Text("ab  "), font, 0, 1, 0, 16, 1, false, false, white, 0, 0);
    StrideIterator<Vector3f> p = centred->m_Mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    // The letters are 20 wide, so centring starts them at -10; counting the two spaces too would
    // give -14.
    EXPECT_EQ(-10.0f, p[0].x) << "centred as the two letters alone";
    const Mesh::IndexContainer& indices = centred->m_Mesh->GetIndexBuffer();
    // Six indices for each of the four characters; the four extra vertices at the end have none.
    ASSERT_EQ(24u, indices.size());
    // Skips the first quad. The second one uses vertices 4 to 7, so its numbers are the pattern 1,
    // 2, 0, 2, 3, 0 with 4 added.
    const uint16_t* quad = reinterpret_cast<const uint16_t*>(indices.data()) + 6;
    EXPECT_EQ((std::vector<uint16_t>{ 5, 6, 4, 6, 7, 4 }), std::vector<uint16_t>(quad, quad + 6));

    CachedTextMesh* tabs = CachedTextMesh::Get(Text("abc\t\t"), font, 0, 0, 0, 16, 1, false, false, white, 0, 0);
    EXPECT_EQ(32.0f, tabs->m_CursorPositions[4].x) << "a tab at 30 stops at 32";
    // A tab that begins on a stop goes on to the next one instead of taking no room.
    EXPECT_EQ(48.0f, tabs->m_CursorPositions[5].x) << "a tab at 32 stops at 48";

    // Cache keys: one colour byte makes another entry; the same settings find the first.
    const int before = CachedTextMesh::GetCacheSize();
    CachedTextMesh* again = CachedTextMesh::Get(Text("ab  "), font, 0, 1, 0, 16, 1, false, false, white, 0, 0);
    EXPECT_EQ(centred, again);
    CachedTextMesh::Get(Text("ab  "), font, 0, 1, 0, 16, 1, false, false, ColorRGBA32(255, 255, 254, 255), 0, 0);
    EXPECT_EQ(before + 1, CachedTextMesh::GetCacheSize());
    // The alignment differs from the first entry's too, 2 against 1, so with this anchor neither
    // of the two takes part in the comparison.
    EXPECT_EQ(again, CachedTextMesh::Get(Text("ab  "), font, 9, 2, 0, 16, 1, false, false, white, 0, 0)) << "anchor 9: any";

    // Drawing the text draws its one sub-mesh: the two letters' quads, 12 indices over 8 vertices.
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Drops the calls made so far, so that one draw is counted.
    m_Device.ClearCalls();
    centred->Render(channels);
    ASSERT_EQ(1, m_Device.CountCalls("VBO::DrawRange"));
    for (const EngineString& call : m_Device.GetCalls())
        if (call.compare(0, 14, "VBO::DrawRange") == 0)
            EXPECT_STREQ("VBO::DrawRange 0 12 0 0 8", call.c_str());
}

TEST_F(FontTest, RichTextColoursMaterialsAndCursor)
{
    Font* font = MakeBitmapFont();
    const ColorRGBA32 white(255, 255, 255, 255);
    LogCapture log;
    // Tags keep their places in the vertex data though they are not shown. The a is character 0
    // and the colour tag takes 1 to 12, so the b is character 13 and its first vertex is 4 * 13.
    CachedTextMesh* mesh = CachedTextMesh::Get(Text("a<color=#f00>b</color><quad material=9>"), font, 0, 0, 0, 16, 1, true,
        false, white, 0, 0);
    EXPECT_EQ(1, log.Count("Only 8 materials are allowed per TextMesh."));
    StrideIterator<ColorRGBA32> colors = mesh->m_Mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), colors[4 * 13]) << "the b after the colour tag";
    // The refused material adds no sub-mesh of its own.
    EXPECT_EQ(1u, mesh->m_Mesh->GetSubMeshCount());
    EXPECT_EQ(20.0f, mesh->m_Bounds.width) << "tags take no room; the image has the ascent (0) as size";

    CachedTextMesh* plain = CachedTextMesh::Get(Text("<b>a</b>"), font, 0, 0, 0, 16, 1, false, false, white, 0, 0);
    // Three letters are left, b, a and b, at 10 each; the other characters have width 0 in this
    // font.
    EXPECT_EQ(30.0f, plain->m_Bounds.width) << "tags shown as text";

    // The characters are a 0, b 1, line break 2, a 3 and b 4, and 5 is the place after the last. A
    // y of 15 lies in the second line, which runs from 12 to 24. Points beside the line are moved
    // to its nearer end.
    CachedTextMesh* lines = CachedTextMesh::Get(Text("ab\nab"), font, 0, 0, 0, 16, 1, false, false, white, 0, 0);
    const Rectf r(0, 0, 100, 100);
    EXPECT_EQ(3, lines->GetCursorIndex(r, Vector2f(-5, 15))) << "left of the second line: its first character";
    EXPECT_EQ(5, lines->GetCursorIndex(r, Vector2f(500, 15))) << "right of the last line: the last index";
    EXPECT_EQ(Vector2f(10, 12), lines->GetCursorPosition(r, 4));
}

TEST_F(FontTest, TextMeshPlacesItsAnchorAtTheOrigin)
{
    Font* font = MakeBitmapFont();
    Kesto::GameObject& go = CreateGameObjectWithComponents("Text", "Transform", "MeshRenderer", "TextMesh", nullptr);
    m_Made.push_back(go.GetInstanceID());
    TextMesh* text = static_cast<TextMesh*>(go.QueryComponentExactClass(TextMesh::GetClassIDStatic()));
    text->SetFont(PPtr<Font>(font));
    text->SetAnchor(4);
    text->SetAlignment(1);
    text->SetCharacterSize(0.1f);
    text->SetText(EngineString("ab\nabcd"));
    // The longer line is 4 * 10 = 40 wide and two lines are 24 high. At 0.01 units a pixel the box
    // is 0.4 by 0.24, and its extents are half of that. Anchor 4 puts the middle of the box at the
    // origin.
    const AABB& box = text->GetMesh()->GetLocalAABB();
    EXPECT_NEAR(0.0f, box.GetCenter().x, 1e-5f);
    EXPECT_NEAR(0.0f, box.GetCenter().y, 1e-5f);
    EXPECT_NEAR(0.01f * 40.0f * 0.5f, box.GetExtent().x, 1e-5f) << "0.01 world units per font pixel";
    EXPECT_NEAR(0.01f * 24.0f * 0.5f, box.GetExtent().y, 1e-5f);

    Mesh* mesh = text->GetMesh();
    // Setting the same text again must lead to the same mesh and not build another.
    text->SetText(EngineString("ab\nabcd"));
    EXPECT_EQ(mesh, text->GetMesh());
}
}

// Faces are found by family names among the files a test configuration lists: copies of the
// installed DejaVu files under names the built-in table knows.
TEST(FontFaceChain, NamesSelectAmongListedFilesOnly)
{
    const std::string sans = InstalledFontFile("DejaVuSans.ttf");
    const std::string bold = InstalledFontFile("DejaVuSans-Bold.ttf");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(bold.empty());
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/fontchainXXXXXX";
    // mkdtemp writes the folder's real name over the six X's in place, so it is given the string's
    // own characters.
    ASSERT_NE(nullptr, mkdtemp(&folder[0]));
    auto copy = [&](const std::string& from, const char* name) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << in.rdbuf();
    };
    copy(sans, "Arial.ttf");
    copy(bold, "ArialBold.TTF");
    copy(sans, "Unlisted.ttf.bak");
    const std::string config = folder + "/fonts.conf";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before fontconfig reads it. The cache folder lies inside the test's folder and is removed
    // with it.
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><dir>" << folder << "</dir><cachedir>" << folder
                          << "/cache</cachedir></fontconfig>\n";
    const char* previous = getenv("FONTCONFIG_FILE");
    // Copied at once, because the text getenv points to may change when the variable is set below.
    // Afterwards the pointer itself just tells whether the variable was set at all.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    // The list of fonts is made at initialization, so both calls are needed for the new setting to
    // take effect.
    CleanupDynamicFonts();
    InitializeDynamicFonts();

    const OSFontMap* map = GetOSFontMap();
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(2u, map->size()) << "the .bak copy does not count";
    // Style 1 is bold. The entry is asserted to exist first, since at() throws for a key that is
    // missing.
    ASSERT_EQ(1u, map->count(FontRef(EngineString("Arial"), 1)));
    EXPECT_EQ(folder + "/ArialBold.TTF", std::string(map->at(FontRef(EngineString("Arial"), 1)).path.c_str()));

    FontFaceCache cache;
    dynamic_array<PPtr<Font> > noFallbacks;
    dynamic_array<EngineString> names;
    names.push_back(EngineString("Arial Bold"));
    // No listed family is called "Arial Bold" and the style asked for is 0, so the bold face can
    // be found just by taking the style out of the name.
    FT_Face face = FindFaceForCharacter(cache, names, noFallbacks, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << "retried as Arial with bold";
    names[0] = EngineString("Unknown Family");
    // Style 2 is italic, and neither of the two listed files is an italic one.
    face = FindFaceForCharacter(cache, names, noFallbacks, 2, 'A');
    ASSERT_NE(nullptr, face) << "the global fallback list starts with Arial";
    EXPECT_FALSE(face->style_flags & FT_STYLE_FLAG_BOLD) << "no italic face: the regular one, slanted later";
    EXPECT_EQ(nullptr, FindFaceForCharacter(cache, names, noFallbacks, 0, 0x4E00)) << "no face has the character";
    // Closes the faces the cache opened, so the pointer must not be used after this.
    CloseFontFaces(cache);

    // Setting a variable to an empty text is not the same as having none, so one that was absent
    // before is removed.
    if (previous != nullptr)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    // Later tests look for installed fonts, so the list must be built again from the restored
    // setting.
    CleanupDynamicFonts();
    InitializeDynamicFonts();
    EXPECT_EQ(117, GetBuiltinFontMetadataCount());
    std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(0, system(command.c_str()));
}
