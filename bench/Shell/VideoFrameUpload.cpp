// Per-frame video upload through the texture cache (a 640 x 480 BGRA frame made into a texture)
// against a plain glTexImage2D of the same frame's bytes, and the camera's row-flipping copy into
// a texture buffer against a memcpy of the same buffer. Both on the surfaceless context; each GL
// frame waits for the GPU. The upload's ratio: best and median of five rounds.
// Goal: the texture-cache upload at most 2 times glTexImage2D
#include "Classes/Kesto/CVTextureCache.h"
#include "Classes/Kesto/CameraCapture.h"
#include "Platform/GL/GLESContext.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "bench/BenchGoal.h"

namespace
{
    template <typename F>
    double Seconds(int runs, F f)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

int main()
{
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (!context || !context->MakeCurrent())
    {
        printf("no GLES context\n");
        return 1;
    }
    SetVideoToTextureOverride(1);
    const int w = 640, h = 480, frames = 60;
    std::shared_ptr<Platform::MediaFrame> frame = Platform::MediaFrame::MakeBGRA(w, h, Platform::CMTimeZero(), 10, 20, 30, 255);

    CVOpenGLESTextureCache* cache = CreateCVTextureCache();
    CVOpenGLESTexture* texture = nullptr;
    GLuint plain = 0;
    glGenTextures(1, &plain);
    // Five rounds, interleaved, after one frame each way: the driver's first upload loads code
    // and maps memory once per process.
    double cached = 1e9, direct = 1e9;
    std::vector<double> ratios;
    for (int round = 0; round < 6; ++round)
    {
        const int runs = round == 0 ? 1 : frames;
        const double cachedRound = Seconds(runs, [&] {
            ReleaseCVTexture(texture);
            FlushCVTextureCache(cache);
            texture = CreateCVTextureFromImage(cache, frame.get(), w, h, 0x80E1, GL_RGBA, GL_UNSIGNED_BYTE);
            glFinish();
        });
        glBindTexture(GL_TEXTURE_2D, plain);
        const double directRound = Seconds(runs, [&] {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame->pixels.data());
            glFinish();
        });
        if (round > 0)
        {
            cached = std::min(cached, cachedRound);
            direct = std::min(direct, directRound);
            ratios.push_back(cachedRound / directRound);
        }
    }
    ReleaseCVTexture(texture);
    ReleaseCVTextureCache(cache);
    glDeleteTextures(1, &plain);
    printf("texture-cache upload: %.3f ms/frame, glTexImage2D: %.3f ms/frame (best)\n", cached * 1000 / frames, direct * 1000 / frames);
    PrintBenchGoal("texture-cache upload / glTexImage2D", ratios, AtMost(2.0));

    std::vector<unsigned char> buffer(frame->pixels.size());
    const int copies = 500;
    const double flipped = Seconds(copies, [&] { CopyFrameRowsFlipped(*frame, buffer.data(), w * 4, h); });
    const double plainCopy = Seconds(copies, [&] {
        memcpy(buffer.data(), frame->pixels.data(), buffer.size());
        asm volatile("" : : "r"(buffer.data()) : "memory");
    });
    printf("camera row-flipping copy: %.3f ms, memcpy: %.3f ms, ratio %.2f\n", flipped * 1000 / copies, plainCopy * 1000 / copies, flipped / plainCopy);
    return 0;
}
