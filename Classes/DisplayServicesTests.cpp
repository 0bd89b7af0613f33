#include "Classes/DisplayServices.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/MainDisplay.h"
#include "Classes/RecordingPlayer.h"
#include "Classes/SplashScreen.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/ApplicationRunner.h"
#include <gtest/gtest.h>

// The launch and the first frames with the display services behind the shell: the game view's
// surface is made at graphics start, frames present through it, touches are aged each tick.
TEST(DisplayServices, LaunchMakesTheMainSurfaceAndTicksPresent)
{
    RecordingPlayerOptions options;
    options.useRealGfxDevice = true;
    InstallRecordingPlayer(options);
    InstallDisplayServices();
    ASSERT_TRUE(Platform::Application::Launch("KestoAppController"));
    EXPECT_NE(nullptr, SplashScreen::Instance()) << "the splash screen shows during launch";
    RunMainLoopFor(0.0);
    ASSERT_TRUE(IsEngineStarted());
    EXPECT_EQ(nullptr, SplashScreen::Instance()) << "removed after the first scene";

    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(GetShellGameView(), main->GetView());
    const KestoRenderingSurface& surface = main->GetSurface();
    EXPECT_NE(0u, surface.systemFB);
    EXPECT_EQ(640u, surface.systemW);
    EXPECT_EQ(960u, surface.systemH);
    EXPECT_NE(0u, surface.depthRB);

    uint32_t frame = GetTouchFrameCounter();
    PlatformGL::GLLayer& layer = GetShellGameView()->GetGLLayer();
    unsigned long long presents = layer.GetPresentCount();
    RunMainLoopFor(0.1);
    EXPECT_GT(GetTouchFrameCounter(), frame) << "each tick ages the touch table";
    PresentMainDisplay();
    EXPECT_EQ(presents + 1, layer.GetPresentCount());

    Platform::Application::Destroy();
    UninstallDisplayServices();
    UninstallRecordingPlayer();
}
