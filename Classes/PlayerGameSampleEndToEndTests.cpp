// The game sample, built by the data tool, in the real player on the stepped clock: the autoplay
// driver plays the road to its end (its lines need the start-up scene's scripts, bound, and the
// tables as resources).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"

namespace
{
    const char* const kRunName = "game-sample-road";

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
    }

    std::string CheckTheRoad()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        for (const char* line : { "autoplay: roots LayoutA=False LayoutB=True", "autoplay: tables creatures=75 menu=6 areas=2 stages=3 levels=8",
                 "autoplay: metrics layout=640x960 aspect=1.5", "autoplay: code ABCD=mk0001", "autoplay: done road" })
            if (log.find(line) == std::string::npos)
                return std::string("the log lacks \"") + line + "\"";
        if (log.find("autoplay: failed") != std::string::npos)
            return "a step failed";
        return "";
    }
}

TEST(PlayerGameSampleEndToEnd, TheAutoplayDriverPlaysTheRoadOnTheSteppedClock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((UseOwnSamplePlayerDataHome(kRunName), RunCheckedSamplePlayer({ .name = kRunName, .frames = 1500, .extraArgs = SampleSteppedClockArguments(),
                    .atExit = &CheckTheRoad,
                    .passLine = "e2e: the game sample plays the road", .dataFolder = GameSampleFolder() })),
        ::testing::ExitedWithCode(0), "e2e: the game sample plays the road");
}
