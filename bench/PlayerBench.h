#pragma once
// Helpers of the benchmarks that run the player as a process.
#include <string>
#include <unistd.h>

// The build folder: the program's first argument, else the folder above this program's.
inline std::string PlayerBenchBuildFolder(int argc, char** argv)
{
    if (argc > 1)
        return argv[1];
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return "build";
    path[n] = '\0';
    std::string exe(path);
    std::string bench = exe.substr(0, exe.rfind('/'));
    return bench.substr(0, bench.rfind('/'));
}
