// The game sample's inventory page in the real player on the stepped clock. The driver logs the
// points it wants touched ("autoplay: point NAME X Y", screen pixels from the bottom left) and
// each gesture ("autoplay: tap NAME", "autoplay: hold NAME" until "autoplay: release NAME",
// "autoplay: drag NAME TO"); this test reads them from the log as it grows and plays them with
// fingers on the touch screen, so every event comes from the event camera's own rays. At the
// end: the driver's result lines and the four captures against their references, whose facts hold
// the storage grid's background (532 x 276 layout units, one pixel each on the 640 x 960 screen).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/UserFolders.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-inventory";
    const int kScreenHeight = 960;

    std::string HomeFolder() { return ::testing::TempDir() + "game-sample-inventory-home"; }
    // The game's documents folder, as the player named it at its start (read after the run).
    std::string Documents() { return PlatformShell::GetUserDocumentsFolder(); }

    using Point = SamplePlayerPoint;
    using Request = SamplePlayerRequest;

    Point TouchPoint(const Point& pixels)
    {
        return SamplePlayerTouchPoint(pixels, kScreenHeight);
    }

    struct Player
    {
        std::map<std::string, Point> points;
        size_t handled = 0;
        // The gesture being played: its request, the frame it started at, the finger.
        bool busy = false;
        Request current;
        unsigned long long start = 0;
        int finger = -1;
    };
    Player s_Player;

    void PlayTheUser(unsigned long long frame)
    {
        Player& p = s_Player;
        Platform::TouchScreen& screen = Platform::TouchScreen::Main();
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        if (!p.busy)
        {
            std::vector<Request> requests = ReadSamplePlayerRequests(log, p.points);
            if (p.handled >= requests.size() || p.points.count(requests[p.handled].name) == 0)
                return;
            p.current = requests[p.handled++];
            p.busy = true;
            p.start = frame;
            const Point at = TouchPoint(p.points[p.current.name]);
            p.finger = screen.Press(at.x, at.y);
            return;
        }
        const unsigned long long age = frame - p.start;
        if (p.current.gesture == "tap")
        {
            if (age >= 2)
            {
                screen.Release(p.finger);
                p.busy = false;
            }
        }
        else if (p.current.gesture == "hold")
        {
            if (log.find("autoplay: release " + p.current.name) != std::string::npos)
            {
                screen.Release(p.finger);
                p.busy = false;
            }
        }
        else if (p.current.gesture == "drag")
        {
            const int steps = 10;
            const Point from = TouchPoint(p.points[p.current.name]);
            const Point to = TouchPoint(p.points[p.current.to]);
            if (age <= steps)
            {
                const float t = float(age) / steps;
                screen.Move(p.finger, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            else if (age >= steps + 3)
            {
                screen.Release(p.finger);
                p.busy = false;
            }
        }
    }

    int Fail(const std::string& what)
    {
        fprintf(stderr, "e2e failed: %s\n", what.c_str());
        return 1;
    }

    bool SameAsReference(const std::string& shot)
    {
        return SameAsGameGolden(TestBuildFolder(), Documents(), shot, "");
    }

    int CheckTheInventory()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        size_t at = 0;
        for (const char* line : { "autoplay: equipped Head Improved Helm", "autoplay: equipped Weapon Broken Sword", "autoplay: tap Storage0",
                 "autoplay: carried item_vest", "autoplay: tap SlotHead", "autoplay: carried item_vest",
                 "autoplay: tap SlotChest", "autoplay: equipped Chest Improved Vest", "autoplay: carried nothing",
                 "autoplay: hold SlotChest", "autoplay: tooltip Improved Vest", "autoplay: tooltip alpha 1.00", "autoplay: release SlotChest",
                 "autoplay: carried item_vest", "autoplay: equipped Chest Improved Vest", "autoplay: parent Container",
                 "autoplay: spawned 0 -430 -1", "autoplay: dropped Card2 gone", "autoplay: done inventory" })
        {
            at = log.find(line, at);
            if (at == std::string::npos)
                return Fail(std::string("the log lacks \"") + line + "\" in its order");
            at += strlen(line);
        }
        for (const char* bad : { "autoplay: failed", "Unable to find", "corrupted", "Exception" })
            if (log.find(bad) != std::string::npos)
                return Fail(std::string("the log has \"") + bad + "\"");
        // The captures' pixel facts are their references' own (Testing/golden/game-NAME.facts): the
        // storage grid's background with the level's round it, the atlas cells' colours in the
        // slots and on the figure, the tooltip kept inside the right edge, the spawned marker.
        if (!SameAsReference("inventory.png") || !SameAsReference("inventory-equipped.png")
            || !SameAsReference("inventory-tooltip.png") || !SameAsReference("inventory-dropped.png"))
            return Fail("a capture differs from its reference in Testing/golden");
        fprintf(stderr, "e2e: the inventory page answers the touches\n");
        return 0;
    }
}

TEST(PlayerGameSampleInventoryEndToEnd, TouchesPickDropEquipShowTheTooltipAndDragAndDrop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario and a fresh home are set in the child only.
    EXPECT_EXIT((system(("rm -rf '" + HomeFolder() + "'").c_str()), setenv("KESTO_AUTOPLAY", "inventory", 1),
                    setenv("HOME", HomeFolder().c_str(), 1), setenv("XDG_DATA_HOME", (HomeFolder() + "/data").c_str(), 1),
                    setenv("XDG_CONFIG_HOME", (HomeFolder() + "/config").c_str(), 1), setenv("XDG_CACHE_HOME", (HomeFolder() + "/cache").c_str(), 1),
                    RunSamplePlayerWithFrameHookAndExit(SamplePlayerLogPath(kRunName), 2400, &PlayTheUser,
                        WithSampleSteppedClock({ "-datafolder", TestBuildFolder() + "/GameSampleAutoplay/Data" }), &CheckTheInventory)),
        ::testing::ExitedWithCode(0), "e2e: the inventory page answers the touches");
}
