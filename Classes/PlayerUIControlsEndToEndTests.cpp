#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The UI sample's controls in the real player, driven by the sample's touch session: after the
// event camera's taps, a press and release on the kit's button (its click sends a message and
// plays a slide through the animation trigger), then a tap on the second toggle of a radio pair.
namespace
{
    const char* const kRun = "e2e-ui-controls";
    const char* const kFinished = "ui control animation finished Sample UI Control Marker x=290\n";

    int CheckTheControlLines()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRun));
        std::string lines = MessagesStartingWith(log, "ui control ");
        // The slide runs on real time, which the session's frames do not fix: its end comes once,
        // after the click that started it, in whichever frame.
        const size_t finished = lines.find(kFinished);
        const size_t clicked = lines.find("ui control message ");
        if (finished == std::string::npos || clicked == std::string::npos || finished < clicked ||
            lines.find(kFinished, finished + 1) != std::string::npos)
        {
            fprintf(stderr, "e2e failed: the slide's end is not reported once after the click:\n%s\n", lines.c_str());
            return 1;
        }
        lines.erase(finished, strlen(kFinished));
        // The session's presses before the display link's frames 30 and 36 reach scripts in
        // frames 32 and 38; the releases two frames later.
        const std::string expected =
            "ui control toggle Sample UI Toggle A True toggled=True frame=1\n"
            "ui control toggle Sample UI Toggle B False toggled=True frame=1\n"
            "ui control press True frame=32\n"
            "ui control widgets at touch=Sample UI Control Button,Sample UI Control Backdrop\n"
            "ui control press False frame=34\n"
            "ui control message OnSampleControlClicked from=Sample UI Control Button frame=34\n"
            // The radio pair: the first switch goes off, announced first, then the second on;
            // the tile the first one shows is hidden by then.
            "ui control toggle Sample UI Toggle A False toggled=True frame=40\n"
            "ui control toggle Sample UI Toggle B True toggled=False frame=40\n";
        if (lines != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Exception", "Failed to call function", "has nothing to tint",
            "Input session step skipped" }))
            return 1;
        fprintf(stderr, "e2e: the button pressed, clicked and slid its marker, and the radio pair switched\n");
        return 0;
    }
}

TEST(PlayerUIControlsEndToEnd, TheSessionPressesTheButtonAndSwitchesTheRadioPair)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", (::testing::TempDir() + "e2e-ui-controls-data").c_str(), 1);
            RunSamplePlayerAndExit(kRun, 70, nullptr, WithSampleSteppedClock(SampleUISessionArguments()), &CheckTheControlLines);
        },
        ::testing::ExitedWithCode(0), "e2e: the button pressed, clicked and slid its marker, and the radio pair switched");
}
