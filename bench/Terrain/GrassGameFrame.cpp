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
#include "bench/Terrain/GrassGameRuns.h"

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work =
        std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-grass-" + std::to_string(getpid());
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !BuildGrassGame("bench_GrassGameFrame", build, work + "/grass", "") ||
        !BuildGrassGame("bench_GrassGameFrame", build, work + "/bare", " -option details=0"))
        return 1;
    std::vector<double> grass, bare, ratios;
    if (!MeasureGrassGameRounds("bench_GrassGameFrame", build, work, work + "/grass/Data", work + "/bare/Data", grass, bare, ratios))
        return 1;
    const BenchRoundFigures g = FiguresOfRounds(grass, BenchGoalKind::kAtMost);
    const BenchRoundFigures b = FiguresOfRounds(bare, BenchGoalKind::kAtMost);
    printf("headless frame at 640 x 960: with the details %.2f ms, without %.2f ms (best; medians %.2f and %.2f)\n", g.best, b.best,
        g.median, b.median);
    PrintBenchGoal("with / without the details", ratios, AtMost(1.5));
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_GrassGameFrame: could not remove %s\n", work.c_str());
    return 0;
}
