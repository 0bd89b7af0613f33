// max_len: 65536
// PNG file images from downloads and scripts decoded into a texture (every colour type, bit
// depth, palette, transparency, gamma and interlacing), then the texture encoded again.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Texture2D* s_Texture = nullptr;
    if (s_Texture == nullptr)
    {
        StartFuzzEngine();
        QuietFuzzConsole();
        s_Texture = static_cast<Texture2D*>(
            Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    }
    if (LoadPNGIntoTexture(*s_Texture, data, int(size)))
    {
        dynamic_array<uint8_t> png(kMemTempAlloc);
        s_Texture->EncodeToPNG(png);
    }
    LoadImageIntoTexture(*s_Texture, data, int(size), false, 0);
    return 0;
}
