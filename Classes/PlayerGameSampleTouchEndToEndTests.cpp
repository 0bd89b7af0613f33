// The game sample in the real player on the stepped clock, scenario "touch": the driver logs the
// home menu's first entry as a screen point; a finger of the touch screen taps it, and the tap
// goes the whole way (touch, the event camera's ray onto the entry's collider, its click
// message, the home menu's handler) to the area list.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/UserFolders.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-touch";
    const char* const kPointLine = "autoplay: point menuEntry1 ";

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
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

    // Under the frame's dial: its ring spans 300 pixels about (320, 360) from the top left.
    bool UnderTheDial(float x, float yFromTop)
    {
        return x > 170.0f && x < 470.0f && yFromTop > 210.0f && yFromTop < 510.0f;
    }

    // A run whose taps follow the driver's points: each point is tapped once the driver has
    // logged it, in order, polled on every frame from kFirstPollFrame until the player quits.
    const unsigned long long kFirstPollFrame = 200;
    struct PolledRun
    {
        const char* name;
        std::vector<const char*> points;
        // The first this many points lie under the dial.
        size_t underTheDial;
        std::vector<const char*> lines;
        // When given: a capture the driver writes into the run's Documents folder, and its check.
        const char* shot = nullptr;
        std::function<std::string(const RGBFile&)> checkShot {};
    };
    const PolledRun* s_Run = nullptr;
    size_t s_NextPoint = 0;
    unsigned long long s_LiftAt = 0;

    // Polls the log every frame: taps the next logged point and lifts the finger three frames
    // later. Pages open after loads of their own, so the frame a point is logged on varies.
    std::string TapTheNextLoggedPoint(unsigned long long frame)
    {
        if (s_LiftAt != 0)
        {
            if (frame < s_LiftAt)
                return "";
            s_LiftAt = 0;
            return Lift();
        }
        if (s_NextPoint == s_Run->points.size())
            return "";
        const std::string log = ReadTextFile(SamplePlayerLogPath(s_Run->name));
        const std::string line = std::string("autoplay: point ") + s_Run->points[s_NextPoint] + " ";
        const size_t at = log.find(line);
        if (at == std::string::npos)
            return "";
        float x = 0.0f, y = 0.0f;
        if (sscanf(log.c_str() + at + line.size(), "%f %f", &x, &y) != 2)
            return "the point line does not read as two numbers";
        if (s_NextPoint < s_Run->underTheDial && !UnderTheDial(x, 960.0f - y))
            return std::string("the point of ") + s_Run->points[s_NextPoint] + " is not under the dial";
        ++s_NextPoint;
        s_Finger = Platform::TouchScreen::Main().Press(x / 2.0f, (960.0f - y) / 2.0f);
        s_LiftAt = frame + 3;
        return s_Finger < 0 ? "no finger" : "";
    }

    std::string PollForTheNextPoint(unsigned long long frame)
    {
        return frame >= kFirstPollFrame ? TapTheNextLoggedPoint(frame) : "";
    }

    std::string CheckThePolledRun()
    {
        if (s_NextPoint != s_Run->points.size())
            return std::string("no tap on ") + s_Run->points[s_NextPoint] + ": its point was not logged";
        const std::string log = ReadTextFile(SamplePlayerLogPath(s_Run->name));
        size_t at = 0;
        for (const char* line : s_Run->lines)
        {
            at = log.find(line, at);
            if (at == std::string::npos)
                return std::string("the log lacks \"") + line + "\" in its order";
            at += strlen(line);
        }
        for (const char* bad : { "autoplay: failed", "Unable to find", "Exception" })
            if (log.find(bad) != std::string::npos)
                return std::string("the log has \"") + bad + "\"";
        if (s_Run->shot == nullptr)
            return "";
        const std::string path = PlatformShell::GetUserDocumentsFolder() + "/" + s_Run->shot;
        const RGBFile shot = ReadPNGFileAsRGB(path);
        return shot.ok ? s_Run->checkShot(shot) : "no readable capture at " + path;
    }

    [[noreturn]] void RunPolled(const PolledRun& run, const char* passLine)
    {
        s_Run = &run;
        setenv("KESTO_AUTOPLAY", run.name + strlen("game-sample-"), 1);
        UseOwnSamplePlayerDataHome(run.name);
        RunCheckedSamplePlayer({ .name = run.name, .frames = 2000, .extraArgs = SampleSteppedClockArguments(),
            .everyFrame = &PollForTheNextPoint, .atExit = &CheckThePolledRun, .passLine = passLine, .dataFolder = GameSampleFolder() });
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
            UseOwnSamplePlayerDataHome(kRunName);
            // The home menu opens near frame 190 (logo fade, hold and exit).
            RunCheckedSamplePlayer({ .name = kRunName, .frames = 500, .extraArgs = SampleSteppedClockArguments(),
                .steps = { { 215, &TapTheLoggedPoint }, { 218, &Lift } }, .atExit = &CheckTheTap,
                .passLine = "e2e: a tap on the home menu opens the area list", .dataFolder = GameSampleFolder() });
        },
        ::testing::ExitedWithCode(0), "e2e: a tap on the home menu opens the area list");
}

