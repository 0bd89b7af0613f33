// The game sample's showcase page in the real player on the stepped clock, with a finger on its
// touch screen: the driver logs the drag spinner's screen point, the test drags a finger from
// there 40 points (80 pixels) to the right, and the driver logs the spinner's turn (-0.5 degree
// a pixel about its parent's y) and the pan's (toward the finger's last place).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-showcase-drag";

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSample/Data";
    }

    // The spinner's point in touch-screen points (320 x 480 from the top left), from the driver's
    // "autoplay: point DragSpinner X Y" (screen pixels from the bottom left of the 640 x 960 frame).
    bool s_Found = false;
    float s_Touch[2] = { 0.0f, 0.0f };
    int s_Finger = -1;

    std::string PressOnTheSpinner()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        const std::string tag = "autoplay: point DragSpinner ";
        const size_t at = log.find(tag);
        if (at == std::string::npos)
            return "the driver logged no point for the drag spinner";
        std::istringstream in(log.substr(at + tag.size()));
        float x = 0.0f, y = 0.0f;
        in >> x >> y;
        s_Touch[0] = x * 0.5f;
        s_Touch[1] = (960.0f - y) * 0.5f;
        s_Found = true;
        s_Finger = Platform::TouchScreen::Main().Press(s_Touch[0], s_Touch[1]);
        return "";
    }

    std::string DragRight()
    {
        Platform::TouchScreen::Main().Move(s_Finger, s_Touch[0] + 40.0f, s_Touch[1]);
        return "";
    }

    std::string Lift()
    {
        Platform::TouchScreen::Main().Release(s_Finger);
        return "";
    }

    std::string CheckTheTurns()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        // The spinner at (150, -170) of the page: pixel (470, 310); the finger ends at pixel 550.
        // The pan: x = (550 - 320) / 320, y = (310 - 480) / 480 toward (5, 3) degrees.
        for (const char* line : { "autoplay: point DragSpinner 470 310", "autoplay: spin angle=-40.0",
                 "autoplay: pan x=1.1 y=3.6", "autoplay: done showcase-drag" })
            if (log.find(line) == std::string::npos)
                return std::string("the log lacks \"") + line + "\"";
        if (log.find("autoplay: failed") != std::string::npos)
            return "a step failed";
        return "";
    }
}

TEST(PlayerGameSampleShowcaseEndToEnd, AFingerDraggedOverTheSpinnerTurnsItAndThePan)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("KESTO_AUTOPLAY", "showcase-drag", 1);
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = kRunName, .frames = 600, .extraArgs = { "-steppedclock", "30" },
                    .steps = { { 80, &PressOnTheSpinner }, { 83, &DragRight }, { 86, &Lift } },
                    .atExit = &CheckTheTurns,
                    .passLine = "e2e: the showcase's spinner and pan turn with a finger", .dataFolder = GameSampleFolder() }),
        ::testing::ExitedWithCode(0), "e2e: the showcase's spinner and pan turn with a finger");
    unsetenv("KESTO_AUTOPLAY");
}
