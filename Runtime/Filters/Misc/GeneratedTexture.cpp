/*
 * Makes a texture from code: it creates the object, lets the generator fill each texel of the top
 * level, then uploads the result.
 */
#include "Runtime/Filters/Misc/GeneratedTexture.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

Texture2D* BuildGeneratedTexture(int width, int height, int format, TexelGenerator generator, bool mipChain)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(13);
    if (!texture->InitTexture(width, height, format, mipChain ? Texture2D::kMipmapMask : 0, 1, 0))
    {
        // The object already exists, so a failed setup has to destroy it.
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetAnisoLevel(0);
    const int texelSize = GetBytesFromTextureFormat(format);
    unsigned char* data = texture->GetRawImageData();
    // Texels lie row after row without gaps: at width 4 with 4-byte texels, (1,2) starts at byte
    // 36.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            generator(data + (size_t(y) * width + x) * texelSize, x, y, width, height);
    if (mipChain)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}
