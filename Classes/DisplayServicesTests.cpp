#include "Classes/DisplayServices.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/MainDisplay.h"
#include "Classes/RecordingPlayer.h"
#include "Classes/SplashScreen.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLMultisampleShim.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/PlatformSettings.h"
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

namespace
{
    PlatformGL::GLLayer* s_Layer = nullptr;
    unsigned long long s_PresentsSeenInLoop = 0;
    int s_Loops = 0;
    int TwoSamples() { return 2; }
    // A frame that ends with the device's present.
    void LoopThatPresents()
    {
        ++s_Loops;
        unsigned long long before = s_Layer->GetPresentCount();
        PresentMainDisplay();
        s_PresentsSeenInLoop += s_Layer->GetPresentCount() - before;
    }
    // Launches the shell on the real device behind the display services, with the quality level's
    // antialiasing and the device's multisample setting, and runs the first turn: true once the
    // engine has started.
    bool LaunchOnTheRealDevice(int antiAliasing, bool multisampleFramebuffers)
    {
        RecordingPlayerOptions options;
        options.useRealGfxDevice = true;
        options.antiAliasing = antiAliasing;
        InstallRecordingPlayer(options);
        Platform::GetPlatformSettings().multisampleFramebuffers = multisampleFramebuffers;
        InstallDisplayServices();
        if (!Platform::Application::Launch("KestoAppController"))
            return false;
        RunMainLoopFor(0.0);
        return IsEngineStarted();
    }
}

// On this software rasteriser the display takes its single-sample surface whatever the quality
// level asks, unless the device settings ask for multisampled framebuffers; the quality level's
// count itself stays what the game set.
TEST(DisplayServices, TheSurfaceIsMultisampledOnlyWhereTheDeviceStoresSamples)
{
    for (bool requested : { false, true })
    {
        SCOPED_TRACE(requested ? "the device asks for multisampling" : "default device");
        ASSERT_TRUE(LaunchOnTheRealDevice(3, requested));
        const KestoRenderingSurface& surface = DisplayManager::Instance().MainDisplay()->GetSurface();
        EXPECT_EQ(requested, GetGLSurfaceCapabilities().multisample);
        EXPECT_EQ(requested ? 3 : 0, surface.msaaSamples);
        EXPECT_EQ(requested, surface.msaaFB != 0);
        EXPECT_EQ(3, GetMSAASampleCount(0)) << "the game's setting is kept";
        uint32_t drawn = requested ? surface.msaaFB : surface.systemFB;
        EXPECT_EQ(drawn, GetDrawFramebuffer(surface));

        Platform::Application::Destroy();
        UninstallDisplayServices();
        UninstallRecordingPlayer();
    }
}

// A size change renders one frame into the new surface without presenting it; the sample count
// only counts where multisampling exists.
TEST(DisplayServices, RecreatedSurfaceRendersAFrameThatIsNotPresented)
{
    ASSERT_TRUE(LaunchOnTheRealDevice(4, true));
    KestoView* view = GetShellGameView();
    s_Layer = &view->GetGLLayer();
    ShellPlayer player = GetShellPlayer();
    player.playerLoop = LoopThatPresents;
    SetShellPlayer(player);
    const KestoRenderingSurface& surface = DisplayManager::Instance().MainDisplay()->GetSurface();
    EXPECT_EQ(4, surface.msaaSamples) << "the quality level's samples after the first scene";

    GLSurfaceCapabilities detected = GetGLSurfaceCapabilities();
    player.getQualityAntiAliasing = TwoSamples;
    SetShellPlayer(player);
    SetGLSurfaceCapabilities(GLSurfaceCapabilities());
    s_Loops = 0;
    view->RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(0, s_Loops) << "nothing changed that this device can change";

    s_PresentsSeenInLoop = 0;
    view->SetBounds(Platform::ViewRect { 0, 0, 480, 320 });
    view->LayoutSubviews();
    EXPECT_TRUE(view->NeedsRecreateView());
    view->RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(1, s_Loops) << "one frame renders into the new surface";
    EXPECT_EQ(0u, s_PresentsSeenInLoop) << "and is not presented";
    EXPECT_FALSE(IsSurfaceRecreationInProgress());
    EXPECT_FALSE(view->NeedsRecreateView());
    EXPECT_EQ(960u, surface.systemW) << "the layer's new bounds at scale 2";
    LoopThatPresents();
    EXPECT_EQ(1u, s_PresentsSeenInLoop) << "the next frame presents";

    SetGLSurfaceCapabilities(detected);
    view->RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(3, s_Loops) << "with multisampling the new sample count rebuilds";
    EXPECT_EQ(2, surface.msaaSamples);

    Platform::Application::Destroy();
    UninstallDisplayServices();
    UninstallRecordingPlayer();
}
