#pragma once

#include <cstdint>
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/dynamic_array.h"

// A two-dimensional image with an optional mip chain. Stand-in for the graphics subsystem's
// Texture2D: creation checks, sizes, format and the serialized layout (loaded image bytes are
// kept as read); scripts' textures get no pixel storage and nothing is uploaded to a device.
class Texture2D : public Texture
{
    KESTO_DECLARE_OBJECT_CLASS(Texture2D, Texture, 28, false)
public:
    enum { kMaxTextureSize = 10000, kFormatARGB32 = 5 };
    enum InitFlags { kMipmapMask = 1 };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    void Reset() override;

    // Sizes above 10000 (or negative) and invalid formats are refused with a logged error.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture);

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    bool IsReadable() const { return m_IsReadable; }
    // The full chain of the image size when mipmapped, else 1.
    int CountDataMipmaps() const;
    const dynamic_array<uint8_t>& GetImageData() const { return m_ImageData; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    dynamic_array<uint8_t> m_ImageData;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = kFormatARGB32;
    int32_t m_CompleteImageSize = 0;
    int32_t m_ImageCount = 1;
    int32_t m_TextureDimension = 2;
    bool m_MipMap = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
};

void RegisterClass_Texture2D();
