/*
 * Bakes a system font into a glyph texture and a text table and registers both as resources for
 * scripts. The data runs from the font file's bytes through the baker, which returns the texture
 * and fills the record the table text is made from. Texture and table therefore belong to one bake
 * and have to be replaced together. Nothing is appended to the main data until both exist.
 */
#include "tools/sample-data/SampleUIGlyphs.h"

#include <cstdio>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "tools/data-common/ContentAssets.h"
#include "tools/data-common/SystemFonts.h"

namespace
{
    // A 16-pixel line: a label of scale 16 prints one texel a pixel.
    const int kPixelSize = 14;
}

bool AddSampleUIGlyphs(std::vector<ObjectToWrite>& mainData, int32_t& localID)
{
    ResourceManager* resources = nullptr;
    for (const ObjectToWrite& entry : mainData)
        if (entry.object != nullptr && entry.object->GetClassID() == ResourceManager::GetClassIDStatic())
            resources = static_cast<ResourceManager*>(entry.object);
    if (resources == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the UI scene's glyph texture needs the resource manager\n");
        return false;
    }
    const std::string path = FindBuiltinFontFile();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The empty path is tested first, so no read is tried when no font was found.
    if (path.empty() || !ReadFontFileBytes(path, bytes))
    {
        fprintf(stderr, "KestoSampleData: the UI scene's glyphs need DejaVu Sans, which fontconfig does not list\n");
        return false;
    }
    dynamic_array<uint32_t> characters(kMemTempAlloc);
    // Runs from the space (32) to the tilde (126), 95 characters; 127 is the delete control code
    // and is left out.
    for (uint32_t c = 32; c < 127; ++c)
        characters.push_back(c);
    BakedFont baked;
    std::string error;
    // Fills baked on success, and error is printed below when no texture comes back.
    Texture2D* glyphs = BakeContentFont(bytes, "Sample UI Glyphs", kPixelSize, characters, baked, error);
    TextAsset* table = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // One branch serves both failures; the message picks the baker's error when the texture is
    // missing, and otherwise blames the table.
    if (glyphs == nullptr || table == nullptr)
    {
        fprintf(stderr, "KestoSampleData: %s %s\n", path.c_str(), glyphs == nullptr ? error.c_str() : "cannot be given its glyph table");
        return false;
    }
    table->Reset();
    table->SetName("Sample UI Glyph Table");
    // Needs the finished bake, since the text is generated from its record.
    table->SetScriptText(EngineString(BakedFontTableText(baked).c_str()));
    mainData.push_back({ glyphs, localID++ });
    mainData.push_back({ table, localID++ });
    resources->AddResource(EngineString("ui/sample glyphs"), PPtr<Object>(glyphs));
    resources->AddResource(EngineString("ui/sample glyph table"), PPtr<Object>(table));
    // Reports the results of the bake, so that a changed system font shows up in the tool's
    // output.
    printf("KestoSampleData: UI glyphs %dx%d line=%d baseline=%d glyphs=%d kerning=%d\n", glyphs->GetDataWidth(), glyphs->GetDataHeight(),
        baked.lineHeight, baked.baseline, int(baked.glyphs.size()), int(baked.kerning.size()));
    return true;
}
