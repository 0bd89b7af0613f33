/*
 * Turns texture data into OpenGL ES 2.0 uploads and reads framebuffer pixels back into images. A
 * table gives each source format its GL enums or a fallback, and ChooseUploadFormat picks between
 * them by the device's caps. The 2D and cube uploads then replace the memory record, bind the
 * texture on unit 0 and walk the mip chain by source level sizes, passing each level through
 * PrepareTextureUploadLevel before GL takes it. Readback goes either straight into the image or
 * through a zeroed RGBA32 copy and the blitter.
 */
#include "Runtime/GfxDevice/opengles20/TextureUploadGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstring>
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/ResolvedReadFramebufferGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // S3TC sRGB formats of the NV extension.
    const int kSRGBDXT1 = 0x8C4C, kSRGBDXT3 = 0x8C4E, kSRGBDXT5 = 0x8C4F;
    const int kDXT1 = 0x83F0, kDXT3 = 0x83F2, kDXT5 = 0x83F3;

    // Returned by reference, so it has to be a lasting object. Its fallback of 0 names no format,
    // and ChooseUploadFormat turns that into RGBA32.
    const TextureUploadFormatGLES20 kNoUpload = { -1, -1, -1, 0 };

    TextureUploadFormatGLES20 Entry(int format)
    {
        switch (format)
        {
            case kTexFormatAlpha8: return { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0 };
            case kTexFormatARGB4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 };
            case kTexFormatRGB24: return { GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0 };
            case kTexFormatRGBA32: return { GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0 };
            // No GL upload of its own: the pixels are converted first, so the bytes 40, 200, 100,
            // 50 (A, R, G, B) go up as 200, 100, 50, 40.
            case kTexFormatARGB32: return { -1, -1, -1, kTexFormatRGBA32 };
            case kTexFormatARGBFloat: return { GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kTexFormatRGBA32 };
            case kTexFormatRGB565: return { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0 };
            case kTexFormatBGR24: return { -1, -1, -1, kTexFormatRGB24 };
            case kTexFormatAlphaLum16: return { -1, -1, -1, kTexFormatAlpha8 };
            case kTexFormatDXT1: return { kDXT1, kSRGBDXT1, -1, 0 };
            case kTexFormatDXT3: return { kDXT3, kSRGBDXT3, -1, 0 };
            case kTexFormatDXT5: return { kDXT5, kSRGBDXT5, -1, 0 };
            case kTexFormatRGBA4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 };
            // The PVRTC, ETC and ATC rows have no sRGB format. With colour space 1 or 2
            // GLFormatFor gives -1 for them, which UploadTexture2D logs as unsupported before it
            // leaves its loop.
            case kTexFormatPVRTC_RGB2: return { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, -1, -1, 0 };
            case kTexFormatPVRTC_RGBA2: return { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, -1, -1, 0 };
            case kTexFormatPVRTC_RGB4: return { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, -1, -1, 0 };
            case kTexFormatPVRTC_RGBA4: return { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, -1, -1, 0 };
            case kTexFormatETC_RGB4: return { GL_ETC1_RGB8_OES, -1, -1, 0 };
            case kTexFormatATC_RGB4: return { GL_ATC_RGB_AMD, -1, -1, 0 };
            case kTexFormatATC_RGBA8: return { GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, -1, -1, 0 };
            case kTexFormatBGRA32: return { GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0 };
            default:
                if (format >= 38 && format <= 47)
                    return { 0, 0, 0, 0 };
                return kNoUpload;
        }
    }

    int GLFormatFor(int format, int colorSpace)
    {
        const TextureUploadFormatGLES20& entry = GetTextureUploadFormatGLES20(format);
        return colorSpace == 1 || colorSpace == 2 ? entry.glSRGBFormat : entry.glFormat;
    }

    // BGRA32 is the one format stored under another name than its pixels have: GL_RGBA inside,
    // GL_BGRA_EXT for the data. For the rest the two are equal, as plain ES 2.0 demands.
    int InternalFormatFor(int format, int colorSpace)
    {
        return format == kTexFormatBGRA32 ? GL_RGBA : GLFormatFor(format, colorSpace);
    }

    // The next mip size, which stops at 1: an 8 x 2 chain runs 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    int Half(int v)
    {
        return v > 1 ? v / 2 : 1;
    }
}

