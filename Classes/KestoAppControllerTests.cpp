/*
 * Drives the controller through the application runner and the main run loop, with a recording
 * player in place of the real engine and services. Calls that reach the recorder are appended to
 * Trace(), and most checks compare that list with an exact order, so adding or moving a service
 * call in the controller means updating the lists here. Tests usually launch, run one loop turn to
 * start the engine, clear the trace and then run the loop for a number of 60 Hz refreshes. Cases
 * that end the process run in a child through EXPECT_EXIT.
 */
#include "Classes/KestoAppController.h"
#include "Classes/RecordingPlayer.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

using Strings = std::vector<std::string>;

namespace
{
    // Gives each test a recording player of its own. Standard output is captured by the tests
    // themselves, since some of them check the printed lines.
    class AppControllerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { InstallRecordingPlayer(); }
        void TearDown() override { UninstallRecordingPlayer(); }

        // Launch and the first run-loop turn (startKesto:).
        void LaunchAndStart(const Platform::PlatformValue& options = Platform::PlatformValue())
        {
            ASSERT_TRUE(Platform::Application::Launch("KestoAppController", options));
            // Zero seconds is enough: launch queued StartKesto with no delay, so this one turn
            // starts the engine and creates the link checked below.
            RunMainLoopFor(0.0);
            ASSERT_NE(nullptr, GetShellDisplayLink());
        }
        Platform::Application& App() { return *Platform::Application::Shared(); }
    };

    // One full tick as RepaintDisplayLink makes it, with the player not paused and no movie
    // playing. The second bindMainFramebuffer is the one after presenting.
    const Strings kTick = {
        "bindMainFramebuffer", "checkOrientation", "recreateSurfaceIfNeeded", "updateMotionData", "ageTouches",
        "playerLoop", "presentAllButMain", "bindMainFramebuffer",
    };
}

TEST_F(AppControllerTest, LaunchRunsInOrderAndStartsTheEngineOnTheNextTurn)
{
    Platform::Bundle::Main().SetBundlePath("/b");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Platform::Application::Launch("KestoAppController"));
    std::string out = testing::internal::GetCapturedStdout();
    // The runner activates the application within Launch, so both lines appear before the engine
    // has started.
    EXPECT_EQ("-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\n", out);
    EXPECT_EQ((Strings { "initializeDisplayManager", "initializeKeyboard", "addViewControllerMethods", "makeKeyAndVisible",
        "setAnimationsEnabled no", "createSplashScreen", "showActivityIndicator -1" }), Trace())
        << "no notifications without launch options, and the engine waits for the next turn";
    EXPECT_EQ(0, RecordingPlayerPauseChanges()) << "the first activation does not resume the player";

    Trace().clear();
    RunMainLoopFor(0.0);
    // The entries up to initTouches come from StartEngine and the rest from StartKesto. The single
    // playerLoop is the tick made by hand, between showing the game UI and turning animations on.
    EXPECT_EQ((Strings { "startScriptingRuntime /b/Data/Managed /b/Data/Managed", "playerInitEngineNoGraphics /b/Data /b",
        "initializeGfxDevice", "recreateSurface", "bindMainFramebuffer", "playerInitEngineGraphics", "startMotionSensors", "initTouches", "updateDisplayList",
        "applySplashOrientation", "playerStartFirstScene", "hideActivityIndicator", "destroySplashScreen",
        "applyRootOrientation", "showGameUI", "recreateSurface", "playerLoop", "setAnimationsEnabled yes" }), Trace());
    EXPECT_TRUE(IsEngineStarted());
    EXPECT_TRUE(IsFirstSceneStarted());
    // An interval of 2 is a tick on every second refresh, 30 a second; the later tests take their
    // waiting times from it.
    EXPECT_EQ(2, GetShellDisplayLink()->GetFrameInterval());

    KestoAppController* controller = static_cast<KestoAppController*>(App().GetDelegate());
    ASSERT_NE(nullptr, controller->GetKestoView());
    // The default CreateViewHierarchyImpl makes the game view the root, so both getters return one
    // object.
    EXPECT_EQ(controller->GetKestoView(), controller->GetRootView());
    EXPECT_EQ(18u, controller->GetRootView()->autoresizingMask);
    EXPECT_FLOAT_EQ(2.0f, controller->GetRootView()->contentScaleFactor);
    EXPECT_TRUE(controller->GetRootView()->inWindow);
    EXPECT_TRUE(controller->GetRootViewController()->wantsFullScreenLayout);
    EXPECT_EQ(controller->GetKestoView(), controller->GetRootViewController()->assignedKestoView);
    EXPECT_EQ(30u, App().GetDelegate()->SupportedInterfaceOrientations(App()));
}

