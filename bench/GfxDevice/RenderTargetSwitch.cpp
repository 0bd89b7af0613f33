// Switches between two render-target pairs 2,000 times on the OpenGL ES 2.0 device (each pair's
// framebuffer comes from the cache) against the same switches with a framebuffer generated,
// attached and deleted for every switch.
// Prints the time of each and their ratio.
// Usage: bench_RenderTargetSwitch [rounds] [touch]   (default 2000, no touch)
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "bench/BenchSmoke.h"

namespace
{
struct Pair
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
};

// Each call makes a texture id of its own, so two pairs share no surface. The color is a texture
// and the depth a 16-bit surface, both 64 x 64. A Pair frees nothing by itself: main destroys both
// surfaces through the device.
Pair MakePair(GfxDeviceGLES20& device)
{
    const TextureID id = device.CreateTextureID();
    return { device.CreateRenderColorSurface(id, 64, 64, 1, kTexDim2D, kRTFormatARGB32, 0),
        device.CreateRenderDepthSurface(0, 64, 64, 1, kDepthFormat16, 0) };
}

// Set once in main before the first switch and read by both loops, so the cached and the fresh
// switches do the same extra work.
bool s_Touch = false;

// With "touch", one scissored pixel is cleared after each switch so the driver validates and
// uses the binding (on a software driver that flush dominates both ways).
void Touch()
{
    if (s_Touch)
        glClear(GL_COLOR_BUFFER_BIT);
}

// glClear obeys the scissor box, so a touch writes one pixel instead of all 4,096 of a 64 x 64
// target. The scissor belongs to the context and not to a framebuffer, so one call before the
// loops covers every framebuffer bound later.
void ScissorOnePixel()
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
}

// Even rounds take the first pair and odd rounds the second, so consecutive rounds never ask for
// the same targets.
double Cached(GfxDeviceGLES20& device, const Pair& a, const Pair& b, int rounds)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        const Pair& p = (i & 1) != 0 ? b : a;
        RenderSurfaceHandle colors[1] = { p.color };
        device.SetRenderTargets(1, colors, p.depth, -1);
        Touch();
    }
    device.FinishRendering();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the pairs in the same order as Cached but calls GL directly, going round the device's
// SetRenderTargets. Generating, attaching, unbinding and deleting all fall inside the timed loop.
double Fresh(GfxDeviceGLES20& device, const Pair& a, const Pair& b, int rounds)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        const RenderSurfaceES2* color = static_cast<const RenderSurfaceES2*>(((i & 1) != 0 ? b : a).color);
        const RenderSurfaceES2* depth = static_cast<const RenderSurfaceES2*>(((i & 1) != 0 ? b : a).depth);
        uintptr_t texture = 0;
        // A surface holds the device's texture id, while glFramebufferTexture2D needs the GL name,
        // which this map supplies. The lookup counts in the fresh time.
        GetTextureIDMap().find(color->textureID, texture);
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        Touch();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Deletes only the framebuffer object. The texture and the renderbuffer stay alive and are
        // attached again two rounds later.
        glDeleteFramebuffers(1, &fb);
    }
    device.FinishRendering();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    if (rounds <= 0)
        rounds = 2000;
    // The word is taken only as the second argument, so a round count has to come before it, as in
    // "2000 touch".
    s_Touch = argc > 2 && std::string(argv[2]) == "touch";
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    InitGraphicsCapsGLES20();
    GfxDeviceGLES20 device;
    SetDefaultFramebufferGLES20(0);
    Pair a = MakePair(device);
    Pair b = MakePair(device);
    if (a.color == nullptr || b.color == nullptr)
    {
        fprintf(stderr, "no render surfaces on this device\n");
        return 1;
    }
    ScissorOnePixel();
    // 2000 rounds give 201 warm-up switches. From 10 rounds up there are at least two, enough to
    // visit both pairs before anything is timed.
    Cached(device, a, b, rounds / 10 + 1);   // warm-up
    const double fresh = Fresh(device, a, b, rounds);
    const double cached = Cached(device, a, b, rounds);
    printf("two cached target pairs switched %d times:        %.3f ms\n", rounds, cached * 1000.0);
    printf("a freshly generated framebuffer for each switch: %.3f ms\n", fresh * 1000.0);
    printf("ratio (fresh / cached): %.1f\n", cached > 0.0 ? fresh / cached : 0.0);
    RenderSurfaceHandle colors[1] = { nullptr };
    // Neither pair may still be the current target when its surfaces are destroyed below, so the
    // targets are set to null first.
    device.SetRenderTargets(1, colors, nullptr, -1);
    for (Pair* p : { &a, &b })
    {
        device.DestroyRenderSurface(p->color);
        device.DestroyRenderSurface(p->depth);
    }
    return 0;
}
