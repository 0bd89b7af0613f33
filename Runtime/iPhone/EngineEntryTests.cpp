/*
 * Checks engine start-up, presenting, settings lookups, gyroscope storage and pausing against a
 * recording player. The player writes its calls as text lines into Trace(), and most checks
 * compare those lines or the captured console output. Tests on the fixture begin with a default
 * player; those needing other options swap it first and change RecordingPlayerSettings()
 * afterwards. Failed starts are seen in two ways: as a real process exit in a child process, and
 * as an intercepted exit after which StartEngine returns false.
 */
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/WindowRect.h"
#include "Classes/KestoAppController.h"
#include "Classes/MainDisplay.h"
#include "Classes/RecordingPlayer.h"
#include "Classes/DisplayServices.h"
#include "Classes/KestoView.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLLayer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include <gtest/gtest.h>
#include <unistd.h>

using Strings = std::vector<std::string>;

namespace
{
    class EngineEntryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { InstallRecordingPlayer(); }
        void TearDown() override { UninstallRecordingPlayer(); }
    };

    // SetUp has already installed a default player, so that one has to go before a player with
    // options comes in. TearDown then removes the replacement, which keeps installs and removals
    // paired.
    void ReinstallWith(const RecordingPlayerOptions& options)
    {
        UninstallRecordingPlayer();
        InstallRecordingPlayer(options);
    }
}

TEST_F(EngineEntryTest, StartEngineRunsItsStepsInOrderWithTheBundleFolders)
{
    // Default orientation 2 becomes requested orientation 4, as the table test further down also
    // expects. With two directions forbidden, the autorotation mask keeps only 1 | 8, that is 9.
    RecordingPlayerSettings().defaultScreenOrientation = 2;
    RecordingPlayerSettings().allowedAutorotateToPortraitUpsideDown = false;
    RecordingPlayerSettings().allowedAutorotateToLandscapeLeft = false;
    ASSERT_TRUE(StartEngine("/apps/Game/"));
    // The whole trace is compared, so an extra, missing or reordered step fails here. The bundle
    // path's trailing slash must not be doubled when Data is appended.
    EXPECT_EQ((Strings { "startScriptingRuntime /apps/Game/Data/Managed /apps/Game/Data/Managed",
        "playerInitEngineNoGraphics /apps/Game/Data /apps/Game/", "initializeGfxDevice", "recreateSurface",
        "bindMainFramebuffer", "playerInitEngineGraphics", "startMotionSensors", "initTouches" }), Trace());
    ASSERT_NE(nullptr, GetScreenManagerIPhonePtr());
    EXPECT_EQ(4, GetRequestedOrientation());
    EXPECT_EQ(1 | 8, GetScreenManagerIPhonePtr()->GetAutorotationMask());
    EXPECT_TRUE(IsAutorotationAllowed(8));
    EXPECT_FALSE(IsAutorotationAllowed(2 | 4));
    EXPECT_TRUE(IsGraphicsReady());
}

// Each case runs in a child process, so the exit does not end the test program, and the player
// installed there needs no removal.
TEST(EngineEntryDeath, EachStartFailurePrintsItsLineAndExitsWithOne)
{
    // step is the name given to failStep, and line is the pattern the child's error output must
    // match, spelled exactly as the engine prints it.
    struct Case { const char* step; const char* line; };
    const Case cases[] = {
        { "startScriptingRuntime", "   mono intialization failed\n" },
        { "playerInitEngineNoGraphics", "   engine intialization failed\n" },
        { "initializeGfxDevice", "   gfx device intialization failed\n" },
        { "playerInitEngineGraphics", "   gfx intialization failed\n" },
    };
    for (const Case& c : cases)
    {
        // With the exit handler cleared, the exit really ends the child. EXPECT_EXIT matches
        // standard error only, hence the dup2 that sends standard output there. Should StartEngine
        // return, _exit(7) gives a code other than 1 and the case fails.
        EXPECT_EXIT({
            RecordingPlayerOptions options;
            options.failStep = c.step;
            InstallRecordingPlayer(options);
            Platform::SetExitHandler(nullptr);
            dup2(2, 1);  // the console line goes to standard output
            StartEngine("/b");
            fprintf(stderr, "returned");
            _exit(7);
        }, ::testing::ExitedWithCode(1), c.line) << c.step;
    }
}

