// The game sample's menu dial in the real player on the stepped clock: a finger on the touch
// screen slides through the shown dial's zones 0, 1, 2 and back to 1; the event camera and the
// mouse follow it, the dial moves its kinematic tracker, the physics world raises the zones'
// trigger messages and the driver logs each cursor move, and the indicator, hidden before the
// touch, shows while the finger turns the dial.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-dial";

    // The zones' points as the driver logs them (screen pixels from the bottom left) and the
    // same as touch points (320 x 480, from the top left).
    struct Zone
    {
        const char* logged;
        float x, y;
    };
    const Zone kZones[] = {
        { "autoplay: point DialZone0 221 699", 110.5f, 130.5f },
        { "autoplay: point DialZone1 320 699", 160.0f, 130.5f },
        { "autoplay: point DialZone2 419 699", 209.5f, 130.5f },
    };

    int s_Finger = -1;

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
    }

    SamplePlayerStep Touch(unsigned long long frame, bool press, int zone)
    {
        return { frame, [press, zone]() {
                    Platform::TouchScreen& screen = Platform::TouchScreen::Main();
                    // The driver quits after the third move, with the finger still down.
                    if (press)
                        s_Finger = screen.Press(kZones[zone].x, kZones[zone].y);
                    else
                        screen.Move(s_Finger, kZones[zone].x, kZones[zone].y);
                    return std::string();
                } };
    }

    std::string CheckTheCursor()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        for (const Zone& zone : kZones)
            if (log.find(zone.logged) == std::string::npos)
                return std::string("the zone is not where the test touches: no \"") + zone.logged + "\"";
        size_t at = 0;
        // The indicator stays hidden over the still page and shows while the finger turns the dial.
        for (const char* line : { "autoplay: indicator hidden", "autoplay: cursor 1", "autoplay: cursor 2", "autoplay: cursor 1",
                 "autoplay: indicator shown", "autoplay: done dial" })
        {
            at = log.find(line, at);
            if (at == std::string::npos)
                return std::string("the log lacks \"") + line + "\" in its order";
            at += strlen(line);
        }
        for (const char* bad : { "autoplay: failed", "Unable to find", "corrupted", "Exception" })
            if (log.find(bad) != std::string::npos)
                return std::string("the log has \"") + bad + "\"";
        return "";
    }
}

TEST(PlayerGameSampleDialEndToEnd, AFingerThroughTheZonesStepsTheCursor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario is set in the child only: the other player tests run the driver's default.
    EXPECT_EXIT((setenv("KESTO_AUTOPLAY", "dial", 1), RunCheckedSamplePlayer({ .name = kRunName, .frames = 400, .extraArgs = { "-steppedclock", "30" },
                    .steps = { Touch(60, true, 0), Touch(66, false, 1), Touch(72, false, 2), Touch(78, false, 1) },
                    .atExit = &CheckTheCursor,
                    .passLine = "e2e: the game sample's dial steps the cursor", .dataFolder = GameSampleFolder() })),
        ::testing::ExitedWithCode(0), "e2e: the game sample's dial steps the cursor");
}
