// The game sample's menu dial in the real player on the stepped clock: once the home page shows
// the frame and its dial, a finger on the touch screen slides through the zones 0, 1, 2 and
// back to 1; the event camera and the mouse follow it, the dial moves its kinematic tracker, the
// physics world raises the zones' trigger messages and the driver logs each cursor move, and the
// indicator, hidden before the touch, shows while the finger turns the dial.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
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
    // The frame the finger went down on, once the driver has logged the zones; 0 before.
    unsigned long long s_PressedAt = 0;
    // The finger's path: zone 0, then zones 1, 2 and 1 again, six frames apart.
    const int kPath[] = { 0, 1, 2, 1 };
    const unsigned long long kStepFrames = 6;

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
    }

    // Polled every frame until the player quits: the finger goes down on zone 0 once the driver
    // has logged the last zone the path needs (the home page opens after the logo, on a frame
    // that varies with the loads), then slides along the path, and stays down.
    std::string FollowThePath(unsigned long long frame)
    {
        if (s_PressedAt == 0)
        {
            if (ReadTextFile(SamplePlayerLogPath(kRunName)).find(kZones[2].logged) == std::string::npos)
                return "";
            s_PressedAt = frame;
            s_Finger = Platform::TouchScreen::Main().Press(kZones[kPath[0]].x, kZones[kPath[0]].y);
            return s_Finger < 0 ? "no finger" : "";
        }
        const unsigned long long since = frame - s_PressedAt;
        const size_t step = since / kStepFrames;
        if (since % kStepFrames != 0 || step == 0 || step >= sizeof(kPath) / sizeof(kPath[0]))
            return "";
        Platform::TouchScreen::Main().Move(s_Finger, kZones[kPath[step]].x, kZones[kPath[step]].y);
        return "";
    }


    std::string CheckTheCursor()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        for (const Zone& zone : kZones)
            if (log.find(zone.logged) == std::string::npos)
                return std::string("the zone is not where the test touches: no \"") + zone.logged + "\"";
        size_t at = 0;
        // The indicator stays hidden over the still page and shows while the finger turns the dial.
        for (const char* line : { "autoplay: page HomePage", "autoplay: indicator hidden", "autoplay: cursor 1", "autoplay: cursor 2", "autoplay: cursor 1",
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
    EXPECT_EXIT((setenv("KESTO_AUTOPLAY", "dial", 1), UseOwnSamplePlayerDataHome(kRunName),
                    RunCheckedSamplePlayer({ .name = kRunName, .frames = 1000, .extraArgs = SampleSteppedClockArguments(), .everyFrame = &FollowThePath,
                    .atExit = &CheckTheCursor,
                    .passLine = "e2e: the game sample's dial steps the cursor", .dataFolder = GameSampleFolder() })),
        ::testing::ExitedWithCode(0), "e2e: the game sample's dial steps the cursor");
}
