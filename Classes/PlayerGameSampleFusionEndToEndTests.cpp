// The game sample's fusion attack in the real player on the stepped clock, on a save whose party
// can fuse: area 2's stage, its charge markers tapped until the first member's gauge is full, the
// member tapped during the enemy's turn (the hint's plate answers) and again on the player's turn,
// the fusion list's ready row, and the reveal played to its end, its two swipes
// made by a finger on the touch screen ("autoplay: drag NAME TO"). At the end: the driver's lines
// in order (the four cards, both swipes, the result, the special attack's damage of the fusion's
// number, the enemy's bar shorter by a sixth, the gauge emptied and the battle playing on); the
// panel's list and the reveal's frames
// in front of the battle page, against their references.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/UserFolders.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-fusion";
    const int kScreenHeight = 960;

    std::string SourceFolder()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return source ? source : "..";
    }

    std::string HomeFolder() { return ::testing::TempDir() + "game-sample-fusion-home"; }
    // The game's documents folder, as the player named it at its start (read after the run).
    std::string Documents() { return PlatformShell::GetUserDocumentsFolder(); }

    // One drag at a time over ten frames, held three more, then two idle frames.
    struct Player
    {
        std::map<std::string, SamplePlayerPoint> points;
        size_t handled = 0;
        bool busy = false;
        SamplePlayerRequest current;
        unsigned long long start = 0;
        int finger = -1;
        unsigned long long idleUntil = 0;
    };
    Player s_Player;

    SamplePlayerPoint At(const std::string& name)
    {
        return SamplePlayerTouchPoint(s_Player.points[name], kScreenHeight);
    }

    void PlayTheUser(unsigned long long frame)
    {
        Player& p = s_Player;
        Platform::TouchScreen& screen = Platform::TouchScreen::Main();
        if (p.busy)
        {
            const unsigned long long age = frame - p.start;
            const int steps = 10;
            if (age <= steps)
            {
                const SamplePlayerPoint from = At(p.current.name), to = At(p.current.to);
                const float t = float(age) / steps;
                screen.Move(p.finger, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            else if (age >= steps + 3)
            {
                screen.Release(p.finger);
                p.busy = false;
                p.idleUntil = frame + 2;
            }
            return;
        }
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        std::vector<SamplePlayerRequest> requests = ReadSamplePlayerRequests(log, p.points);
        if (frame < p.idleUntil || p.handled >= requests.size() || p.points.count(requests[p.handled].name) == 0
            || p.points.count(requests[p.handled].to) == 0)
            return;
        p.current = requests[p.handled++];
        p.start = frame;
        const SamplePlayerPoint at = At(p.current.name);
        p.finger = screen.Press(at.x, at.y);
        p.busy = true;
    }

    int Fail(const std::string& what)
    {
        fprintf(stderr, "e2e failed: %s\n", what.c_str());
        return 1;
    }

    int CheckTheFusion()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        size_t at = 0;
        for (const char* line : { "autoplay: page BattlePage", "autoplay: battle stage=2", "autoplay: gauge 0", "autoplay: gauge 50",
                 "autoplay: gauge full 100", "autoplay: enemy turn tap state=EnemyTurn shown=True",
                 "autoplay: turn back hint=Gauge full: tap the glowing creature to fuse shown=True",
                 "autoplay: fusion list state=Special rows=1 solo=False ready=True",
                 "autoplay: cards mk0001_pic,mk0002_pic,mk0030_pic,mk0032_pic", "autoplay: drag SwipeLeftFrom SwipeLeftTo",
                 "autoplay: swiped left", "autoplay: drag SwipeRightFrom SwipeRightTo", "autoplay: swiped right, both gauges full",
                 "autoplay: result card mk0032_pic", "autoplay: revealed closed=False carried=500",
                 "autoplay: special damage=500 gauge=0 state=Playing", "autoplay: done fusion" })
        {
            at = log.find(line, at);
            if (at == std::string::npos)
                return Fail(std::string("the log lacks \"") + line + "\" in its order");
            at += strlen(line);
        }
        for (const char* bad : { "autoplay: failed", "Unable to find", "corrupted", "Exception", "no picture of" })
            if (log.find(bad) != std::string::npos)
                return Fail(std::string("the log has \"") + bad + "\"");
        // The reveal's full-layout flip-book glows without flashing: over its whole loop its light
        // stays within 40 of 255 and never jumps by a tenth from one frame to the next (it swung
        // from 60 to 236 and back two or three times a second).
        int looped = 0, low = 0, high = 0, jumps = 0;
        const size_t book = log.find("autoplay: reveal flipbook frames=");
        if (book == std::string::npos
            || sscanf(log.c_str() + book, "autoplay: reveal flipbook frames=%d low=%d high=%d jumps=%d", &looped, &low, &high, &jumps) != 4)
            return Fail("the log lacks the flip-book's light");
        if (looped < 30 || high - low > 40 || jumps != 0)
            return Fail("the flip-book's light went from " + std::to_string(low) + " to " + std::to_string(high) + " over "
                + std::to_string(looped) + " frames, " + std::to_string(jumps) + " jumps");
        // The special attack's share of the enemy's bar, as a player sees it: the fusion's 500 of
        // the enemy's 3000 takes a sixth of the bar's length, well over the tenth a hit must show.
        int full = 0, before = 0, after = 0;
        const size_t bar = log.find("autoplay: enemy bar full=");
        if (bar == std::string::npos
            || sscanf(log.c_str() + bar, "autoplay: enemy bar full=%d before=%d after=%d", &full, &before, &after) != 3)
            return Fail("the log lacks the enemy's bar before and after the special attack");
        if (full < 200 || before - after < full / 10)
            return Fail("the special attack moved the enemy's bar of " + std::to_string(full) + " pixels from " + std::to_string(before)
                + " to " + std::to_string(after) + " only");
        // The captures' pixel facts are their references' own (Testing/golden/game-NAME.facts).
        const std::string build = TestBuildFolder(), documents = Documents();
        // Once the gauge is full, before the member is tapped: the hint's words printed white on
        // their dark plate over the party (the enemy's gold dimmed round them).
        if (log.find("autoplay: hint shown=True") == std::string::npos
            || log.find("autoplay: label hint=91,618,458,24 text=Gauge full: tap the glowing creature to fuse") == std::string::npos)
            return Fail("the full gauge showed no fusion hint");
        if (!SameAsGameGolden(build, documents, "battle-fusion-hint.png", ""))
            return Fail("battle-fusion-hint.png differs from its reference in Testing/golden");
        // The glowing member tapped while the enemy attacks: the plate says why nothing happens.
        const size_t wait = log.find("autoplay: label wait=");
        int wx = 0, wy = 0, ww = 0, wh = 0;
        if (wait == std::string::npos || log.find("text=The enemy attacks: fuse on your turn", wait) == std::string::npos
            || sscanf(log.c_str() + wait, "autoplay: label wait=%d,%d,%d,%d", &wx, &wy, &ww, &wh) != 4)
            return Fail("a tap during the enemy's turn said nothing");
        if (!SameAsGameGolden(build, documents, "battle-fusion-wait.png",
                "ink=" + std::to_string(wx) + "," + std::to_string(wy) + "," + std::to_string(ww) + "," + std::to_string(wh) + "=255,255,255"))
            return Fail("battle-fusion-wait.png differs from its reference in Testing/golden");
        if (!SameAsGameGolden(build, documents, "battle-fusion-list.png", "") || !SameAsGameGolden(build, documents, "battle-fusion-cards.png", "")
            || !SameAsGameGolden(build, documents, "battle-fusion-swipe.png", "") || !SameAsGameGolden(build, documents, "battle-fusion-result.png", ""))
            return Fail("a capture of the fusion panel differs from its reference in Testing/golden");
        fprintf(stderr, "e2e: the fusion was revealed by two swipes and struck the enemy\n");
        return 0;
    }
}

