// Texture upload, read-back and deletion on the OpenGL ES 1.1 device.
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles20/TextureUploadGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Uploads, updates, reads back and deletes textures on a device that takes only 2D ones.
    // FormatEntry maps an engine format to GL values, ChooseUploadFormatGLES decides whether data
    // goes up as it is or is converted, and PrepareTextureUploadLevel supplies the pixels of a
    // level. Full and partial uploads make the same choice, so a partial update given the same
    // source format matches the stored texture. DeleteTexture ends a name's life by clearing the
    // GL object, the unit records and the map entry.
    struct UploadFormatGLES
    {
        int internal;   // 0: no GL format
        int format;
        int type;
        // Engine format to convert to when this one cannot be used; 0 makes ChooseUploadFormatGLES
        // take kTexFormatRGBA32.
        int fallback;
    };

    const int kDXT1 = 0x83F0, kDXT3 = 0x83F2, kDXT5 = 0x83F3;

    UploadFormatGLES FormatEntry(int format)
    {
        switch (format)
        {
        case kTexFormatAlpha8: return { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatARGB4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 };
        case kTexFormatRGB24: return { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatRGBA32: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatARGB32: return { 0, 0, 0, kTexFormatRGBA32 };
        case kTexFormatARGBFloat: return { 0, 0, 0, kTexFormatRGBA32 };
        case kTexFormatRGB565: return { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0 };
        case kTexFormatBGR24: return { 0, 0, 0, kTexFormatRGB24 };
        case kTexFormatAlphaLum16: return { 0, 0, 0, kTexFormatAlpha8 };
        case kTexFormatDXT1: return { kDXT1, 0, 0, 0 };
        case kTexFormatDXT3: return { kDXT3, 0, 0, 0 };
        case kTexFormatDXT5: return { kDXT5, 0, 0, 0 };
        case kTexFormatRGBA4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 };
        case kTexFormatPVRTC_RGB2: return { 0x8C01, 0, 0, 0 };
        case kTexFormatPVRTC_RGBA2: return { 0x8C03, 0, 0, 0 };
        case kTexFormatPVRTC_RGB4: return { 0x8C00, 0, 0, 0 };
        case kTexFormatPVRTC_RGBA4: return { 0x8C02, 0, 0, 0 };
        case kTexFormatETC_RGB4: return { GL_ETC1_RGB8_OES, 0, 0, 0 };
        case kTexFormatBGRA32:
            // Mesa takes internal BGRA with format RGBA and swaps red and blue: only the two
            // extension forms are used.
            if (IsGLExtensionSupported("GL_EXT_texture_format_BGRA8888"))
                return { GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0 };
            // The one entry with both a GL format and a fallback: the fallback applies only when
            // the device caps reject kTexFormatBGRA32.
            return { GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, kTexFormatRGBA32 };
        default: return { 0, 0, 0, kTexFormatRGBA32 };
        }
    }

    bool IsCompressedGLES(int format)
    {
        return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= 30 && format <= 36) ||
            (format >= 38 && format <= 47);
    }

    // Returns the engine format to upload in. On return, compressed describes the uploaded data
    // and not the source, so a decompressed texture reports false there and true in decompress.
    int ChooseUploadFormatGLES(int format, bool& compressed, bool& decompress)
    {
        compressed = IsCompressedGLES(format);
        decompress = false;
        const UploadFormatGLES entry = FormatEntry(format);
        const GraphicsCaps& caps = GetGraphicsCaps();
        // The range test must come before the lookup, since format indexes the caps table.
        if (entry.internal != 0 && format >= 0 && format < GraphicsCaps::kTextureFormatCount &&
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

    int CompressedLevelSize(int format, int width, int height)
    {
        // Sizes round up to whole 4 by 4 blocks: a 5 by 5 level takes 2 by 2 blocks, so 32 bytes
        // in DXT1 and 64 in DXT5.
        const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
        switch (format)
        {
        case kTexFormatDXT1: case kTexFormatETC_RGB4: return blocks * 8;
        case kTexFormatDXT3: case kTexFormatDXT5: return blocks * 16;
        case kTexFormatPVRTC_RGB2: case kTexFormatPVRTC_RGBA2:
            // PVRTC has a smallest data size, 16 by 8 texels at two bits and 8 by 8 at four. A 1
            // by 1 level therefore still takes 32 bytes in either form.
            return ((width > 16 ? width : 16) * 2 * (height > 8 ? height : 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4: case kTexFormatPVRTC_RGBA4:
            return ((width > 8 ? width : 8) * 4 * (height > 8 ? height : 8) + 7) / 8;
        default: return 0;
        }
    }

    // Stops at 1, so a 4 by 1 image goes on to 2 by 1 and 1 by 1.
    int Half(int v) { return v > 1 ? v / 2 : 1; }
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int, int width,
    int height, int format, int mipCount, uint32_t, int skipMipLevels, int, int)
{
    if (dim != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", int(dim)).c_str());
        return;
    }
    if (data == nullptr || width < 1 || height < 1 || mipCount < 1)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormatGLES(format, compressed, decompress);
    const UploadFormatGLES gl = FormatEntry(uploadFormat);
    UNREGISTER_GPU_MEMORY(texture);
    BindTextureOnUnit0(texture);
    // Rows are tightly packed. With GL's default alignment of 4, an RGB row of 5 pixels would be
    // read as 16 bytes instead of 15, and the image would shear.
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const int topLevel = mipCount - 1;
    // Clamps the skip count to 0 up to topLevel, so the smallest level is always considered: with
    // 5 levels, skipping 7 starts at level 4.
    const int baseLevel = skipMipLevels < topLevel ? (skipMipLevels > 0 ? skipMipLevels : 0) : topLevel;
    if (caps.hasMipMaxLevel)
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, topLevel);
    // Finds the highest level GL allows, the base-two logarithm of the size limit: 1024 gives 10.
    // Levels beyond it are not sent.
    int levelLimit = 0;
    while ((2 << levelLimit) <= caps.maxTextureSize && levelLimit < 30)
        ++levelLimit;

    TextureUploadScratch scratch;
    bool loggedUndecodable = false;
    int64_t total = 0;
    int dropped = 0;
    int w = width, h = height;
    const uint8_t* source = data;
    for (int level = 0; level <= topLevel; ++level)
    {
        const int64_t levelBytes = CalculateImageSize(w, h, format);
        total += levelBytes;
        if (level >= baseLevel)
        {
            // Oversized levels are dropped and the GL levels move down, so level 0 always exists.
            if (w > caps.maxTextureSize || h > caps.maxTextureSize)
                ++dropped;
            else
            {
                // With a limit of 2048 and no skipping, a 4096 wide level 0 is dropped, and the
                // 2048 wide level 1 becomes GL level 0.
                const int glLevel = level - baseLevel - dropped;
                if (gl.internal == 0)
                {
                    ErrorString(FormatString("Format not supported: %d!", uploadFormat).c_str());
                    break;
                }
                const uint8_t* pixels = PrepareTextureUploadLevel(format, uploadFormat, decompress, source, levelBytes,
                    w, h, level, scratch, loggedUndecodable);
                if (glLevel <= levelLimit)
                {
                    if (compressed)
                        g_GLES2.CompressedTexImage2D(GL_TEXTURE_2D, glLevel, GLenum(gl.internal), w, h, 0,
                            CompressedLevelSize(uploadFormat, w, h), pixels);
                    else
                        g_GLES2.TexImage2D(GL_TEXTURE_2D, glLevel, gl.internal, w, h, 0, GLenum(gl.format),
                            GLenum(gl.type), pixels);
                }
            }
        }
        // Steps by the size in the source format, not the upload format, and also for skipped and
        // dropped levels, because data holds the whole chain back to back.
        source += levelBytes;
        w = Half(w);
        h = Half(h);
    }
    REGISTER_GPU_MEMORY(texture, total, reinterpret_cast<const void*>(uintptr_t(texture)));
}

// Changes an existing texture only: unmapped IDs return early instead of getting a name.
// Compressed sources are refused too, so decompression is passed as false below.
void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
    int width, int height, int format, int)
{
    uintptr_t name = 0;
    if (data == nullptr || width < 1 || height < 1 || !GetTextureIDMap().find(texture, name) ||
        IsCompressedGLES(format))
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormatGLES(format, compressed, decompress);
    const UploadFormatGLES gl = FormatEntry(uploadFormat);
    if (gl.internal == 0)
        return;
    BindTextureOnUnit0(texture);
    ActivateTextureUnit(0);
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    bool logged = false;
    const uint8_t* pixels = PrepareTextureUploadLevel(format, uploadFormat, false, data,
        CalculateImageSize(width, height, format), width, height, mipLevel, scratch, logged);
    g_GLES2.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(gl.format), GLenum(gl.type), pixels);
}

// Only logs; no texture is created or changed. UploadTexture3D does the same.
void GfxDeviceGLES::UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, int, uint32_t, int)
{
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

// Passes format 0 when the image's format has no GL entry, as with kTexFormatARGB32.
bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
    int destY)
{
    const UploadFormatGLES entry = FormatEntry(image.GetFormat());
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY, entry.internal != 0 ? entry.format : 0,
        entry.type);
}

// An unmapped ID is ignored, so deleting the same texture twice does nothing the second time.
void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    uintptr_t name = 0;
    if (!GetTextureIDMap().find(texture, name))
        return;
    UNREGISTER_GPU_MEMORY(texture);
    GLuint glName = GLuint(name);
    g_GLES2.DeleteTextures(1, &glName);
    // GL may hand the freed name out again. A unit record still holding it would make SetTexture
    // take the new texture for already bound and skip the bind.
    for (TextureUnitStateGLES& unit : m_State.units)
        if (unit.texture == int(name))
            unit.Reset();
    GetTextureIDMap().erase(texture);
}

// Returns the GL name as an integer, or 0 for an unmapped ID; it never creates one.
uintptr_t GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    uintptr_t name = 0;
    return GetTextureIDMap().find(texture, name) ? name : 0;
}
