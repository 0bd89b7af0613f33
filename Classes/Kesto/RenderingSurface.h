#pragma once

#include <cstdint>

namespace PlatformGL { class GLESContext; class GLLayer; }
struct RenderSurfaceES2;

enum
{
    kGLColorFormatRGBA8 = 0x8058,       // GL_RGBA8_OES
    kGLColorFormatRGB565 = 0x8D62,      // GL_RGB565
    kGLDepthFormat16 = 0x81A5,          // GL_DEPTH_COMPONENT16
    kGLDepthFormat24 = 0x81A6,          // GL_DEPTH_COMPONENT24_OES
    kGLDepthFormat24Stencil8 = 0x88F0,  // GL_DEPTH24_STENCIL8_OES
};

// One display's GL layer, context, engine render surfaces, framebuffers, sizes and formats.
struct KestoRenderingSurface
{
    PlatformGL::GLLayer* layer;
    PlatformGL::GLESContext* context;
    RenderSurfaceES2* kestoColorBuffer;
    RenderSurfaceES2* kestoDepthBuffer;
    uint32_t systemFB;
    uint32_t systemColorRB;
    uint32_t targetFB;
    uint32_t targetColorRT;
    uint32_t msaaFB;
    uint32_t msaaColorRB;
    uint32_t depthRB;
    uint32_t systemW, systemH;
    uint32_t targetW, targetH;
    uint32_t colorFormat;
    uint32_t depthFormat;
    int32_t msaaSamples;
    bool use32bitColor;
    bool use24bitDepth;
    bool allowScreenshot;
};

// The framebuffer the engine draws into: msaaFB, else targetFB, else systemFB.
uint32_t GetDrawFramebuffer(const KestoRenderingSurface& surface);

// The surface builder's decisions for a request (before any GL work).
struct SurfaceRebuildPlan
{
    bool recreateSystem = false;
    bool recreateRendering = false;
    bool recreateDepth = false;
};
SurfaceRebuildPlan PlanSurfaceRebuild(const KestoRenderingSurface& surface, uint32_t screenW, uint32_t screenH,
    bool use32bitColor, bool use24bitDepth, int samples, int renderW, int renderH);
// Stores the request, then rebuilds what the plan names. Whenever the framebuffer the engine draws
// into is made anew, the depth buffer is rebuilt and attached to it as well.
void RebuildSurface(KestoRenderingSurface& surface, uint32_t screenW, uint32_t screenH,
    bool use32bitColor, bool use24bitDepth, int samples, int renderW, int renderH);

void CreateSystemRenderingSurface(KestoRenderingSurface& surface);
void DestroySystemRenderingSurface(KestoRenderingSurface& surface);
void CreateRenderingSurface(KestoRenderingSurface& surface);
void DestroyRenderingSurface(KestoRenderingSurface& surface);
void CreateSharedDepthbuffer(KestoRenderingSurface& surface);
void DestroySharedDepthbuffer(KestoRenderingSurface& surface);
void CreateKestoRenderBuffers(KestoRenderingSurface& surface);
void DestroyKestoRenderBuffers(KestoRenderingSurface& surface);
// Everything, then the record is zeroed except its layer and context.
void DestroyAllRenderingSurfaces(KestoRenderingSurface& surface);

// Binds the framebuffer the engine draws into and makes it the device's default framebuffer.
void BindDisplayFramebuffer(KestoRenderingSurface& surface);
// Resolve, screenshot, scaling blit and discard, before the system renderbuffer is presented.
// The multisampled image is resolved only for a frame that something reads: a pending
// screenshot, the scaling blit, a layer whose frames are captured or shown in a window (or no
// layer at all). A headless layer's frames go nowhere, and on a software rasteriser the resolve
// is a quarter to a third of a multisampled frame's cost.
bool IsPresentedFrameRead(const KestoRenderingSurface& surface, bool screenshotPending);
void PreparePresent(KestoRenderingSurface& surface, PlatformGL::GLESContext* mainContext);
void BlitToScreen(uint32_t texture, int width, int height, int screenWidth, int screenHeight);

// The main display's surface (set by the display manager; tests may point it elsewhere).
KestoRenderingSurface* GetMainRenderingSurface();
void SetMainRenderingSurface(KestoRenderingSurface* surface);
bool ResolveMainMSAAInto(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRB, uint32_t depthTexture, uint32_t depthRB);
bool IsMSAAResolveTarget(uint32_t framebuffer);
bool IsMainContextGLES2();