// Here the exit is only recorded, as "exit 1", and control comes back to StartEngine. It must
// therefore return false by itself and run no later step.
TEST_F(EngineEntryTest, InterceptedStartFailureStopsTheSequence)
{
    RecordingPlayerOptions options;
    options.failStep = "playerInitEngineNoGraphics";
    ReinstallWith(options);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(StartEngine("/b"));
    EXPECT_EQ("   engine intialization failed\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("exit 1", Trace().back());
    EXPECT_TRUE(TraceAfter("exit 1").empty()) << "nothing after the exit";
}

// Three starts, each with a newly installed player: ES 2.0, ES 1.1, and a start that finds only ES
// 1.1 available.
TEST_F(EngineEntryTest, RealDeviceMadeForTheAllowedAPIOnly)
{
    RecordingPlayerOptions options;
    options.useRealGfxDevice = true;
    ReinstallWith(options);
    RecordingPlayerSettings().targetGlesGraphics = 1;
    RecordingPlayerSettings().targetResolution = 5;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartEngine("/b"));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Creating OpenGLES2.0 graphics device\n"));
    ASSERT_NE(nullptr, GetCurrentGfxDevice());
    EXPECT_EQ(kGfxRendererOpenGLES20Mobile, GetCurrentGfxDevice()->GetRenderer());
    EXPECT_EQ(320, GetMainDisplay().framebufferWidth) << "targetResolution 5 is 320 x 480 whatever the screen";
    EXPECT_EQ(480, GetMainDisplay().framebufferHeight);
    int w = 0, h = 0;
    // The 320 x 480 size must reach the main display, the script-visible screen size and the shell
    // window alike, so all three are read.
    GetCurrentScreenSize(&w, &h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(480, h);
    EXPECT_EQ(480.0f, GetShellWindowRect().height);
    EXPECT_TRUE(HasGLExtension("GL_EXT_discard_framebuffer"));

    // The settings' ES 1.1 gets an ES 1.1 context and the fixed-function device.
    ReinstallWith(options);
    RecordingPlayerSettings().targetGlesGraphics = 0;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartEngine("/b"));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Creating OpenGLES1.x graphics device\n"));
    ASSERT_NE(nullptr, GetCurrentGfxDevice());
    EXPECT_EQ(kGfxRendererOpenGLES, GetCurrentGfxDevice()->GetRenderer());
    EXPECT_EQ(6, GetGraphicsCaps().shaderCaps);
    ASSERT_NE(nullptr, GetMainDisplay().context);
    EXPECT_EQ(1, GetMainDisplay().context->GetAPI());
    EXPECT_TRUE(HasGLExtension("GL_OES_framebuffer_object"));

    // ES 2.0 asked on hardware without it: no context and no fallback to 1.1.
    ReinstallWith(options);
    // Bit 1 alone leaves API 1 as the only one on offer. The test ends by writing 6, which is bits
    // 1 and 2, so both APIs are on offer again.
    SetAvailableGLAPIMask(1u << 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(StartEngine("/b"));
    EXPECT_EQ("   gfx device intialization failed\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, GetMainDisplay().context);
    SetAvailableGLAPIMask(6);
}

TEST_F(EngineEntryTest, PresentIsSkippedWhilePausedOrRecreatingTheSurface)
{
    RecordingPlayerOptions options;
    options.useRealGfxDevice = true;
    ReinstallWith(options);
    InstallDisplayServices();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Platform::Application::Launch("KestoAppController"));
    // The engine is expected to be running only after the main loop has had a pass, so
    // IsEngineStarted() is asserted after this call.
    RunMainLoopFor(0.0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(IsEngineStarted());
    PlatformGL::GLLayer& layer = GetShellGameView()->GetGLLayer();
    // Starting up may already have presented, so the checks count from this value: one more after
    // the first present, unchanged while recreating or paused, and two more after resuming.
    const unsigned long long presents = layer.GetPresentCount();
    ClearAndPresentMainDevice();
    EXPECT_EQ(presents + 1, layer.GetPresentCount()) << "the device presents through the main display";
    SetSurfaceRecreationInProgress(true);
    ClearAndPresentMainDevice();
    SetSurfaceRecreationInProgress(false);
    EXPECT_EQ(presents + 1, layer.GetPresentCount());

    testing::internal::CaptureStdout();
    Platform::Application::Shared()->ResignActive();
    ClearAndPresentMainDevice();
    EXPECT_EQ(presents + 1, layer.GetPresentCount());
    Platform::Application::Shared()->BecomeActive();
    testing::internal::GetCapturedStdout();
    ClearAndPresentMainDevice();
    EXPECT_EQ(presents + 2, layer.GetPresentCount());
    // Teardown runs in the reverse order of the setup: the application goes before the display
    // services installed ahead of it.
    Platform::Application::Destroy();
    UninstallDisplayServices();
}

TEST(EngineEntryTables, OrientationSettingAndRenderSize)
{
    // Pairs of setting and expected orientation. The values 5 and -1, on either side of the mapped
    // 0 to 4, both give 0.
    const int orientation[][2] = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 3 }, { 4, 5 }, { 5, 0 }, { -1, 0 } };
    for (const auto& c : orientation)
        EXPECT_EQ(c[1], ScreenOrientationFromDefaultSetting(c[0])) << c[0];

    struct Case { int target, generation, w, h; };
    // The native size is 768 x 1024 for generation 7 and 640 x 960 for the others. Target 3 shows
    // how the scale depends on the generation: 384 x 512 is half of the native size on 7, 384 x
    // 576 is 0.6 of it on 8, and 480 x 720 is 0.75 of it on 11. Target 7 gives 768 x 1024 even
    // though the native size passed in is smaller.
    const Case sizes[] = {
        { 3, 8, 384, 576 }, { 3, 7, 384, 512 }, { 3, 11, 480, 720 }, { 4, 8, 512, 768 }, { 4, 7, 576, 768 },
        { 4, 11, 640, 960 }, { 5, 11, 320, 480 }, { 6, 1, 640, 960 }, { 7, 1, 768, 1024 }, { 0, 8, 640, 960 },
    };
    for (const Case& c : sizes)
    {
        int w = 0, h = 0;
        ComputeRenderSize(c.target, c.generation, c.generation == 7 ? 768 : 640, c.generation == 7 ? 1024 : 960, w, h);
        EXPECT_EQ(c.w, w) << c.target << "/" << c.generation;
        EXPECT_EQ(c.h, h) << c.target << "/" << c.generation;
    }
}

