// max_len: 65536
// JPEG file images from downloads and scripts decoded into a texture: colour, greyscale and
// progressive images, truncated and damaged streams.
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
    LoadJPEGIntoTexture(*s_Texture, data, int(size));
    return 0;
}
