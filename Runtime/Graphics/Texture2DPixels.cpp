// Texture2D's pixel operations for scripts: reading and writing pixels, read-back, apply,
// resize and PNG encoding.
#include "Runtime/Graphics/Texture2D.h"

#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Logged by SetPixel and EncodeToPNG when the texture's format is compressed; their other
    // failures have messages of their own.
    const char* const kWriteFormatError = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

    // Divides by 255, not 256, so that 255 becomes exactly 1.0 and 0 stays 0; a byte of 51 gives
    // 0.2.
    ColorRGBA ToFloat(const ColorRGBA32& c)
    {
        return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }

    // Where scripts read the window origin from when no render texture is active.
    Texture2DReadPixelsHooks s_ReadPixelsHooks = {};
}

// Replaces all hooks together. A member may be null, since ReadPixels tests each one before it
// calls it.
void SetTexture2DReadPixelsHooks(const Texture2DReadPixelsHooks& hooks)
{
    s_ReadPixelsHooks = hooks;
}

// The pixel pointer decides, not the flag: a texture marked unreadable passes as long as its
// pixels are still in memory. m_IsReadable just picks which message explains the missing data.
bool Texture2D::CheckReadable() const
{
    if (m_ImageData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringWithInstanceID(FormatString("Texture '%s' has no data", GetName()).c_str(), GetInstanceID());
    else
        ErrorStringWithInstanceID(FormatString("Texture '%s' is not readable, the texture memory can not be accessed "
                                               "from scripts. You can make the texture readable in the Texture Import "
                                               "Settings.", GetName()).c_str(), GetInstanceID());
    return false;
}

// Every refusal returns opaque white, so a caller can't tell it from a white pixel except by the
// logged error.
ColorRGBA Texture2D::GetPixel(int image, int x, int y) const
{
    if (!CheckReadable())
        return ColorRGBA(1, 1, 1, 1);
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringWithInstanceID(FormatString("GetPixel called on an undefined image (valid values are 0 - %d",
            m_ImageCount - 1).c_str(), GetInstanceID());
        return ColorRGBA(1, 1, 1, 1);
    }
    ColorRGBA32 color;
    // Images lie one after another, m_CompleteImageSize bytes apart, and level 0 comes first in
    // each, so no level offset is added. The cast makes the product 64-bit, as the offset of a
    // later image may not fit an int.
    GetImagePixel(color, m_ImageData + int64_t(image) * m_CompleteImageSize, m_Width, m_Height, m_TextureFormat,
        m_TextureSettings.m_WrapMode, x, y);
    return ToFloat(color);
}

ColorRGBA Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    if (!CheckReadable())
        return ColorRGBA(1, 1, 1, 1);
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringWithInstanceID(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
            m_ImageCount - 1).c_str(), GetInstanceID());
        return ColorRGBA(1, 1, 1, 1);
    }
    ColorRGBA color;
    // The sampler already yields floats, so the result skips the ToFloat step that GetPixel needs.
    GetImagePixelBilinear(color, m_ImageData + int64_t(image) * m_CompleteImageSize, m_Width, m_Height,
        m_TextureFormat, m_TextureSettings.m_WrapMode, u, v);
    return color;
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBA& color)
{
    if (!CheckReadable())
        return;
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringWithInstanceID(FormatString("SetPixel called on an undefined image (valid values are 0 - %d",
            m_ImageCount - 1).c_str(), GetInstanceID());
        return;
    }
    ImageReference reference;
    // Compressed formats have no single pixel to write and give no write reference. The format is
    // looked at after the failure, to choose the message.
    if (!GetWriteImageReference(&reference, image, 0))
    {
        if (IsCompressedTextureFormat(m_TextureFormat))
            ErrorStringWithInstanceID(kWriteFormatError, GetInstanceID());
        else
            ErrorStringWithInstanceID("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Changes the pixels in memory; sending them to the device is left to a later Apply, so a
    // script can set many pixels for one upload.
    SetImagePixel(reference, x, y, m_TextureSettings.m_WrapMode, color);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mip, ColorRGBA* colors, int face) const
{
    // Comes before the other checks, so an empty block succeeds even for a mip level that doesn't
    // exist or a texture without pixels.
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable())
        return false;
    // A bad face is reported with the same message as a bad mip level.
    if (mip < 0 || mip >= CountDataMipmaps() || face < 0 || face >= m_ImageCount)
    {
        ErrorStringWithInstanceID("Invalid mip level", GetInstanceID());
        return false;
    }
    // Each level halves the side, rounding down, and stops at 1: an 8 x 2 texture has a 2 x 1
    // level at mip 2, because 2 >> 2 is 0.
    const int w = m_Width >> mip > 0 ? m_Width >> mip : 1;
    const int h = m_Height >> mip > 0 ? m_Height >> mip : 1;
    // The address is built in two steps: the start of the face, then the level's offset within
    // that face's own mip chain.
    return GetImagePixelBlock(m_ImageData + int64_t(face) * m_CompleteImageSize + LevelOffset(mip), w, h,
        m_TextureFormat, x, y, width, height, colors);
}

