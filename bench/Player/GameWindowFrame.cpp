// What a frame of the game sample costs in a desktop window on the real clock at the game's 30
// frames a second: the player runs in a window on an Xvfb server this program starts, on the
// device's own defaults (the display's surfaces, the rasteriser's threads), and the driver's
// scenarios hold-collection (every creature obtained) and hold-battle keep their page 30 and 330
// frames. A frame's cost is the difference of the two runs' CPU time (every thread, the
// rasteriser's included) over the 300 frames between them; the long run's driver logs the real
// time between its held frames. Prints, for each page, the CPU a frame, the frames a second and
// the 99th percentile of the frame interval, best and median of five interleaved rounds, and the
// CPU a frame against the frame's own 33.3 ms (the baseline: one core).
// Goal: at most 33 ms of CPU a frame (one core at 30 frames a second), and a p99 frame interval of at most 45 ms
// Usage: bench_GameWindowFrame [build folder] (default: the folder above this program's).
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    struct Page
    {
        const char* scenario;
        const char* name;
    };
    const Page kPages[] = { { "hold-collection", "creature list" }, { "hold-battle", "battle" } };
    const double kFrameSeconds = 1.0 / 30.0;

    std::string Work()
    {
        return std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-gamewindow-" + std::to_string(getpid());
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream input(path);
        std::stringstream text;
        text << input.rdbuf();
        return text.str();
    }

    // A save with every creature of the table obtained and owned and the first three in the party.
    bool WriteSave(const std::string& source, const std::string& path)
    {
        std::istringstream table(ReadFile(source + "/Scripts/GameContent/Tables/creatures.txt"));
        std::string line, ids;
        std::getline(table, line);
        int count = 0;
        while (std::getline(table, line))
        {
            const std::string id = line.substr(0, line.find(','));
            if (id.empty() || id == "\r")
                continue;
            ids += (count++ > 0 ? ",\"" : "\"") + id + "\"";
        }
        if (count < 3)
            return false;
        std::string party = ids.substr(0, ids.find(',', ids.find(',', ids.find(',') + 1) + 1));
        std::ofstream out(path);
        out << "{\"party\":[" << party << ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],\"owned\":[" << ids << "],\"obtained\":[" << ids
            << "],\"partners\":[" << party << "],\"departures\":{},\"musicVolume\":1,\"effectVolume\":1,\"voiceVolume\":1,"
            << "\"level\":5,\"experience\":0,\"stageProgress\":0}\n";
        return out.good();
    }

    // The value of "key=" in the driver's interval line, or NaN.
    double IntervalField(const std::string& log, const char* key)
    {
        const size_t line = log.find("autoplay: hold intervals ");
        if (line == std::string::npos)
            return std::nan("");
        const size_t end = log.find('\n', line);
        const std::string text = log.substr(line, end == std::string::npos ? std::string::npos : end - line);
        const size_t at = text.find(std::string(" ") + key + "=");
        return at == std::string::npos ? std::nan("") : atof(text.c_str() + at + strlen(key) + 2);
    }

    struct Run
    {
        double cpuSeconds = -1.0;
        double meanMs = std::nan("");
        double p99Ms = std::nan("");
    };

    Run RunPlayer(const std::string& build, const std::string& work, const char* scenario, int hold, int display)
    {
        const std::string log = work + "/player.log";
        const std::string bound = BenchSmokeRun() ? "3" : "6000";
        Run run;
        run.cpuSeconds = RunPlayerForCPUSeconds(build, work,
            { "-datafolder", build + "/GameSampleAutoplay/Data", "-quitafterframes", bound, "-logfile", log },
            { { "KESTO_AUTOPLAY", scenario }, { "KESTO_AUTOPLAY_SAVE", work + "/save.json" },
                { "KESTO_AUTOPLAY_HOLD", std::to_string(hold) } },
            display);
        const std::string text = ReadFile(log);
        const bool done = BenchSmokeRun() || (text.find(std::string("autoplay: done ") + scenario) != std::string::npos
            && text.find("autoplay: failed") == std::string::npos);
        if (run.cpuSeconds < 0.0 || !done)
        {
            fprintf(stderr, "bench_GameWindowFrame: %s did not hold its page (see %s)\n", scenario, log.c_str());
            run.cpuSeconds = -1.0;
            return run;
        }
        run.meanMs = IntervalField(text, "mean");
        run.p99Ms = IntervalField(text, "p99");
        return run;
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work = Work();
    const int rounds = BenchCount(5, 1);
    const int shortHold = BenchCount(30, 1);
    const int longHold = BenchCount(330, 2);
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !WriteSave(KESTO_SOURCE_DIR, work + "/save.json"))
        return fprintf(stderr, "bench_GameWindowFrame: cannot write the save in %s\n", work.c_str()), 1;
    pid_t xvfb = 0;
    const int display = StartXvfb(xvfb);
    if (display < 0)
    {
        fprintf(stderr, "bench_GameWindowFrame: Xvfb did not start (tools/install-deps installs it)\n");
        return BenchSmokeRun() ? 0 : 1;
    }
    const char* threads = getenv("LP_NUM_THREADS");
    printf("rasteriser threads: %s\n", threads != nullptr ? threads : "the player's choice");
    fflush(stdout);
    std::vector<double> cpu[2], fps[2], p99[2];
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round)
        for (int page = 0; page < 2 && ok; ++page)
        {
            const Run a = BenchSmokeRun() ? Run { 0.0 } : RunPlayer(build, work, kPages[page].scenario, shortHold, display);
            const Run b = RunPlayer(build, work, kPages[page].scenario, longHold, display);
            ok = a.cpuSeconds >= 0.0 && b.cpuSeconds >= 0.0;
            cpu[page].push_back((b.cpuSeconds - a.cpuSeconds) / (longHold - shortHold) * 1e3);
            fps[page].push_back(1e3 / b.meanMs);
            p99[page].push_back(b.p99Ms);
        }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    if (ok && system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_GameWindowFrame: could not remove %s\n", work.c_str());
    if (!ok)
        return 1;
    for (int page = 0; page < 2; ++page)
    {
        const std::string name = std::string(kPages[page].name) + " in a window";
        PrintBenchGoal((name + ", CPU a frame").c_str(), cpu[page], AtMost(33.0, " ms"), "%.1f");
        std::vector<double> cores;
        for (double ms : cpu[page])
            cores.push_back(ms / (kFrameSeconds * 1e3));
        const BenchRoundFigures c = FiguresOfRounds(cores, BenchGoalKind::kAtMost);
        printf("%s, CPU a frame / the frame's 33.3 ms: %.2f best, %.2f median\n", name.c_str(), c.best, c.median);
        const BenchRoundFigures f = FiguresOfRounds(fps[page], BenchGoalKind::kAtLeast);
        printf("%s, frames a second: %.1f best, %.1f median\n", name.c_str(), f.best, f.median);
        PrintBenchGoal((name + ", p99 frame interval").c_str(), p99[page], AtMost(45.0, " ms"), "%.1f");
    }
    return 0;
}
