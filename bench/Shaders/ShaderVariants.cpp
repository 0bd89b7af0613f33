// Choosing a program variant with unchanged keywords (the cached choice) against the scan over
// 32 variants (keywords that change every call), and the id of a known property name against a
// std::map<std::string, int> look-up of it. Prints the time of each and their ratios, best and
// median of five interleaved rounds.
// Goal: the kept choice at most 0.1 times the scan over 32 variants
// Goal: the id of a known property name at most 1.5 times the std::map look-up
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Applying it does nothing, as the benchmark measures choosing a variant and not running one.
    class BenchProgram : public GpuProgram
    {
    public:
        void ApplyGpuProgram() override {}
    };

    // Hands out an empty program for any variant, ignoring its source. Creation and destruction
    // use the same memory label, kMemShader, and have to change together.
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
    // The device is installed before the first variant is made, so a request for a program reaches
    // BenchDevice from the start.
    SetGfxDevice(&device);

    ShaderLang::ShaderErrors errors;
    ShaderLang::Program program(32);
    // The multiplier is odd, so the products modulo 2^64 are 32 different keyword masks, with 0
    // for the first.
    for (int i = 0; i < 32; ++i)
        program.AddSubProgram(new ShaderLang::SubProgram("", errors), uint64_t(i) * 0x9E3779B97F4A7C15ull);
    // Each set has 32 bits on and the two share 16 of them, so they are clearly different sets of
    // the same size.
    ShaderKeywordSet a(0x00FF00FF00FF00FFull), b(0x0F0F0F0F0F0F0F0Full);
    // Collects the results of all four loops, so that none of them can be optimised away.
    uintptr_t sink = 0;

    const char* const names[] = { "_MainTex", "_Color", "_BumpMap", "_Cutoff", "_Shininess", "_SpecColor", "_Parallax", "_Illum" };
    std::map<std::string, int> map;
    for (int i = 0; i < 8; ++i)
    {
        // Registers each name before the clock starts. The timed loop then looks up known names
        // and never pays for adding one.
        ShaderPropertyID(names[i]);
        map[names[i]] = i;
    }
    double cached = 1e30, scanned = 1e30, fast = 1e30, stdmap = 1e30;
    std::vector<double> choiceRatios, idRatios;
    for (int round = 0; round < BenchCount(5, 1); ++round)
    {
        auto start = std::chrono::steady_clock::now();
        // The same set is passed each time, so after the first call of the loop the keywords match
        // those of the call before.
        for (long i = 0; i < choices; ++i)
            sink += uintptr_t(program.GetMatchingSubProgram(a));
        const double cachedRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        // The sets alternate b, a, b, a, so no call has the keywords of the previous one and a
        // choice kept from that call is of no use. The first b also differs from the a of the loop
        // above.
        for (long i = 0; i < choices; ++i)
            sink += uintptr_t(program.GetMatchingSubProgram((i & 1) ? a : b));
        const double scannedRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < lookups; ++i)
        {
            FastPropertyName id;
            // Eight names let i & 7 walk the array in a circle. The name is resolved anew each
            // time instead of keeping the id.
            id.Init(names[i & 7]);
            sink += uintptr_t(id.index);
        }
        const double fastRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        // The map is keyed by std::string, so each look-up first builds a string from the
        // character pointer, and that cost is part of the baseline. The missing test against end()
        // relies on all eight names having been inserted.
        for (long i = 0; i < lookups; ++i)
            sink += uintptr_t(map.find(names[i & 7])->second);
        const double stdmapRound = Seconds(start);
        cached = std::min(cached, cachedRound);
        scanned = std::min(scanned, scannedRound);
        fast = std::min(fast, fastRound);
        stdmap = std::min(stdmap, stdmapRound);
        // Ratios are kept per round, while the printed times are the best of all rounds. The best
        // two times may come from different rounds, so their quotient need not equal any listed
        // ratio.
        choiceRatios.push_back(cachedRound / scannedRound);
        idRatios.push_back(fastRound / stdmapRound);
    }

    // Seconds for the whole loop become nanoseconds for one call: 0.1 s for 20,000,000 choices is
    // 5.0 ns each.
    printf("variant choice, unchanged keywords: %.3f s for %ld (%.1f ns each)\n", cached, choices, cached * 1e9 / double(choices));
    printf("variant choice, scan of 32:         %.3f s for %ld (%.1f ns each)\n", scanned, choices, scanned * 1e9 / double(choices));
    PrintBenchGoal("ratio cached / scan", choiceRatios, AtMost(0.1), "%.3f");
    printf("property id of a known name: %.3f s for %ld\n", fast, lookups);
    printf("std::map<std::string, int> look-up: %.3f s for %ld\n", stdmap, lookups);
    PrintBenchGoal("ratio property id / std::map", idRatios, AtMost(1.5), "%.3f");
    // The printed bit has no meaning of its own and may change between runs, since the sum
    // contains addresses.
    printf("(%lu)\n", (unsigned long)(sink & 1));
    SetGfxDevice(nullptr);
    return 0;
}
