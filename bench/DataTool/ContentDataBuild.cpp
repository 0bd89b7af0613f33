// The cost of building a game's data folder with its file assets against building the same
// content without them: tools/build-data makes the assets game of Testing/DataTool (textures of a
// PNG and a JPEG, a TrueType font, a bitmap font baked from it, a sprite atlas of a folder, WAV,
// Ogg Vorbis and MP3 clips, a bundle) into one folder, and the same scenes with
// -option file-assets=none (textures made in code, no font, clip, baked font or atlas) into
// another, interleaved. Prints the best of five wall times of each and their ratio, best and
// median of the rounds.
// Goal: with the file assets at most 2 times without
// Usage: bench_ContentDataBuild [build folder] (default: the folder above this program's).
#include <algorithm>
#include <chrono>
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
    // Seconds of one build-data run; negative when it failed.
    double BuildSeconds(const std::string& build, const std::string& game, const std::string& content, const std::string& out,
        const std::string& option)
    {
        const std::string command = "KESTO_BUILD_DIR='" + build + "' '" KESTO_SOURCE_DIR "/tools/build-data' '" + out + "' -scripts '" +
            game + "/Scripts' -content '" + content + "'" + option + " > '" + out + ".txt' 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = system(command.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return status == 0 ? seconds : -1.0;
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string game = KESTO_SOURCE_DIR "/Testing/DataTool/AssetsGame";
    const std::string work =
        std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-content-" + std::to_string(getpid());
    const std::string content = work + "/Content";
    // The game's content folder with the font its build takes from fontconfig.
    const std::string copy = "mkdir -p '" + work + "' && cp -r '" + game + "/Content' '" + content + "' && mkdir -p '" + content +
        "/Fonts' && cp \"$(fc-match -f '%{file}' 'DejaVu Sans:style=Book')\" '" + content + "/Fonts/DejaVuSans.ttf'";
    if (system(copy.c_str()) != 0)
    {
        fprintf(stderr, "bench_ContentDataBuild: cannot copy the assets game's content with DejaVu Sans into %s\n", work.c_str());
        return 1;
    }
    const int rounds = BenchCount(5, 1);
    double with = 1e30, without = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const double a = BuildSeconds(build, game, content, work + "/with", "");
        const double b = BuildSeconds(build, game, content, work + "/without", " -option file-assets=none");
        if (a < 0.0 || b < 0.0)
        {
            fprintf(stderr, "bench_ContentDataBuild: build-data failed (%s/with.txt, %s/without.txt)\n", work.c_str(), work.c_str());
            return 1;
        }
        with = std::min(with, a);
        without = std::min(without, b);
        ratios.push_back(a / b);
    }
    printf("assets game's data folder built with its file assets %.0f ms / the same content without them %.0f ms (best)\n", with * 1000,
        without * 1000);
    PrintBenchGoal("with / without the file assets", ratios, AtMost(2.0));
    if (system(("rm -rf '" + work + "'").c_str()) != 0)
        return 1;
    return 0;
}
