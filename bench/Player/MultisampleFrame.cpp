// The cost of a frame of the game sample drawn multisampled against the same frame single-sampled,
// the device's two paths: the game asks for antialiasing 3 (2 samples), which a device with
// multisampled framebuffers stores (the software rasteriser here stores its one multisample count,
// 4) and which the player's default device on a software rasteriser leaves single-sampled. The
// multisampled runs use a simulated device whose settings ask for multisampled framebuffers
// ("MultisampleFramebuffers"). The player plays the driver's scenario road on the stepped clock, 60
// and 360 frames, headless (-batchmode) and in a desktop window on an Xvfb server it starts (which
// reads every frame back, so every multisampled frame is resolved). A frame's cost is the
// difference of the two runs' CPU time (every thread, the rasteriser's included) over the frames
// between them. Prints each cost, best and median of five interleaved rounds, and the ratios.
// Goal: multisampled at most 1.5 times single-sampled (not met on a software rasteriser: its clears
// and per-sample fragment work cost 2 to 3 times; the player's default device there is single-sampled)
// Usage: bench_MultisampleFrame [build folder] (default: the folder above this program's).
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    std::string Work()
    {
        return std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-msaa-" + std::to_string(getpid());
    }

    // CPU seconds of one run of the scenario; negative when it failed. settings: the device
    // settings file, or empty for the default device.
    double RunPlayer(const std::string& build, const std::string& settings, const std::string& work, int frames, int display)
    {
        const std::string log = work + "/player.log";
        std::vector<std::string> args = { "-datafolder", build + "/GameSampleAutoplay/Data", "-steppedclock", "30", "-quitafterframes",
            std::to_string(frames), "-logfile", log };
        if (!settings.empty())
        {
            args.push_back("-devicesettings");
            args.push_back(settings);
        }
        const double seconds = RunPlayerForCPUSeconds(build, work, args, { { "KESTO_AUTOPLAY", "road" } }, display);
        if (seconds < 0.0)
            fprintf(stderr, "bench_MultisampleFrame: the player run of %d frames failed (see %s)\n", frames, log.c_str());
        return seconds;
    }

    // CPU seconds of one frame, from a short and a long run; NaN when a run failed.
    double FrameCost(const std::string& build, const std::string& settings, const std::string& work, int shortRun, int longRun, int display)
    {
        const double a = RunPlayer(build, settings, work, shortRun, display);
        const double b = RunPlayer(build, settings, work, longRun, display);
        return a < 0.0 || b < 0.0 ? std::nan("") : (b - a) / (longRun - shortRun);
    }

    void Print(const char* mode, const std::vector<double>& multi, const std::vector<double>& single)
    {
        const BenchRoundFigures m = FiguresOfRounds(multi, BenchGoalKind::kAtMost);
        const BenchRoundFigures s = FiguresOfRounds(single, BenchGoalKind::kAtMost);
        printf("%s frame of the game sample, multisampled (a device that asks): %.2f ms of CPU best, %.2f median\n", mode, m.best * 1e3,
            m.median * 1e3);
        printf("%s frame of the game sample, single-sampled (the default device): %.2f ms of CPU best, %.2f median\n", mode, s.best * 1e3,
            s.median * 1e3);
        std::vector<double> ratios;
        for (size_t i = 0; i < multi.size(); ++i)
            ratios.push_back(multi[i] / single[i]);
        PrintBenchGoal((std::string(mode) + " multisampled / single-sampled").c_str(), ratios, AtMost(1.5));
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work = Work();
    const int rounds = BenchCount(5, 1);
    const int shortRun = BenchCount(60, 2);
    const int longRun = BenchCount(360, 6);
    const std::string settings = work + "/multisample-device.plist";
    if (system(("mkdir -p '" + work + "'").c_str()) != 0)
        return 1;
    std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            << "<key>MultisampleFramebuffers</key><true/></dict></plist>\n";
    pid_t xvfb = 0;
    const int display = StartXvfb(xvfb);
    if (display < 0)
        fprintf(stderr, "bench_MultisampleFrame: Xvfb did not start (tools/install-deps installs it); headless only\n");
    std::vector<double> headless[2], windowed[2];
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round)
        for (int mode = 0; mode < (display >= 0 ? 2 : 1) && ok; ++mode)
        {
            std::vector<double>* costs = mode == 0 ? headless : windowed;
            const int screen = mode == 0 ? -1 : display;
            const double multi = FrameCost(build, settings, work, shortRun, longRun, screen);
            const double one = FrameCost(build, "", work, shortRun, longRun, screen);
            ok = !std::isnan(multi) && !std::isnan(one);
            costs[0].push_back(multi);
            costs[1].push_back(one);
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