bool Texture2D::SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBA* colors, int mip,
    int face)
{
    // Unlike in GetPixels, an empty block returns false here, without a message.
    if (width == 0 || height == 0)
        return false;
    if (!CheckReadable())
        return false;
    if (mip < 0 || mip >= CountDataMipmaps() || face < 0 || face >= m_ImageCount)
    {
        ErrorStringWithInstanceID("Invalid mip level", GetInstanceID());
        return false;
    }
    const int w = m_Width >> mip > 0 ? m_Width >> mip : 1;
    const int h = m_Height >> mip > 0 ? m_Height >> mip : 1;
    return SetImagePixelBlock(m_ImageData + int64_t(face) * m_CompleteImageSize + LevelOffset(mip), w, h,
        m_TextureFormat, x, y, width, height, colorCount, colors);
}

// Reads image 0 only. The colors array must have room for the whole level, width times height of
// that mip, since no count is passed to check against.
bool Texture2D::GetPixels32(int mip, ColorRGBA32* colors) const
{
    if (!CheckReadable())
        return false;
    if (mip < 0 || mip >= CountDataMipmaps())
    {
        ErrorStringWithInstanceID("Invalid mip level", GetInstanceID());
        return false;
    }
    const int w = m_Width >> mip > 0 ? m_Width >> mip : 1;
    const int h = m_Height >> mip > 0 ? m_Height >> mip : 1;
    // Wraps the caller's array as an image, so the blit converts straight into it without a
    // temporary copy.
    ImageReference destination(w, h, w * 4, kTexFormatRGBA32, colors);
    ImageReference source;
    if (GetImageReference(&source, 0, mip))
    {
        destination.BlitImage(source, 0);
        return true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat))
        return false;
    // Each side at least the decoder's smallest level, rows rounded up to its multiple.
    const int block = GetTextureDecompressionBlockSize(m_TextureFormat) > 0
        ? GetTextureDecompressionBlockSize(m_TextureFormat) : 4;
    // With a block of 4, a 2 x 2 level is decoded as 4 x 4, while a 30 x 30 level is decoded as 30
    // x 30 into a 32 x 32 image.
    const int decodeWidth = w > block ? w : block, decodeHeight = h > block ? h : block;
    Image decoded((decodeWidth + block - 1) / block * block, (decodeHeight + block - 1) / block * block,
        kTexFormatRGBA32);
    const uint8_t* level = m_ImageData + LevelOffset(mip);
    // Measured from the level's real size, not the enlarged decode size, so that it describes the
    // bytes actually stored.
    const size_t levelBytes = size_t(CalculateImageSize(w, h, m_TextureFormat));
    if (decoded.GetImageData() == nullptr ||
        !DecompressNativeTextureFormat(m_TextureFormat, decodeWidth, decodeHeight, mip, level, levelBytes,
            decoded.GetWidth(), decoded.GetHeight(), decoded.GetImageData()))
        return false;
    // The PVRTC formats are read back with rows decodeWidth pixels long, the others with rows of
    // the padded image. For a decodeWidth of 30 and a block of 4 that is 120 against 128 bytes;
    // the wrong stride would shear the picture.
    const int rowBytes = IsCompressedTextureFormat(m_TextureFormat) && m_TextureFormat >= kTexFormatPVRTC_RGB2 &&
            m_TextureFormat <= kTexFormatPVRTC_RGBA4
        ? decodeWidth * 4 : decoded.GetWidth() * 4;
    // Drops the padding on the right and below. For a 2 x 2 level decoded as 4 x 4 it copies 8
    // bytes from offset 0 and 8 from offset 16.
    for (int y = 0; y < h; ++y)
        memcpy(colors + int64_t(y) * w, decoded.GetImageData() + int64_t(y) * rowBytes, size_t(w) * 4);
    return true;
}

