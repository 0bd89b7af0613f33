#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <csignal>
#include <string>

// The real player on the sample data, signalled from inside a frame's input step (the frame hook
// runs in the nested run of the tracking mode, where a signal's source fires too): it ends with
// code 0 through the application's termination, the scripts get their quit message once and no
// script frame runs after it.
namespace
{
    int s_Signal = SIGTERM;

    std::string CheckTheQuit(const std::string& name)
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(name));
        if (LinesStartingWith(log, "-> applicationWillTerminate()") != "-> applicationWillTerminate()\n")
            return "the log does not show one termination";
        const size_t quit = log.find("\nOnApplicationQuit frame=");
        if (quit == std::string::npos || log.find("\nOnApplicationQuit frame=", quit + 1) != std::string::npos)
            return "the scripts did not get one quit message";
        const std::string after = log.substr(quit + 1);
        for (const char* frameLine : { "\nprobe frame=", "\nphysics joints frame=", "\nagent position=" })
            if (after.find(frameLine) != std::string::npos)
                return std::string("a script frame ran after the quit:") + frameLine;
        if (LogReportsAny(after, { "Exception", "Error", "error:" }))
            return "the shutdown logged an error";
        return "";
    }

    [[noreturn]] void RunSignalledInTheInputStep(int signal, const std::string& name)
    {
        s_Signal = signal;
        SamplePlayerCheck check;
        check.name = name;
        check.frames = 100000;  // ends only on the signal
        check.steps.push_back({ 4, [] {
            raise(s_Signal);
            return std::string();
        } });
        check.atExit = [name] { return CheckTheQuit(name); };
        check.passLine = "e2e: the signal ended the player through its termination";
        RunCheckedSamplePlayer(check);
    }
}

TEST(PlayerTerminationSignals, SignalsInTheFramesInputStepEndThePlayerThroughItsTermination)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSignalledInTheInputStep(SIGTERM, "e2e-sigterm"), ::testing::ExitedWithCode(0),
        "e2e: the signal ended the player through its termination");
    EXPECT_EXIT(RunSignalledInTheInputStep(SIGINT, "e2e-sigint"), ::testing::ExitedWithCode(0),
        "e2e: the signal ended the player through its termination");
}
