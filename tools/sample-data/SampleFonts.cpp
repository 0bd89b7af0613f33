#include "tools/sample-data/SampleFonts.h"

#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleBuiltinMeshes.h"
#include "tools/sample-data/SampleBuiltinTextures.h"
#include "tools/sample-data/SampleGUISkin.h"

namespace
{
    const int kFontSize = 32;
    const char kSampleText[] = "Kesto";
    // World units the text spans: about half the frame's width ten units ahead of the camera.
    const float kSampleTextWidth = 3.85f;

    Kesto::Material* s_FontMaterial = nullptr;
    float s_CharacterSize = 1.0f;

    template<class T>
    T* Create(MemoryLabel label)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, label, kRegisterNow));
        if (object != nullptr)
            object->Reset();
        return object;
    }

    // Ascent, line height and the sample text's advance at the font size, from FreeType.
    bool MeasureFace(const dynamic_array<uint8_t>& bytes, float& ascent, float& lineHeight, float& textWidth)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return false;
        FT_Face face = nullptr;
        bool ok = FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) == 0 &&
            FT_Set_Char_Size(face, 0, kFontSize * 64, 72, 72) == 0;
        if (ok)
        {
            ascent = float(face->size->metrics.ascender) / 64.0f;
            lineHeight = float(face->size->metrics.height) / 64.0f;
            textWidth = 0.0f;
            for (const char* c = kSampleText; *c != 0; ++c)
                if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_HINTING) == 0)
                    textWidth += float(int(double(face->glyph->metrics.horiAdvance) / 64.0 + 0.5));
        }
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return ok;
    }

    Shader* MakeFontShader(const char* sourceFolder)
    {
        const std::string path = std::string(sourceFolder) + "/Shaders/Font.shader";
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return nullptr;
        std::string text;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
        Shader* shader = Create<Shader>(kMemShader);
        if (shader == nullptr)
            return nullptr;
        shader->SetName("Font.shader");
        shader->SetScriptUnchecked(EngineString(text.c_str(), text.size()));
        return shader;
    }
}

std::string FindSystemFontFile(const std::string& family)
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    const std::string name = family + ":style=Book";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (config == nullptr || pattern == nullptr)
    {
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        if (config != nullptr)
            FcConfigDestroy(config);
        return path;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result))
    {
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            family == reinterpret_cast<const char*>(found))
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

std::string FindSampleFontFile()
{
    return FindSystemFontFile("DejaVu Sans");
}

bool ReadSampleFontBytes(const std::string& path, dynamic_array<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(buffer[i]);
    fclose(file);
    return !bytes.empty();
}

bool WriteSampleBuiltinResources(const std::string& folder, const char* sourceFolder,
    const std::vector<TestObjectToWrite>& others)
{
    const std::string fontPath = FindSampleFontFile();
    if (fontPath.empty())
    {
        fprintf(stderr, "KestoSampleData: fontconfig lists no DejaVu Sans\n");
        return false;
    }
    Font* font = Create<Font>(kMemFont);
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    Kesto::Material* material = Create<Kesto::Material>(kMemBaseObject);
    Shader* shader = MakeFontShader(sourceFolder);
    if (font == nullptr || texture == nullptr || material == nullptr || shader == nullptr || !ReadSampleFontBytes(fontPath, font->m_FontData))
    {
        fprintf(stderr, "KestoSampleData: cannot make the built-in font from %s\n", fontPath.c_str());
        return false;
    }
    float ascent = 0.0f, lineHeight = 0.0f, textWidth = 0.0f;
    if (!MeasureFace(font->m_FontData, ascent, lineHeight, textWidth) || textWidth <= 0.0f)
        return false;

    texture->SetName("Arial.ttf");
    texture->InitTexture(256, 256, 1, 0, 1, 0);
    material->SetName("Arial.ttf");
    material->SetShader(shader);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(texture);
    font->SetName("Arial.ttf");
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = kFontSize;
    font->m_Ascent = ascent;
    font->m_LineSpacing = lineHeight;
    font->m_FontNames.push_back(EngineString("Arial"));
    font->m_DefaultMaterial = PPtr<Kesto::Material>(material);
    font->m_Texture = PPtr<Texture>(texture);
    s_FontMaterial = material;
    s_CharacterSize = kSampleTextWidth / (textWidth * font->m_PixelScale);

    std::vector<TestObjectToWrite> objects = {
        { material, 10100 }, { shader, 10101 }, { font, 10102 }, { texture, 10103 },
    };
    objects.insert(objects.end(), others.begin(), others.end());
    AddSampleBuiltinMeshes(objects);
    AddSampleBuiltinTextures(objects, font->m_FontData);
    AddSampleGUISkin(objects, font);
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), kBuiltinResourcesFileName, objects);
    if (!AppendSampleGUISkinFields(file, kBuiltinResourcesFileName))
        return false;
    const std::string path = folder + "/kesto default resources";
    if (!WriteTestSerializedFile(path, file))
    {
        fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void AddSampleText(std::vector<TestObjectToWrite>& objects)
{
    if (s_FontMaterial == nullptr)
        return;
    // Local IDs of the text object and its components.
    int32_t localID = 6200;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Text", "Transform", "MeshRenderer", "TextMesh", nullptr);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(Vector3f(0.0f, -4.2f, 0.0f));
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(s_FontMaterial), 0);
    }
    if (TextMesh* text = static_cast<TextMesh*>(go.QueryComponentExactClass(TextMesh::GetClassIDStatic())))
    {
        text->SetAnchor(4);
        text->SetAlignment(1);
        text->SetCharacterSize(s_CharacterSize);
        text->SetText(EngineString(kSampleText));
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