void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    ImageReference destination;
    if (colors == nullptr || !GetWriteImageReference(&destination, 0, mip))
        return;
    // The count must match the level exactly, because the blit below reads that many colours from
    // the array. A mismatch leaves the texture unchanged and logs nothing here.
    if (int64_t(count) != int64_t(destination.GetWidth()) * destination.GetHeight())
        return;
    // The cast is needed as ImageReference takes a writable pointer; this one serves purely as the
    // blit's source.
    const ImageReference source(destination.GetWidth(), destination.GetHeight(), destination.GetWidth() * 4,
        kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    destination.BlitImage(source, 0);
}

void Texture2D::ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip,
    bool recalculateMipMaps)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool renderTextureActive =
        s_ReadPixelsHooks.isRenderTextureActive != nullptr && s_ReadPixelsHooks.isRenderTextureActive();
    if (!device.IsInsideFrame() && !renderTextureActive)
        ErrorStringWithInstanceID(
            "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
            GetInstanceID());
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringWithInstanceID(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d",
            image, m_ImageCount - 1).c_str(), GetInstanceID());
        return;
    }
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32)
    {
        ErrorStringWithInstanceID("Unsupported image format - the texture needs to be ARGB32 or RGB24",
            GetInstanceID());
        return;
    }
    ImageReference reference;
    if (!GetWriteImageReference(&reference, image, 0))
    {
        ErrorStringWithInstanceID("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Shifts window coordinates before the clipping below, so that the clipping sees the position
    // the device will read from. Render texture coordinates need no shift.
    if (!renderTextureActive && s_ReadPixelsHooks.getWindowOrigin != nullptr)
    {
        float originX = 0, originY = 0;
        s_ReadPixelsHooks.getWindowOrigin(&originX, &originY);
        x = int(float(x) + originX);
        y = int(float(y) + originY);
    }
    // Cuts off what lies left of the source: x -10 with width 100 becomes x 0 with width 90. The
    // destination corner stays where it was.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Keeps the block inside the texture: 80 columns at destX 40 in a texture 100 wide become 60.
    // The result can be zero or negative, which the flip below tests for.
    if (destX + width > m_Width)
        width = m_Width - destX;
    if (destY + height > m_Height)
        height = m_Height - destY;
    if (!device.ReadbackImage(reference, x, y, width, height, destX, destY))
        return;
    // Flips just the rectangle that was read, so the texture's other rows keep their place.
    if (flip && width > 0 && height > 0 && destX >= 0 && destY >= 0)
    {
        ImageReference written = reference.ClipImage(destX, destY, width, height);
        written.FlipImageY();
    }
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Both flags must be set before the update, which goes by them when it decides whether the
    // pixels stay in memory and whether a copy is kept for a lost context.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Mip levels are never rebuilt for a compressed format, even when the caller asks for it.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

// Tests the flag rather than the pixels, and checks the format before InitTexture, so a refusal
// leaves the texture as it was. The old picture is not scaled; the texture is set up anew with one
// image.
bool Texture2D::Resize(int width, int height, int format, bool mipmap)
{
    if (!m_IsReadable)
    {
        ErrorStringWithInstanceID("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringWithInstanceID("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipmap ? kMipmapMask : 0, 1, 0);
}

void Texture2D::Compress(bool)
{
    if (!m_IsReadable)
        ErrorStringWithInstanceID(FormatString("Texture '%s' is not readable, Compress will not work. You can make the "
                                               "texture readable in the Texture Import Settings.", GetName()).c_str(),
            GetInstanceID());
}

// Encodes level 0 of image 0. The compressed case is refused first so that it gets the message
// naming the usable formats.
bool Texture2D::EncodeToPNG(dynamic_array<uint8_t>& bytes)
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringWithInstanceID(kWriteFormatError, GetInstanceID());
        return false;
    }
    ImageReference reference;
    if (!GetImageReference(&reference, 0, 0))
    {
        ErrorStringWithInstanceID("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!ConvertImageToPNGBuffer(reference, bytes))
    {
        ErrorStringWithInstanceID("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}
