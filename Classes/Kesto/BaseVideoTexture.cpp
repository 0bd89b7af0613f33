/*
 * Keeps a video frame in a CPU buffer and copies it into an OpenGL ES texture. InitVideoMemory
 * fixes the sizes and must come before UploadFrame, which creates the texture on first use and
 * records its GL name under the engine's texture ID. SetTexture later looks that name up to bind
 * it, and SetTextureParams then acts on whatever is bound.
 */
#include "Classes/Kesto/BaseVideoTexture.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstring>

namespace
{
    // At 0, texture sizes are rounded up to powers of two; any other level keeps the video's own
    // size.
    int s_NPOTSupport = 2;

    // Gives 1024 for 640 and 512 for 512; anything below 1 gives 1. The bound stops the shift
    // before it overflows an int.
    int NextPowerOfTwo(int v)
    {
        int p = 1;
        while (p < v && p < (1 << 30))
            p <<= 1;
        return p;
    }
}

void SetVideoTextureNPOTSupport(int level) { s_NPOTSupport = level; }
int GetVideoTextureNPOTSupport() { return s_NPOTSupport; }

BaseVideoTexture::~BaseVideoTexture()
{
    UnloadFromGfxDevice(true);
}

bool BaseVideoTexture::SetReadable(bool readable)
{
    if (!CanSetReadable(readable))
        return false;
    m_IsReadable = readable;
    return true;
}

// With support level 0, a 640 x 480 video gets a 1024 x 512 texture and a 641 x 481 buffer. The
// extra column and row exist only where the texture is larger than the video, and UploadFrame
// fills them.
void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    m_VideoWidth = width;
    m_VideoHeight = height;
    const bool pot = s_NPOTSupport == 0;
    m_TextureWidth = pot ? NextPowerOfTwo(width) : width;
    m_TextureHeight = pot ? NextPowerOfTwo(height) : height;
    m_BufferWidth = width + (m_TextureWidth > width ? 1 : 0);
    m_BufferHeight = height + (m_TextureHeight > height ? 1 : 0);
    // Only readable textures keep their pixels on this side.
    if (m_IsReadable)
        m_ImageBuffer.assign((size_t)GetRowBytesFromWidthAndFormat(m_BufferWidth, 37) * m_BufferHeight, 0);
    else
        ReleaseVideoMemory();
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    // The swap gives the memory back, which clear would not; the empty buffer also makes
    // UploadFrame do nothing.
    std::vector<unsigned char>().swap(m_ImageBuffer);
}

void BaseVideoTexture::UploadFrame()
{
    if (m_ImageBuffer.empty())
        return;
    const int rowBytes = GetRowBytesFromWidthAndFormat(m_BufferWidth, 37);
    unsigned char* p = m_ImageBuffer.data();
    // Repeats the last pixel of each row in the spare column, so that linear filtering at the
    // video's edge doesn't mix in unset texels. The spare row is copied afterwards and so includes
    // the corner.
    if (m_BufferWidth > m_VideoWidth)
        for (int y = 0; y < m_VideoHeight; ++y)
            memcpy(p + (size_t)y * rowBytes + m_VideoWidth * 4, p + (size_t)y * rowBytes + (m_VideoWidth - 1) * 4, 4);
    if (m_BufferHeight > m_VideoHeight)
        memcpy(p + (size_t)m_VideoHeight * rowBytes, p + (size_t)(m_VideoHeight - 1) * rowBytes, rowBytes);

    std::vector<unsigned char> rgba(m_ImageBuffer.size());
    // Swaps bytes 0 and 2 of each pixel, turning BGRA into the RGBA order that the upload names.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    {
        rgba[i] = p[i + 2];
        rgba[i + 1] = p[i + 1];
        rgba[i + 2] = p[i];
        rgba[i + 3] = p[i + 3];
    }
    if (m_GLName == 0)
        GLES_CHK(glGenTextures(1, &m_GLName));
    SetTextureIDMapping(GetTextureID(), m_GLName);
    // Storage is made only when the size changes; other frames just overwrite the texels.
    if (m_AllocatedWidth != m_TextureWidth || m_AllocatedHeight != m_TextureHeight)
    {
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_GLName));
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_TextureWidth, m_TextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        m_AllocatedWidth = m_TextureWidth;
        m_AllocatedHeight = m_TextureHeight;
    }
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_GLName));
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(m_BufferWidth, m_TextureWidth), std::min(m_BufferHeight, m_TextureHeight), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    ++m_Uploads;
}

void BaseVideoTexture::UnloadFromGfxDevice(bool)
{
    if (m_GLName != 0)
    {
        glDeleteTextures(1, &m_GLName);
        m_GLName = 0;
    }
    // Forgetting the size makes the next upload allocate storage for its new GL name.
    m_AllocatedWidth = m_AllocatedHeight = 0;
}

void SetTexture(int unit, int dimension, int textureID, float bias)
{
    (void)dimension;
    (void)bias;
    unsigned name = 0;
    FindTextureIDMapping(textureID, name);
    GLES_CHK(glActiveTexture(GL_TEXTURE0 + unit));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, name));
}

// The texture ID is ignored: the settings go to the texture bound on the active unit, so
// SetTexture has to come first. Mipmaps affect only the minifying filter, as GL has no mipmapped
// magnifying one.
void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap)
{
    (void)textureID;
    (void)dimension;
    (void)anisoLevel;
    const int filter = filterMode == kTexFilterPoint ? GL_NEAREST : GL_LINEAR;
    const int minFilter = hasMipMap ? (filterMode == kTexFilterPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : filter;
    const int wrap = wrapMode == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
}
