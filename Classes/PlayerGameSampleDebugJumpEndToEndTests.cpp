// The game sample built in debug mode, in the real player on the stepped clock, scenario "jump":
// a finger of the touch screen taps the manager's debug jump button (the immediate-mode GUI's
// button at the screen's bottom right), which opens the static panel scene's debug data page:
// its capture against its reference.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/UserFolders.h"

namespace
{
    const char* const kRunName = "game-sample-debug-jump";

    std::string DebugSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleDebug/Data";
    }

    int s_Finger = -1;

    // The button is 200 x 100 pixels at the bottom right of the 640 x 960 screen; the touch
    // screen takes view points (half the pixels) from the top left.
    std::string TapTheJumpButton()
    {
        s_Finger = Platform::TouchScreen::Main().Press(540.0f / 2.0f, 910.0f / 2.0f);
        return s_Finger < 0 ? "no finger" : "";
    }

    std::string Lift()
    {
        return Platform::TouchScreen::Main().Release(s_Finger) ? "" : "the finger was not down";
    }

    std::string CheckTheJump()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        for (const char* line : { "autoplay: page HomePage", "autoplay: page DebugDataPage", "autoplay: done jump" })
            if (log.find(line) == std::string::npos)
                return std::string("the log lacks \"") + line + "\"";
        for (const char* bad : { "autoplay: failed", "Unable to find", "Exception", "has no receiver" })
            if (log.find(bad) != std::string::npos)
                return std::string("the log has \"") + bad + "\"";
        // The page's pixel facts are its reference's own (Testing/golden/game-debug-data.facts). The
        // read-out's line at the bottom (the machine's memory) is left out of the comparison.
        const std::string documents = PlatformShell::GetUserDocumentsFolder();
        if (!SameAsGameGolden(TestBuildFolder(), documents, "debug-data.png", "skip=0,890,640,70"))
            return "the debug data page differs from its reference in Testing/golden";
        return "";
    }
}

TEST(PlayerGameSampleDebugJump, ATapOnTheJumpButtonOpensTheDebugDataPage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KESTO_AUTOPLAY", "jump", 1);
            UseOwnSamplePlayerDataHome(kRunName);
            // The home menu opens near frame 190 (logo fade, hold and exit).
            RunCheckedSamplePlayer({ .name = kRunName, .frames = 500, .extraArgs = SampleSteppedClockArguments(),
                .steps = { { 215, &TapTheJumpButton }, { 218, &Lift } }, .atExit = &CheckTheJump,
                .passLine = "e2e: a tap on the jump button opens the debug data page", .dataFolder = DebugSampleFolder() });
        },
        ::testing::ExitedWithCode(0), "e2e: a tap on the jump button opens the debug data page");
}
