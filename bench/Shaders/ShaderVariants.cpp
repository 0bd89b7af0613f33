// links: KestoShaders
// Choosing a program variant with unchanged keywords (the cached choice) against the scan over
// 32 variants (keywords that change every call), and the id of a known property name against a
// std::map<std::string, int> look-up of it. Prints the time of each and their ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchSmoke.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    class BenchProgram : public GpuProgram
    {
    public:
        void ApplyGpuProgram() override {}
    };

    class BenchDevice : public RecordingGfxDevice
    {
    public:
        GpuProgram* CreateGpuProgram(ShaderLang::SubProgram&, const char*, ShaderLang::ShaderErrors&, GpuProgramUsedProperties*) override
        {
            return KESTO_NEW(BenchProgram, kMemShader)();
        }
        void DestroySubProgram(GpuProgram* program) override { KESTO_DELETE(program, kMemShader); }
    };
}

int main(int argc, char** argv)
{
    const long choices = argc > 1 ? atol(argv[1]) : BenchCount(20000000, 20000);
    const long lookups = argc > 2 ? atol(argv[2]) : BenchCount(5000000, 5000);
    BenchDevice device;
    SetGfxDevice(&device);

    ShaderLang::ShaderErrors errors;
    ShaderLang::Program program(32);
    for (int i = 0; i < 32; ++i)
        program.AddSubProgram(new ShaderLang::SubProgram("", errors), uint64_t(i) * 0x9E3779B97F4A7C15ull);
    ShaderKeywordSet a(0x00FF00FF00FF00FFull), b(0x0F0F0F0F0F0F0F0Full);
    uintptr_t sink = 0;

    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < choices; ++i)
        sink += uintptr_t(program.GetMatchingSubProgram(a));
    const double cached = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < choices; ++i)
        sink += uintptr_t(program.GetMatchingSubProgram((i & 1) ? a : b));
    const double scanned = Seconds(start);

    const char* const names[] = { "_MainTex", "_Color", "_BumpMap", "_Cutoff", "_Shininess", "_SpecColor", "_Parallax", "_Illum" };
    std::map<std::string, int> map;
    for (int i = 0; i < 8; ++i)
    {
        ShaderPropertyID(names[i]);
        map[names[i]] = i;
    }
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < lookups; ++i)
    {
        FastPropertyName id;
        id.Init(names[i & 7]);
        sink += uintptr_t(id.index);
    }
    const double fast = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < lookups; ++i)
        sink += uintptr_t(map.find(names[i & 7])->second);
    const double stdmap = Seconds(start);

    printf("variant choice, unchanged keywords: %.3f s for %ld (%.1f ns each)\n", cached, choices, cached * 1e9 / double(choices));
    printf("variant choice, scan of 32:         %.3f s for %ld (%.1f ns each)\n", scanned, choices, scanned * 1e9 / double(choices));
    printf("ratio cached / scan: %.3f\n", cached / scanned);
    printf("property id of a known name: %.3f s for %ld\n", fast, lookups);
    printf("std::map<std::string, int> look-up: %.3f s for %ld\n", stdmap, lookups);
    printf("ratio property id / std::map: %.3f\n", fast / stdmap);
    printf("(%lu)\n", (unsigned long)(sink & 1));
    SetGfxDevice(nullptr);
    return 0;
}
