// Samples a 32-key looping curve the way clip playback does (small forward steps, wrapping
// every second) through the cached evaluation, and compares it with the evaluation that finds
// the segment and its polynomial at every call.
// Usage: bench_AnimationCurveEvaluate [million samples]   (default 20)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Math/AnimationCurve.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template<class Evaluate>
double Run(size_t samples, float step, Evaluate evaluate, float& sink)
{
    float t = 0.0f;
    float sum = 0.0f;
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < samples; ++i)
    {
        sum += evaluate(t);
        t += step;
    }
    double seconds = Seconds(start);
    sink += sum;
    return seconds;
}
}

int main(int argc, char** argv)
{
    size_t millions = argc > 1 ? size_t(atoi(argv[1])) : 20;
    if (millions == 0)
        millions = 20;
    const size_t samples = millions * 1000000;

    AnimationCurve curve;
    for (int i = 0; i < 32; ++i)
        curve.AddKeyWithSmoothTangents(float(i) / 31.0f, std::sin(float(i) * 0.7f));
    curve.SetPreInfinity(kScriptingWrapLoop);
    curve.SetPostInfinity(kScriptingWrapLoop);

    // About 60 samples per segment: a frame step of a one-second clip at 2 kHz.
    const float step = 1.0f / 2000.0f;
    float sink = 0.0f;
    double uncached = Run(samples, step, [&](float t) { return curve.EvaluateWithoutCache(t); }, sink);
    double cached = Run(samples, step, [&](float t) { return curve.Evaluate(t); }, sink);

    printf("samples: %zu, keys: %d\n", samples, curve.GetKeyCount());
    printf("cached Evaluate:       %.2f ns/sample\n", cached * 1e9 / double(samples));
    printf("EvaluateWithoutCache:  %.2f ns/sample (baseline)\n", uncached * 1e9 / double(samples));
    printf("ratio cached/uncached: %.2f (checksum %g)\n", cached / uncached, double(sink));
    return 0;
}
