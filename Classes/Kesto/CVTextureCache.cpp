#include "Classes/Kesto/CVTextureCache.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/GL/GLExtensions.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

struct CVOpenGLESTextureCache
{
    std::vector<unsigned> freeNames;
    std::vector<CVOpenGLESTexture*> live;
    std::vector<unsigned> released;
};

namespace
{
    int s_VideoToTexture = -1;
    int s_CreateStatus = 0;
    int s_FromImageStatus = 0;
}

void SetVideoToTextureOverride(int allowed) { s_VideoToTexture = allowed; }
void SetCVTextureCacheCreateStatus(int status) { s_CreateStatus = status; }
void SetCVTextureFromImageStatus(int status) { s_FromImageStatus = status; }

bool VideoToTextureAvailable()
{
    if (s_VideoToTexture >= 0)
        return s_VideoToTexture != 0;
    return CanPlayVideoToTexture();
}

CVOpenGLESTextureCache* CreateCVTextureCache()
{
    if (!VideoToTextureAvailable())
        return nullptr;
    if (s_CreateStatus != 0)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", s_CreateStatus);
        return nullptr;
    }
    return new CVOpenGLESTextureCache();
}

void ReleaseCVTextureCache(CVOpenGLESTextureCache* cache)
{
    if (cache == nullptr)
        return;
    FlushCVTextureCache(cache);
    for (CVOpenGLESTexture* texture : cache->live)
        texture->cache = nullptr;
    for (CVOpenGLESTexture* texture : cache->live)
        cache->freeNames.push_back(texture->name);
    if (!cache->freeNames.empty())
        glDeleteTextures((int)cache->freeNames.size(), cache->freeNames.data());
    delete cache;
}

void FlushCVTextureCache(CVOpenGLESTextureCache* cache)
{
    if (cache == nullptr || !VideoToTextureAvailable())
        return;
    cache->freeNames.insert(cache->freeNames.end(), cache->released.begin(), cache->released.end());
    cache->released.clear();
}

// A pixel at a time as one word (blue and red change places), which the compiler vectorises.
static void SwizzleBGRARow(const unsigned char* src, unsigned char* dst, int pixels)
{
    for (int x = 0; x < pixels; ++x)
    {
        uint32_t p;
        memcpy(&p, src + 4 * x, 4);
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        memcpy(dst + 4 * x, &p, 4);
    }
}

void UploadBGRAFrameToBoundTexture(const Platform::MediaFrame& frame, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    // A frame that fills the texture row for row goes to the driver as it is, where BGRA
    // textures are supported.
    const bool wholeFrame = width > 0 && height > 0 && frame.width == width && frame.height == height &&
        frame.bytesPerRow == width * 4 && frame.pixels.size() >= (size_t)width * height * 4;
    if (wholeFrame && IsGLExtensionSupported("GL_EXT_texture_format_BGRA8888"))
    {
        GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.pixels.data()));
        return;
    }
    // One scratch buffer per thread; cleared only when the frame does not cover it.
    static thread_local std::vector<unsigned char> rgba;
    rgba.resize((size_t)width * height * 4);
    const int rows = std::min(height, frame.height);
    const int rowBytes = std::min(std::min(width, frame.width) * 4, frame.bytesPerRow);
    if (rows < height || rowBytes < width * 4 || (size_t)frame.bytesPerRow * rows > frame.pixels.size())
        std::fill(rgba.begin(), rgba.end(), 0);
    for (int y = 0; y < rows; ++y)
    {
        const size_t src = (size_t)y * frame.bytesPerRow;
        if (src + rowBytes > frame.pixels.size())
            break;
        SwizzleBGRARow(&frame.pixels[src], &rgba[(size_t)y * width * 4], rowBytes / 4);
    }
    // Other frames are swizzled here: GLES takes GL_BGRA only with a matching internal format.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.empty() ? nullptr : rgba.data()));
}

CVOpenGLESTexture* CreateCVTextureFromImage(CVOpenGLESTextureCache* cache, const Platform::MediaFrame* image, int width, int height, unsigned format, unsigned internalFormat, unsigned type)
{
    (void)format;
    (void)internalFormat;
    (void)type;
    if (cache == nullptr || image == nullptr || !VideoToTextureAvailable())
        return nullptr;
    if (s_FromImageStatus != 0 || width <= 0 || height <= 0)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", s_FromImageStatus != 0 ? s_FromImageStatus : -6661);
        return nullptr;
    }
    CVOpenGLESTexture* texture = new CVOpenGLESTexture();
    texture->cache = cache;
    if (!cache->freeNames.empty())
    {
        texture->name = cache->freeNames.back();
        cache->freeNames.pop_back();
    }
    else
    {
        GLES_CHK(glGenTextures(1, &texture->name));
    }
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture->name));
    UploadBGRAFrameToBoundTexture(*image, width, height);
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    cache->live.push_back(texture);
    return texture;
}

void ReleaseCVTexture(CVOpenGLESTexture* texture)
{
    if (texture == nullptr)
        return;
    if (CVOpenGLESTextureCache* cache = texture->cache)
    {
        cache->live.erase(std::remove(cache->live.begin(), cache->live.end(), texture), cache->live.end());
        cache->released.push_back(texture->name);
    }
    else if (texture->name != 0)
    {
        glDeleteTextures(1, &texture->name);
    }
    delete texture;
}

unsigned GetCVTextureName(const CVOpenGLESTexture* texture)
{
    return texture != nullptr ? texture->name : 0;
}

bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture)
{
    return texture != nullptr && texture->flipped;
}
