// KestoBenchmarks: every program of bench/ in one executable, so that the default build links
// one program instead of one per benchmark. The first argument names the benchmark (its file
// name without .cpp, e.g. PhysicsManagerStep, or bench_PhysicsManagerStep); the arguments after
// it are the benchmark's own. --list prints the names.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/driver/BenchmarkEntries.h"

int main(int argc, char** argv)
{
    if (argc < 2 || strcmp(argv[1], "--help") == 0)
    {
        fprintf(stderr, "usage: KestoBenchmarks NAME [ARGUMENTS...] | --list\n");
        return argc < 2 ? 2 : 0;
    }
    if (strcmp(argv[1], "--list") == 0)
    {
        for (int i = 0; i < kBenchmarkEntryCount; ++i)
            printf("%s\n", kBenchmarkEntries[i].name);
        return 0;
    }
    std::string name = argv[1];
    if (name.rfind("bench_", 0) == 0)
        name = name.substr(6);
    for (int i = 0; i < kBenchmarkEntryCount; ++i)
    {
        const BenchmarkEntry& entry = kBenchmarkEntries[i];
        if (name != entry.name)
            continue;
        // The benchmark sees its name as its program name, then its own arguments.
        argv[1] = argv[0];
        return entry.withArguments != nullptr ? entry.withArguments(argc - 1, argv + 1) : entry.withoutArguments();
    }
    fprintf(stderr, "KestoBenchmarks: no benchmark named %s (--list names them)\n", argv[1]);
    return 2;
}
