/*
 * Checks rotations against a screen manager and a KestoView, with the system version set per case.
 * The fixture replaces each platform step with one that writes its name to s_Steps, while the
 * forced step goes on into OnForcedOrientation, so a test can check both the order of the steps
 * and their effect on the view. Tests set a request, call CheckOrientation themselves as the tick,
 * and then read the steps. The pause test stands apart: it launches an application with a
 * recording player instead of using the fixture.
 */
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Classes/Orientation.h"
#include "Classes/RecordingPlayer.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // Shared by all tests of the fixture. SetUp empties it, and a test empties it again when it
    // wants the steps of a later tick alone.
    std::vector<std::string> s_Steps;
    void Step(const char* name) { s_Steps.push_back(name); }
    void Finish() { Step("finish"); }
    void Begin() { Step("begin"); }
    void Commit() { Step("commit"); }
    void StartKeyboard() { Step("keyboard start"); }
    void FinishKeyboard() { Step("keyboard finish"); }
    // Recording alone would leave the view unturned, and the checks of its rotation and bounds
    // would fail.
    void Forced(int o) { Step("forced"); OnForcedOrientation(o); }
    void StatusBar(int o) { s_Steps.push_back("status bar " + std::to_string(o)); }
    void Attempt() { Step("attempt"); }

    // A screen manager asking for an orientation, the game view as root view, steps recorded.
    class OrientationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Platform::ResetPlatformSettings();
            Platform::ResetScreens();
            Platform::ResetClassMethods();
            // Has to come before the services and views are installed, since it would drop them
            // again.
            ResetOrientationState();
            CreateScreenManager();
            // Starts with null entries, which SetOrientationServices skips: a step not assigned
            // below would keep its default and go unrecorded.
            OrientationServices s {};
            s.finishRendering = Finish;
            s.beginTransaction = Begin;
            s.commitTransaction = Commit;
            s.startKeyboardReorientation = StartKeyboard;
            s.finishKeyboardReorientation = FinishKeyboard;
            s.onForcedOrientation = Forced;
            s.setStatusBarOrientation = StatusBar;
            s.attemptRotationToDeviceOrientation = Attempt;
            SetOrientationServices(s);
            // One view plays both roles, so the content orientation given to the game view and the
            // transform given to the root view can be read from the same object.
            SetOrientationViews(&view, &view);
            s_Steps.clear();
        }
        void TearDown() override
        {
            // Takes the view's pointer out of the global state before the fixture, which owns the
            // view, is destroyed.
            ResetOrientationState();
            Platform::ResetClassMethods();
            DestroyScreenManager();
            Platform::ResetPlatformSettings();
        }
        void Request(int orientation) { GetScreenManagerIPhonePtr()->SetRequestedOrientation(orientation); }
        void Permit(unsigned engineMask)
        {
            // All four orientations are written, those outside the mask as forbidden, so a call
            // replaces what an earlier one permitted. A mask of 12 permits 3 and 4 and forbids 1
            // and 2.
            for (int o = 1; o <= 4; ++o)
                GetScreenManagerIPhonePtr()->SetAutorotateOrientation(1 << (o - 1), (engineMask & (1u << (o - 1))) != 0);
        }

        KestoView view { Platform::ViewRect { 0, 0, 320, 480 } };
    };
}

TEST_F(OrientationTest, ConversionTables)
{
    struct Case { int value; int engine; unsigned bit; int interface; unsigned mask; float rotation; };
    const float pi = 3.14159265f;
    // Columns follow the fields of Case. The second row of values is outside 1 to 4, auto-rotation
    // (5) included, and must give the same results as portrait.
    const Case cases[] = {
        { 1, 1, 1, 1, 2, 0 }, { 2, 2, 2, 2, 4, pi }, { 3, 3, 4, 3, 8, pi / 2 }, { 4, 4, 8, 4, 16, -pi / 2 },
        { 0, 1, 1, 1, 2, 0 }, { 5, 1, 1, 1, 2, 0 }, { -3, 1, 1, 1, 2, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.engine, ConvertToEngineOrientation(c.value));
        EXPECT_EQ(c.bit, EngineOrientationBit(c.value));
        EXPECT_EQ(c.interface, ConvertToInterfaceOrientation(c.value));
        EXPECT_EQ(c.mask, InterfaceOrientationMaskBit(c.value));
        EXPECT_FLOAT_EQ(c.rotation, RootViewRotation(c.value));
    }
}

