/*
 * Keeps the texels of a volume in one aligned system block, level after level, and hands that
 * block to the graphics device on request. InitTexture or a reading Transfer sets the sides,
 * format and block together, and everything else relies on those agreeing. Pixel access finds a
 * level through LevelOffset and touches only the system copy, so a change reaches the device with
 * the next upload, usually through UpdateImageData. m_TextureUploaded records whether the device
 * holds a copy; it decides how the next upload is done and whether there is anything to delete.
 */
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <algorithm>

namespace
{
    const int kMaxSide = 1024;
    const int kNotEditableMetaFlag = 0x10;

    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is
    // 8. Zero and negative values are refused first, so callers need no separate lower bound.
    bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // Can return null, which both callers check. The block is released by FreeData under the same
    // memory label.
    uint8_t* AllocateBlock(int64_t bytes)
    {
        return static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemTexture, size_t(bytes), 32));
    }
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    // Virtual calls made in a destructor stop at this class, so the qualified name states what
    // would run anyway.
    Texture3D::ReleaseDeviceResources();
    FreeData();
}

bool Texture3D::ReleaseDeviceResources()
{
    DeleteGPUTexture();
    return Texture::ReleaseDeviceResources();
}

// Resets pointer and size together, so a second call does nothing and the reported memory size
// drops to 0.
void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        KESTO_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
    m_DataSize = 0;
}

void Texture3D::DeleteGPUTexture()
{
    if (m_TextureUploaded && HasGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    // Cleared even when no device exists, so the next upload starts from scratch instead of
    // updating a texture that is gone.
    m_TextureUploaded = false;
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

bool Texture3D::ExtractImage(ImageReference& image, int) const
{
    if (m_Data == nullptr || IsCompressedTextureFormat(m_Format))
        return false;
    // Slice 0 of level 0 starts at the first byte of the block, so a plain 2D reference over
    // m_Data describes it without copying.
    const ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format, m_Data);
    image.BlitImage(slice, 2);
    return true;
}

int64_t Texture3D::ComputeDataSize(int width, int height, int depth, int format, bool mipMap)
{
    // Sides past any texture (stored data can hold anything) have no size that fits.
    const int kLargestSide = 1 << 16;
    // The limit keeps the sum below within 64 bits: 65536 cubed is 2^48, and 16 bytes per pixel
    // makes that 2^52.
    if (IsCompressedTextureFormat(format) || !IsValidTextureFormat(format) || width < 1 || height < 1 || depth < 1 ||
        width > kLargestSide || height > kLargestSide || depth > kLargestSide)
        return -1;
    const int64_t bytesPerPixel = GetBytesFromTextureFormat(format);
    const int levels = mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
    int64_t size = 0;
    // Each side halves on its own and stops at 1. A 2x2x2 ARGB32 volume with mips takes 4 * 8 + 4
    // * 1 = 36 bytes.
    for (int i = 0; i < levels; ++i)
        size += bytesPerPixel * int64_t(std::max(1, width >> i)) * int64_t(std::max(1, height >> i))
            * int64_t(std::max(1, depth >> i));
    return size;
}

// Checks everything and allocates before it changes any member, so a refused call or a failed
// allocation leaves the previous texture usable. It writes no texels; the caller fills them
// afterwards.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    const int instance = GetInstanceID();
    // This also turns away zero and negative sides, which is why the range check further down
    // tests only the upper limit.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
    {
        ErrorStringWithInstanceID("Texture3D has non-power of two size", instance);
        return false;
    }
    if (format > 9 || !IsValidTextureFormat(format))
    {
        ErrorStringWithInstanceID("Invalid texture foramt for Texture3D", instance);
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        ErrorStringWithInstanceID("Texture3D has out of range widht / height / depth", instance);
        return false;
    }
    const int64_t size = ComputeDataSize(width, height, depth, format, mipMap);
    // The block is one pixel longer than the size kept in m_DataSize. Transfer allocates in the
    // same way, so keep the two alike.
    uint8_t* block = AllocateBlock(size + GetBytesFromTextureFormat(format));
    if (block == nullptr)
        return false;
    FreeData();
    // The device copy may have other sides or another format. Dropping it clears
    // m_TextureUploaded, which makes the next upload a full one.
    DeleteGPUTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMap;
    m_Data = block;
    m_DataSize = size;
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

// Returns silently, with the flag unchanged, when the device lacks volume textures, there is no
// data or no device exists.
void Texture3D::UploadTexture(bool dontUseSubImage)
{
    if (!GetGraphicsCaps().has3DTextures || m_Data == nullptr || !HasGfxDevice())
        return;
    // The flag is 0 only when the device already holds this texture and the caller allows an
    // update in place.
    const uint32_t uploadFlags = (dontUseSubImage || !m_TextureUploaded) ? 1u : 0u;
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, int(std::min<int64_t>(m_DataSize, INT32_MAX)), m_Width, m_Height,
        m_Depth, m_Format, CountMipmaps(), uploadFlags);
    ApplySettings();
    m_TextureUploaded = true;
}

// Rebuilds the smaller levels inside the system block from level 0, then uploads. The upload is
// attempted even when nothing was rebuilt.
void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    if (rebuildMipMaps && m_MipMap && m_Data != nullptr)
    {
        if (IsCompressedTextureFormat(m_Format))
            ErrorStringWithInstanceID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        else
            CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
    }
    UploadTexture(false);
}

