/*
 * Builds the default font, its material and its texture, gathers the rest of the built-in objects
 * behind them and writes the lot as one serialized file. The font's bytes are loaded first,
 * because both its metrics and the printed textures come from them. Objects are joined into one
 * list with fixed local IDs, turned into file contents, given the GUI skin's extra fields and only
 * then written to disk.
 */
#include "tools/data-common/BuiltinResources.h"

#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-common/BuiltinGUISkin.h"
#include "tools/data-common/BuiltinMeshes.h"
#include "tools/data-common/BuiltinShaders.h"
#include "tools/data-common/BuiltinTextures.h"
#include "tools/data-common/SystemFonts.h"

namespace
{
    // Set once the font is filled in, ahead of the write, so a write that fails later still leaves
    // both set.
    Font* s_Font = nullptr;
    Kesto::Material* s_FontMaterial = nullptr;

    template<class T>
    T* Create(MemoryLabel label)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, label, kRegisterNow));
        if (object != nullptr)
            object->Reset();
        return object;
    }
}

// The results are assigned only when the face opens and takes the size; on failure they keep the
// caller's values. FreeType reads the bytes in place, so they must outlive the face, which is
// released before returning.
bool MeasureFontFace(const dynamic_array<uint8_t>& bytes, int pixelSize, const char* text, float& ascent, float& lineHeight,
    float& textWidth)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 32 pixels are passed as 2048.
    bool ok = FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) == 0 &&
        FT_Set_Char_Size(face, 0, pixelSize * 64, 72, 72) == 0;
    if (ok)
    {
        ascent = float(face->size->metrics.ascender) / 64.0f;
        lineHeight = float(face->size->metrics.height) / 64.0f;
        textWidth = 0.0f;
        // Each advance is rounded to whole pixels before it is added: 1250/64 = 19.53 counts as
        // 20. A character that fails to load adds nothing, and null text gives 0.
        for (const char* c = text; c != nullptr && *c != 0; ++c)
            if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_HINTING) == 0)
                textWidth += float(int(double(face->glyph->metrics.horiAdvance) / 64.0 + 0.5));
    }
    // The face goes before the library, since FT_Done_FreeType also destroys the faces still open
    // in it.
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

Font* GetDefaultFontAsset()
{
    return s_Font;
}

Kesto::Material* GetDefaultFontMaterial()
{
    return s_FontMaterial;
}

bool WriteBuiltinResources(const std::string& folder, const std::vector<ObjectToWrite>& others)
{
    const std::string fontPath = FindBuiltinFontFile();
    if (fontPath.empty())
    {
        fprintf(stderr, "built-in resources: fontconfig lists no DejaVu Sans\n");
        return false;
    }
    Font* font = Create<Font>(kMemFont);
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    Kesto::Material* material = Create<Kesto::Material>(kMemBaseObject);
    Shader* shader = FindBuiltinShader("Hidden/Kesto Font");
    // The file is read last, so font is known to be non-null when its m_FontData is filled.
    if (font == nullptr || texture == nullptr || material == nullptr || shader == nullptr || !ReadFontFileBytes(fontPath, font->m_FontData))
    {
        fprintf(stderr, "built-in resources: cannot make the built-in font from %s\n", fontPath.c_str());
        return false;
    }
    float ascent = 0.0f, lineHeight = 0.0f, textWidth = 0.0f;
    if (!MeasureFontFace(font->m_FontData, kBuiltinFontSize, "", ascent, lineHeight, textWidth))
    {
        fprintf(stderr, "built-in resources: FreeType cannot read %s\n", fontPath.c_str());
        return false;
    }

    texture->SetName("Arial.ttf");
    texture->InitTexture(256, 256, 1, 0, 1, 0);
    material->SetName("Arial.ttf");
    material->SetShader(shader);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(texture);
    font->SetName("Arial.ttf");
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = kBuiltinFontSize;
    font->m_Ascent = ascent;
    font->m_LineSpacing = lineHeight;
    font->m_FontNames.push_back(EngineString("Arial"));
    font->m_DefaultMaterial = PPtr<Kesto::Material>(material);
    font->m_Texture = PPtr<Texture>(texture);
    s_Font = font;
    s_FontMaterial = material;

    std::vector<ObjectToWrite> objects = {
        { material, 10100 }, { shader, 10101 }, { font, 10102 }, { texture, 10103 },
    };
    // The caller may pass the very vector GetBuiltinShaders returns: it is refilled by each call,
    // but not while one of these loops walks it.
    for (const ObjectToWrite& entry : others)
        if (entry.object != shader)
            objects.push_back(entry);
    // The built-in shaders the caller did not give.
    for (const ObjectToWrite& builtin : GetBuiltinShaders())
    {
        // Compared by object, not by local ID. With others empty, every shader but the font's is
        // added here.
        bool given = builtin.object == shader;
        for (const ObjectToWrite& entry : others)
            given = given || entry.object == builtin.object;
        if (!given)
            objects.push_back(builtin);
    }
    AddBuiltinMeshes(objects);
    AddBuiltinTextures(objects, font->m_FontData);
    AddBuiltinGUISkin(objects, font);
    SerializedFileContents file = MakeSerializedFileOfObjects(GetPersistentManager(), kBuiltinResourcesFileName, objects);
    // Works on the finished contents, so it follows their making; a failure here leaves the disk
    // untouched.
    if (!AppendBuiltinGUISkinFields(file, kBuiltinResourcesFileName))
        return false;
    const std::string path = folder + "/kesto default resources";
    if (!WriteSerializedFile(path, file))
    {
        fprintf(stderr, "built-in resources: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
