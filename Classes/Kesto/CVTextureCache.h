#pragma once

#include "Platform/Shell/MediaFoundation.h"

// A texture cache over the main display's GL context: it turns a frame's pixels into a GL
// texture, reusing texture names once flushed. Answers null or 0 when video frames cannot go
// into textures.
struct CVOpenGLESTextureCache;
struct CVOpenGLESTexture
{
    unsigned name = 0;
    bool flipped = false;
    CVOpenGLESTextureCache* cache = nullptr;
};

CVOpenGLESTextureCache* CreateCVTextureCache();
void ReleaseCVTextureCache(CVOpenGLESTextureCache* cache);
void FlushCVTextureCache(CVOpenGLESTextureCache* cache);
// Null for a null cache or image, or a failed creation ("Error at
// CVOpenGLESTextureCacheCreateTextureFromImage: %d"). The frame is copied within its own bounds.
CVOpenGLESTexture* CreateCVTextureFromImage(CVOpenGLESTextureCache* cache, const Platform::MediaFrame* image, int width, int height, unsigned format, unsigned internalFormat, unsigned type);
void ReleaseCVTexture(CVOpenGLESTexture* texture);
unsigned GetCVTextureName(const CVOpenGLESTexture* texture);
bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture);

// Uploads BGRA rows (top first) as an RGBA texture into the bound GL_TEXTURE_2D. Copies at most
// the frame's own rows and row length.
void UploadBGRAFrameToBoundTexture(const Platform::MediaFrame& frame, int width, int height);

// Tests: whether video may go into textures (-1: ask the display manager), and the status the
// next cache creations answer (0: success).
void SetVideoToTextureOverride(int allowed);
bool VideoToTextureAvailable();
void SetCVTextureCacheCreateStatus(int status);
void SetCVTextureFromImageStatus(int status);