TEST_F(AppControllerTest, LaunchOptionsAndInfoDictionaryReachTheServices)
{
    std::string dir = ::testing::TempDir() + "controller-bundle";
    // The result is ignored, so a directory left by an earlier run will do.
    mkdir(dir.c_str(), 0755);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before launch reads it. The style is stored as a string on purpose, to take the atoi branch
    // of IntValue.
    std::ofstream(dir + "/Info.plist") << "<plist><dict><key>Kesto_LoadingActivityIndicatorStyle</key><string>2</string></dict></plist>";
    Platform::Bundle::Main().SetBundlePath(dir);
    Platform::PlatformValue options = Platform::PlatformValue::MakeDictionary({
        { Platform::kLaunchOptionsLocalNotificationKey, Platform::PlatformValue::String("local") },
        { Platform::kLaunchOptionsRemoteNotificationKey, Platform::PlatformValue::String("remote") } });
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Platform::Application::Launch("KestoAppController", options));
    testing::internal::GetCapturedStdout();
    // Notifications are handed on before the display is set up, local before remote, hence the
    // first two places in the trace.
    EXPECT_EQ("onLocalNotification local", Trace().at(0));
    EXPECT_EQ("onRemoteNotification remote", Trace().at(1));
    EXPECT_EQ("showActivityIndicator 2", Trace().back());

    RunMainLoopFor(0.0);
    // The trace was not cleared after launch, so the engine's calls are looked up behind the last
    // launch entry.
    EXPECT_EQ("startScriptingRuntime " + dir + "/Data/Managed " + dir + "/Data/Managed", TraceAfter("showActivityIndicator 2").at(0));
    EXPECT_EQ("playerInitEngineNoGraphics " + dir + "/Data " + dir, TraceAfter("showActivityIndicator 2").at(1));
}

TEST_F(AppControllerTest, TickOrderAndTrackingInputFirst)
{
    testing::internal::CaptureStdout();
    LaunchAndStart();
    // A timer in the tracking mode fires inside the tick's nested run. With a zero interval it
    // fires once, which is why the second tick below is expected without it.
    Platform::RunLoop::Main().AddTimer(0.0, 0.0, Platform::kRunLoopTrackingMode, [] { Trace().push_back("touch input"); });
    Trace().clear();
    // Two refreshes make one tick at interval 2. The extra microsecond keeps rounding from ending
    // the run just short of it.
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    testing::internal::GetCapturedStdout();
    Strings expected = { "touch input" };
    expected.insert(expected.end(), kTick.begin(), kTick.end());
    EXPECT_EQ(expected, Trace());
    EXPECT_FALSE(GetShellDisplayLink()->IsPaused()) << "the link is resumed after the input step";

    Trace().clear();
    RunMainLoopFor(1.0 / 60.0);
    // The link fires on every second refresh, so the first refresh after a tick must leave the
    // trace empty and the next must bring a whole tick.
    EXPECT_TRUE(Trace().empty()) << "interval 2: no tick one refresh later";
    RunMainLoopFor(1.0 / 60.0);
    EXPECT_EQ(kTick, Trace());
}

