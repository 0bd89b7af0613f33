#pragma once
// The smoke run of a benchmark: with KESTO_BENCH_SMOKE=1 in the environment every benchmark runs
// its cases once with a tiny count, so that the suite sees each one build, run and print its lines
// in a second or two. The figures of a smoke run mean nothing.
#include <cstdlib>

inline bool BenchSmokeRun()
{
    const char* value = getenv("KESTO_BENCH_SMOKE");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

// The full count, or the smoke count in a smoke run.
inline int BenchCount(int full, int smoke)
{
    return BenchSmokeRun() ? smoke : full;
}
