// The game sample in the real player on the stepped clock, scenario "touch": the driver logs the
// home menu's first entry as a screen point; a finger of the touch screen taps it, and the tap
// goes the whole way (touch, the event camera's ray onto the entry's collider, its click
// message, the home menu's handler) to the area list.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-touch";
    const char* const kPointLine = "autoplay: point menuEntry1 ";

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSample/Data";
    }

    int s_Finger = -1;

    // The logged point is in screen pixels from the bottom left; the touch screen takes view
    // points (half the pixels) from the top left.
    std::string TapTheLoggedPoint()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        const size_t at = log.find(kPointLine);
        if (at == std::string::npos)
            return "the home menu's point was not logged";
        float x = 0.0f, y = 0.0f;
        if (sscanf(log.c_str() + at + strlen(kPointLine), "%f %f", &x, &y) != 2)
            return "the point line does not read as two numbers";
        s_Finger = Platform::TouchScreen::Main().Press(x / 2.0f, (960.0f - y) / 2.0f);
        return s_Finger < 0 ? "no finger" : "";
    }

    std::string Lift()
    {
        return Platform::TouchScreen::Main().Release(s_Finger) ? "" : "the finger was not down";
    }

    std::string CheckTheTap()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        for (const char* line : { "autoplay: page HomePage", "autoplay: page AreaListPage", "autoplay: done touch" })
            if (log.find(line) == std::string::npos)
                return std::string("the log lacks \"") + line + "\"";
        for (const char* bad : { "autoplay: failed", "Unable to find", "Exception" })
            if (log.find(bad) != std::string::npos)
                return std::string("the log has \"") + bad + "\"";
        return "";
    }
}

TEST(PlayerGameSampleTouch, ATapOnTheFirstMenuEntryOpensTheAreaList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KESTO_AUTOPLAY", "touch", 1);
            // The home menu opens near frame 190 (logo fade, hold and exit).
            RunCheckedSamplePlayer({ .name = kRunName, .frames = 500, .extraArgs = { "-steppedclock", "30" },
                .steps = { { 215, &TapTheLoggedPoint }, { 218, &Lift } }, .atExit = &CheckTheTap,
                .passLine = "e2e: a tap on the home menu opens the area list", .dataFolder = GameSampleFolder() });
        },
        ::testing::ExitedWithCode(0), "e2e: a tap on the home menu opens the area list");
}
