// Draws a triangle 10,000 times with the fixed-function state unchanged, so each draw's
// preparation finds its generated program in the cache, against a raw glUseProgram plus the same
// draw. Prints both times and their ratio.
// Usage: bench_GLES2GeneratedProgram [draws]   (default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <GLES2/gl2.h>
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "bench/BenchSmoke.h"

int main(int argc, char** argv)
{
    int draws = argc > 1 ? atoi(argv[1]) : BenchCount(10000, 10);
    if (draws <= 0)
        draws = 10000;
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    InitGraphicsCapsGLES20();
    GfxDeviceGLES20 device;
    SetGfxDevice(&device);
    const float triangle[9] = { -1, -1, 0, 1, -1, 0, 0, 1, 0 };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, triangle);
    device.SetVertexColorsPresent(false);
    device.BeforeDrawCall(false);   // generates the program once
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i)
    {
        device.BeforeDrawCall(false);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glFinish();
    const double cached = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i)
    {
        glUseProgram(GLuint(program));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glFinish();
    const double raw = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%d draws with a cached generated program: %.3f ms\n", draws, cached * 1000.0);
    printf("%d raw glUseProgram plus draw:            %.3f ms\n", draws, raw * 1000.0);
    printf("ratio (cached / raw): %.2f\n", raw > 0.0 ? cached / raw : 0.0);
    glDisableVertexAttribArray(0);
    SetGfxDevice(nullptr);
    return 0;
}