// The rows are filled on the first call and only read after it. A format outside 0 to 63 gets
// kNoUpload, so the reference is valid for every int.
const TextureUploadFormatGLES20& GetTextureUploadFormatGLES20(int format)
{
    static TextureUploadFormatGLES20 s_Table[64];
    static bool s_Built = false;
    if (!s_Built)
    {
        for (int i = 0; i < 64; ++i)
            s_Table[i] = Entry(i);
        s_Built = true;
    }
    return format >= 0 && format < 64 ? s_Table[format] : kNoUpload;
}

// Both flags are set on every path and are never both true. DXT5 on a device that has it gives
// DXT5 with compressed true; without support it gives RGBA32 with decompress true. ARGB32 gives
// RGBA32 with both false, which means a plain conversion.
int ChooseUploadFormat(int format, bool& compressed, bool& decompress)
{
    compressed = IsCompressedTextureFormat(format);
    decompress = false;
    const TextureUploadFormatGLES20& entry = GetTextureUploadFormatGLES20(format);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range test must come before the caps array is indexed. A format the caps claim but the
    // table has no glFormat for still takes the fallback.
    if (entry.glFormat > 0 && format >= 0 && format < GraphicsCaps::kTextureFormatCount &&
        caps.textureFormatSupported[format])
        return format;
    if (compressed)
    {
        compressed = false;
        decompress = true;
        if (const char* warning = GetTextureDecompressionWarning(format))
            PrintConsole("%s", warning);
    }
    return entry.fallback != 0 ? entry.fallback : kTexFormatRGBA32;
}

