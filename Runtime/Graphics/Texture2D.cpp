#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Fields the editor shows but does not let anyone edit.
const int kNotEditableMetaFlag = 0x10;
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_ImageData(kMemTexture) {}

Texture2D::~Texture2D() {}

void Texture2D::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
    m_TextureSettings = GLTextureSettings();
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t)
{
    if (width > kMaxTextureSize || height > kMaxTextureSize || width < 0 || height < 0)
    {
        ErrorStringWithInstanceID("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringWithInstanceID("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 1)
        return false;
    m_ImageData.clear_dealloc();
    m_CompleteImageSize = 0;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_MipMap = (flags & kMipmapMask) != 0;
    m_ImageCount = imageCount;
    m_TextureDimension = 2;
    return true;
}

int Texture2D::CountDataMipmaps() const
{
    if (!m_MipMap)
        return 1;
    int largest = m_Width > m_Height ? m_Width : m_Height;
    int levels = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Width, "m_Width", kNotEditableMetaFlag);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMetaFlag);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMetaFlag);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kHideInEditorMetaFlag);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMetaFlag);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMetaFlag);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMetaFlag);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMetaFlag);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    int32_t size = int32_t(m_ImageData.size());
    transfer.TransferTypelessSize(size, "image data", kHideInEditorMetaFlag);
    if constexpr (TransferFunction::IsReading())
    {
        // The size is already bounded by the bytes left in the object's range.
        m_ImageData.resize_uninitialized(size_t(size > 0 ? size : 0));
        transfer.TransferTypelessBytes(size, m_ImageData.data(), kHideInEditorMetaFlag);
        const int64_t expected = int64_t(m_CompleteImageSize) * int64_t(m_ImageCount);
        if (m_CompleteImageSize < 0 || m_ImageCount < 1 || expected != int64_t(size))
        {
            ErrorStringWithInstanceID("Texture2D image data does not match its size", GetInstanceID());
            m_ImageData.clear_dealloc();
            m_CompleteImageSize = 0;
            if (m_ImageCount < 1)
                m_ImageCount = 1;
        }
        if (m_TextureDimension == 1)
            m_TextureDimension = 2;
    }
    else
        transfer.TransferTypelessBytes(size, m_ImageData.data(), kHideInEditorMetaFlag);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Texture2D)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Texture2D, nullptr, nullptr, nullptr)
