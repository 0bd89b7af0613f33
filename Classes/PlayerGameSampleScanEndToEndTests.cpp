// The game sample's code scan in the real player on the stepped clock, on the new game's save:
// home, the viewer's new scan, and the fingers the driver asks for on the touch screen. A first
// finger is held ("autoplay: hold NAME" until "autoplay: release NAME") while a second one taps
// the cells of the scanned creature's code one after another ("autoplay: tap CELL"); then one
// finger drags the revealed model ("autoplay: drag NAME TO") and one taps Back. At the end: the
// driver's lines and the captures against their references. The scenario "scan-back" taps Back
// on the scan page before a code and once one is read; "scan-unknown" taps four cells that make
// no code, then the scanned creature's code.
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
    // Each scenario runs under a name, a log and a home of its own, so the two can run side by side.
    std::string g_Scenario = "scan";
    std::string RunName() { return "game-sample-" + g_Scenario; }
    const int kScreenHeight = 960;

    std::string HomeFolder() { return ::testing::TempDir() + RunName() + "-home"; }
    // The game's documents folder, as the player named it at its start (read after the run).
    std::string Documents() { return PlatformShell::GetUserDocumentsFolder(); }

    struct Gesture
    {
        SamplePlayerRequest request;
        unsigned long long start = 0;
        int finger = -1;
    };

    // Held fingers stay down while later gestures play; taps and drags play one at a time, two
    // frames apart.
    struct Player
    {
        std::map<std::string, SamplePlayerPoint> points;
        size_t handled = 0;
        std::vector<Gesture> held;
        bool busy = false;
        Gesture current;
        unsigned long long idleUntil = 0;
    };
    Player s_Player;

    // The driver's line of that text, whole (the log may add a source note after a space).
    bool LogHasLine(const std::string& log, const std::string& text)
    {
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        {
            const size_t end = at + text.size();
            if ((at == 0 || log[at - 1] == '\n') && (end == log.size() || log[end] == ' ' || log[end] == '\n'))
                return true;
        }
        return false;
    }

    SamplePlayerPoint At(const std::string& name)
    {
        return SamplePlayerTouchPoint(s_Player.points[name], kScreenHeight);
    }

    void PlayTheUser(unsigned long long frame)
    {
        Player& p = s_Player;
        Platform::TouchScreen& screen = Platform::TouchScreen::Main();
        const std::string log = ReadTextFile(SamplePlayerLogPath(RunName()));
        std::vector<SamplePlayerRequest> requests = ReadSamplePlayerRequests(log, p.points);
        for (size_t i = 0; i < p.held.size();)
        {
            if (LogHasLine(log, "autoplay: release " + p.held[i].request.name))
            {
                screen.Release(p.held[i].finger);
                p.held.erase(p.held.begin() + i);
            }
            else
                ++i;
        }
        if (p.busy)
        {
            const unsigned long long age = frame - p.current.start;
            const int steps = 10;
            bool done = false;
            if (p.current.request.gesture == "tap")
                done = age >= 2;
            else if (age <= steps)
            {
                const SamplePlayerPoint from = At(p.current.request.name), to = At(p.current.request.to);
                const float t = float(age) / steps;
                screen.Move(p.current.finger, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            else
                done = age >= steps + 3;
            if (done)
            {
                screen.Release(p.current.finger);
                p.busy = false;
                p.idleUntil = frame + 2;
            }
            return;
        }
        if (frame < p.idleUntil || p.handled >= requests.size() || p.points.count(requests[p.handled].name) == 0)
            return;
        Gesture g;
        g.request = requests[p.handled++];
        g.start = frame;
        const SamplePlayerPoint at = At(g.request.name);
        g.finger = screen.Press(at.x, at.y);
        if (g.request.gesture == "hold")
            p.held.push_back(g);
        else
        {
            p.current = g;
            p.busy = true;
        }
    }

    int Fail(const std::string& what)
    {
        fprintf(stderr, "e2e failed: %s\n", what.c_str());
        return 1;
    }

    int CheckTheScan()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(RunName()));
        const std::string problem = SamplePlayerLogProblem(log,
            { "autoplay: page HomePage", "autoplay: captured viewer-options.png", "autoplay: page ViewerPage scan keep=False",
                "autoplay: point 1_0 170 330", "autoplay: point 2_0 230 330", "autoplay: point 3_0 290 330",
                "autoplay: point 0_0 110 330", "autoplay: hold Hold", "autoplay: captured scan-grid.png",
                "autoplay: tap 0_0", "autoplay: code BCDA", "autoplay: captured viewer-fade.png", "autoplay: model mk0002(Clone) picture=False",
                "autoplay: partners=mk0001,mk0002", "autoplay: captured viewer-model.png",
                "autoplay: bob frames=36 moved=True seams=0 widest=0", "autoplay: drag Model ModelEnd",
                "autoplay: turned ", "autoplay: tap Back", "autoplay: back after the reveal state=Rotating partners=mk0001,mk0002",
                "autoplay: done scan" },
            { "autoplay: failed", "Unable to find", "corrupted", "Exception", "needs a shader" });
        if (!problem.empty())
            return Fail(problem);
        if (LogHasLine(log, "autoplay: turned 0"))
            return Fail("the drag did not turn the model");
        // The captures' pixel facts are their references' own (Testing/golden/game-NAME.facts): the
        // sub-menu over the home list, the scan page with three cells of the code tapped, the
        // model's fade and the revealed model.
        if (!SameAsGameGolden(TestBuildFolder(), Documents(), "viewer-options.png", ""))
            return Fail("viewer-options.png differs from its reference in Testing/golden");
        if (!SameAsGameGolden(TestBuildFolder(), Documents(), "scan-grid.png", "")
            || !SameAsGameGolden(TestBuildFolder(), Documents(), "viewer-fade.png", "")
            || !SameAsGameGolden(TestBuildFolder(), Documents(), "viewer-model.png", ""))
            return Fail("a capture differs from its reference in Testing/golden");
        fprintf(stderr, "e2e: the scanner took the code from the second finger\n");
        return 0;
    }

    // A real tap on Back while the scan waits for its code, and another once the code is read
    // while its creature is still to be built: each leads home, and the second leaves the code's
    // creature unbuilt and unregistered.
    int CheckTheBack()
    {
        const std::string problem = SamplePlayerLogProblem(ReadTextFile(SamplePlayerLogPath(RunName())),
            { "autoplay: page ViewerPage scan keep=False", "autoplay: tap Back",
                "autoplay: back before the code state=WaitingForSource partners=mk0001", "autoplay: page ViewerPage scan keep=False",
                "autoplay: code BCDA", "autoplay: tap Back", "autoplay: back after the code state=Building partners=mk0001",
                "autoplay: done scan-back" },
            { "autoplay: failed", "Unable to find", "corrupted", "Exception" });
        if (!problem.empty())
            return Fail(problem);
        fprintf(stderr, "e2e: Back left the scan page before and after its code\n");
        return 0;
    }

    // A rectangle the driver logs in screen pixels from the top left ("PREFIX=X,Y,W,H").
    struct LoggedRect
    {
        int x = 0, y = 0, w = 0, h = 0;
        bool found = false;
        std::string Text() const { return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h); }
        bool Overlaps(const LoggedRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    };

    LoggedRect RectOf(const std::string& log, const std::string& prefix)
    {
        LoggedRect r;
        const size_t at = log.find(prefix);
        if (at != std::string::npos)
            r.found = sscanf(log.c_str() + at + prefix.size(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4 && r.w > 0 && r.h > 0;
        return r;
    }

    // After four cells that make no code, the page shows the desk's line again with the retry,
    // which stands apart from the line and from the grid; the creature's code is read after it.
    int CheckTheUnknown()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(RunName()));
        const std::string problem = SamplePlayerLogProblem(log,
            { "autoplay: page ViewerPage scan keep=False", "autoplay: point 4_3 350 510", "autoplay: point 7_3 530 510",
                "autoplay: hold Hold", "autoplay: tap 7_3", "autoplay: release Hold", "autoplay: result Unknown code known=False",
                "autoplay: captured scan-retry.png", "autoplay: hold HoldAgain", "autoplay: code BCDA", "autoplay: done scan-unknown" },
            { "autoplay: failed", "Unable to find", "corrupted", "Exception" });
        if (!problem.empty())
            return Fail(problem);
        const LoggedRect hint = RectOf(log, "autoplay: label desk-hint="), plate = RectOf(log, "autoplay: label retry-plate="),
                         caption = RectOf(log, "autoplay: label retry="), grid = RectOf(log, "autoplay: grid=");
        if (!hint.found || !plate.found || !caption.found || !grid.found)
            return Fail("the driver logged no rectangle of the desk's line, the retry's plate and caption or the grid");
        if (plate.Overlaps(hint) || plate.Overlaps(grid))
            return Fail("the retry's plate " + plate.Text() + " lies over the desk's line " + hint.Text() + " or the grid " + grid.Text());
        // The capture's own facts (Testing/golden/game-scan-retry.facts), the line's box (its white
        // letters, none of the plate's face over them) and the caption's white letters.
        const std::string facts = "ink=" + hint.Text() + "=255,255,255 clear=" + hint.Text() + "=82,103,147 ink=" + caption.Text()
            + "=255,255,255";
        if (!SameAsGameGolden(TestBuildFolder(), Documents(), "scan-retry.png", facts))
            return Fail("scan-retry.png differs from its reference in Testing/golden");
        fprintf(stderr, "e2e: the retry stood clear of the desk's line after an unknown code\n");
        return 0;
    }

    void RunTheScenario(const char* scenario, int (*check)(), const char* passed)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        g_Scenario = scenario;
        // The scenario and a fresh home are set in the child only.
        EXPECT_EXIT((system(("rm -rf '" + HomeFolder() + "'").c_str()), setenv("KESTO_AUTOPLAY", scenario, 1),
                        setenv("HOME", HomeFolder().c_str(), 1), setenv("XDG_DATA_HOME", (HomeFolder() + "/data").c_str(), 1),
                        setenv("XDG_CONFIG_HOME", (HomeFolder() + "/config").c_str(), 1), setenv("XDG_CACHE_HOME", (HomeFolder() + "/cache").c_str(), 1),
                        RunSamplePlayerWithFrameHookAndExit(SamplePlayerLogPath(RunName()), 2400, &PlayTheUser,
                            WithSampleSteppedClock({ "-datafolder", TestBuildFolder() + "/GameSampleAutoplay/Data" }), check)),
            ::testing::ExitedWithCode(0), passed);
    }
}

TEST(PlayerGameSampleScanEndToEnd, ASecondFingerTapsTheCodeAndTheRevealedModelTurnsByDragging)
{
    RunTheScenario("scan", &CheckTheScan, "e2e: the scanner took the code from the second finger");
}

TEST(PlayerGameSampleScanEndToEnd, BackLeavesTheScanPageBeforeAndAfterItsCode)
{
    RunTheScenario("scan-back", &CheckTheBack, "e2e: Back left the scan page before and after its code");
}

TEST(PlayerGameSampleScanEndToEnd, TheRetryAfterAnUnknownCodeStandsClearOfTheDesksLine)
{
    RunTheScenario("scan-unknown", &CheckTheUnknown, "e2e: the retry stood clear of the desk's line after an unknown code");
}
