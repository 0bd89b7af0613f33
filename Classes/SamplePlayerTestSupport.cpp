#include "Classes/SamplePlayerTestSupport.h"
#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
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
    std::function<void(unsigned long long)> s_OnFrame;
    unsigned long long s_LastFrame = 0;

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        int result = 0;
        if (code == 0 && s_AtExit != nullptr)
            result = s_AtExit();
        else if (s_Result != nullptr)
            result = *s_Result;
        fflush(stderr);
        _exit(code == 0 ? (result == 0 ? 0 : 3) : code);
    }

    [[noreturn]] void RunPlayer(const std::string& logPath, int frames, const std::vector<std::string>& extraArgs)
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        const char* build = getenv("KESTO_BUILD_DIR");
        const std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", logPath,
            "-quitafterframes", std::to_string(frames) };
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        fprintf(stderr, "the player returned instead of exiting\n");
        _exit(7);
    }
}

void RunSamplePlayerAndExit(const char* logName, int frames, const int* result)
{
    RunSamplePlayerAndExit(logName, frames, result, {}, nullptr);
}

void RunSamplePlayerAndExit(const char* logName, int frames, const int* result, const std::vector<std::string>& extraArgs,
    int (*atExit)())
{
    s_Result = result;
    s_AtExit = atExit;
    RunPlayer(::testing::TempDir() + logName + ".log", frames, extraArgs);
}

void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames, std::function<void(unsigned long long)> onFrame)
{
    s_OnFrame = std::move(onFrame);
    Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
        Platform::DisplayLink* link = GetShellDisplayLink();
        if (link == nullptr || link->GetFireCount() == s_LastFrame)
            return;
        s_LastFrame = link->GetFireCount();
        s_OnFrame(s_LastFrame);
    });
    RunPlayer(logPath, frames, {});
}
