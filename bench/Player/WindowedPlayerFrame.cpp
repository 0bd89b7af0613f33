// The cost of a frame of the sample data in a desktop window against a headless frame of the same
// data: the player runs 30 and 150 frames in each mode (headless with -batchmode, windowed on an
// Xvfb server this program starts), and a frame's cost is the difference of the two runs' CPU
// time (every thread of the process, the software rasteriser's included) over the 120 frames
// between them, which leaves the start-up and the quit out. Prints both costs and the ratio,
// windowed / headless, best and median of five interleaved rounds.
// Goal: windowed at most 1.2 times headless
// Usage: bench_WindowedPlayerFrame [build folder] (default: the folder above this program's).
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    const int kShortRun = BenchCount(30, 2);
    const int kLongRun = BenchCount(150, 6);
    const int kRounds = BenchCount(5, 1);

    // CPU seconds of one player run; negative when it failed.
    double RunPlayer(const std::string& build, int frames, int display)
    {
        const std::string folder = std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-window-"
            + std::to_string(getpid());
        const std::string log = folder + "/player.log";
        const std::string mkdir = "mkdir -p '" + folder + "'";
        if (system(mkdir.c_str()) != 0)
            return -1.0;
        pid_t pid = fork();
        if (pid == 0)
        {
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
            // Every run compiles its shaders alike; a smoke run keeps the suite's warm cache.
            if (!BenchSmokeRun())
                setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
            std::string player = build + "/KestoPlayer";
            std::string data = build + "/SampleData/Data";
            std::string count = std::to_string(frames);
            if (display >= 0)
            {
                std::string name = ":" + std::to_string(display);
                setenv("DISPLAY", name.c_str(), 1);
                execl(player.c_str(), player.c_str(), "-datafolder", data.c_str(), "-logfile", log.c_str(), "-quitafterframes",
                    count.c_str(), (char*)nullptr);
            }
            else
            {
                unsetenv("DISPLAY");
                execl(player.c_str(), player.c_str(), "-batchmode", "-datafolder", data.c_str(), "-logfile", log.c_str(),
                    "-quitafterframes", count.c_str(), (char*)nullptr);
            }
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            fprintf(stderr, "the player run of %d frames failed (see %s)\n", frames, log.c_str());
            return -1.0;
        }
        return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    }

    // CPU seconds of one frame in the mode, from the two runs; NaN when a run failed.
    double FrameCost(const std::string& build, int display)
    {
        double shortRun = RunPlayer(build, kShortRun, display);
        double longRun = RunPlayer(build, kLongRun, display);
        if (shortRun < 0.0 || longRun < 0.0)
            return std::nan("");
        return (longRun - shortRun) / (kLongRun - kShortRun);
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    pid_t xvfb = 0;
    int display = StartXvfb(xvfb);
    if (display < 0)
    {
        fprintf(stderr, "Xvfb did not start (tools/install-deps installs it)\n");
        return 1;
    }
    double headless = 1e30, windowed = 1e30;
    std::vector<double> ratios;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round)
    {
        double h = FrameCost(build, -1);
        double w = FrameCost(build, display);
        // A smoke run's few frames can give any sign; only a failed run stops the benchmark.
        ok = !std::isnan(h) && !std::isnan(w) && (BenchSmokeRun() || (h > 0.0 && w > 0.0));
        headless = std::min(headless, h);
        windowed = std::min(windowed, w);
        ratios.push_back(w / h);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    if (!ok)
        return 1;
    printf("headless frame: %.2f ms of CPU (best)\n", headless * 1e3);
    printf("windowed frame: %.2f ms of CPU (640 x 960 window on Xvfb; best)\n", windowed * 1e3);
    PrintBenchGoal("windowed / headless", ratios, AtMost(1.2));
    return 0;
}
