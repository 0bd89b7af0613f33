/*
 * Makes two textures in code, without reading image files, and appends them to the caller's list
 * under fixed local IDs. One helper creates, sizes and names each texture, and the caller of that
 * helper fills in the bytes. A texture that cannot be made is left out without a message, so code
 * that needs one has to look for it in the list.
 */
#include "SampleTextures.h"

#include <cstring>
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    const int32_t kCheckerLocalID = 1100;
    const int32_t kPVRTCLocalID = 1101;

    Texture2D* NewSampleTexture(const char* name, int size, int format)
    {
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr && object->IsDerivedFrom(Texture2D::GetClassIDStatic())
            ? static_cast<Texture2D*>(object) : nullptr;
        if (texture == nullptr || !texture->InitTexture(size, size, format, Texture2D::kMipmapMask, 1, 0))
            return nullptr;
        texture->SetName(name);
        return texture;
    }
}

void AddSampleTextures(std::vector<ObjectToWrite>& sharedAssets)
{
    // Squares of 8 texels, white and a warm red.
    if (Texture2D* checker = NewSampleTexture("Sample Checker", 64, kTexFormatRGBA32))
    {
        uint8_t* pixels = checker->GetRawImageData();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // Texel (9, 3) lies in square (1, 0), whose sum 1 is odd, so it is red; texel (9,
                // 10) lies in square (1, 1), sum 2, and is white.
                const bool light = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = pixels + (y * 64 + x) * 4;
                p[0] = 255;
                p[1] = light ? 255 : 64;
                p[2] = light ? 255 : 32;
                p[3] = 255;
            }
        // The smaller levels are derived from the texels just written, so this has to follow the
        // fill.
        checker->RebuildMipMap();
        sharedAssets.push_back({ checker, kCheckerLocalID });
    }
    // Blocks of a fixed pattern; no device here decodes PVRTC, so it is decompressed on upload.
    if (Texture2D* pvrtc = NewSampleTexture("Sample PVRTC", 32, kTexFormatPVRTC_RGBA4))
    {
        uint8_t* bytes = pvrtc->GetRawImageData();
        for (int i = 0; i < pvrtc->GetImageDataSize(); ++i)
            bytes[i] = uint8_t((i * 37 + 11) ^ (i >> 3));
        sharedAssets.push_back({ pvrtc, kPVRTCLocalID });
    }
}
