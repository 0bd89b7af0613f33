// The cost of a frame of the grass game of Testing/DataTool (a terrain with billboard grass,
// waving grass and stones, mesh and billboard trees) at 640 x 960 on the software rasteriser
// against a frame of the same terrain without its details (-option details=0): tools/build-data
// makes both data folders, the player runs each headless for a short and a long run, and a frame's
// cost is the difference of the two runs' CPU time (every thread, the rasteriser's included) over
// the frames between them, which leaves the start-up and the quit out. Prints both costs and the
// ratio, best and median of five interleaved rounds.
// Goal: with the details at most 1.5 times without
// Usage: bench_GrassGameFrame [build folder] (default: the folder above this program's).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    const int kShortRun = BenchCount(30, 2);
    const int kLongRun = BenchCount(150, 4);

    bool BuildGame(const std::string& build, const std::string& out, const std::string& option)
    {
        const std::string game = KESTO_SOURCE_DIR "/Testing/DataTool/GrassGame";
        const std::string command = "KESTO_BUILD_DIR='" + build + "' '" KESTO_SOURCE_DIR "/tools/build-data' '" + out + "' -scripts '" +
            game + "/Scripts' -content '" + game + "/Content'" + option + " > '" + out + ".txt' 2>&1";
        if (system(command.c_str()) == 0)
            return true;
        fprintf(stderr, "bench_GrassGameFrame: build-data failed (%s.txt)\n", out.c_str());
        return false;
    }

    // Milliseconds of CPU a frame of the data folder: the long run's CPU less the short run's over
    // the frames between them (a smoke run has no short run); false when a run failed.
    bool FrameMs(const std::string& build, const std::string& work, const std::string& data, double& ms)
    {
        const auto run = [&](int frames) {
            return RunPlayerForCPUSeconds(build, work,
                { "-datafolder", data, "-quitafterframes", std::to_string(frames), "-logfile", work + "/player.log" }, {}, -1);
        };
        const double a = BenchSmokeRun() ? 0.0 : run(kShortRun);
        const double b = a < 0.0 ? -1.0 : run(kLongRun);
        ms = (b - a) / (kLongRun - kShortRun) * 1e3;
        return a >= 0.0 && b >= 0.0;
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work =
        std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-grass-" + std::to_string(getpid());
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !BuildGame(build, work + "/grass", "") ||
        !BuildGame(build, work + "/bare", " -option details=0"))
        return 1;
    const int rounds = BenchCount(5, 1);
    const char* threads = getenv("LP_NUM_THREADS");
    printf("rasteriser threads: %s\n", threads != nullptr ? threads : "the player's choice");
    fflush(stdout);
    std::vector<double> grass, bare, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        double with = 0.0, without = 0.0;
        if (!FrameMs(build, work, work + "/grass/Data", with) || !FrameMs(build, work, work + "/bare/Data", without))
            return fprintf(stderr, "bench_GrassGameFrame: a player run failed (%s)\n", work.c_str()), 1;
        grass.push_back(with);
        bare.push_back(without);
        ratios.push_back(with / without);
    }
    const BenchRoundFigures g = FiguresOfRounds(grass, BenchGoalKind::kAtMost);
    const BenchRoundFigures b = FiguresOfRounds(bare, BenchGoalKind::kAtMost);
    printf("headless frame at 640 x 960: with the details %.2f ms, without %.2f ms (best; medians %.2f and %.2f)\n", g.best, b.best,
        g.median, b.median);
    PrintBenchGoal("with / without the details", ratios, AtMost(1.5));
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_GrassGameFrame: could not remove %s\n", work.c_str());
    return 0;
}
