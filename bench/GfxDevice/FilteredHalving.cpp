// links: KestoGfxDevice
// Halving a 1024 x 1024 RGBA32 image with bilinear filtering (as mip-map generation does)
// against nearest-neighbour halving of the same image.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"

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
    const int runs = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 50;
    Image src(1024, 1024, kTexFormatRGBA32), dst(512, 512, kTexFormatRGBA32);
    for (int i = 0; i < 1024 * 1024 * 4; ++i)
        src.GetImageData()[i] = uint8_t(i * 2654435761u >> 24);
    const double nearest = TimeHalving(dst, src, 1, runs);
    const double filtered = TimeHalving(dst, src, 2, runs);
    printf("halve 1024x1024 RGBA32 nearest:  %8.3f ms\n", nearest * 1000.0);
    printf("halve 1024x1024 RGBA32 filtered: %8.3f ms\n", filtered * 1000.0);
    printf("ratio filtered / nearest: %.2f\n", filtered / nearest);
    return 0;
}