TEST_F(OrientationTest, AddedRotationMethodsAnswerFromTheRequestedOrientation)
{
    // The version has to be set before the methods are added, because it decides which ones the
    // class gets.
    Platform::GetPlatformSettings().systemVersion = "5.1";
    EXPECT_EQ(3, AddViewControllerRotationMethods("KestoDefaultViewController"));
    EXPECT_EQ(0, AddViewControllerRotationMethods("KestoDefaultViewController")) << "added once";
    // A second class is used for 6.0, as the first already has its methods from 5.1.
    Platform::GetPlatformSettings().systemVersion = "6.0";
    KestoVideoViewController::Initialize();
    EXPECT_FALSE(Platform::ClassRespondsTo("KestoVideoViewController", "shouldAutorotateToInterfaceOrientation:"));
    EXPECT_TRUE(Platform::ClassRespondsTo("KestoVideoViewController", "supportedInterfaceOrientations"));

    KestoDefaultViewController controller;
    Request(kAutoRotation);
    Permit(4 | 8);  // landscape left and right
    // Landscape left and right are 8 | 16 = 24 in the platform's mask, against 4 | 8 = 12 in the
    // engine's.
    EXPECT_EQ(24u, controller.SupportedInterfaceOrientations());
    EXPECT_TRUE(controller.ShouldAutorotate());
    EXPECT_FALSE(controller.ShouldAutorotateToInterfaceOrientation(1));
    EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(3));

    // With a fixed request the permissions no longer count: landscape left is still permitted but
    // now refused, and the mask holds just 1 << 4 = 16.
    Request(kLandscapeRight);
    EXPECT_EQ(16u, controller.SupportedInterfaceOrientations());
    EXPECT_FALSE(controller.ShouldAutorotate());
    EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(controller.ShouldAutorotateToInterfaceOrientation(3));
}

TEST_F(OrientationTest, ForcedRotationRunsItsStepsInOrderAndTurnsTheRootView)
{
    // Starting in landscape makes the portrait request a real change; with equal orientations no
    // step would run.
    SetCurrentOrientation(kLandscapeLeft);
    Request(kPortrait);
    CheckOrientation();
    const std::vector<std::string> expected = { "finish", "begin", "keyboard start", "forced", "status bar 1", "commit",
        "begin", "keyboard finish", "commit" };
    // Comparing the whole list catches extra or missing steps as well as a wrong order.
    EXPECT_EQ(expected, s_Steps);
    EXPECT_EQ(kPortrait, GetCurrentOrientation());
    EXPECT_EQ(kPortrait, view.ContentOrientation());
    EXPECT_EQ(kPortrait, GetScreenManagerIPhonePtr()->GetScreenOrientation()) << "the screen manager is told";
    EXPECT_EQ(0.0f, view.GetTransformRotation());
    EXPECT_EQ(320.0f, view.GetBounds().width);
    EXPECT_EQ(480.0f, view.GetBounds().height);

    s_Steps.clear();
    // The request still stands, but the first tick made it the current orientation.
    CheckOrientation();
    EXPECT_TRUE(s_Steps.empty()) << "nothing while the interface is in the requested orientation";

    Request(kLandscapeRight);
    CheckOrientation();
    // Landscape right turns the other way from landscape left, hence the negative quarter turn.
    EXPECT_FLOAT_EQ(-3.14159265f / 2, view.GetTransformRotation());
    EXPECT_EQ(480.0f, view.GetBounds().width) << "axes exchanged for landscape";
    EXPECT_EQ(320.0f, view.GetBounds().height);
    EXPECT_TRUE(view.NeedsRecreateView() == false) << "the graphics are not ready: only the flag is cleared";
}

TEST_F(OrientationTest, AutoRotationAsksTheSystemOnceAfterPermissionsChange)
{
    Request(kAutoRotation);
    struct Case { const char* version; int attempts; };
    for (const Case& c : { Case { "5.0", 1 }, Case { "4.3", 0 } })
    {
        SCOPED_TRACE(c.version);
        Platform::GetPlatformSettings().systemVersion = c.version;
        s_Steps.clear();
        MarkAutorotationChanged();
        // Two ticks follow a single change. The first clears the flag, so 5.0 gives one attempt
        // and not two; 4.3 gives none, yet its flag is cleared as well.
        CheckOrientation();
        CheckOrientation();
        EXPECT_EQ(c.attempts, (int)std::count(s_Steps.begin(), s_Steps.end(), "attempt"));
        EXPECT_FALSE(IsAutorotationChanged());
        // Auto-rotation is 5, outside the range that CheckOrientation forces, so the view is not
        // turned by it.
        EXPECT_EQ(0, (int)std::count(s_Steps.begin(), s_Steps.end(), "forced"));
    }
}