TEST_F(AppControllerTest, WindowInputHeldAheadOfItsSocketArrivesBeforeTheTick)
{
    // A desktop window's connection may have read events into its own queue while the frame
    // presented: the socket shows nothing, and the tick's input step still delivers them first.
    testing::internal::CaptureStdout();
    LaunchAndStart();
    int fds[2];
    // Nothing is ever written to the pipe, so its descriptor never becomes readable. The source
    // can run only because its second callback reports queued input.
    ASSERT_EQ(0, pipe(fds));
    int queued = 1;
    // The handler lowers the count to 0, after which the callback reports nothing and the tick's
    // input loop can end. Both lambdas refer to locals, so the source is removed before the test
    // leaves.
    Platform::RunLoopSourceID source = Platform::RunLoop::Main().AddReadableSource(fds[0], Platform::kRunLoopCommonModes,
        [&] { --queued; Trace().push_back("window input"); }, [&] { return queued > 0; });
    Trace().clear();
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    testing::internal::GetCapturedStdout();
    Platform::RunLoop::Main().RemoveSource(source);
    close(fds[0]);
    close(fds[1]);
    // Stops the test here if nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_FALSE(Trace().empty());
    EXPECT_EQ("window input", Trace().front());
    EXPECT_EQ(1, (int)std::count(Trace().begin(), Trace().end(), "playerLoop"));
}

TEST_F(AppControllerTest, PauseAndResumeFollowTheLifeCycle)
{
    testing::internal::CaptureStdout();
    LaunchAndStart();
    Trace().clear();
    App().ResignActive();
    App().ResignActive();
    // The controller does not filter a repeated resign: the mode is sent twice, but the recorder
    // counts one change.
    EXPECT_EQ((Strings { "setPlayerPause 2", "stopMovie", "setPlayerPause 2", "stopMovie" }), Trace());
    EXPECT_EQ(1, RecordingPlayerPauseChanges()) << "an unchanged mode is ignored";
    EXPECT_TRUE(IsApplicationPaused());

    Trace().clear();
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    // The link still fires and the input step still runs; the tick returns before its first
    // service call.
    EXPECT_TRUE(Trace().empty()) << "the tick returns while paused";
    EXPECT_FALSE(GetShellDisplayLink()->IsPaused());

    App().BecomeActive();
    EXPECT_EQ((Strings { "setPlayerPause 0" }), Trace());
    EXPECT_EQ(2, RecordingPlayerPauseChanges());
    EXPECT_FALSE(IsApplicationPaused());
    App().BecomeActive();
    // The trace was not cleared after the first activation, so a size of 1 means the second one
    // added nothing.
    EXPECT_EQ(1u, Trace().size()) << "active again without a resign: no resume";

    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("-> applicationWillResignActive()\n-> applicationWillResignActive()\n-> applicationDidBecomeActive()\n"));
}

TEST_F(AppControllerTest, OtherLifeCycleCallbacksPrintTheirLinesAndTerminateShutsDownWithoutExit)
{
    testing::internal::CaptureStdout();
    LaunchAndStart();
    Trace().clear();
    App().ReceiveMemoryWarning();
    App().EnterBackground();
    App().EnterForeground();
    App().Terminate();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("WARNING -> applicationDidReceiveMemoryWarning()\n"));
    // No ResignActive is called here, yet its line is expected: EnterBackground on an active
    // application resigns it first. That also explains the pause and stopMovie entries below.
    EXPECT_NE(std::string::npos, out.find("-> applicationWillResignActive()\n-> applicationDidEnterBackground()\n-> applicationWillEnterForeground()\n-> applicationWillTerminate()\n"));
    EXPECT_EQ((Strings { "setPlayerPause 2", "stopMovie", "recreateSurfaceIfNeeded", "playerCleanup full forced", "engineRunOnceShutdown" }), Trace());
    // -1 means that no exit was intercepted: termination shuts the engine down but leaves ending
    // the process to the runner.
    EXPECT_EQ(-1, InterceptedExitCode());
}

TEST_F(AppControllerTest, QuitRequestEndsInTheTickAndWaitsWhilePaused)
{
    testing::internal::CaptureStdout();
    LaunchAndStart();
    App().ResignActive();
    // The request is set while the application is paused. Ticks return before PlayerTick then, so
    // it must stay pending until activation.
    SetRecordingPlayerQuit(true);
    Trace().clear();
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    EXPECT_TRUE(Trace().empty());
    App().BecomeActive();
    Trace().clear();
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    testing::internal::GetCapturedStdout();
    // The intercepted exit returns to its caller, so the tick goes on and still presents after
    // "exit 0". In a real run the process would be gone by then.
    EXPECT_EQ((Strings { "bindMainFramebuffer", "checkOrientation", "recreateSurfaceIfNeeded", "updateMotionData", "ageTouches",
        "playerLoop", "playerCleanup full forced", "engineRunOnceShutdown", "exit 0", "presentAllButMain", "bindMainFramebuffer" }), Trace());
    EXPECT_EQ(0, InterceptedExitCode());
}

