/*
 * Implements pixel rectangles: ImageReference views memory it does not own, and Image adds
 * ownership of an aligned block. Blitting, flipping and clearing are passed to the blitter through
 * SurfaceOf, which describes the view as a surface. A null pixel pointer marks an unusable image,
 * and the operations test it first. Image gets its blocks from Allocate and gives them back
 * through Free, so m_Image must only hold a block from there.
 */
#include "Runtime/Graphics/Image.h"

#include "Runtime/Graphics/Blitter/Blitter.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const int kImageSpareBytes = 16;
    // Owned images stay addressable with int row bytes and offsets.
    const int64_t kMaxImageBlockBytes = 0x7FFFFFFF;

    BlitSurface SurfaceOf(const ImageReference& image)
    {
        return MakeBlitSurface(image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
            GetTextureFormatDescriptor(image.GetFormat()), image.GetImageData());
    }
}

bool IsImageFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
        format == kTexFormatBGRA32;
}

ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Image(static_cast<uint8_t*>(pixels))
{
    // Only the pointer is dropped for a bad description; size and format stay as given, so callers
    // must test the pixels, not the size.
    if (pixels == nullptr || width < 1 || height < 1 || !IsImageFormat(format))
        m_Image = nullptr;
}

void ImageReference::BlitImage(const ImageReference& source, int blitMode)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    Blit(SurfaceOf(*this), SurfaceOf(source), blitMode);
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    // The origin is clamped before the size is measured from it. In an image 10 wide, x = 8 with
    // width 5 leaves 2, while x = -3 with width 5 starts at 0 and stays 5. The 64-bit sums keep
    // large requests from overflowing.
    const int64_t cx = x < 0 ? 0 : x > m_Width ? m_Width : x;
    const int64_t cy = y < 0 ? 0 : y > m_Height ? m_Height : y;
    int64_t cw = std::min<int64_t>(cx + width, m_Width) - cx;
    int64_t ch = std::min<int64_t>(cy + height, m_Height) - cy;
    if (cw < 0)
        cw = 0;
    if (ch < 0)
        ch = 0;
    uint8_t* pixels = m_Image + cx * GetBytesFromTextureFormat(m_Format) + cy * m_RowBytes;
    // The clipped view keeps the parent's row bytes and points into its pixels, so writes through
    // it change the parent. An empty result gets no pointer.
    ImageReference clipped(int(cw), int(ch), m_RowBytes, m_Format, cw > 0 && ch > 0 ? pixels : nullptr);
    return clipped;
}

void ImageReference::FlipImageY()
{
    if (m_Image != nullptr)
        FlipSurfaceVertical(SurfaceOf(*this));
}

void ImageReference::ClearImage(const ColorRGBA32& color, int clearFlags)
{
    if (m_Image == nullptr)
        return;
    const uint32_t argb = (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    ClearSurface(SurfaceOf(*this), argb, clearFlags);
}

// Computes in 64 bits so that a large size is seen before it is narrowed: 20000 x 30000 at 4 bytes
// is 2.4 billion and is refused. On a refusal rowBytes is 0 and the result null; otherwise the
// contents are uninitialised.
uint8_t* Image::Allocate(int width, int height, int format, int& rowBytes)
{
    rowBytes = 0;
    if (width < 1 || height < 1 || !IsImageFormat(format))
        return nullptr;
    const int64_t row = int64_t(width) * GetBytesFromTextureFormat(format);
    const int64_t bytes = row * height + kImageSpareBytes;
    if (bytes > kMaxImageBlockBytes)
    {
        ErrorString(FormatString("Image of %d x %d pixels is too large", width, height).c_str());
        return nullptr;
    }
    rowBytes = int(row);
    return static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemNewDelete, size_t(bytes), 16));
}

Image::Image(int width, int height, int format)
{
    m_Image = Allocate(width, height, format, m_RowBytes);
    m_Format = format;
    m_Width = width;
    m_Height = height;
}

Image::~Image()
{
    Free();
}

void Image::Free()
{
    if (m_Image != nullptr)
        KESTO_FREE(kMemNewDelete, m_Image);
    m_Image = nullptr;
}

void Image::Reformat(int width, int height, int format, bool exactFit)
{
    const int64_t newRow = int64_t(width) * GetBytesFromTextureFormat(format);
    // Old and new needs are measured alike, from the descriptions and not from the real block.
    // After shrinking from 64 x 64 to 32 x 32 in place, growing back therefore allocates again,
    // although the block would be large enough.
    const int64_t needed = newRow * height + GetBytesFromTextureFormat(format);
    const int64_t current = int64_t(m_RowBytes) * m_Height + GetBytesFromTextureFormat(m_Format);
    const bool usable = width >= 1 && height >= 1 && IsImageFormat(format) && needed <= kMaxImageBlockBytes;
    if (m_Image != nullptr && usable && (exactFit ? needed == current : needed <= current))
        m_RowBytes = int(newRow);
    else
    {
        Free();
        m_Image = Allocate(width, height, format, m_RowBytes);
    }
    m_Format = format;
    m_Width = width;
    m_Height = height;
}

void Image::SetImage(const ImageReference& source, int width, int height, int format, int blitMode)
{
    int rowBytes = 0;
    uint8_t* pixels = Allocate(width, height, format, rowBytes);
    ImageReference target(width, height, rowBytes, format, pixels);
    // The old block must live until the blit is done, because source may be this very image. If
    // the allocation fails, the blit does nothing and the image ends up without pixels but with
    // the new description.
    target.BlitImage(source, blitMode);
    Free();
    m_Image = pixels;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
}

void Image::ConvertImage(int width, int height, int format, int blitMode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        SetImage(*this, width, height, format, blitMode);
}