// The entries under the dial take their taps: the home menu's middle entry opens the party page,
// the middle of the area list's first row its stage list; and the frame's confirm button, beside
// the list's back entry, takes its own and opens the first stage's entry.
TEST(PlayerGameSampleTouch, TapsUnderTheDialReachTheEntriesThere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const PolledRun run { "game-sample-touch-middle", { "menuEntry3", "areaRow", "confirm" }, 2,
        { "autoplay: page HomePage", "autoplay: page PartyPage", "autoplay: page AreaListPage", "autoplay: page StageListPage",
            "autoplay: page StageEntryPage", "autoplay: done touch-middle" } };
    EXPECT_EXIT(RunPolled(run, "e2e: taps under the dial reach the entries there"),
        ::testing::ExitedWithCode(0), "e2e: taps under the dial reach the entries there");
}

namespace
{
    // Each volume entry's six level bars on the settings page: the bar of the entry's level in
    // gold (the white bar tinted 1, 0.8, 0.2), the others dim (0.45, 0.48, 0.6).
    std::string CheckTheLevelBars(const RGBFile& shot, const int (&levels)[3])
    {
        const int rows[3] = { 220, 460, 580 };
        for (int entry = 0; entry < 3; ++entry)
            for (int bar = 0; bar < 6; ++bar)
            {
                const size_t at = (size_t(rows[entry]) * shot.width + size_t(255 + 40 * bar)) * 3;
                const bool lit = bar == levels[entry];
                const int want[3] = { lit ? 255 : 114, lit ? 204 : 122, lit ? 51 : 153 };
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(shot.pixels[at + c]) - want[c]) > 4)
                        return "entry " + std::to_string(entry) + "'s bar " + std::to_string(bar) + " is not " + (lit ? "lit" : "dim");
            }
        return "";
    }
}

// A tap on the settings page's music entry chooses it and leaves the music as it was (1, the
// seed's); the dial then sets level 4 and a tap on the confirm button saves 0.8. One tap on the
// effects entry's third bar then sets and saves 0.4. The page then shows each entry's level: the
// music's fourth bar lit, the effects' third, the voices' fifth.
TEST(PlayerGameSampleTouch, ATapChoosesAVolumeEntryAndTheConfirmButtonSavesItsLevel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const PolledRun run { "game-sample-touch-settings", { "musicEntry", "confirm", "effectLevel2" }, 0,
        { "autoplay: page SettingsPage", "autoplay: music 1", "autoplay: adjusting MusicEntry music 1",
            "autoplay: volumes music=0.8 effect=1 voice=1", "autoplay: volumes music=0.8 effect=0.4 voice=1", "autoplay: done touch-settings" },
        "touch-settings-levels.png", [](const RGBFile& shot) { return CheckTheLevelBars(shot, { 4, 2, 5 }); } };
    EXPECT_EXIT(RunPolled(run, "e2e: a tap chooses a volume entry and the confirm button saves its level"),
        ::testing::ExitedWithCode(0), "e2e: a tap chooses a volume entry and the confirm button saves its level");
}

// A tap on the creature revealed in the viewer (the party's first, its block model) reaches it
// and starts a reaction, which runs out to idle without a failure. Then taps at the zoom bar's
// visible ends, a pixel inside: the left end gives the smallest size (0.75 times the model's),
// the right end the largest (2.25 times).
TEST(PlayerGameSampleTouch, ATapOnTheViewersCreatureStartsItsReaction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const PolledRun run { "game-sample-touch-viewer", { "model", "zoomLeft", "zoomRight" }, 0,
        { "autoplay: page HomePage", "autoplay: page ViewerPage mk0001 picture=False", "autoplay: reaction ",
            "autoplay: point zoomLeft 121 ", "autoplay: zoom zoomLeft scale=0.75", "autoplay: point zoomRight 519 ",
            "autoplay: zoom zoomRight scale=2.25", "autoplay: done touch-viewer" } };
    EXPECT_EXIT(RunPolled(run, "e2e: a tap on the viewer's creature starts its reaction"),
        ::testing::ExitedWithCode(0), "e2e: a tap on the viewer's creature starts its reaction");
}