TEST_F(AppControllerTest, QuitRequestEndsTheProcessWithCodeZero)
{
    // The body runs in a child process. Clearing the exit handler lets the exit really happen, and
    // code 5 marks a run that got past it.
    EXPECT_EXIT({
        Platform::SetExitHandler(nullptr);
        testing::internal::CaptureStdout();
        Platform::Application::Launch("KestoAppController");
        RunMainLoopFor(0.0);
        SetRecordingPlayerQuit(true);
        RunMainLoopFor(1.0);
        fprintf(stderr, "still running");
        _exit(5);
    }, ::testing::ExitedWithCode(0), "");
}

// The system's termination (a signal's, through the run loop) can come while the tick runs its
// input step: the engine shuts down once, and no part of that tick or any later one runs.
TEST_F(AppControllerTest, TerminationInsideTheInputStepEndsTheTicks)
{
    testing::internal::CaptureStdout();
    LaunchAndStart();
    // The timer fires in the nested run of the first tick, so Terminate is called while
    // RepaintDisplayLink is still on the stack.
    Platform::RunLoop::Main().AddTimer(0.0, 0.0, Platform::kRunLoopTrackingMode, [this] { App().Terminate(); });
    Trace().clear();
    RunMainLoopFor(2.0 / 60.0 + 1e-6);
    // Ten more refreshes would bring five ticks at interval 2 if the link had been resumed, and
    // their calls would show in the trace.
    RunMainLoopFor(10.0 / 60.0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ((Strings { "playerCleanup full forced", "engineRunOnceShutdown" }), Trace());
    EXPECT_NE(std::string::npos, out.find("-> applicationWillTerminate()\n"));
    EXPECT_TRUE(GetShellDisplayLink()->IsPaused());
    EXPECT_EQ(-1, InterceptedExitCode());
}

namespace
{
    // Runs ApplicationMain with the recording player on the real clock; the frame's input step
    // raises the signal on the given tick. Exits 0 when the run ended with 0, the engine shut down
    // once and nothing ran after it; a hang ends on the alarm.
    [[noreturn]] void RunUntilASignalInTheInputStep(int signal, int tick)
    {
        // If the loop never ends, SIGALRM kills the child, and EXPECT_EXIT then fails because the
        // child did not exit with 0.
        alarm(10);
        testing::internal::CaptureStdout();
        Platform::SetClockKind(Platform::ClockKind::kReal);
        // Static because the timer callback captures nothing, and so can reach only variables that
        // are not locals of this call.
        static int s_Ticks = 0;
        static int s_Signal = 0;
        s_Signal = signal;
        s_Ticks = tick;
        // Repeats every 2 ms, but only while a tick runs its input step. The link is null until
        // StartKesto has made it, so the callback checks for that first.
        Platform::RunLoop::Main().AddTimer(0.0, 0.002, Platform::kRunLoopTrackingMode, [] {
            if (GetShellDisplayLink() != nullptr && (int)GetShellDisplayLink()->GetFireCount() == s_Ticks)
            {
                // Changed before raising, so the signal goes out once even if the timer fires
                // again in the same tick. The value -1 also serves below as proof that it was
                // sent.
                s_Ticks = -1;
                raise(s_Signal);
            }
        });
        char arg0[] = "player";
        char* argv[] = { arg0, nullptr };
        // Must return normally after the signal. A crash or an exit inside it would never reach
        // the checks that follow.
        const int code = Platform::ApplicationMain(1, argv, nullptr, "KestoAppController");
        testing::internal::GetCapturedStdout();
        const Strings after = TraceAfter("engineRunOnceShutdown");
        const long cleanups = std::count(Trace().begin(), Trace().end(), "playerCleanup full forced");
        // A clean exit code is not enough: the engine must have been cleaned up exactly once, with
        // no recorded call after the shutdown, and the signal must really have been raised.
        if (code != 0 || cleanups != 1 || !after.empty() || s_Ticks != -1)
        {
            fprintf(stderr, "code %d, %ld clean-ups, %zu calls after the shutdown, signal %s\n", code, cleanups, after.size(),
                s_Ticks == -1 ? "sent" : "not sent");
            for (const std::string& entry : after)
                fprintf(stderr, "after: %s\n", entry.c_str());
            _exit(2);
        }
        fprintf(stderr, "ended after the signal\n");
        _exit(0);
    }
}

TEST_F(AppControllerTest, SignalsInsideTheInputStepEndApplicationMain)
{
    // In this style the child starts the test program afresh instead of going on from a fork, so
    // each signal and tick pair gets its own run loop and static state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : { SIGTERM, SIGINT })
        for (int tick : { 1, 2, 5 })
            EXPECT_EXIT(RunUntilASignalInTheInputStep(signal, tick), ::testing::ExitedWithCode(0), "ended after the signal")
                << "signal " << signal << " on tick " << tick;
}

TEST(FrameInterval, StartupAndScriptRulesDiffer)
{
    struct Case { int rate; int startup; int later; };
    // The two rules part at 0 and below: -1 counts as 30 at start-up, giving 2, but as 60 later,
    // giving 1. A rate of 40 gives 1.5, cut to 1, and 120 ends at 1 under both.
    const Case cases[] = {
        { -1, 2, 1 }, { 0, 2, 1 }, { 1, 60, 60 }, { 25, 2, 2 }, { 30, 2, 2 }, { 40, 1, 1 }, { 45, 1, 1 },
        { 60, 1, 1 }, { 120, 1, 1 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.startup, ComputeStartupFrameInterval(c.rate)) << c.rate;
        EXPECT_EQ(c.later, ComputeFrameIntervalForRate(c.rate)) << c.rate;
    }
}

TEST_F(AppControllerTest, StartupIntervalFromTheTargetRateAndScriptChanges)
{
    // SetUp has already installed a recorder with default options, so it is removed before one
    // with a target rate goes in. TearDown removes the new one.
    UninstallRecordingPlayer();
    RecordingPlayerOptions options;
    options.targetFrameRate = 40;
    InstallRecordingPlayer(options);
    testing::internal::CaptureStdout();
    LaunchAndStart();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, GetShellDisplayLink()->GetFrameInterval());
    // 60 / 20 gives 3, and the 0 further down counts as 60 and gives 1. Both act on the live link
    // without a restart.
    SetDisplayLinkFrameRate(20);
    EXPECT_EQ(3, GetShellDisplayLink()->GetFrameInterval());
    SetDisplayLinkFrameRate(0);
    EXPECT_EQ(1, GetShellDisplayLink()->GetFrameInterval());
}