void Texture3D::UnloadFromGfxDevice(bool)
{
    // Only the device copy goes. m_Data stays, so UploadToGfxDevice can bring the texture back.
    DeleteGPUTexture();
}

void Texture3D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (mode == 0 || (mode == 4 && m_Data == nullptr))
        return;
    // Transfer does not upload what it reads; the data first reaches the device here, as a full
    // upload.
    UploadTexture(true);
}

// Sums the sizes of the levels before mip, and callers must have checked mip against CountMipmaps.
// For 4x4x16 Alpha8 and mip 2 the offset is 256 + 32 = 288 and the sides are 1x1x4. The halving
// must match ComputeDataSize, or offsets would run past the block.
int64_t Texture3D::LevelOffset(int mip, int& width, int& height, int& depth) const
{
    const int64_t bytesPerPixel = GetBytesFromTextureFormat(m_Format);
    int64_t offset = 0;
    width = m_Width;
    height = m_Height;
    depth = m_Depth;
    for (int i = 0; i < mip; ++i)
    {
        offset += bytesPerPixel * int64_t(width) * int64_t(height) * int64_t(depth);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        depth = std::max(1, depth / 2);
    }
    return offset;
}

bool Texture3D::GetPixels(ColorRGBA* colors, int mip) const
{
    // A null destination counts as success, even for a texture without data or with a bad mip.
    if (colors == nullptr)
        return true;
    if (m_Data == nullptr)
    {
        ErrorStringWithInstanceID("Texture has no data", GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= CountMipmaps())
    {
        ErrorStringWithInstanceID("Invalid mip level", GetInstanceID());
        return false;
    }
    int width, height, depth;
    const int64_t offset = LevelOffset(mip, width, height, depth);
    // Slices are treated as one tall image, so voxel (x, y, z) is pixel (z * height + y) * width +
    // x. The destination needs room for every voxel of the level.
    return GetImagePixelBlock(m_Data + offset, width, height * depth, m_Format, 0, 0, width, height * depth, colors);
}

void Texture3D::SetPixels(int count, const ColorRGBA* colors, int mip)
{
    if (colors == nullptr || count == 0)
        return;
    if (m_Data == nullptr)
    {
        ErrorStringWithInstanceID("Texture has no data", GetInstanceID());
        return;
    }
    if (mip < 0 || mip >= CountMipmaps())
    {
        ErrorStringWithInstanceID("Invalid mip level", GetInstanceID());
        return;
    }
    int width, height, depth;
    const int64_t offset = LevelOffset(mip, width, height, depth);
    // Passes count along because the caller's array may not match the level's voxel count.
    SetImagePixelBlock(m_Data + offset, width, height * depth, m_Format, 0, 0, width, height * depth, count, colors);
}

// The order of the calls is the stored layout, so moving, adding or removing one changes what
// existing data means.
template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Width, "m_Width", kNotEditableMetaFlag);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMetaFlag);
    transfer.Transfer(m_Depth, "m_Depth", kNotEditableMetaFlag);
    transfer.Transfer(m_Format, "m_Format", kNotEditableMetaFlag);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMetaFlag);
    // The mip flag takes one byte; aligning pads it so the data size starts on a four-byte
    // boundary.
    transfer.Align();
    // A local copy, so reading cannot put an unchecked size into m_DataSize.
    uint32_t dataSize = uint32_t(m_DataSize);
    transfer.Transfer(dataSize, "m_DataSize", kNotEditableMetaFlag);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    int32_t size = int32_t(m_DataSize);
    transfer.TransferTypelessSize(size, "image data", 1);
    if constexpr (TransferFunction::IsReading())
    {
        // The old block goes before the new description is judged, so a rejected read ends with an
        // empty texture, not the former one.
        FreeData();
        DeleteGPUTexture();
        // The stored size must be what the sides, format and mip flag make; else the texture stays empty.
        const int64_t expected = ComputeDataSize(m_Width, m_Height, m_Depth, m_Format, m_MipMap);
        const bool sidesValid = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height) && IsPowerOfTwo(m_Depth)
            && m_Width <= kMaxSide && m_Height <= kMaxSide && m_Depth <= kMaxSide && m_Format <= 9;
        // Both stored sizes must equal the computed one. A 2x2x2 Alpha8 volume with mips needs 8 +
        // 1 = 9 bytes, so a stored 8 is refused.
        if (!sidesValid || expected < 0 || expected != int64_t(dataSize) || int64_t(size) != expected)
        {
            ErrorStringWithInstanceID("Texture3D data size does not match its description", GetInstanceID());
            transfer.TransferTypelessBytes(size, nullptr, 1);
            m_Width = m_Height = m_Depth = 0;
            m_MipMap = false;
            return;
        }
        m_Data = AllocateBlock(expected + GetBytesFromTextureFormat(m_Format));
        if (m_Data == nullptr)
            return;
        m_DataSize = expected;
        transfer.TransferTypelessBytes(size, m_Data, 1);
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    }
    else
        transfer.TransferTypelessBytes(size, m_Data, 1);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Texture3D)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Texture3D, nullptr, nullptr, nullptr)
