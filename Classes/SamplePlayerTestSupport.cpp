#include "Classes/SamplePlayerTestSupport.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/PlatformLog.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    const int* s_Result = nullptr;
    int (*s_AtExit)() = nullptr;

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        const int result = code == 0 && s_AtExit != nullptr ? s_AtExit() : *s_Result;
        fflush(stderr);
        _exit(code == 0 ? (result == 0 ? 0 : 3) : code);
    }
}

void RunSamplePlayerAndExit(const char* logName, int frames, const int* result)
{
    RunSamplePlayerAndExit(logName, frames, result, {}, nullptr);
}

void RunSamplePlayerAndExit(const char* logName, int frames, const int* result, const std::vector<std::string>& extraArgs,
    int (*atExit)())
{
    dup2(2, 1);
    s_Result = result;
    s_AtExit = atExit;
    Platform::SetExitHandler(ExitWithTheResult);
    const char* build = getenv("KESTO_BUILD_DIR");
    const std::string data = std::string(build ? build : ".") + "/SampleData/Data";
    std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile",
        ::testing::TempDir() + logName + ".log", "-quitafterframes", std::to_string(frames) };
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    KestoMain(int(args.size()), argv.data());
    fprintf(stderr, "the player returned instead of exiting\n");
    _exit(7);
}