namespace
{
    // At namespace scope because the log hook is a plain function and cannot carry a list of its
    // own.
    Strings s_Asserts;
    void RecordLog(const char* message, const char*, LogType type)
    {
        // Other log types are ignored, so unrelated messages cannot upset the exact comparison in
        // the test.
        if (type == kLogTypeAssert)
            s_Asserts.push_back(message);
    }

    // Leaves the root view and root controller null, so that both checks in CreateViewHierarchy
    // fail.
    class IncompleteController : public KestoAppController
    {
    protected:
        void CreateViewHierarchyImpl() override {}
    };
}

TEST_F(AppControllerTest, HierarchyOverrideThatAssignsNothingIsReported)
{
    s_Asserts.clear();
    SetLogEntryHook(RecordLog, true);
    testing::internal::CaptureStdout();
    {
        // Built directly, without a launch, so CreateViewHierarchy is the only step tested. The
        // inner block destroys the controller while output is still captured and the hook is still
        // set.
        IncompleteController controller;
        controller.CreateViewHierarchy();
    }
    testing::internal::GetCapturedStdout();
    // Removed before the comparison, so later tests do not log into this list.
    SetLogEntryHook(nullptr, true);
    // Two entries show that the first failed assertion does not stop the method, and that the null
    // pointers are then skipped without a crash.
    EXPECT_EQ((Strings { "createViewHierarchyImpl must assign _rootView", "createViewHierarchyImpl must assign _rootController" }), s_Asserts);
}
