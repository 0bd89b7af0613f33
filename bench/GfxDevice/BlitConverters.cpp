// The hand-written RGB565 -> ARGB8888 converter against the generic shift-and-mask path for the
// same pair (the same layouts under a format word no known layout has), over a 1024 x 1024 image:
// each round times a batch of each, interleaved; best and median of five rounds.
// Goal: generic / dedicated at least 1.5
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Blitter/Blitter.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    double TimeBlits(const BlitSurface& dst, const BlitSurface& src, int runs)
    {
        Blit(dst, src, kBlitCopy);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            Blit(dst, src, kBlitCopy);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : BenchCount(20, 1);
    const int side = 1024;
    std::vector<uint16_t> src(size_t(side) * side);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint16_t(i * 2654435761u >> 16);
    std::vector<uint32_t> dst(size_t(side) * side);
    const PixelFormatDescriptor from = GetKnownPixelFormat(kKnownRGB565), to = GetKnownPixelFormat(kKnownARGB8888);
    PixelFormatDescriptor genericFrom = from, genericTo = to;
    genericFrom.format |= 0x00010000u;
    genericTo.format |= 0x00010000u;
    double dedicated = 1e30, generic = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < BenchCount(5, 1); ++round)
    {
        const double d = TimeBlits(MakeBlitSurface(side, side, side * 4, to, dst.data()), MakeBlitSurface(side, side, side * 2, from, src.data()),
            runs);
        const double g = TimeBlits(MakeBlitSurface(side, side, side * 4, genericTo, dst.data()),
            MakeBlitSurface(side, side, side * 2, genericFrom, src.data()), runs);
        dedicated = std::min(dedicated, d);
        generic = std::min(generic, g);
        ratios.push_back(g / d);
    }
    printf("RGB565 -> ARGB8888 1024x1024 dedicated: %8.3f ms (best)\n", dedicated * 1000.0);
    printf("RGB565 -> ARGB8888 1024x1024 generic:   %8.3f ms (best)\n", generic * 1000.0);
    PrintBenchGoal("generic / dedicated", ratios, AtLeast(1.5));
    return 0;
}
