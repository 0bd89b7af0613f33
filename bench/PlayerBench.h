#pragma once
// Helpers of the benchmarks that run the player as a process.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

// Starts Xvfb on a display number it picks itself; the number, or -1.
inline int StartXvfb(pid_t& pid)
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char text[32] = {};
    ssize_t n = read(fds[0], text, sizeof(text) - 1);
    close(fds[0]);
    return n > 0 ? atoi(text) : -1;
}