int GetCompressedUploadLevelSize(int format, int width, int height)
{
    // Partial blocks count as whole ones, so a 3 x 3 level is one block: 16 bytes as DXT5, 8 as
    // DXT1.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format)
    {
        case kTexFormatDXT1: case kTexFormatATC_RGB4: case kTexFormatETC_RGB4: return blocks * 8;
        case kTexFormatDXT3: case kTexFormatDXT5: case kTexFormatATC_RGBA8: return blocks * 16;
        // PVRTC has a smallest stored size, 16 x 8 texels at 2 bits and 8 x 8 at 4 bits. A 1 x 1
        // level at 2 bits takes 16 * 2 * 8 = 256 bits, which is 32 bytes.
        case kTexFormatPVRTC_RGB2: case kTexFormatPVRTC_RGBA2:
            return ((width > 16 ? width : 16) * 2 * (height > 8 ? height : 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4: case kTexFormatPVRTC_RGBA4:
            return ((width > 8 ? width : 8) * 4 * (height > 8 ? height : 8) + 7) / 8;
        default: return 0;
    }
}

// GL calls are left out when m_State says they are already done, so m_State has to match GL. The
// checks come after SetTexture and compare the name itself, so the right texture is bound whatever
// that call left in the cache.
void GfxDeviceGLES20::BindTextureForUpload(TextureID texture, TextureDimension dim, unsigned name)
{
    SetTexture(kShaderFragment, 0, 0, texture, dim, 0.0f);
    const GLenum target = dim == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (m_State.activeTextureUnit != 0)
    {
        g_GLES2.ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
    if (m_State.textures[0].textureName != int(name) || m_State.textures[0].texDim != int(dim))
    {
        g_GLES2.BindTexture(target, name);
        m_State.textures[0].textureName = int(name);
        m_State.textures[0].texDim = int(dim);
    }
}

// Bad arguments return before the old memory record is removed. The data must hold all mipCount
// levels back to back, skipped ones included, because a level is found by adding up the sizes
// before it.
void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int, int width,
    int height, int format, int mipCount, uint32_t, int skipMipLevels, int, int colorSpace)
{
    if (dim != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", int(dim)).c_str());
        return;
    }
    if (data == nullptr || width < 1 || height < 1 || mipCount < 1)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    UNREGISTER_GPU_MEMORY(texture);
    BindTextureForUpload(texture, dim, GetOrCreateGLTextureName(texture));
    // Rows come without padding. With GL's default alignment of 4, a 3-texel RGB24 row of 9 bytes
    // would be read as 12 and later rows would shift.
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const int topLevel = mipCount - 1;
    // Held within 0 to topLevel, so the smallest level is always a candidate: with 11 levels a
    // skip of 1 starts at level 1, a skip of 20 at level 10.
    const int firstLevel = skipMipLevels < topLevel ? (skipMipLevels > 0 ? skipMipLevels : 0) : topLevel;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasMipMaxLevel)
        g_GLES2.TexParameteri(GL_TEXTURE_2D, 0x813D, topLevel);   // the maximum level

    TextureUploadScratch scratch;
    bool loggedUndecodable = false;
    int64_t total = 0;
    int dropped = 0;
    int w = width, h = height;
    const uint8_t* source = data;
    for (int level = 0; level <= topLevel; ++level)
    {
        const int64_t levelBytes = CalculateImageSize(w, h, format);
        // Counted before the skip test, so the record covers skipped and dropped levels too.
        total += levelBytes;
        if (level >= firstLevel)
        {
            if (w > caps.maxTextureSize || h > caps.maxTextureSize)
                ++dropped;
            else
            {
                // Keeps GL levels without gaps from 0. With a 64-texel chain and a limit of 32,
                // level 0 is dropped and level 1 becomes 1 - 0 - 1 = 0.
                const int glLevel = level - firstLevel - dropped;
                const uint8_t* pixels = PrepareTextureUploadLevel(format, uploadFormat, decompress, source, levelBytes, w, h, level,
                    scratch, loggedUndecodable);
                const int glFormat = GLFormatFor(uploadFormat, colorSpace);
                if (glFormat < 1)
                {
                    ErrorString(FormatString("Format not supported: %u!", unsigned(uploadFormat)).c_str());
                    break;
                }
                if (compressed)
                    g_GLES2.CompressedTexImage2D(GL_TEXTURE_2D, glLevel, GLenum(glFormat), w, h, 0,
                        GetCompressedUploadLevelSize(uploadFormat, w, h), pixels);
                else
                    g_GLES2.TexImage2D(GL_TEXTURE_2D, glLevel, InternalFormatFor(uploadFormat, colorSpace), w, h, 0,
                        GLenum(glFormat), GLenum(GetTextureUploadFormatGLES20(uploadFormat).glType), pixels);
            }
        }
        // Moves on for skipped and dropped levels as well, and by the source format's size, not
        // the upload format's, or the next level would start at a wrong byte.
        source += levelBytes;
        w = Half(w);
        h = Half(h);
    }
    REGISTER_GPU_MEMORY(texture, total, reinterpret_cast<const void*>(uintptr_t(texture)));
}

// Looks the GL name up without creating one, so a texture that has none is left alone. The
// mipLevel goes to GL as given, so it counts GL levels, not levels of a source chain.
void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
    int width, int height, int format, int colorSpace)
{
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    uintptr_t name = 0;
    if (data == nullptr || width < 1 || height < 1 || !GetTextureIDMap().find(texture, name))
        return;
    BindTextureForUpload(texture, kTexDim2D, unsigned(name));
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    const uint8_t* pixels = data;
    // Formats the device lacks are converted here and supported uncompressed ones go up straight
    // from data. Compressed sources return without an upload, whether supported or not.
    if (uploadFormat != format && !compressed && !IsCompressedTextureFormat(format))
    {
        bool logged = false;
        pixels = PrepareTextureUploadLevel(format, uploadFormat, false, data, CalculateImageSize(width, height, format), width,
            height, mipLevel, scratch, logged);
    }
    else if (IsCompressedTextureFormat(format))
        return;
    g_GLES2.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(GLFormatFor(uploadFormat, colorSpace)),
        GLenum(GetTextureUploadFormatGLES20(uploadFormat).glType), pixels);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int, int faceDataSize, int size,
    int format, int mipCount, uint32_t, int colorSpace)
{
    if (data == nullptr || size < 1 || mipCount < 1)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    UNREGISTER_GPU_MEMORY(texture);
    BindTextureForUpload(texture, kTexDimCUBE, GetOrCreateGLTextureName(texture));
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    bool loggedUndecodable = false;
    int64_t total = 0;
    for (int face = 0; face < 6; ++face)
    {
        // Levels follow one another within a face, but faces are faceDataSize apart, so a face may
        // have padding at its end. The product is 64-bit because six large faces can pass the int
        // range.
        const uint8_t* source = data + int64_t(face) * faceDataSize;
        int s = size;
        for (int level = 0; level < mipCount; ++level)
        {
            const int64_t levelBytes = CalculateImageSize(s, s, format);
            const uint8_t* pixels = PrepareTextureUploadLevel(format, uploadFormat, decompress, source, levelBytes, s, s, level,
                scratch, loggedUndecodable);
            // GL numbers the face targets in sequence, so the data holds the faces as +X, -X, +Y,
            // -Y, +Z, -Z.
            const GLenum target = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
            if (compressed)
                g_GLES2.CompressedTexImage2D(target, level, GLenum(GLFormatFor(uploadFormat, colorSpace)), s, s, 0,
                    GetCompressedUploadLevelSize(uploadFormat, s, s), pixels);
            else
                g_GLES2.TexImage2D(target, level, InternalFormatFor(uploadFormat, colorSpace), s, s, 0,
                    GLenum(GLFormatFor(uploadFormat, colorSpace)),
                    GLenum(GetTextureUploadFormatGLES20(uploadFormat).glType), pixels);
            source += levelBytes;
            total += levelBytes;
            s = Half(s);
        }
    }
    REGISTER_GPU_MEMORY(texture, total, reinterpret_cast<const void*>(uintptr_t(texture)));
}