TEST_F(EngineEntryTest, SettingsQueriesAPIsMultisamplingAndFrameRate)
{
    RecordingPlayerOptions options;
    // Both values lie above what the queries hand out: 8 samples come back as 4, and 120 frames
    // per second as 60.
    options.antiAliasing = 8;
    options.targetFrameRate = 120;
    ReinstallWith(options);
    // Setting 0 allows API 1 and refuses 2, while setting 3 does the opposite and refuses API 3 as
    // well.
    RecordingPlayerSettings().targetGlesGraphics = 0;
    EXPECT_TRUE(IsGLAPIAllowed(1));
    EXPECT_FALSE(IsGLAPIAllowed(2));
    RecordingPlayerSettings().targetGlesGraphics = 3;
    EXPECT_FALSE(IsGLAPIAllowed(1));
    EXPECT_TRUE(IsGLAPIAllowed(2));
    EXPECT_FALSE(IsGLAPIAllowed(3));

    EXPECT_EQ(2, GetMSAASampleCount(2)) << "before the first scene the default holds";
    LoadFirstScene();
    EXPECT_EQ(4, GetMSAASampleCount(2));
    EXPECT_EQ(60, GetStartupTargetFrameRate());

    // Starting from -1 shows that the zeros are written by the call and not merely left over.
    int w = -1, h = -1;
    GetCurrentScreenSize(&w, &h);
    EXPECT_EQ(0, w) << "no screen manager yet";
    EXPECT_EQ(0, h);

    CreateScreenManager().SetNativeScreenSize(640, 960);
    testing::internal::CaptureStdout();
    RequestScreenResolution(320, 480);
    EXPECT_EQ("Requesting Resolution: 320x480\n", testing::internal::GetCapturedStdout());
    GetCurrentScreenSize(&w, &h);
    EXPECT_EQ(640, w) << "stored until the frame's screen-manager step";
    GetScreenManager().Update();
    GetCurrentScreenSize(&w, &h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(480, h);
}

TEST_F(EngineEntryTest, GyroscopeStoreStartsAtRestAndKeepsWhatTheMotionUpdateSets)
{
    GyroQuaternion q;
    // The attitude at rest is the identity rotation, with w at 1 and x at 0, while gravity starts
    // at zero.
    GetGyroAttitude(q);
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ(0.0f, q.x);
    GyroVector3 v;
    GetGyroGravity(v);
    EXPECT_EQ(0.0f, v.y);
    SetGyroGravity(0.0f, -1.0f, 0.0f);
    SetGyroRotationRateUnbiased(1, 2, 3);
    GetGyroGravity(v);
    EXPECT_EQ(-1.0f, v.y);
    GetGyroRotationRateUnbiased(v);
    EXPECT_EQ(3.0f, v.z);
    // The unbiased and the raw rotation rate are stored apart: setting the first to 1, 2, 3 leaves
    // the second at zero.
    GetGyroRotationRate(v);
    EXPECT_EQ(0.0f, v.z);
    EXPECT_EQ(0, GetMainGyroIndex());

    Trace().clear();
    SetGyroscopeEnabled(true);
    SetGyroscopeEnabled(false);
    EXPECT_EQ((Strings { "startMotionSensors", "stopGyroAndDeviceMotion" }), Trace());
}

TEST_F(EngineEntryTest, PausePlayerWritesThePreferences)
{
    // Pausing reaches the player as 2 and resuming as 0.
    PausePlayer(true);
    PausePlayer(false);
    EXPECT_EQ((Strings { "setPlayerPause 2", "setPlayerPause 0" }), Trace());
    Trace().clear();
    PreFrameInputUpdate();
    EXPECT_EQ((Strings { "updateMotionData", "ageTouches" }), Trace());
    // While paused, the per-frame input step must make no player call, so neither motion data nor
    // touch ages move on.
    PausePlayer(true);
    Trace().clear();
    PreFrameInputUpdate();
    EXPECT_TRUE(Trace().empty());
}
