// The game sample's whole session (the driver's scenario game on fresh home folders, through
// tools/run-game on the stepped clock at 30 frames a second) against the same player loop on an
// empty scene of the game sample (its scripts, one camera, nothing else) for the same number of
// frames. Prints each run's game seconds per wall-clock second and the ratio session / empty,
// the best of three rounds.
// Usage: bench_GameSession [build folder] (default: the folder above this program's). A smoke run
// plays the short scenario fixtures once instead, against 30 frames of the empty scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"

namespace
{
    const double kFramesPerSecond = 30.0;

    // Wall seconds of a command that starts the player (RunPlayerCommand: its standard error kept
    // in work and printed when it fails); -1 when it failed.
    double Seconds(const std::string& command, const std::string& work)
    {
        auto start = std::chrono::steady_clock::now();
        if (!RunPlayerCommand(command, work))
            return -1.0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The session's frame count from the driver's "autoplay: session frames=N" line; 0 when absent.
    int SessionFrames(const std::string& log)
    {
        std::ifstream input(log);
        std::string line;
        const std::string key = "autoplay: session frames=";
        while (std::getline(input, line))
        {
            size_t at = line.find(key);
            if (at != std::string::npos)
                return atoi(line.c_str() + at + key.size());
        }
        return 0;
    }

    bool WriteEmptyContent(const std::string& folder)
    {
        std::ofstream out(folder + "/EmptyContent.cs");
        out << "using KestoEngine;\n"
               "public static class EmptyContent\n"
               "{\n"
               "    public static void Build(ContentBuilder content)\n"
               "    {\n"
               "        content.Settings.productName = \"Kesto Game Sample\";\n"
               "        content.Settings.screenWidth = 640;\n"
               "        content.Settings.screenHeight = 960;\n"
               "        content.Scene(\"Main\");\n"
               "        Camera camera = new GameObject(\"Camera\").AddComponent<Camera>();\n"
               "        camera.clearFlags = CameraClearFlags.SolidColor;\n"
               "        camera.backgroundColor = Color.black;\n"
               "    }\n"
               "}\n";
        return out.good();
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string source = KESTO_SOURCE_DIR;
    const std::string work = std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-game-"
        + std::to_string(getpid());
    const std::string env = "KESTO_BUILD_DIR='" + build + "' ";
    if (system(("mkdir -p '" + work + "/content'").c_str()) != 0 || !WriteEmptyContent(work + "/content"))
        return fprintf(stderr, "bench_GameSession: cannot write %s\n", work.c_str()), 1;
    // The game's scripts with the empty content in place of the game's own.
    const std::string empty = env + "'" + source + "/tools/build-data' '" + work + "/empty' -scripts '" + source + "/Scripts/Game' -content '"
        + work + "/content' > '" + work + "/build-data.txt' 2>&1";
    if (system(empty.c_str()) != 0)
        return fprintf(stderr, "bench_GameSession: the empty scene's data could not be built (%s/build-data.txt)\n", work.c_str()), 1;

    double bestSession = 0.0, bestEmpty = 0.0;
    const int rounds = BenchCount(3, 1);
    const std::string scenario = BenchSmokeRun() ? "fixtures" : "game";
    for (int round = 0; round < rounds; ++round)
    {
        const std::string folder = work + "/session";
        double session = Seconds(env + "'" + source + "/tools/run-game' " + scenario + " '" + folder + "'", work);
        int frames = BenchSmokeRun() ? 30 : SessionFrames(folder + "/player.log");
        if (session <= 0.0 || frames <= 0)
            return fprintf(stderr, "bench_GameSession: the session did not finish (%s/player.log)\n", folder.c_str()), 1;
        std::ostringstream baseline;
        baseline << "mkdir -p '" << work << "/home' && HOME='" << work << "/home' XDG_DATA_HOME='" << work << "/home' XDG_CONFIG_HOME='"
                 << work << "/home' XDG_CACHE_HOME='" << work << "/home' '" << build << "/KestoPlayer' -batchmode -datafolder '" << work
                 << "/empty/Data' -steppedclock 30 -quitafterframes " << frames << " -logfile '" << work << "/empty.log'";
        double idle = Seconds(baseline.str(), work);
        if (idle <= 0.0)
            return fprintf(stderr, "bench_GameSession: the empty scene did not run (%s/empty.log)\n", work.c_str()), 1;
        const double game = frames / kFramesPerSecond;
        if (game / session > bestSession)
            bestSession = game / session;
        if (game / idle > bestEmpty)
            bestEmpty = game / idle;
        printf("round %d: %d frames (%.1f game s), session %.2f s, empty %.2f s\n", round + 1, frames, game, session, idle);
    }
    printf("session: %.1f game s per s\nempty scene: %.1f game s per s\nratio session/empty: %.2f\n", bestSession, bestEmpty,
        bestSession / bestEmpty);
    system(("rm -rf '" + work + "'").c_str());
    return 0;
}
