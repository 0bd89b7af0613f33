// A script's new Texture2D(1024, 1024) (ARGB32 with a mip chain) made and applied on the OpenGL
// ES 2.0 device, its block cleared when it is made: against the same bytes allocated without
// clearing and uploaded. On the surfaceless context; each upload waits for the GPU. Five rounds,
// interleaved: best and median of their ratios.
// Goal: made, cleared and applied at most 1.1 times the uncleared upload
#include "Platform/GL/GLESContext.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include "bench/BenchGoal.h"

namespace
{
    template <typename F>
    double Best(int rounds, int runs, F f)
    {
        double best = 1e30;
        for (int r = 0; r < rounds; ++r)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < runs; ++i)
                f();
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs);
        }
        return best;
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
    GfxDevice* device = CreateGfxDeviceGLES20();
    if (device == nullptr)
    {
        printf("no device\n");
        return 1;
    }
    SetGfxDevice(device);
    RegisterClass_Object();
    Texture2D::RegisterClassStatic();
    Object::InitializeAllClasses();

    const int size = 1024, levels = 11, rounds = 5, runs = 10;
    const int64_t bytes = CalculateImageMipMapSize(size, size, kTexFormatARGB32) + 4;
    auto made = [&] {
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
        texture->InitTexture(size, size, kTexFormatARGB32, Texture2D::kMipmapMask, 1, 0);
        texture->Apply(false, false);
        glFinish();
        DestroySingleObject(texture);
    };
    const TextureID id = device->CreateTextureID();
    auto uncleared = [&] {
        uint8_t* block = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemTexture, size_t(bytes), 32));
        device->UploadTexture2D(id, kTexDim2D, block, int(bytes - 4), size, size, kTexFormatARGB32, levels, 1, 0, 0, 0);
        glFinish();
        KESTO_FREE(kMemTexture, block);
    };
    made();
    uncleared();
    double baseline = 1e30, texture = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const double b = Best(1, runs, uncleared), t = Best(1, runs, made);
        baseline = std::min(baseline, b);
        texture = std::min(texture, t);
        ratios.push_back(t / b);
    }
    device->DeleteTexture(id);
    printf("new Texture2D(1024, 1024) made, cleared and applied %.3f ms / uncleared block uploaded %.3f ms (best)\n", texture * 1000,
        baseline * 1000);
    PrintBenchGoal("made / uncleared", ratios, AtMost(1.1));
    SetGfxDevice(nullptr);
    KESTO_DELETE(device, kMemGfxDevice);
    return 0;
}
