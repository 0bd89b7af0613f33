// A 640 x 360, 30 fps H.264 movie with AAC sound (Testing/Movies/flash-640x360-h264-aac.mp4)
// played full screen, controls hidden, by the sample's movie script in a desktop window (an Xvfb
// server this program starts), against the same page idle (the script asks for a movie that is not
// there, and the game goes on). Each mode runs twice, quitting after a short and a long count of
// frames; the CPU time of the player (every thread: decode, conversion, upload, the software
// rasteriser's draw, the mix) between the two runs over the wall time between them is its share
// of a core, which leaves the start-up and the quit out. Prints the movie's share beyond the idle
// page's and its whole share (best and median of three interleaved rounds), and the movie run's
// peak resident memory above the idle run's.
// Goal: the movie at most 0.35 of a core beyond the idle page; at most 32 MB above it
// Usage: bench_MovieWindowFrame [build folder] (default: the folder above this program's).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
    // At the sample's 30 frames a second: two seconds into the movie, and eight.
    const int kShortRun = BenchCount(60, 4);
    const int kLongRun = BenchCount(240, 8);
    const int kRounds = BenchCount(3, 1);

    struct Run
    {
        double cpu = -1.0, wall = 0.0, peakMB = 0.0;
    };

    std::string WorkFolder()
    {
        return std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-movie-" + std::to_string(getpid());
    }

    // The sample's movie variant with the bench's movie in its Raw/ folder.
    bool WriteMovieGame(const std::string& build, const std::string& data)
    {
        const std::string command = "rm -rf '" + data + "' && '" + build + "/KestoSampleData' '" + data +
            "' -appvariant SamplePlayMovie > /dev/null && ln -s '" + build + "/Data/Managed' '" + data + "/Managed' && mkdir -p '" + data +
            "/Raw' && cp '" KESTO_SOURCE_DIR "/Testing/Movies/flash-640x360-h264-aac.mp4' '" + data + "/Raw/intro.mp4'";
        return system(command.c_str()) == 0;
    }

    Run RunPlayer(const std::string& build, const std::string& data, int frames, int display, bool movie)
    {
        Run run;
        const std::string work = WorkFolder();
        const std::string log = work + "/player.log";
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0)
        {
            setenv("XDG_DATA_HOME", work.c_str(), 1);
            if (!BenchSmokeRun())
                setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
            const std::string name = ":" + std::to_string(display);
            setenv("DISPLAY", name.c_str(), 1);
            if (!KeepPlayerErrorsIn(work))
                _exit(126);
            const std::string player = build + "/KestoPlayer";
            const std::string count = std::to_string(frames);
            execl(player.c_str(), player.c_str(), "-datafolder", data.c_str(), "-logfile", log.c_str(), "-quitafterframes", count.c_str(),
                "-movie", movie ? "intro.mp4" : "none.mp4", "-moviecontrol", "3", (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            fprintf(stderr, "the player run of %d frames failed (see %s)\n", frames, log.c_str());
            PrintPlayerErrors(work);
            return run;
        }
        run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
        run.peakMB = usage.ru_maxrss / 1024.0;
        return run;
    }

    struct Share
    {
        double cores = std::nan("");
        double peakMB = 0.0;
        bool ran = false;
    };

    // The share of a core between a short and a long run, and the long run's peak memory.
    Share ShareOfACore(const std::string& build, const std::string& data, int display, bool movie)
    {
        const Run shortRun = RunPlayer(build, data, kShortRun, display, movie);
        const Run longRun = RunPlayer(build, data, kLongRun, display, movie);
        Share share;
        share.ran = shortRun.cpu >= 0.0 && longRun.cpu >= 0.0;
        if (!share.ran)
            return share;
        // On a loaded machine (or the smoke run's few frames) the start-up can outweigh the frames.
        if (longRun.wall <= shortRun.wall)
        {
            fprintf(stderr, "the run of %d frames took no longer than the run of %d (%.2f s, %.2f s): no share this round\n", kLongRun,
                kShortRun, longRun.wall, shortRun.wall);
            return share;
        }
        share.cores = (longRun.cpu - shortRun.cpu) / (longRun.wall - shortRun.wall);
        share.peakMB = longRun.peakMB;
        return share;
    }
}

int main(int argc, char** argv)
{
    const std::string build = PlayerBenchBuildFolder(argc, argv);
    const std::string work = WorkFolder();
    const std::string data = work + "/Data";
    if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !WriteMovieGame(build, data))
    {
        fprintf(stderr, "the movie game could not be written\n");
        return 1;
    }
    pid_t xvfb = 0;
    const int display = StartXvfb(xvfb);
    if (display < 0)
    {
        fprintf(stderr, "Xvfb did not start (tools/install-deps installs it)\n");
        return 1;
    }
    std::vector<double> beyond, whole, memory;
    double movieBest = 1e30, idleBest = 1e30;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round)
    {
        const Share idle = ShareOfACore(build, data, display, false);
        const Share movie = ShareOfACore(build, data, display, true);
        ok = idle.ran && movie.ran;
        if (!ok || std::isnan(idle.cores) || std::isnan(movie.cores))
            continue;
        movieBest = std::min(movieBest, movie.cores);
        idleBest = std::min(idleBest, idle.cores);
        beyond.push_back(movie.cores - idle.cores);
        whole.push_back(movie.cores);
        memory.push_back(movie.peakMB - idle.peakMB);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    system(("rm -rf '" + work + "'").c_str());
    if (!ok)
        return 1;
    if (whole.empty())
    {
        printf("the movie in a window: no round could be measured (the machine was too busy)\n");
        return 0;
    }
    printf("the movie in a window: %.3f of a core, the idle page: %.3f (best)\n", movieBest, idleBest);
    PrintBenchGoal("the movie beyond the idle page, share of a core", beyond, AtMost(0.35), "%.3f");
    // The engine waits while the movie plays, so the idle page's own drawing stops: the movie's
    // whole share, against the same goal, is the stricter figure.
    PrintBenchGoal("the movie's whole share of a core", whole, AtMost(0.35), "%.3f");
    PrintBenchGoal("the movie's peak memory above the idle page's", memory, AtMost(32.0, " MB"), "%.1f");
    return 0;
}
