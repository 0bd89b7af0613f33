#include "Platform/GL/RasteriserThreads.h"
#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace PlatformGL
{
// The game's 640 x 960 frame in a window on the real clock (bench_GameWindowFrame, unpinned on 15
// cores): 15 threads 15.6 / 16.8 ms of CPU a frame (the creature list / the battle, medians), 2
// threads 13.0 / 11.7, 1 thread 13.9 / 10.9, all at 30 frames a second. A phone-sized frame gains
// little from threads of the rasteriser's own, and any of them exposes its fence race (see
// RasteriserThreads.h): it draws on the drawing thread.
const int kDefaultRasteriserThreads = 0;

int ChooseRasteriserThreads(const char* userValue, int cores, int cap)
{
    if (userValue != nullptr)
        return -1;
    return std::max(0, std::min(cap, std::max(1, cores)));
}

int CountUsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

int LimitRasteriserThreadsUnlessSet(int cap)
{
    const int threads = ChooseRasteriserThreads(getenv("LP_NUM_THREADS"), CountUsableCores(), cap);
    if (threads < 0)
        return -1;
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    return threads;
}
}
