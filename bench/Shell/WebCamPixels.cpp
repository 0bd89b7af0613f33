// The camera texture's GetPixels32 conversion of a 640 x 480 frame (BGRA rows with a padding
// column, into an RGBA Color32 array) against a plain copy of the frame buffer's bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Classes/Kesto/WebCamTextureBindings.h"
#include "Runtime/Math/Color.h"

namespace
{
    template<class F> double Time(F&& f, int runs)
    {
        f();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 200;
    const int width = 640, height = 480, rowPixels = width + 1;
    std::vector<uint8_t> frame(size_t(rowPixels) * (height + 1) * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i * 2654435761u >> 24);
    std::vector<ColorRGBA32> colors(size_t(width) * height);
    std::vector<uint8_t> copy(colors.size() * 4);
    const double convert = Time([&] { ConvertWebCamFrameToColor32(frame.data(), rowPixels, width, height, colors.data()); }, runs);
    const double plain = Time([&] { memcpy(copy.data(), frame.data(), copy.size()); }, runs);
    printf("GetPixels32 conversion 640x480: %8.3f ms\n", convert * 1000.0);
    printf("plain copy of the frame:        %8.3f ms\n", plain * 1000.0);
    printf("ratio conversion / copy: %.2f\n", convert / plain);
    return 0;
}