TEST_F(OrientationTest, MovieRotationIsAppliedByTheNextTick)
{
    // Request and current orientation agree, so a rotation in the next tick can come from the
    // movie alone.
    Request(kPortrait);
    SetCurrentOrientation(kPortrait);
    KestoVideoViewController movie;
    movie.interfaceOrientation = 3;
    movie.DidRotateFromMovieOrientation();
    // The movie's controller just leaves the orientation pending; the turn itself waits for the
    // tick below.
    EXPECT_EQ(kLandscapeLeft, GetPendingMovieOrientation());
    CheckOrientation();
    EXPECT_EQ(kLandscapeLeft, GetCurrentOrientation());
    EXPECT_EQ(0, GetPendingMovieOrientation());
    // Index 4 is the fifth step, after finish, begin, keyboard start and forced.
    EXPECT_EQ("status bar 3", s_Steps[4]);
}

TEST_F(OrientationTest, ControllerRotationTellsTheViewAndPostsNotifications)
{
    std::vector<std::string> posted;
    // The vector's address serves as the observer's identity, so that both observers can be
    // removed with one call.
    const void* owner = &posted;
    for (const char* name : { kKestoViewWillRotate, kKestoViewDidRotate })
        Platform::NotificationCenter::Default().AddObserver(owner, name, nullptr, [&posted](const Platform::Notification& n) {
            posted.push_back(n.name);
        });
    KestoDefaultViewController controller;
    controller.view = &view;
    controller.AssignKestoView(&view);
    controller.WillRotateToInterfaceOrientation(4, 0.3);
    EXPECT_EQ(kLandscapeRight, view.ContentOrientation());
    EXPECT_EQ(kLandscapeRight, GetCurrentOrientation());
    // The size changes between the two calls, as it would in a system rotation, so that did-rotate
    // finds a new size to lay out.
    view.SetBounds(Platform::ViewRect { 0, 0, 480, 320 });
    controller.DidRotateFromInterfaceOrientation(1);
    // The observers hold a reference to the local vector and must be gone before it is.
    Platform::NotificationCenter::Default().RemoveObserver(owner);
    EXPECT_EQ((std::vector<std::string> { "kKestoViewWillRotate", "kKestoViewDidRotate" }), posted);
    EXPECT_EQ(480.0f, view.GetSurfaceWidth()) << "layout noticed the new size";
    EXPECT_FALSE(view.NeedsRecreateView()) << "did-rotate recreated (graphics not ready) and cleared it";
}

TEST(VideoViewController, DisappearingWhileInactiveDoesNotResumeThePlayer)
{
    // Installed before the launch, so the recording player is in place when the application
    // starts.
    InstallRecordingPlayer();
    ASSERT_TRUE(Platform::Application::Launch("KestoAppController"));
    Platform::Application& app = *Platform::Application::Shared();
    app.GetDelegate()->WillResignActive(app);
    // Counted after the application resigned, so the pause caused by that is not taken for a
    // change made by the movie's controller.
    int changes = RecordingPlayerPauseChanges();
    KestoVideoViewController movie;
    movie.ViewDidDisappear();
    EXPECT_EQ(changes, RecordingPlayerPauseChanges()) << "the application is inactive: no resume";
    EXPECT_EQ(2, RecordingPlayerPauseMode());
    // Becoming active again is what ends the pause: the mode goes from 2 to 0. The controller's
    // disappearing then leaves it at 0.
    app.GetDelegate()->DidBecomeActive(app);
    EXPECT_EQ(0, RecordingPlayerPauseMode());
    movie.ViewDidDisappear();
    EXPECT_EQ(0, RecordingPlayerPauseMode());
    // The application goes first, while the recording player is still installed.
    Platform::Application::Destroy();
    UninstallRecordingPlayer();
}

TEST_F(OrientationTest, ControllerOrientationBecomesTheForcedOne)
{
    KestoDefaultViewController controller;
    controller.interfaceOrientation = 4;
    ApplyControllerOrientation(controller);
    EXPECT_EQ(kLandscapeRight, GetCurrentOrientation());
    EXPECT_EQ(kLandscapeRight, GetScreenManagerIPhonePtr()->GetScreenOrientation());
    // The status bar gets the same number, as 1 to 4 mean the same on both sides.
    EXPECT_EQ("status bar 4", s_Steps[4]);
    // 9 is outside 1 to 4 and is converted to 1 before it is stored. The current orientation is 4
    // by now, so the result can't be left over from the start.
    controller.interfaceOrientation = 9;
    ApplyControllerOrientation(controller);
    EXPECT_EQ(kPortrait, GetCurrentOrientation()) << "an unknown interface orientation counts as portrait";
}
