// Halving a 1024 x 1024 RGBA32 image with bilinear filtering (as mip-map generation does)
// against nearest-neighbour halving of the same image: each round times a batch of passes of
// each, interleaved; prints both times and their ratio, best and median of five rounds.
// Goal: filtered / nearest at most 8
// Usage: bench_FilteredHalving [passes a round]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    double TimeHalving(ImageReference& dst, const ImageReference& src, int mode, int runs)
    {
        dst.BlitImage(src, mode);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            dst.BlitImage(src, mode);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : BenchCount(50, 1);
    const int rounds = BenchCount(5, 1);
    Image src(1024, 1024, kTexFormatRGBA32), dst(512, 512, kTexFormatRGBA32);
    for (int i = 0; i < 1024 * 1024 * 4; ++i)
        src.GetImageData()[i] = uint8_t(i * 2654435761u >> 24);
    std::vector<double> nearest, filtered, ratio;
    for (int round = 0; round < rounds; ++round)
    {
        nearest.push_back(TimeHalving(dst, src, 1, runs) * 1e3);
        filtered.push_back(TimeHalving(dst, src, 2, runs) * 1e3);
        ratio.push_back(filtered.back() / nearest.back());
    }
    const BenchRoundFigures n = FiguresOfRounds(nearest, BenchGoalKind::kAtMost);
    const BenchRoundFigures f = FiguresOfRounds(filtered, BenchGoalKind::kAtMost);
    printf("halve 1024x1024 RGBA32 nearest:  %.3f ms best, %.3f ms median\n", n.best, n.median);
    printf("halve 1024x1024 RGBA32 filtered: %.3f ms best, %.3f ms median\n", f.best, f.median);
    PrintBenchGoal("filtered / nearest", ratio, AtMost(8.0));
    return 0;
}
