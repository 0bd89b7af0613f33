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
// threads 13.0 / 11.7, 1 thread 13.9 / 10.9, all at 30 frames a second. Two keep a second thread
// for a heavier frame at a cost within the noise of one.
const int kDefaultRasteriserThreads = 2;

int ChooseRasteriserThreads(const char* userValue, int cores, int cap)
{
    if (userValue != nullptr)
        return 0;
    return std::max(1, std::min(cap, cores));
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
    if (threads == 0)
        return -1;
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    return threads;
}
}
