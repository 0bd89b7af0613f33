/*
 * Paints a small atlas texture from a table of coloured rectangles, borrows the checker from the
 * shared sample textures, and puts both into the main data. Each texture is then registered under
 * a resource path, which is how scripts find it. All three needed objects are checked before
 * anything is appended, so a false return leaves mainData, localID and the resource manager as
 * they were.
 */
#include "tools/sample-data/SampleUIAtlas.h"

#include <cstdio>
#include <cstring>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "tools/sample-data/SampleTextures.h"

namespace
{
    const int kAtlasSize = 128;

    struct Cell
    {
        // The painting loop does not clip, so x + width and y + height must not exceed kAtlasSize.
        // The dial, at y 64 with height 64, ends exactly at 128.
        int x, y, width, height;
        uint8_t r, g, b;
    };
    // Rectangles from the texture's top-left, y down, as the atlas stores them. Later cells paint
    // over earlier ones: the frame's centre over its border, the tile's right half over its left.
    const Cell kCells[] = {
        { 0, 0, 32, 32, 230, 40, 40 },      // Red
        { 32, 0, 64, 64, 40, 200, 40 },     // Frame border
        { 44, 16, 28, 24, 240, 220, 40 },   // Frame centre
        { 96, 0, 32, 32, 40, 40, 220 },     // Tile, left half
        { 112, 0, 16, 32, 200, 200, 240 },  // Tile, right half
        { 0, 64, 64, 64, 220, 120, 30 },    // Dial
        { 64, 64, 32, 32, 160, 60, 200 },   // Violet
        { 96, 64, 32, 32, 30, 200, 200 },   // Cyan
    };

    Texture2D* MakeAtlasTexture()
    {
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr && object->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(object) : nullptr;
        // The flags argument is 0, not the mipmap flag the other sample textures pass, so there is
        // no chain to rebuild after painting.
        if (texture == nullptr || !texture->InitTexture(kAtlasSize, kAtlasSize, kTexFormatRGBA32, 0, 1, 0))
            return nullptr;
        texture->SetName("Sample UI Atlas");
        uint8_t* pixels = texture->GetRawImageData();
        for (int i = 0; i < kAtlasSize * kAtlasSize; ++i)
        {
            // The whole image starts as opaque mid grey, which remains visible where no cell
            // paints, such as x 96 to 127, y 32 to 63.
            uint8_t* p = pixels + i * 4;
            p[0] = p[1] = p[2] = 128;
            p[3] = 255;
        }
        // Row 0 of the image is the bottom of the texture.
        for (const Cell& cell : kCells)
            for (int y = cell.y; y < cell.y + cell.height; ++y)
                for (int x = cell.x; x < cell.x + cell.width; ++x)
                {
                    // Flips y: the red cell's top line, y 0, goes to image row 127 and its last, y
                    // 31, to row 96.
                    uint8_t* p = pixels + ((kAtlasSize - 1 - y) * kAtlasSize + x) * 4;
                    p[0] = cell.r;
                    p[1] = cell.g;
                    p[2] = cell.b;
                    p[3] = 255;
                }
        return texture;
    }
}

bool AddSampleUIAtlas(std::vector<ObjectToWrite>& mainData, int32_t& localID)
{
    ResourceManager* resources = nullptr;
    // The loop has no break, so the last resource manager in the list would win if there were
    // several.
    for (const ObjectToWrite& entry : mainData)
        if (entry.object != nullptr && entry.object->GetClassID() == ResourceManager::GetClassIDStatic())
            resources = static_cast<ResourceManager*>(entry.object);
    Texture2D* atlas = MakeAtlasTexture();
    std::vector<ObjectToWrite> textures;
    // The textures go into a local list, so their fixed IDs are dropped and the checker gets one
    // from localID below. The PVRTC texture made by the same call is not added to mainData.
    AddSampleTextures(textures);
    Texture2D* checker = nullptr;
    // The checker is found by name, so this string has to match the one AddSampleTextures gives
    // it.
    for (const ObjectToWrite& entry : textures)
        if (entry.object != nullptr && strcmp(entry.object->GetName(), "Sample Checker") == 0)
            checker = static_cast<Texture2D*>(entry.object);
    if (resources == nullptr || atlas == nullptr || checker == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the UI scene needs the resource manager, its atlas and the checker\n");
        return false;
    }
    mainData.push_back({ atlas, localID++ });
    mainData.push_back({ checker, localID++ });
    resources->AddResource(EngineString("ui/sample atlas"), PPtr<Object>(atlas));
    resources->AddResource(EngineString("ui/sample checker"), PPtr<Object>(checker));
    return true;
}
