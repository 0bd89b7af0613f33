// The cost of a frame of the grass game of Testing/DataTool in fog (-option fog=1: its terrain's
// splat passes, grass, stones and trees fogged by the device) against the same frame without fog,
// both with the soil five splats (-option splats=5), so that the added splat pass is drawn in
// both, at 640 x 960 on the software rasteriser: tools/build-data makes both data folders, the
// player runs each headless for a short and a long run, and a frame's cost is the difference of
// the two runs' CPU time over the frames between them. Prints both costs and the ratio, best and
// median of five interleaved rounds.
// Goal: in fog at most 1.05 times without
// Usage: bench_GrassGameFogFrame [build folder] (default: the folder above this program's).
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
    const char* name = "bench_GrassGameFogFrame";
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work =
        std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-grass-fog-" + std::to_string(getpid());
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !BuildGrassGame(name, build, work + "/fog", " -option splats=5 -option fog=1") ||
        !BuildGrassGame(name, build, work + "/clear", " -option splats=5"))
        return 1;
    std::vector<double> fogged, clear, ratios;
    if (!MeasureGrassGameRounds(name, build, work, work + "/fog/Data", work + "/clear/Data", fogged, clear, ratios))
        return 1;
    const BenchRoundFigures f = FiguresOfRounds(fogged, BenchGoalKind::kAtMost);
    const BenchRoundFigures c = FiguresOfRounds(clear, BenchGoalKind::kAtMost);
    printf("headless frame at 640 x 960: in fog %.2f ms, without %.2f ms (best; medians %.2f and %.2f)\n", f.best, c.best, f.median,
        c.median);
    PrintBenchGoal("in fog / without", ratios, AtMost(1.05));
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "%s: could not remove %s\n", name, work.c_str());
    return 0;
}
