#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES20;

// The back buffer of the OpenGL ES 2.0 device. Headless there is no framebuffer 0: the back
// buffer is the framebuffer the shell names whenever it binds a display's framebuffer. Only when
// the shell never named one is the current binding read, once, at first need.
// The render-texture format of a framebuffer with these channel bits (both OpenGL ES devices).
int RenderTextureFormatFromChannelBits(int red, int green, int blue, int alpha);
void SetDefaultFramebufferGLES20(unsigned framebuffer);
// Reads the default binding (when the shell named none) and the back buffer's formats, once.
void EnsureDefaultFramebufferGLES20();
unsigned GetDefaultFramebufferGLES20();
// Forgets the active targets and binds the back buffer.
void BindDefaultFramebufferGLES20();
// Back buffer colour format from its channel sizes (RenderTextureFormat), and its depth format.
int GetBackBufferColorFormatGLES20();
DepthBufferFormat GetBackBufferDepthFormatGLES20();
// The format of the first active colour surface, else the back buffer's.
int ActiveColorFormatGLES20();
// The active colour target is a colour (not a depth) surface. The back buffer always is.
bool ActiveColorTargetIsNotDepthGLES20();
// Forgets everything read and every active target (a new context, or tests).
void ResetDefaultFramebufferGLES20();

// A device colour or depth surface: a GL texture (2D or cube) or, without a texture id, a
// renderbuffer. Create flags: 2 mip-mapped colour, 4 sRGB colour, 8 depth compare sampling.
struct RenderSurfaceES2
{
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
    int flags = 0;
    bool isColor = false;
    bool hasStencil = false;
    bool discardPending = false;
    bool clearPending = false;
    unsigned renderbuffer = 0;
    // RenderTextureFormat of a colour surface, DepthBufferFormat of a depth surface.
    int format = 0;
    TextureDimension dimension = kTexDimNone;
};

// GL formats of a colour RenderTextureFormat; all 0 for formats the device cannot render.
struct GLColorFormatES2
{
    unsigned internalFormat, format, type;
};
GLColorFormatES2 GetColorFormatGLES20(int renderTextureFormat, bool sRGB);
unsigned GetMultisampleColorFormatGLES20(int renderTextureFormat);
// GL formats of a depth format: renderbuffer storage, texture format and type, and stencil.
struct GLDepthFormatES2
{
    unsigned renderbufferFormat, textureFormat, type;
    bool hasStencil;
};
GLDepthFormatES2 GetDepthFormatGLES20(int depthFormat);

RenderSurfaceES2* CreateRenderColorSurfaceGLES20(GfxDeviceGLES20& device, TextureID texture, int width, int height,
    int samples, TextureDimension dim, int format, uint32_t flags);
RenderSurfaceES2* CreateRenderDepthSurfaceGLES20(GfxDeviceGLES20& device, TextureID texture, int width, int height,
    int samples, int depthFormat, uint32_t flags);
void DestroyRenderSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceES2*& surface);
// 1 when the targets changed, 0 when they were already active.
int SetRenderTargetsGLES20(GfxDeviceGLES20& device, int count, RenderSurfaceES2* const* colors, RenderSurfaceES2* depth,
    int face);
void ResolveColorSurfaceGLES20(RenderSurfaceES2* source, RenderSurfaceES2* destination, unsigned drawFramebuffer,
    unsigned readFramebuffer);
void DiscardContentsGLES20(RenderSurfaceES2* surface);
RenderSurfaceES2* GetActiveRenderColorSurfaceGLES20();
RenderSurfaceES2* GetActiveRenderDepthSurfaceGLES20();
int GetActiveRenderTargetFaceGLES20();
void GrabIntoRenderTextureGLES20(GfxDeviceGLES20& device, RenderSurfaceES2* color, RenderSurfaceES2* depth, int x, int y,
    int width, int height);
// Clears the back buffer's colour and/or depth and stencil (tile GPUs, at frame start).
void ClearSurfacesOnBindGLES20(GfxDeviceGLES20& device, bool color, bool depthAndStencil);

// The framebuffer of a surface pair, made on first use; attachments are the caller's.
unsigned GetFramebufferForPairGLES20(const RenderSurfaceES2* color, const RenderSurfaceES2* depth);
int GetFramebufferCacheSizeGLES20();
// Deletes every cached framebuffer (with GL calls when deleteObjects) and empties the cache.
void ClearFramebufferCacheGLES20(bool deleteObjects);

// The display's own buffers as device surfaces (no GL storage is made or freed for them).
RenderSurfaceES2* WrapDisplayColorBuffer(RenderSurfaceES2* surface, unsigned texture, unsigned renderbuffer, int width,
    int height, bool is32Bit);
RenderSurfaceES2* WrapDisplayDepthBuffer(RenderSurfaceES2* surface, unsigned texture, unsigned renderbuffer, int width,
    int height, bool is24Bit);
void FreeDisplaySurface(RenderSurfaceES2* surface);
