// What the game's text and pictures cost a frame: the game sample's creature list and its battle
// frame, with the game's text and pictures, against the same pages of a data folder this program
// builds with -option notext=1 -option nopictures=1 (labels print nothing, every creature is a
// flat square of its kind's colour). The player runs headless on the stepped clock at 30 frames a
// second, the driver's scenarios hold-collection and hold-battle on a save of its own (every
// creature obtained, a party of three); each keeps its page KESTO_AUTOPLAY_HOLD frames once it is
// open. A frame's cost is the difference of two runs' CPU time (every thread, the rasteriser's
// included) holding 330 and 30 frames, over the 300 frames between them. Prints each cost, best
// and median of five interleaved rounds, and the ratios with / without.
// Goal: with the text and pictures at most 1.5 times without, on both pages
// Usage: bench_GamePageLooks [build folder] (default: the folder above this program's).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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
    struct Page
    {
        const char* scenario;
        const char* name;
    };
    const Page kPages[] = { { "hold-collection", "creature list" }, { "hold-battle", "battle frame" } };

    std::string Work()
    {
        return std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-looks-" + std::to_string(getpid());
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream input(path);
        std::stringstream text;
        text << input.rdbuf();
        return text.str();
    }

    // The game with its driver, built with the text and pictures off into work/plain/Data.
    bool BuildPlainGame(const std::string& source, const std::string& build, const std::string& work)
    {
        const std::string command = "KESTO_BUILD_DIR='" + build + "' '" + source + "/tools/build-data' '" + work + "/plain' -scripts '"
            + source + "/Scripts/Game' -scripts Assembly-KestoScript='" + source + "/Scripts/GameKestoScript' -scripts Autoplay='"
            + source + "/Scripts/Autoplay' -content '" + source + "/Scripts/GameContent' -content '" + source
            + "/Scripts/AutoplayContent' -option notext=1 -option nopictures=1 > '" + work + "/build-data.txt' 2>&1";
        if (system(command.c_str()) != 0)
        {
            fprintf(stderr, "bench_GamePageLooks: the plain game could not be built (%s/build-data.txt)\n", work.c_str());
            return false;
        }
        return true;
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

    // CPU seconds of one run of the scenario holding its page `hold` frames; negative when it failed.
    double RunPlayer(const std::string& build, const std::string& data, const std::string& work, const char* scenario, int hold)
    {
        const std::string log = work + "/player.log";
        // A smoke run stops after a few frames, long before the page opens.
        const std::string bound = BenchSmokeRun() ? "3" : "6000";
        const double seconds = RunPlayerForCPUSeconds(build, work,
            { "-datafolder", data, "-steppedclock", "30", "-quitafterframes", bound, "-logfile", log },
            { { "KESTO_AUTOPLAY", scenario }, { "KESTO_AUTOPLAY_SAVE", work + "/save.json" },
                { "KESTO_AUTOPLAY_HOLD", std::to_string(hold) } },
            -1);
        const std::string text = ReadFile(log);
        const bool done = BenchSmokeRun() || (text.find(std::string("autoplay: done ") + scenario) != std::string::npos
            && text.find("autoplay: failed") == std::string::npos);
        if (seconds < 0.0 || !done)
        {
            fprintf(stderr, "bench_GamePageLooks: %s on %s did not hold its page (see %s)\n", scenario, data.c_str(), log.c_str());
            return -1.0;
        }
        return seconds;
    }

    // CPU seconds of one frame of the page, from a short and a long hold; NaN when a run failed.
    // A smoke run makes the long run only.
    double FrameCost(const std::string& build, const std::string& data, const std::string& work, const char* scenario, int shortHold,
        int longHold)
    {
        const double a = BenchSmokeRun() ? 0.0 : RunPlayer(build, data, work, scenario, shortHold);
        const double b = RunPlayer(build, data, work, scenario, longHold);
        return a < 0.0 || b < 0.0 ? std::nan("") : (b - a) / (longHold - shortHold);
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string source = KESTO_SOURCE_DIR;
    const std::string work = Work();
    const int rounds = BenchCount(5, 1);
    const int shortHold = BenchCount(30, 1);
    const int longHold = BenchCount(330, 2);
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !WriteSave(source, work + "/save.json"))
        return fprintf(stderr, "bench_GamePageLooks: cannot write the save in %s\n", work.c_str()), 1;
    if (!BuildPlainGame(source, build, work))
        return 1;
    const std::string data[2] = { build + "/GameSampleAutoplay/Data", work + "/plain/Data" };
    PlayerRunCosts costs[2][2];
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round)
        for (int page = 0; page < 2 && ok; ++page)
            for (int looks = 0; looks < 2 && ok; ++looks)
            {
                const double cost = FrameCost(build, data[looks], work, kPages[page].scenario, shortHold, longHold);
                ok = !std::isnan(cost);
                costs[page][looks].values.push_back(cost);
            }
    if (ok && system(("rm -rf '" + work + "'").c_str()) != 0)
        fprintf(stderr, "bench_GamePageLooks: could not remove %s\n", work.c_str());
    if (!ok)
        return 1;
    for (int page = 0; page < 2; ++page)
    {
        const PlayerRunCosts& with = costs[page][0];
        const PlayerRunCosts& without = costs[page][1];
        printf("%s with text and pictures: %.2f ms of CPU a frame (median %.2f)\n", kPages[page].name, with.Best() * 1e3, with.Median() * 1e3);
        printf("%s without: %.2f ms of CPU a frame (median %.2f)\n", kPages[page].name, without.Best() * 1e3, without.Median() * 1e3);
        std::vector<double> ratios;
        for (size_t i = 0; i < with.values.size(); ++i)
            ratios.push_back(with.values[i] / without.values[i]);
        PrintBenchGoal((std::string(kPages[page].name) + " with / without").c_str(), ratios, AtMost(1.5));
    }
    return 0;
}
