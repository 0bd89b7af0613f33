// The player's start-up to its first frame: the wall and CPU time of a one-frame run (the quit
// included), headless, on the engine sample and the game sample, with the software driver's
// shader cache warm (a private cache filled by two runs before: the second still adds a few
// shader variants the first did not draw) and cold (the cache off),
// against the player started on an empty data folder (which stops at once: it finds no runtime).
// Prints best and median of five rounds and the ratio to the empty folder. Goals, from the
// start-up's profile: a warm start is the main thread's work (loading the libraries and the
// driver, the scripting runtime, the first scene's load, then the sample scripts' first frame:
// the engine sample's shader warm-up and 20,000 added components, the render), some 0.5-0.6 s
// of CPU for the engine sample and 0.3-0.35 s for the game sample; a cold one adds the driver's
// compiles of every shader variant drawn (3.5-4 s for the engine sample, half of them in its
// warm-up, about 0.3 s for the game sample). The main thread sleeps while the loading thread
// reads the first scene.
// Goal: the engine sample's start at most 0.7 s of wall time warm and 4.5 s cold
// Goal: the game sample's start at most 0.45 s of wall time warm and 0.8 s cold, and its warm start at most 0.30 s of CPU
// A smoke run starts the engine sample with the warm cache only.
// Usage: bench_PlayerStartup [build folder] (default: the folder above this program's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    struct Times
    {
        std::vector<double> wall, cpu;
        static double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
        static double Median(std::vector<double> v)
        {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        }
    };

    double Now()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // One run of one frame; false when the player did not exit as expected.
    bool RunOnce(const std::string& build, const std::string& data, const std::string& work, const char* cache, bool mustSucceed,
        double& wall, double& cpu)
    {
        const std::string home = work + "/home";
        if (system(("rm -rf '" + home + "' && mkdir -p '" + home + "'").c_str()) != 0)
            return false;
        const double start = Now();
        pid_t pid = fork();
        if (pid == 0)
        {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            if (cache != nullptr)
            {
                setenv("XDG_CACHE_HOME", cache, 1);
                unsetenv("MESA_SHADER_CACHE_DISABLE");
            }
            else
            {
                setenv("XDG_CACHE_HOME", home.c_str(), 1);
                setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
            }
            unsetenv("DISPLAY");
            if (!KeepPlayerErrorsIn(work))
                _exit(127);
            const std::string player = build + "/KestoPlayer";
            const std::string log = work + "/player.log";
            execl(player.c_str(), player.c_str(), "-batchmode", "-automated", "-datafolder", data.c_str(), "-quitafterframes", "1",
                "-logfile", log.c_str(), (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 127
            || (mustSucceed && WEXITSTATUS(status) != 0))
        {
            PrintPlayerErrors(work);
            return false;
        }
        wall = Now() - start;
        cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
        return true;
    }

    void Print(const char* what, const Times& times, double empty, double wallGoal, double cpuGoal)
    {
        printf("%-34s %6.3f s wall (median %6.3f), %6.3f s CPU (median %6.3f), / empty folder %5.1f (median %5.1f)\n", what,
            Times::Best(times.wall), Times::Median(times.wall), Times::Best(times.cpu), Times::Median(times.cpu),
            Times::Best(times.wall) / empty, Times::Median(times.wall) / empty);
        PrintBenchGoal((std::string(what) + ", wall").c_str(), times.wall, AtMost(wallGoal, " s"), "%.3f");
        if (cpuGoal > 0.0)
            PrintBenchGoal((std::string(what) + ", CPU").c_str(), times.cpu, AtMost(cpuGoal, " s"), "%.3f");
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const char* tmp = getenv("TMPDIR");
    const std::string work = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/kesto-bench-startup-" + std::to_string(getpid());
    const std::string empty = work + "/empty/Data";
    const std::string cache = work + "/shader-cache";
    if (system(("mkdir -p '" + empty + "' '" + cache + "'").c_str()) != 0)
        return 1;
    struct Sample
    {
        const char* name;
        std::string data;
        double warmGoal, coldGoal, warmCPUGoal;
    };
    std::vector<Sample> samples = { { "engine sample", build + "/SampleData/Data", 0.7, 4.5, 0.0 } };
    if (!BenchSmokeRun())
        samples.push_back({ "game sample", build + "/GameSample/Data", 0.45, 0.8, 0.30 });
    const int rounds = BenchCount(5, 1);

    bool ok = true;
    Times none;
    std::vector<Times> warm(samples.size()), cold(samples.size());
    double wall = 0, cpu = 0;
    // The warm cache gets every sample's shaders first (it stops growing after two runs; a smoke
    // run makes do with one).
    for (int fill = 0; fill < (BenchSmokeRun() ? 1 : 2); ++fill)
        for (const Sample& sample : samples)
            ok = ok && RunOnce(build, sample.data, work, cache.c_str(), true, wall, cpu);
    for (int round = 0; round < rounds && ok; ++round)
    {
        ok = RunOnce(build, empty, work, nullptr, false, wall, cpu);
        none.wall.push_back(wall);
        none.cpu.push_back(cpu);
        for (size_t i = 0; i < samples.size() && ok; ++i)
        {
            ok = RunOnce(build, samples[i].data, work, cache.c_str(), true, wall, cpu);
            warm[i].wall.push_back(wall);
            warm[i].cpu.push_back(cpu);
            if (ok && !BenchSmokeRun())
            {
                ok = RunOnce(build, samples[i].data, work, nullptr, true, wall, cpu);
                cold[i].wall.push_back(wall);
                cold[i].cpu.push_back(cpu);
            }
        }
    }
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_PlayerStartup: could not remove %s\n", work.c_str());
    if (!ok)
    {
        fprintf(stderr, "bench_PlayerStartup: a player run failed\n");
        return 1;
    }
    const double emptyWall = Times::Best(none.wall);
    printf("%-34s %6.3f s wall (median %6.3f), %6.3f s CPU\n", "empty data folder", emptyWall, Times::Median(none.wall), Times::Best(none.cpu));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const std::string warmName = std::string(samples[i].name) + ", warm shader cache";
        const std::string coldName = std::string(samples[i].name) + ", cold shader cache";
        Print(warmName.c_str(), warm[i], emptyWall, samples[i].warmGoal, samples[i].warmCPUGoal);
        if (!cold[i].wall.empty())
            Print(coldName.c_str(), cold[i], emptyWall, samples[i].coldGoal, 0.0);
    }
    return 0;
}
