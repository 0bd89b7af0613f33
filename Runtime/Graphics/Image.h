#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Color.h"

// Pixel rectangles of the uncompressed formats (1-8, 13 and 37). Row 0 is the bottom row of the
// picture; operations work in memory rows.

bool IsImageFormat(int format);

// A view of pixels owned elsewhere. The pointer is kept only for a usable description (pixels,
// both sizes at least 1 and an image format); every operation on a null reference does nothing.
struct ImageReference
{
public:
    enum ClearFlags { kClearColor = 1, kClearAlpha = 2, kClearAll = 3 };

    ImageReference() : m_Format(0), m_Width(0), m_Height(0), m_RowBytes(0), m_Image(nullptr) {}
    ImageReference(int width, int height, int rowBytes, int format, void* pixels);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    // Pointer to row y (memory order).
    uint8_t* GetRowPtr(int y) const { return m_Image + ptrdiff_t(y) * m_RowBytes; }

    // Copies the source in, converting the format; blit mode 1 (nearest) and 2 (filtered) scale to
    // this reference's size, 0 copies the overlapping first rows and pixels.
    void BlitImage(const ImageReference& source, int blitMode = 0);
    // The sub-rectangle clipped to this reference; a negative origin moves to 0 without
    // shortening the requested size.
    ImageReference ClipImage(int x, int y, int width, int height) const;
    void FlipImageY();
    // Sets the colour channels (kClearColor) and/or alpha (kClearAlpha) of every pixel.
    void ClearImage(const ColorRGBA32& color, int clearFlags = kClearAll);

protected:
    int m_Format;
    int m_Width;
    int m_Height;
    int m_RowBytes;
    uint8_t* m_Image;
};

// An image that owns its pixels: row bytes x height + 16 spare bytes, 16-byte aligned.
class Image : public ImageReference
{
public:
    Image() {}
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // New description and memory for it; contents are not kept. The block is reused when it is
    // large enough (exactly as large with exactFit).
    void Reformat(int width, int height, int format, bool exactFit = false);
    // Replaces the image by the source blitted into a new one of this size and format; the
    // source may be this image.
    void SetImage(const ImageReference& source, int width, int height, int format, int blitMode);
    // SetImage from itself when the size or format differs.
    void ConvertImage(int width, int height, int format, int blitMode);

private:
    static uint8_t* Allocate(int width, int height, int format, int& rowBytes);
    void Free();
};
