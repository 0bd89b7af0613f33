/*
 * Drives the application object through launch, state changes, termination and notifications, and
 * compares the delegate callbacks with an expected list. The fixture registers a delegate class
 * that appends one word per callback to a list shared by the whole file, so a test makes its calls
 * first and then checks the order they left behind. The list is cleared before each fixture test
 * and the application destroyed after it, which keeps the tests independent. The exit handler is
 * tested apart, without an application.
 */
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/NotificationPlatform.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace
{
    // Kept at file level because the platform makes the delegate through a plain function pointer,
    // which cannot carry a reference to a test's own list.
    std::vector<std::string> s_Calls;

    class RecordingDelegate : public ApplicationDelegate
    {
    public:
        bool DidFinishLaunching(Application&, const PlatformValue& options) override
        {
            // The suffix proves that the options given to Launch arrived: a dictionary with "k"
            // records "launch+options", the default value just "launch".
            s_Calls.push_back(options.Find("k") ? "launch+options" : "launch");
            return true;
        }
        void WillResignActive(Application&) override { s_Calls.push_back("resign"); }
        void DidBecomeActive(Application&) override { s_Calls.push_back("active"); }
        void DidEnterBackground(Application&) override { s_Calls.push_back("background"); }
        void WillEnterForeground(Application&) override { s_Calls.push_back("foreground"); }
        void DidReceiveMemoryWarning(Application&) override { s_Calls.push_back("memory"); }
        void WillTerminate(Application&) override { s_Calls.push_back("terminate"); }
        void DidReceiveLocalNotification(Application&, const PlatformValue& notification) override
        {
            const LocalNotification n = LocalNotificationFromValue(notification);
            s_Calls.push_back("local " + n.alertBody + " " + std::to_string(n.badgeNumber) + (n.hasSoundName ? " sound" : ""));
        }
    };

    ApplicationDelegate* MakeRecording() { return new RecordingDelegate(); }

    class ApplicationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Calls.clear();
            RegisterApplicationDelegateClass("RecordingDelegate", MakeRecording);
        }
        // Also runs after a launch that failed, so Destroy has to accept that there is no
        // application.
        void TearDown() override { Application::Destroy(); }
    };
}

TEST_F(ApplicationTest, LaunchFindsTheDelegateByNameAndLifeCycleKeepsPlatformOrder)
{
    EXPECT_FALSE(Application::Launch("NoSuchDelegate"));
    EXPECT_EQ(nullptr, Application::Shared());
    ASSERT_TRUE(Application::Launch("RecordingDelegate", PlatformValue::MakeDictionary({ { "k", PlatformValue::Int(1) } })));
    Application& app = *Application::Shared();
    EXPECT_EQ(ApplicationState::kActive, app.GetState());
    // Two calls make four entries: leaving the active state adds "resign" before "background", and
    // coming back adds "foreground" before "active".
    app.EnterBackground();
    app.BecomeActive();
    app.ReceiveMemoryWarning();
    app.Terminate();
    // Neither the second Terminate nor the resign after it may add an entry, so "terminate" stays
    // last and single.
    app.Terminate();
    app.ResignActive();
    EXPECT_EQ((std::vector<std::string> { "launch+options", "active", "resign", "background", "foreground", "active", "memory", "terminate" }), s_Calls);
    EXPECT_TRUE(app.IsTerminated());
}

TEST_F(ApplicationTest, SigtermEndsApplicationMainThroughWillTerminate)
{
    SetClockKind(ClockKind::kReal);
    char arg0[] = "test";
    char* argv[] = { arg0, nullptr };
    // ApplicationMain blocks this thread until the termination, so the signal has to come from
    // another one. The delay leaves time for the handler to be installed; before that, SIGTERM
    // would end the test process.
    std::thread killer([] {
        usleep(50000);
        kill(getpid(), SIGTERM);
    });
    int result = ApplicationMain(1, argv, nullptr, "RecordingDelegate");
    killer.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ((std::vector<std::string> { "launch", "active", "terminate" }), s_Calls);
}

TEST_F(ApplicationTest, UnknownDelegateMakesApplicationMainFail)
{
    char arg0[] = "test";
    char* argv[] = { arg0, nullptr };
    EXPECT_EQ(1, ApplicationMain(1, argv, nullptr, "Missing"));
}

namespace
{
    int s_ExitCode = -1;
    void RecordExit(int code) { s_ExitCode = code; }
}

TEST(PlatformExit, HandlerInterceptsAndDefaultEndsTheProcess)
{
    SetExitHandler(RecordExit);
    // With a handler set, Exit comes back to the caller, so the test can go on and read the code.
    Exit(7);
    EXPECT_EQ(7, s_ExitCode);
    SetExitHandler(nullptr);
    // The death test runs the statement in a child process, so the real exit does not end the test
    // run.
    EXPECT_EXIT(Exit(3), ::testing::ExitedWithCode(3), "");
}

// A notification presented while the application is active reaches its delegate on the next turn
// of the run loop, whole; while it is inactive the system only shows it.
TEST_F(ApplicationTest, APresentedNotificationReachesTheActiveApplicationOnTheNextTurn)
{
    ASSERT_TRUE(Application::Launch("RecordingDelegate"));
    // Drops "launch" and "active", leaving the list to the notification alone.
    s_Calls.clear();
    LocalNotification n;
    n.hasAlertBody = true;
    n.alertBody = "hello";
    n.badgeNumber = 3;
    NotificationPlatform::Get().PresentNow(n);
    EXPECT_TRUE(s_Calls.empty()) << "not from inside the call";
    RunLoop::Main().RunInMode(kRunLoopDefaultMode, 0, false);
    EXPECT_EQ((std::vector<std::string> { "local hello 3" }), s_Calls);

    Application::Shared()->ResignActive();
    s_Calls.clear();
    NotificationPlatform::Get().PresentNow(n);
    RunLoop::Main().RunInMode(kRunLoopDefaultMode, 0, false);
    EXPECT_TRUE(s_Calls.empty());
    // Both notifications were presented, though just the first reached the delegate.
    EXPECT_EQ(2u, NotificationPlatform::Get().presented.size());
    NotificationPlatform::Get().Reset();
}
