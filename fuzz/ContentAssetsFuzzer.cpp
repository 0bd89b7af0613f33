// max_len: 65536
// A content file the data tool makes an asset of: the first byte picks a texture (in one of its
// import formats, with or without mip maps), a font, a baked bitmap font, an atlas (of the rest
// cut in two images) or an audio clip (in one of its load types); the rest is the file. A refused
// file names its fault and leaves nothing made.
#include "fuzz/FuzzSupport.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-common/ContentAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Shader* s_Shader = nullptr;
    if (s_Shader == nullptr)
    {
        InstallShaderClassImplementation();
        StartFuzzEngine();
        QuietFuzzConsole();
        s_Shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    }
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (size_t i = 1; i < size; ++i)
        bytes.push_back(data[i]);
    std::string error;
    switch (pick % 5)
    {
    case 0:
    {
        static const int kFormats[] = { kTexFormatRGBA32, kTexFormatRGB24, kTexFormatAlpha8 };
        const ContentTextureImport import = { kFormats[(pick / 5) % 3], (pick & 0x40) != 0, 1, 0, true };
        if (Texture2D* texture = MakeContentTexture(bytes, "fuzz", import, error))
            DestroySingleObject(texture);
        break;
    }
    case 1:
        if (Font* font = MakeContentFont(bytes, "fuzz", 1 + pick % 40, *s_Shader, error))
        {
            Object* material = font->m_DefaultMaterial;
            Object* texture = font->m_Texture;
            DestroySingleObject(font);
            DestroySingleObject(material);
            DestroySingleObject(texture);
        }
        break;
    case 2:
    {
        dynamic_array<uint32_t> characters(kMemTempAlloc);
        for (uint32_t c = 32; c < 127; ++c)
            characters.push_back(c);
        BakedFont baked;
        if (Texture2D* texture = BakeContentFont(bytes, "fuzz", 1 + pick % 24, characters, baked, error))
            DestroySingleObject(texture);
        break;
    }
    case 3:
    {
        std::vector<AtlasImage> images(2);
        images[0].name = images[0].file = "a";
        images[1].name = images[1].file = "b";
        for (size_t i = 0; i < bytes.size(); ++i)
            images[i < bytes.size() / 2 ? 0 : 1].bytes.push_back(bytes[i]);
        std::vector<PackedSprite> sprites;
        if (Texture2D* atlas = PackContentAtlas(images, "fuzz", 1 + pick % 64, sprites, error))
            DestroySingleObject(atlas);
        break;
    }
    default:
        if (AudioClip* clip = MakeContentAudioClip(bytes, "fuzz", (pick / 5) % 3, false, error))
            DestroySingleObject(clip);
        break;
    }
    return 0;
}
