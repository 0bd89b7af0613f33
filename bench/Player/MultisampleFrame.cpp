// links:
// The cost of a frame of the game sample with its antialiasing (the game asks for 3, which the
// software rasteriser stores as its one multisample count) against the same frame without: this
// program builds the game's data once more with the antialiasing line set to 0, and the player
// plays the driver's scenario road on each data folder, 60 and 360 frames, headless (-batchmode)
// and in a desktop window on an Xvfb server it starts (which reads every frame back, so every
// frame is resolved). A frame's cost is the difference of the two runs' CPU time (every thread,
// the rasteriser's included) over the frames between them. Prints each cost, best and median of
// five interleaved rounds, and the ratios multisampled / single-sampled (goal: at most 1.5).
// Usage: bench_MultisampleFrame [build folder] (default: the folder above this program's).
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    std::string Work()
    {
        return std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-msaa-" + std::to_string(getpid());
    }

    // The game's scripts with the antialiasing line set to 0, built into work/single/Data.
    bool BuildSingleSampledGame(const std::string& source, const std::string& build, const std::string& work)
    {
        const std::string scripts = work + "/scripts";
        if (system(("mkdir -p '" + work + "' && cp -r '" + source + "/Scripts/Game' '" + scripts + "'").c_str()) != 0)
            return false;
        const std::string file = scripts + "/State/GameController.cs";
        std::ifstream input(file);
        std::stringstream text;
        text << input.rdbuf();
        std::string code = text.str();
        const std::string line = "QualitySettings.antiAliasing = 3;";
        size_t at = code.find(line);
        if (at == std::string::npos)
        {
            fprintf(stderr, "bench_MultisampleFrame: %s no longer holds \"%s\"\n", file.c_str(), line.c_str());
            return false;
        }
        code.replace(at, line.size(), "QualitySettings.antiAliasing = 0;");
        std::ofstream(file) << code;
        const std::string command = "KESTO_BUILD_DIR='" + build + "' '" + source + "/tools/build-data' '" + work + "/single' -scripts '"
            + scripts + "' -scripts Assembly-KestoScript='" + scripts + "/KestoScript' -scripts Autoplay='" + source
            + "/Scripts/Autoplay' -content '" + scripts + "/Content' -content '" + source + "/Scripts/Autoplay/Content' > '" + work + "/build-data.txt' 2>&1";
        if (system(command.c_str()) != 0)
        {
            fprintf(stderr, "bench_MultisampleFrame: the single-sampled game could not be built (%s/build-data.txt)\n", work.c_str());
            return false;
        }
        return true;
    }

    // CPU seconds of one run of the scenario; negative when it failed.
    double RunPlayer(const std::string& build, const std::string& data, const std::string& work, int frames, int display)
    {
        const std::string log = work + "/player.log";
        const double seconds = RunPlayerForCPUSeconds(build, work,
            { "-datafolder", data, "-steppedclock", "30", "-quitafterframes", std::to_string(frames), "-logfile", log },
            { { "KESTO_AUTOPLAY", "road" } }, display);
        if (seconds < 0.0)
            fprintf(stderr, "bench_MultisampleFrame: the player run of %d frames on %s failed (see %s)\n", frames, data.c_str(), log.c_str());
        return seconds;
    }

    // CPU seconds of one frame, from a short and a long run; NaN when a run failed.
    double FrameCost(const std::string& build, const std::string& data, const std::string& work, int shortRun, int longRun, int display)
    {
        const double a = RunPlayer(build, data, work, shortRun, display);
        const double b = RunPlayer(build, data, work, longRun, display);
        return a < 0.0 || b < 0.0 ? std::nan("") : (b - a) / (longRun - shortRun);
    }

    void Print(const char* mode, const PlayerRunCosts& multi, const PlayerRunCosts& single)
    {
        printf("%s frame of the game sample, antialiasing 3: %.2f ms of CPU (median %.2f)\n", mode, multi.Best() * 1e3, multi.Median() * 1e3);
        printf("%s frame of the game sample, antialiasing 0: %.2f ms of CPU (median %.2f)\n", mode, single.Best() * 1e3, single.Median() * 1e3);
        printf("%s multisampled / single-sampled: %.2f (median %.2f) (goal: at most 1.5)\n", mode, multi.Best() / single.Best(),
            multi.Median() / single.Median());
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work = Work();
    const std::string game = build + "/GameSampleAutoplay/Data";
    const int rounds = BenchCount(5, 1);
    const int shortRun = BenchCount(60, 2);
    const int longRun = BenchCount(360, 6);
    if (!BuildSingleSampledGame(KESTO_SOURCE_DIR, build, work))
        return 1;
    const std::string single = work + "/single/Data";
    pid_t xvfb = 0;
    const int display = StartXvfb(xvfb);
    if (display < 0)
        fprintf(stderr, "bench_MultisampleFrame: Xvfb did not start (tools/install-deps installs it); headless only\n");
    PlayerRunCosts headless[2], windowed[2];
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round)
        for (int mode = 0; mode < (display >= 0 ? 2 : 1) && ok; ++mode)
        {
            PlayerRunCosts* costs = mode == 0 ? headless : windowed;
            const int screen = mode == 0 ? -1 : display;
            const double multi = FrameCost(build, game, work, shortRun, longRun, screen);
            const double one = FrameCost(build, single, work, shortRun, longRun, screen);
            ok = !std::isnan(multi) && !std::isnan(one);
            costs[0].values.push_back(multi);
            costs[1].values.push_back(one);
        }
    if (display >= 0)
    {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_MultisampleFrame: could not remove %s\n", work.c_str());
    if (!ok)
        return 1;
    Print("headless", headless[0], headless[1]);
    if (display >= 0)
        Print("windowed", windowed[0], windowed[1]);
    return 0;
}
