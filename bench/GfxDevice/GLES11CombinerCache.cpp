// The OpenGL ES 1.1 device applying the same two-stage combiner set and property sheet again and
// again, as the vertex-lit loop does for objects that share a material: with the combiner cache
// (the loop's flag set) against without it.
#include "Platform/GL/GLESContext.h"
#include "Runtime/Camera/RenderLoops/VertexLitLoopFlag.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <chrono>
#include <cstdio>
#include <memory>

int main()
{
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI1));
    if (!context || !context->MakeCurrent())
    {
        printf("no GLES context\n");
        return 1;
    }
    GfxDevice* device = CreateGfxDeviceGLES();
    SetGfxDevice(device);
    ShaderLang::PassTextureStages stages[2];
    stages[0].colorCombiner = 0x02010100u;
    stages[1].colorCombiner = 0x01010300u;
    TextureCombinersHandle combiners = device->CreateTextureCombiners(2, stages);
    const int calls = 200000;
    auto run = [&](bool cached) {
        SetVertexLitLoopActive(cached);
        device->SetTextureCombiners(combiners, nullptr);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            device->SetTextureCombiners(combiners, nullptr);
        SetVertexLitLoopActive(false);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double off = run(false);
    const double on = run(true);
    printf("same combiner set %d times: cache on %.3f ms, off %.3f ms, ratio %.2f\n", calls, on * 1000, off * 1000,
        on / off);
    device->DeleteTextureCombiners(combiners);
    SetGfxDevice(nullptr);
    KESTO_DELETE(device, kMemGfxDevice);
    return 0;
}
