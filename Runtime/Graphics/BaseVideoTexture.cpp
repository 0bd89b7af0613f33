/*
 * Keeps the pixel buffer, device texture and play state of video textures, and the lookup tables
 * for colour conversion. InitVideoMemory has to run first: it fixes the video, padded and texture
 * sizes and allocates the buffer. A subclass then writes pixels and calls UploadTextureData, which
 * fills the padding and sends the padded area to the device. The constructor and destructor
 * maintain a shared list, which the static update, pause and stop steps walk.
 */
#include "Runtime/Graphics/BaseVideoTexture.h"
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    dynamic_array<BaseVideoTexture*>& VideoTextures()
    {
        // The list is allocated once and never deleted, so a texture destroyed during static
        // teardown can still remove itself.
        static dynamic_array<BaseVideoTexture*>* s_List = new dynamic_array<BaseVideoTexture*>(kMemTexture);
        return *s_List;
    }

    struct ConversionTables
    {
        int redFromV[256], greenFromV[256], greenFromU[256], blueFromU[256], luma[256];
        uint8_t clamp[1024];

        ConversionTables()
        {
            for (int i = 0; i < 256; ++i)
            {
                // The factors are scaled by 256 and the shift removes the scale. The first four
                // offsets are 128 times the factor less 128, which centres the table on input 128
                // and rounds to nearest: red gives (52352 - 52224) >> 8 = 0 there. Luma is zero at
                // 16 and has no rounding term.
                redFromV[i] = (409 * i - 52224) >> 8;
                greenFromV[i] = (208 * i - 26496) >> 8;
                greenFromU[i] = (100 * i - 12672) >> 8;
                blueFromU[i] = (516 * i - 65920) >> 8;
                luma[i] = (298 * i - 4768) >> 8;
            }
            // The three runs are 384 + 256 + 384 = 1024 bytes. Sums of table entries go well
            // outside a byte, for example luma 278 plus blue 256 = 534, which reads index 918 and
            // gives 255.
            memset(clamp, 0, 384);
            for (int i = 0; i < 256; ++i)
                clamp[384 + i] = uint8_t(i);
            memset(clamp + 640, 255, 384);
        }
    };

    const ConversionTables& Tables()
    {
        static const ConversionTables s_Tables;
        return s_Tables;
    }

    int64_t PowerOfTwoAtLeast(int64_t v)
    {
        int64_t p = 1;
        while (p < v)
            p <<= 1;
        return p;
    }

    // At 4 bytes a pixel this is 2^32 bytes. The texture is held to half of it, so its byte count
    // also fits the signed int passed to the device.
    const int64_t kMaxBufferPixels = int64_t(1) << 30;
}

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // Builds the tables with the first texture, not in the middle of a frame's conversion.
    Tables();
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    dynamic_array<BaseVideoTexture*>& list = VideoTextures();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this)
        {
            list.erase(list.begin() + i);
            break;
        }
    if (m_TexID != 0 && HasGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    ReleaseVideoMemory();
    m_VideoWidth = width > 0 ? width : 1;
    m_VideoHeight = height > 0 ? height : 1;
    const bool npot = IsNPOTTextureAllowed(false);
    const int64_t textureWidth = npot ? m_VideoWidth : PowerOfTwoAtLeast(m_VideoWidth);
    const int64_t textureHeight = npot ? m_VideoHeight : PowerOfTwoAtLeast(m_VideoHeight);
    // One extra column and row are kept where the texture has room, so bilinear sampling at the
    // video's edge meets a repeated pixel. A width of 640 in a 1024 texture pads to 641; a width
    // equal to the texture's gets no padding.
    const int64_t paddedWidth = m_VideoWidth + 1 < textureWidth ? m_VideoWidth + 1 : textureWidth;
    const int64_t paddedHeight = m_VideoHeight + 1 < textureHeight ? m_VideoHeight + 1 : textureHeight;
    // Every size below stays within a 32-bit byte count.
    if (paddedWidth * (paddedHeight + 1) >= kMaxBufferPixels || textureWidth * textureHeight >= kMaxBufferPixels / 2)
    {
        ErrorString("integer overflow in multiplication");
        return;
    }
    m_TextureWidth = int(textureWidth);
    m_TextureHeight = int(textureHeight);
    m_PaddedWidth = int(paddedWidth);
    m_PaddedHeight = int(paddedHeight);
    const int colorSpace = GetDeviceColorSpace(m_ColorSpace);

    if (m_IsReadable)
    {
        const size_t pixels = size_t(m_PaddedWidth) * size_t(m_PaddedHeight + 1);
        m_ImageBlock = KESTO_MALLOC_ALIGNED(kMemTexture, pixels * 4, 16);
        if (m_ImageBlock == nullptr)
            return;
        // The block has one spare row in front of the first pixel row, so m_ImageBlock, not
        // m_ImageBuffer, is the pointer to free.
        m_ImageBuffer = static_cast<uint32_t*>(m_ImageBlock) + m_PaddedWidth;
        for (size_t i = 0; i < size_t(m_PaddedWidth) * size_t(m_PaddedHeight); ++i)
            m_ImageBuffer[i] = 255;

        const size_t initialBytes = size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4;
        uint32_t small[2000 / 4];
        // Textures under 2000 bytes use the stack array; a 16 x 16 one needs 1024. If the heap
        // allocation fails, only this initial fill is skipped.
        uint32_t* initial = initialBytes < sizeof(small) ? small
            : static_cast<uint32_t*>(KESTO_MALLOC(kMemTempAlloc, initialBytes));
        if (initial != nullptr && HasGfxDevice())
        {
            for (size_t i = 0; i < initialBytes / 4; ++i)
                initial[i] = 255;
            GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(initial),
                int(initialBytes), m_TextureWidth, m_TextureHeight, GetBufferTextureFormat(), 1, 1, 0, 0, colorSpace);
        }
        if (initial != small && initial != nullptr)
            KESTO_FREE(kMemTempAlloc, initial);
        m_DidUpdateThisFrame = true;
    }

    if (HasGfxDevice())
        GetGfxDevice().SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, colorSpace);
    SetUVScale(float(m_VideoWidth) / float(m_TextureWidth), float(m_VideoHeight) / float(m_TextureHeight));
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_ImageBlock != nullptr)
        KESTO_FREE(kMemTexture, m_ImageBlock);
    m_ImageBlock = nullptr;
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer == nullptr)
    {
        // An unreadable texture has no buffer to send but still counts as updated. A readable one
        // without a buffer, as after a refused size, does not.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    const size_t rowPixels = size_t(m_PaddedWidth);
    // The row is copied before the column, and the column loop covers the padding row too, so the
    // corner ends up with the last video pixel.
    if (m_VideoHeight < m_PaddedHeight && m_PaddedHeight > 1)
        memcpy(m_ImageBuffer + m_VideoHeight * rowPixels, m_ImageBuffer + (m_VideoHeight - 1) * rowPixels, rowPixels * 4);
    if (m_VideoWidth < m_PaddedWidth && m_PaddedWidth > 1)
        for (int y = 0; y < m_PaddedHeight; ++y)
            m_ImageBuffer[y * rowPixels + m_VideoWidth] = m_ImageBuffer[y * rowPixels + m_VideoWidth - 1];
    if (HasGfxDevice())
        GetGfxDevice().UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageBuffer),
            m_PaddedWidth * m_PaddedHeight * 4, 0, 0, 0, m_PaddedWidth, m_PaddedHeight, GetBufferTextureFormat(),
            GetDeviceColorSpace(m_ColorSpace));
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::SetReadable(bool readable)
{
    if (CanSetReadable(readable))
        m_IsReadable = readable;
}

