/*
 * Checks the screen manager through a subclass that records calls in place of a real platform.
 * Each test makes requests, runs Update where one is needed, and compares the recorded calls with
 * what should have come through. The last test also uses the global slot, which it must find empty
 * and leave empty.
 */
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    struct Applied
    {
        int width, height;
        bool fullscreen;
        int refreshRate;
    };

    // Overrides the three hooks that the base class calls, so the tests can see when and with what
    // values it does so.
    class PlatformScreen : public ScreenManager
    {
    public:
        bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
        {
            calls.push_back({ width, height, fullscreen, refreshRate });
            // Update compares requests with IsFullscreen, so the fake has to remember the mode it
            // was given or a later request would be judged against the wrong state.
            m_IsFullscreen = fullscreen;
            return true;
        }
        void SetLockCursor(bool lock) override { lockCalls.push_back(lock); }
        // Stores the mask as it is at the moment of the call, which reveals whether the hook runs
        // before or after the bit changes.
        void AutorotationSettingsChanged() override { maskWhenTold.push_back(GetAutorotationMask()); }
        std::vector<Applied> calls;
        std::vector<bool> lockCalls;
        std::vector<int> maskWhenTold;
    };
}

TEST(ScreenManager, StartsWithTheDefaults)
{
    ScreenManager screen;
    EXPECT_EQ(-1, screen.GetRequestedWidth());
    EXPECT_EQ(-1, screen.GetRequestedHeight());
    EXPECT_EQ(0, screen.GetWidth());
    EXPECT_EQ(1, screen.GetScreenOrientation());
    EXPECT_EQ(0, screen.GetAutorotationMask());
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_EQ(-1, screen.GetScreenTimeout());
    EXPECT_FALSE(screen.SetResolutionImmediate(10, 10, false, 0));
    EXPECT_TRUE(screen.GetResolutions().empty());
    screen.SetScreenSize(320, 480);
    Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(320, current.width);
    EXPECT_EQ(480, current.height);
    EXPECT_EQ(0, current.refreshRate);
}

TEST(ScreenManager, UpdateAppliesTheLastCompleteResolutionRequestOnce)
{
    PlatformScreen screen;
    // One -1 is enough to hold back the whole request, and the width of 100 stays readable.
    screen.RequestResolution(100, -1, true, 30);
    screen.Update();
    EXPECT_TRUE(screen.calls.empty()) << "a request without a height stays pending";
    EXPECT_EQ(100, screen.GetRequestedWidth());

    screen.RequestResolution(200, 300, false, 50);
    // There is one set of request fields, so 400 by 500 overwrites 200 by 300 before Update sees
    // it.
    screen.RequestResolution(400, 500, true, 60);
    screen.Update();
    ASSERT_EQ(1u, screen.calls.size());
    EXPECT_EQ(400, screen.calls[0].width);
    EXPECT_EQ(500, screen.calls[0].height);
    EXPECT_TRUE(screen.calls[0].fullscreen);
    EXPECT_EQ(60, screen.calls[0].refreshRate);
    EXPECT_EQ(-1, screen.GetRequestedWidth());
    screen.Update();
    EXPECT_EQ(1u, screen.calls.size());
}

TEST(ScreenManager, FullscreenRequestsCallThePlatformOnlyOnAChange)
{
    PlatformScreen screen;
    screen.SetScreenSize(64, 32);
    screen.RequestSetFullscreen(false);
    screen.Update();
    EXPECT_TRUE(screen.calls.empty()) << "already windowed";

    screen.RequestSetFullscreen(true);
    screen.Update();
    ASSERT_EQ(1u, screen.calls.size());
    EXPECT_EQ(64, screen.calls[0].width);
    EXPECT_TRUE(screen.calls[0].fullscreen);
    EXPECT_EQ(0, screen.calls[0].refreshRate);

    // A device that forbids fullscreen turns the request into windowed.
    GetGraphicsCaps().forbidFullscreen = true;
    // The previous step left the fake fullscreen, so the forbidden request, turned into false, is
    // a change and causes a second call.
    screen.RequestSetFullscreen(true);
    screen.Update();
    // The capabilities are shared with other tests, so the flag is put back before an ASSERT can
    // leave the function early.
    GetGraphicsCaps().forbidFullscreen = false;
    ASSERT_EQ(2u, screen.calls.size());
    EXPECT_FALSE(screen.calls[1].fullscreen);
    screen.Update();
    EXPECT_EQ(2u, screen.calls.size());
}

TEST(ScreenManager, AutorotationTellsThePlatformFirstThenChangesTheBit)
{
    PlatformScreen screen;
    EXPECT_EQ(4, screen.SetAutorotateOrientation(4, true));
    EXPECT_EQ(5, screen.SetAutorotateOrientation(1, true));
    EXPECT_EQ(1, screen.SetAutorotateOrientation(4, false));
    // The hook saw 0 before bit 4 was set, 4 before bit 1 was added, and 5 before bit 4 was
    // cleared.
    EXPECT_EQ((std::vector<int> { 0, 4, 5 }), screen.maskWhenTold);
    EXPECT_TRUE(screen.GetAutorotate(1));
    EXPECT_FALSE(screen.GetAutorotate(4));
}

TEST(ScreenManager, RefusingCursorLockUnlocks)
{
    PlatformScreen screen;
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.lockCalls.empty());
    screen.SetAllowCursorLock(false);
    EXPECT_EQ((std::vector<bool> { false }), screen.lockCalls);
    EXPECT_FALSE(screen.GetAllowCursorLock());
}

TEST(ScreenManager, TheGlobalFallsBackToABaseInstance)
{
    ASSERT_EQ(nullptr, GetScreenManagerPtr());
    EXPECT_EQ(0, GetScreenManager().GetWidth());
    PlatformScreen screen;
    SetScreenManager(&screen);
    EXPECT_EQ(&screen, &GetScreenManager());
    // The slot holds a plain pointer to a local object, so it must be emptied before that object
    // goes out of scope.
    SetScreenManager(nullptr);
}
