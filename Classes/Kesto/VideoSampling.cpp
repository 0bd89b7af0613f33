/*
 * Turns decoded frames into GL textures, either through a texture cache or by uploading into two
 * textures in turn. Init picks the way and Release undoes it; Upload and Current follow whichever
 * field is set. The calls need the GL context that owns the textures to be current.
 */
#include "Classes/Kesto/VideoSampling.h"
#include "Classes/Kesto/GlesHelpers.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstring>

void VideoSamplingInit(CMVideoSampling* sampling)
{
    // Zero means "not held" in each field, and Release relies on it. Initialising a sampling still
    // in use would lose its handles.
    memset(sampling, 0, sizeof(*sampling));
    if (VideoToTextureAvailable())
        sampling->cvTextureCache = CreateCVTextureCache();
    else
        GLES_CHK(glGenTextures(2, sampling->glTex));
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    // The texture goes before the cache it came from. Clearing the fields makes a second release
    // do nothing.
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
    }
    if (sampling->cvTextureCache != nullptr)
    {
        ReleaseCVTextureCache(sampling->cvTextureCache);
        sampling->cvTextureCache = nullptr;
    }
    if (sampling->glTex[0] != 0 || sampling->glTex[1] != 0)
        GLES_CHK(glDeleteTextures(2, sampling->glTex));
    sampling->glTex[0] = sampling->glTex[1] = 0;
}

unsigned VideoSamplingUploadSampleBuffer(CMVideoSampling* sampling, const Platform::SampleBuffer& buffer, int width, int height)
{
    const Platform::MediaFrame* image = buffer.get();
    unsigned answer = 0;
    if (sampling->cvTextureCache != nullptr)
    {
        // The previous frame's texture is released before the flush, so the cache can let go of
        // it. A name returned earlier is therefore not to be used after the next upload.
        if (sampling->cvTextureCacheTexture != nullptr)
        {
            ReleaseCVTexture(sampling->cvTextureCacheTexture);
            sampling->cvTextureCacheTexture = nullptr;
        }
        FlushCVTextureCache(sampling->cvTextureCache);
        sampling->cvTextureCacheTexture = CreateCVTextureFromImage(sampling->cvTextureCache, image, width, height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
        answer = GetCVTextureName(sampling->cvTextureCacheTexture);
    }
    else
    {
        if (image == nullptr || sampling->glTex[1] == 0)
            return 0;
        // Index 1 is filled, then swapped to index 0, the one on show. Names { 7, 8 } become { 8,
        // 7 } after one upload and { 7, 8 } after the next.
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, sampling->glTex[1]));
        UploadBGRAFrameToBoundTexture(*image, width, height);
        const unsigned filled = sampling->glTex[1];
        sampling->glTex[1] = sampling->glTex[0];
        sampling->glTex[0] = filled;
        answer = filled;
    }
    if (answer == 0)
        return 0;
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, answer));
    // Without mipmaps the default minifying filter would leave the texture incomplete, and ES 2
    // needs edge clamping for sizes that are not powers of two.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return answer;
}

unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr ? GetCVTextureName(sampling->cvTextureCacheTexture) : sampling->glTex[0];
}