TEST(PlayerGameSampleFusionEndToEnd, AFullGaugeOpensTheFusionWhoseRevealTwoSwipesFinish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string save = SourceFolder() + "/Testing/Game/saves/fusion-save.json";
    // The scenario, the save and a fresh home are set in the child only.
    EXPECT_EXIT((system(("rm -rf '" + HomeFolder() + "'").c_str()), setenv("KESTO_AUTOPLAY", "fusion", 1),
                    setenv("KESTO_AUTOPLAY_SAVE", save.c_str(), 1),
                    setenv("HOME", HomeFolder().c_str(), 1), setenv("XDG_DATA_HOME", (HomeFolder() + "/data").c_str(), 1),
                    setenv("XDG_CONFIG_HOME", (HomeFolder() + "/config").c_str(), 1), setenv("XDG_CACHE_HOME", (HomeFolder() + "/cache").c_str(), 1),
                    RunSamplePlayerWithFrameHookAndExit(SamplePlayerLogPath(kRunName), 2400, &PlayTheUser,
                        WithSampleSteppedClock({ "-datafolder", TestBuildFolder() + "/GameSampleAutoplay/Data" }), &CheckTheFusion)),
        ::testing::ExitedWithCode(0), "e2e: the fusion was revealed by two swipes and struck the enemy");
}
