/*
 * Checks the device's screen manager on local instances for size, orientation, sleep and
 * autorotation, and once through the global create and destroy pair. The window rectangle, idle
 * setting and orientation flag are shared by the whole process, so tests that depend on a known
 * start reset them first.
 */
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Classes/Orientation.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/WindowRect.h"
#include <gtest/gtest.h>

// Walks from portrait 320x480 to landscape 480x320 and back, then to automatic, which leaves the
// size alone.
TEST(ScreenManagerIPhone, OrientationSwapsTheSizeAndMovesTheWindowRect)
{
    ScreenManagerIPhone manager;
    manager.SetNativeScreenSize(320, 480);
    EXPECT_EQ(1, manager.GetScreenOrientation());
    EXPECT_EQ(1, manager.RequestOrientation(3));
    EXPECT_EQ(480, manager.GetWidth());
    EXPECT_EQ(320, manager.GetHeight());
    EXPECT_EQ(480.0f, GetShellWindowRect().width);
    // The current 480x320 is sorted again, so the small side becomes the width once more.
    manager.RequestOrientation(2);
    EXPECT_EQ(320, manager.GetWidth());
    EXPECT_EQ(480, manager.GetHeight());
    manager.RequestOrientation(5);
    EXPECT_EQ(320, manager.GetWidth()) << "automatic keeps the size";
    for (int bad : { 6, -1, 100 })
    {
        // A rejected value answers the orientation kept, here 5 from the step before.
        EXPECT_EQ(5, manager.RequestOrientation(bad));
        EXPECT_EQ(5, manager.GetScreenOrientation());
    }
    EXPECT_EQ(60, manager.GetCurrentResolution().refreshRate);
}

TEST(ScreenManagerIPhone, NonPowerOfTwoRequestsNeedTheCapability)
{
    ScreenManagerIPhone manager;
    manager.SetNativeScreenSize(320, 480);
    manager.SetNPOTRenderTargetsSupported(false);
    testing::internal::CaptureStdout();
    // 240x320 differs from the native 320x480 and the capability is off, so the request is refused
    // and the message printed.
    EXPECT_FALSE(manager.SetResolutionImmediate(240, 320, true, 60));
    EXPECT_EQ("NPOT RTs are not supported: ignoring SetResolution\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(320, manager.GetWidth());
    EXPECT_FALSE(manager.SetResolutionImmediate(480, 320, true, 60)) << "the native size is compared as given";
    // The current size still equals the native one, so the turn is accepted and swaps it to
    // 480x320.
    manager.RequestOrientation(4);
    EXPECT_EQ(480, manager.GetWidth());
    EXPECT_TRUE(manager.SetResolutionImmediate(320, 480, true, 60)) << "the native size is always accepted";
    EXPECT_EQ(480, manager.GetWidth()) << "landscape: the large side is the width";
    // The current 480x320 doesn't match the native order, so no resize happens here, but
    // orientation 1 is stored; that is why 240 becomes the width below.
    manager.RequestOrientation(1);
    manager.SetNPOTRenderTargetsSupported(true);
    EXPECT_TRUE(manager.SetResolutionImmediate(240, 320, true, 60));
    EXPECT_EQ(240, manager.GetWidth());
}

TEST(ScreenManagerIPhone, SleepTimeoutFollowsTheIdleTimer)
{
    // The idle setting lives outside the manager, so an earlier test could otherwise change the
    // first answer.
    ResetDeviceStateCaches();
    ScreenManagerIPhone manager;
    EXPECT_EQ(15, manager.GetScreenTimeout());
    manager.SetScreenTimeout(-1);
    EXPECT_EQ(-1, manager.GetScreenTimeout());
    EXPECT_FALSE(GetScreenCanDarken());
    // Any value but -1 only allows darkening again; the 30 itself is not kept.
    manager.SetScreenTimeout(30);
    EXPECT_EQ(15, manager.GetScreenTimeout());
}

TEST(ScreenManagerIPhone, IsTheEngineScreenManagerAndStoresRequestsUntilTheFrameUpdate)
{
    ScreenManagerIPhone& manager = CreateScreenManager();
    EXPECT_EQ(&manager, &GetScreenManager());
    manager.SetNativeScreenSize(320, 480);
    // The request waits in the manager: the width stays 320 until Update applies it and sets the
    // requested width back to -1.
    manager.RequestResolution(160, 240, true, -1);
    EXPECT_EQ(320, manager.GetWidth());
    GetScreenManager().Update();
    EXPECT_EQ(160, manager.GetWidth());
    EXPECT_EQ(-1, manager.GetRequestedWidth());
    // Deletes the object behind the manager reference, so it must not be used after this line.
    DestroyScreenManager();
    EXPECT_EQ(nullptr, GetScreenManagerPtr());
}

TEST(ScreenManagerIPhone, AutorotationChangesRaiseTheShellFlag)
{
    ScreenManagerIPhone manager;
    // The flag is global to the shell; it has to start lowered for the change to be seen raising
    // it.
    ResetOrientationState();
    EXPECT_FALSE(IsAutorotationChanged());
    EXPECT_EQ(8, manager.SetAutorotateOrientation(8, true));
    EXPECT_TRUE(IsAutorotationChanged());
    ResetOrientationState();
}
