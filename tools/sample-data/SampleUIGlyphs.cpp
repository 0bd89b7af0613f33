#include "tools/sample-data/SampleUIGlyphs.h"

#include <cstdio>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"

namespace
{
    const int kSize = 64;
    const int kCell = 8;
    const int kBlockWidth = 6;
    const int kBlockHeight = 7;

    Texture2D* MakeGlyphTexture()
    {
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr && object->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(object) : nullptr;
        if (texture == nullptr || !texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, 0))
            return nullptr;
        texture->SetName("Sample UI Glyphs");
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                bool inBlock = x % kCell < kBlockWidth && y % kCell < kBlockHeight;
                // Row 0 of the image is the bottom of the texture; y counts from the top.
                uint8_t* p = pixels + ((kSize - 1 - y) * kSize + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = inBlock ? 255 : 0;
            }
        return texture;
    }
}

bool AddSampleUIGlyphs(std::vector<TestObjectToWrite>& mainData, int32_t& localID)
{
    ResourceManager* resources = nullptr;
    for (const TestObjectToWrite& entry : mainData)
        if (entry.object != nullptr && entry.object->GetClassID() == ResourceManager::GetClassIDStatic())
            resources = static_cast<ResourceManager*>(entry.object);
    Texture2D* glyphs = MakeGlyphTexture();
    if (resources == nullptr || glyphs == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the UI scene's glyph texture needs the resource manager\n");
        return false;
    }
    mainData.push_back({ glyphs, localID++ });
    resources->AddResource(EngineString("ui/sample glyphs"), PPtr<Object>(glyphs));
    return true;
}
