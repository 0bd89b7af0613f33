#pragma once
// Helpers of the benchmarks that run the player as a process.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The CPU costs of a bench's repeated player runs: the best and the median.
struct PlayerRunCosts
{
    std::vector<double> values;
    double Best() const { return *std::min_element(values.begin(), values.end()); }
    double Median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// The build folder: the program's first argument, else the folder above this program's.
inline std::string PlayerBenchBuildFolder(int argc, char** argv)
{
    if (argc > 1)
        return argv[1];
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return "build";
    path[n] = '\0';
    std::string exe(path);
    std::string bench = exe.substr(0, exe.rfind('/'));
    return bench.substr(0, bench.rfind('/'));
}

// Starts one Xvfb on a display number it picks itself; the number it reports, or -1.
inline int StartOneXvfb(pid_t& pid)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp", "-noreset",
            (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char text[32] = {};
    pollfd reported = { fds[0], POLLIN, 0 };
    ssize_t n = pid > 0 && poll(&reported, 1, 30000) > 0 ? read(fds[0], text, sizeof(text) - 1) : 0;
    close(fds[0]);
    return n > 0 ? atoi(text) : -1;
}

// Whether the display answers a connection, as the player makes one.
inline bool XDisplayAnswers(int number)
{
    const std::string command = "DISPLAY=:" + std::to_string(number) + " timeout 5 xdotool getdisplaygeometry > /dev/null 2>&1";
    return system(command.c_str()) == 0;
}

// Starts Xvfb and returns its display number once the display answers a connection, or -1, as
// the window checks do (Testing/Window/window-run.sh): a number still held by a server shutting
// down can be reported by a server that then fails to listen, so a server whose display does not
// answer within 10 s is stopped and another started, five at most. -noreset: a server resets when
// its last client leaves, refusing connections meanwhile, and the try is a client that leaves.
// Without xdotool to try the display with, the reported number is taken.
inline int StartXvfb(pid_t& pid)
{
    const bool canTry = system("command -v xdotool > /dev/null 2>&1") == 0;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const int number = StartOneXvfb(pid);
        if (number >= 0 && !canTry)
            return number;
        bool ended = pid <= 0;
        for (int tries = 0; number >= 0 && !ended && tries < 100; ++tries)
        {
            if (XDisplayAnswers(number))
                return number;
            ended = waitpid(pid, nullptr, WNOHANG) != 0;
            usleep(100000);
        }
        if (!ended)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        usleep(500000);
    }
    pid = 0;
    return -1;
}

// In a started player's child process: its output is thrown away but its standard error goes to
// work/player-stderr.txt, so a sanitizer's report or a crash stays readable. False when it cannot.
inline bool KeepPlayerErrorsIn(const std::string& work)
{
    return freopen("/dev/null", "w", stdout) != nullptr && freopen((work + "/player-stderr.txt").c_str(), "w", stderr) != nullptr;
}

// After a failed run: the player's standard error on the bench's own, from its first sanitizer
// report on when it holds one (the report's stacks are what matter), else its end.
inline void PrintPlayerErrors(const std::string& work)
{
    const std::string file = work + "/player-stderr.txt";
    FILE* in = fopen(file.c_str(), "r");
    if (in == nullptr)
        return;
    std::string text;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof(block), in)) > 0;)
        text.append(block, n);
    fclose(in);
    size_t from = std::string::npos;
    for (const char* mark : { "WARNING: ThreadSanitizer", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error: " })
        from = std::min(from, text.find(mark));
    const size_t kShown = from != std::string::npos ? 16000 : 4000;
    if (from == std::string::npos)
        from = text.size() > kShown ? text.size() - kShown : 0;
    else
        from = text.rfind('\n', from) != std::string::npos ? text.rfind('\n', from) + 1 : 0;
    if (from < text.size())
        fprintf(stderr, "the player's standard error (%s):\n%s\n", file.c_str(), text.substr(from, kShown).c_str());
}

// Runs a shell command that starts the player (directly or through a tool such as tools/run-game)
// with its standard output thrown away and its standard error in work/player-stderr.txt, printed
// when the command fails. True when it exits 0.
inline bool RunPlayerCommand(const std::string& command, const std::string& work)
{
    const std::string redirected = "(" + command + ") > /dev/null 2> '" + work + "/player-stderr.txt'";
    if (system(redirected.c_str()) == 0)
        return true;
    PrintPlayerErrors(work);
    return false;
}

// Runs build/KestoPlayer with these arguments in a home of its own (HOME and the XDG folders in
// work/home, made empty first; no shader cache; the extra environment; on the X display when
// display >= 0, else headless with -batchmode, its output thrown away but its standard error kept
// and printed when it fails) and returns the CPU seconds of its process, every thread counted, or
// -1 when it did not exit 0; its peak resident memory in MB into peakMB when given.
inline double RunPlayerForCPUSeconds(const std::string& build, const std::string& work, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment, int display, double* peakMB = nullptr)
{
    const std::string home = work + "/home";
    if (system(("rm -rf '" + home + "' && mkdir -p '" + home + "'").c_str()) != 0)
        return -1.0;
    const std::string player = build + "/KestoPlayer";
    std::vector<std::string> words { player };
    if (display < 0)
        words.push_back("-batchmode");
    words.insert(words.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0)
    {
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
            setenv(name, home.c_str(), 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        if (display >= 0)
            setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (!KeepPlayerErrorsIn(work))
            _exit(127);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        execv(player.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        PrintPlayerErrors(work);
        return -1.0;
    }
    if (peakMB != nullptr)
        *peakMB = usage.ru_maxrss / 1024.0;
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
}