// Clearing old errors stops after 16 tries, so a GL that keeps reporting one cannot hang the loop.
// The read's own error is taken as well and does not reach the next caller.
bool ReadFramebufferPixelsGLES(int left, int bottom, int width, int height, unsigned format, unsigned type, void* pixels)
{
    // An error left by an earlier call is not this read's.
    for (int i = 0; i < 16 && g_GLES2.GetError() != GL_NO_ERROR; ++i) {}
    g_GLES2.ReadPixels(left, bottom, width, height, GLenum(format), GLenum(type), pixels);
    const GLenum error = g_GLES2.GetError();
    if (error == GL_NO_ERROR)
        return true;
    ErrorString(FormatString("Reading pixels from the frame buffer failed (OpenGLES error 0x%04X)", unsigned(error)).c_str());
    return false;
}

bool ReadbackImageGLES(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY,
    int directFormat, int directType)
{
    g_GLES2.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int format = image.GetFormat();
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
        return false;
    // The destination rectangle stays inside the image; a negative destination is refused.
    if (destX < 0 || destY < 0 || image.GetImageData() == nullptr)
        return false;
    // Clipping only cuts the far ends, so left and bottom stay as they are: 4 columns at destX 1
    // of a 4-wide image become 3.
    if (destX + width > image.GetWidth())
        width = image.GetWidth() - destX;
    if (destY + height > image.GetHeight())
        height = image.GetHeight() - destY;
    if (width <= 0 || height <= 0)
        return true;
    const int bytesPerPixel = GetBytesFromTextureFormat(format);
    // Made before the two queries, since GL's preferred read format depends on the bound
    // framebuffer, and kept as a local so that it lives through either read below.
    const ResolvedReadFramebufferGLES20 readable;
    uint8_t* destination = image.GetRowPtr(destY) + ptrdiff_t(destX) * bytesPerPixel;
    GLint readFormat = 0, readType = 0;
    g_GLES2.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    g_GLES2.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    // ES 2.0 writes rows packed and has no row length setting, so the rectangle must span whole,
    // unpadded image rows to be read in place.
    if (directFormat > 0 && readFormat == directFormat && readType == directType && width == image.GetWidth() &&
        destX == 0 && image.GetRowBytes() == width * bytesPerPixel)
        return ReadFramebufferPixelsGLES(left, bottom, width, height, unsigned(readFormat), unsigned(readType), destination);
    // Pixels of the rectangle outside the framebuffer are not written by the read: they stay zero.
    Image rgba(width, height, kTexFormatRGBA32);
    if (rgba.GetImageData() == nullptr)
        return false;
    memset(rgba.GetImageData(), 0, size_t(rgba.GetRowBytes()) * size_t(height));
    // ES 2.0 accepts this format and type for ordinary colour buffers. A failed read returns
    // before the image is touched.
    if (!ReadFramebufferPixelsGLES(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.GetImageData()))
        return false;
    // A view of only the rectangle: it starts at the destination pixel but keeps the image's row
    // stride, so the blit leaves pixels beside it alone.
    ImageReference target(width, height, image.GetRowBytes(), format, destination);
    target.BlitImage(rgba, 0);
    return true;
}

// Formats without a GL upload, such as ARGB32, pass -1 here, which rules out the direct read.
bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
    int destY)
{
    const TextureUploadFormatGLES20& entry = GetTextureUploadFormatGLES20(image.GetFormat());
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY, entry.glFormat, entry.glType);
}
