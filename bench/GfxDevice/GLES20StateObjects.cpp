// Sets one blend, depth and stencil object 10,000 times on the OpenGL ES 2.0 device (each set
// after the first is a pointer comparison) against two different objects of each kind set in
// turn (every set reaches GL). Prints the time of each and their ratio, best and median of five
// interleaved rounds.
// Goal: setting two objects in turn at least 5 times the cost of setting the same one again (a set of the same object is a pointer comparison)
// Usage: bench_GLES20StateObjects [rounds]   (default 10000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
struct States
{
    const DeviceBlendState* blend;
    const DeviceDepthState* depth;
    const DeviceStencilState* stencil;
};

States MakeStates(GfxDeviceGLES20& device, bool second)
{
    GfxBlendState blend;
    if (second)
    {
        blend.srcBlend = blend.srcBlendAlpha = kBlendSrcAlpha;
        blend.dstBlend = blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    }
    GfxDepthState depth;
    depth.depthFunc = second ? kFuncLEqual : kFuncLess;
    depth.depthWrite = second ? 0 : 1;
    GfxStencilState stencil;
    stencil.stencilEnable = second ? 1 : 0;
    return { device.CreateBlendState(blend), device.CreateDepthState(depth), device.CreateStencilState(stencil) };
}

double Run(GfxDeviceGLES20& device, const States& a, const States& b, int rounds)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        const States& s = (i & 1) != 0 ? b : a;
        device.SetBlendState(s.blend, 0.0f);
        device.SetDepthState(s.depth);
        device.SetStencilState(s.stencil, 0);
    }
    device.FinishRendering();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(10000, 10);
    if (rounds <= 0)
        rounds = 10000;
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    GetGraphicsCaps().hasTwoSidedStencil = true;
    GfxDeviceGLES20 device;
    const States first = MakeStates(device, false);
    const States second = MakeStates(device, true);
    Run(device, first, second, rounds / 10 + 1);   // warm-up
    double same = 1e30, alternating = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < BenchCount(5, 1); ++round)
    {
        const double s = Run(device, first, first, rounds), a = Run(device, first, second, rounds);
        same = std::min(same, s);
        alternating = std::min(alternating, a);
        ratios.push_back(s > 0.0 ? a / s : 0.0);
    }
    printf("one object of each kind set %d times: %.3f ms (best)\n", rounds, same * 1000.0);
    printf("two objects of each kind in turn:     %.3f ms (best)\n", alternating * 1000.0);
    PrintBenchGoal("ratio (in turn / same)", ratios, AtLeast(5.0), "%.1f");
    return 0;
}