bool BaseVideoTexture::ExtractImage(ImageReference& image, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The row stride is the padded width while the size is the video's, so padding stays out of
    // the result.
    const ImageReference source(m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, GetBufferTextureFormat(), m_ImageBuffer);
    image.BlitImage(source, 0);
    return true;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    dynamic_array<BaseVideoTexture*>& list = VideoTextures();
    for (size_t i = 0; i < list.size(); ++i)
    {
        BaseVideoTexture* texture = list[i];
        // Cleared before Update, so an upload made inside it can set the flag again for this
        // frame.
        texture->m_DidUpdateThisFrame = false;
        if (texture->IsPlaying())
            texture->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    dynamic_array<BaseVideoTexture*>& list = VideoTextures();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    dynamic_array<BaseVideoTexture*>& list = VideoTextures();
    for (size_t i = 0; i < list.size(); ++i)
    {
        list[i]->Stop();
        list[i]->UnloadFromGfxDevice(false);
        list[i]->UploadToGfxDevice();
    }
}

const int* BaseVideoTexture::GetRedFromVTable() { return Tables().redFromV; }
const int* BaseVideoTexture::GetGreenFromVTable() { return Tables().greenFromV; }
const int* BaseVideoTexture::GetGreenFromUTable() { return Tables().greenFromU; }
const int* BaseVideoTexture::GetBlueFromUTable() { return Tables().blueFromU; }
const int* BaseVideoTexture::GetLumaTable() { return Tables().luma; }
const uint8_t* BaseVideoTexture::GetClampTable() { return Tables().clamp; }
