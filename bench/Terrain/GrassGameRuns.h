#pragma once
// The grass game of Testing/DataTool built by tools/build-data and its frame's CPU cost in the
// player, for the benchmarks that weigh one of its variants against another.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

// Builds the game into OUT with build-data's options (" -option NAME=VALUE..."); false, said on
// standard error by the benchmark NAME, when the build failed.
inline bool BuildGrassGame(const char* name, const std::string& build, const std::string& out, const std::string& options)
{
    const std::string game = KESTO_SOURCE_DIR "/Testing/DataTool/GrassGame";
    const std::string command = "KESTO_BUILD_DIR='" + build + "' '" KESTO_SOURCE_DIR "/tools/build-data' '" + out + "' -scripts '" +
        game + "/Scripts' -content '" + game + "/Content'" + options + " > '" + out + ".txt' 2>&1";
    if (system(command.c_str()) == 0)
        return true;
    fprintf(stderr, "%s: build-data failed (%s.txt)\n", name, out.c_str());
    return false;
}

// Milliseconds of CPU a frame of the data folder (every thread, the rasteriser's included): a long
// run's CPU less a short run's over the frames between them, which leaves the start-up and the
// quit out (a smoke run has no short run); false when a run failed.
inline bool GrassGameFrameMs(const std::string& build, const std::string& work, const std::string& data, double& ms)
{
    const int shortRun = BenchCount(30, 2);
    const int longRun = BenchCount(150, 4);
    const auto run = [&](int frames) {
        return RunPlayerForCPUSeconds(build, work,
            { "-datafolder", data, "-quitafterframes", std::to_string(frames), "-logfile", work + "/player.log" }, {}, -1);
    };
    const double a = BenchSmokeRun() ? 0.0 : run(shortRun);
    const double b = a < 0.0 ? -1.0 : run(longRun);
    ms = (b - a) / (longRun - shortRun) * 1e3;
    return a >= 0.0 && b >= 0.0;
}

// Says the rasteriser's threads, then measures the frames of the data folders FIRST and SECOND in
// turn for the benchmark's rounds into first, second and their ratios; false, said on standard
// error, when a run failed.
inline bool MeasureGrassGameRounds(const char* name, const std::string& build, const std::string& work, const std::string& firstData,
    const std::string& secondData, std::vector<double>& first, std::vector<double>& second, std::vector<double>& ratios)
{
    const char* threads = getenv("LP_NUM_THREADS");
    printf("rasteriser threads: %s\n", threads != nullptr ? threads : "the player's choice");
    fflush(stdout);
    for (int round = 0, rounds = BenchCount(5, 1); round < rounds; ++round)
    {
        double a = 0.0, b = 0.0;
        if (!GrassGameFrameMs(build, work, firstData, a) || !GrassGameFrameMs(build, work, secondData, b))
        {
            fprintf(stderr, "%s: a player run failed (%s)\n", name, work.c_str());
            return false;
        }
        first.push_back(a);
        second.push_back(b);
        ratios.push_back(a / b);
    }
    return true;
}
