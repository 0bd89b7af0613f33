// The present of a 640 x 960 screen whose engine renders at 320 x 480 (the scaled blit through
// the lower-resolution texture) against a present at the native size (no blit), both on the
// surfaceless context in this process. Each frame clears the engine's framebuffer, presents and
// waits for the GPU, so the software rasteriser's work is inside the time.
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLLayer.h"
#include <GLES2/gl2.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/BenchSmoke.h"

namespace
{
    double RunPresents(PlatformGL::GLESContext& context, int renderW, int renderH, int frames)
    {
        PlatformGL::GLLayer layer;
        layer.boundsWidth = 320;
        layer.boundsHeight = 480;
        layer.contentsScale = 2;
        KestoRenderingSurface surface;
        memset(&surface, 0, sizeof(surface));
        surface.layer = &layer;
        surface.context = &context;
        RebuildSurface(surface, 640, 960, true, true, 0, renderW, renderH);
        auto frame = [&] {
            BindDisplayFramebuffer(surface);
            glViewport(0, 0, surface.targetW, surface.targetH);
            glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            PreparePresent(surface, &context);
            GetGLSurfaceFunctions().bindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB);
            layer.PresentRenderbuffer();
            glFinish();
        };
        for (int i = 0; i < 5; ++i)
            frame();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        DestroyAllRenderingSurfaces(surface);
        return seconds / frames;
    }
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    if (frames < 1)
        frames = 1;
    PlatformGL::GLESContext* context = PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2);
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES context\n");
        return 1;
    }
    DetectGLSurfaceCapabilities();
    double native = RunPresents(*context, -1, -1, frames);
    double scaled = RunPresents(*context, 320, 480, frames);
    printf("present 640x960 native:          %8.3f ms\n", native * 1000.0);
    printf("present 320x480 scaled to screen: %8.3f ms\n", scaled * 1000.0);
    printf("ratio scaled / native: %.2f\n", scaled / native);
    PlatformGL::GLESContext::ClearCurrent();
    delete context;
    return 0;
}
