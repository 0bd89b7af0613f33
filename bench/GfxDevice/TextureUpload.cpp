// The OpenGL ES 2.0 device uploading a 1024 x 1024 mip chain: ARGB32, converted level by level
// into RGBA32 through the blitter, against the same chain already in RGBA32 (handed to GL as it
// is). On the surfaceless context; each upload waits for the GPU.
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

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
    GfxDevice* device = CreateGfxDeviceGLES20();
    if (device == nullptr)
    {
        printf("no device\n");
        return 1;
    }
    SetGfxDevice(device);
    const int size = 1024, levels = 11, runs = 20;
    std::vector<uint8_t> chain(size_t(CalculateImageMipMapSize(size, size, kTexFormatRGBA32)));
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i] = uint8_t(i * 7);
    const TextureID id = device->CreateTextureID();
    auto upload = [&](int format) {
        device->UploadTexture2D(id, kTexDim2D, chain.data(), int(chain.size()), size, size, format, levels, 1, 0, 0, 0);
        glFinish();
    };
    upload(kTexFormatRGBA32);
    const double direct = Seconds(runs, [&] { upload(kTexFormatRGBA32); });
    const double converted = Seconds(runs, [&] { upload(kTexFormatARGB32); });
    device->DeleteTexture(id);
    printf("1024^2 mip chain upload: ARGB32 (converted) %.3f ms, RGBA32 %.3f ms, ratio %.2f\n",
        converted * 1000 / runs, direct * 1000 / runs, converted / direct);
    SetGfxDevice(nullptr);
    KESTO_DELETE(device, kMemGfxDevice);
    return 0;
}
