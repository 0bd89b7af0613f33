/*
 * Turns application life-cycle callbacks into engine start, frame ticks, pause and shutdown.
 * Launch prepares the display, views and splash screen, then queues StartKesto for the next
 * run-loop turn; StartKesto starts the engine, runs one tick itself and creates the display link
 * that calls RepaintDisplayLink from then on. The callbacks, the tick and the free functions share
 * s_Controller, so its paused flag and link pointer decide whether a tick does work. The view
 * objects belong to the controller instance instead and go away with it.
 */
#include "Classes/KestoAppController.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/MainDisplay.h"
#include "Classes/ShellServices.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/GameControllers.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/ConsoleWriter.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/InputSession.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"
#include <cstdio>
#include <cstdlib>

namespace
{
    struct ControllerState
    {
        // Set by WillResignActive and cleared by DidBecomeActive. The tick reads it after its
        // input step, so input is still handled while paused.
        bool paused = false;
        bool engineStarted = false;
        // Keeps addViewControllerMethods to one call even if launch runs again;
        // ResetAppControllerState clears it.
        bool methodsAdded = false;
        MainDisplay* mainDisplay = nullptr;
        unsigned trackingMode = 0;
        // Owned here: null until StartKesto creates it, and deleted by a later StartKesto or by
        // ResetAppControllerState.
        Platform::DisplayLink* displayLink = nullptr;
        Platform::InputSessionPlayer* inputSession = nullptr;
        // The display-link fire count the session played last. It starts at 0, so nothing plays
        // before the link has fired.
        unsigned long long inputSessionFrame = 0;
    };
    ControllerState s_Controller;

    // The session's typing and Done reach the shown keyboard as the user's would.
    void TypeOnKeyboard(const std::string& text)
    {
        KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        // Text for a keyboard that is absent, hidden or already done is dropped, so a session step
        // that comes too early or too late has no effect.
        if (keyboard != nullptr && keyboard->IsActive() && !keyboard->IsDone())
            keyboard->SetText(text);
    }

    void PressKeyboardDone()
    {
        KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        if (keyboard != nullptr && keyboard->IsActive() && !keyboard->IsDone())
            keyboard->TextFieldShouldReturn();
    }

    // The session's key steps as a hardware keyboard's keys; a name the input does not know is
    // refused with a warning.
    void PressSessionKey(const std::string& name, bool down)
    {
        int code = KeyNameToKeyCode(EngineString(name.c_str()));
        if (code == 0)
        {
            WarningString(("Input session key step skipped: unknown key \"" + name + "\"").c_str());
            return;
        }
        SetKeyStateByCode(code, down);
    }

    // The device settings' input session, played on the main run loop before each display-link
    // frame, where a harness presses the simulated touch screen. Once per run.
    void StartInputSession()
    {
        const std::vector<Platform::InputStep>& steps = Platform::GetPlatformSettings().inputSession;
        // The null check is what holds this to one start: a second StartKesto must not add a
        // second timer that plays the same steps.
        if (steps.empty() || s_Controller.inputSession != nullptr)
            return;
        s_Controller.inputSession = new Platform::InputSessionPlayer(steps, Platform::InputSessionKeyboard { &TypeOnKeyboard, &PressKeyboardDone, &PressSessionKey });
        // The timer belongs to the tracking mode, which RepaintDisplayLink runs at the head of a
        // tick, so the steps land before that tick's PlayerTick.
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = s_Controller.displayLink;
            // The timer can fire several times within one input step. Comparing fire counts lets
            // the first of them play the frame and makes the others return.
            if (link == nullptr || link->GetFireCount() == s_Controller.inputSessionFrame)
                return;
            s_Controller.inputSessionFrame = link->GetFireCount();
            s_Controller.inputSession->PlayFrame(s_Controller.inputSessionFrame);
        });
    }

    // One line on standard output, flushed so it keeps its place among the console lines.
    void PrintLine(const char* text)
    {
        Platform::WriteConsoleLine(stdout, text);
    }

    Platform::ApplicationDelegate* CreateController()
    {
        return new KestoAppController();
    }

    // Reads a setting that may be stored as a number or as text. A missing value gives the
    // fallback, the string "2" gives 2, and text without leading digits gives 0, as does a value
    // of another type.
    int IntValue(const Platform::PlatformValue* value, int fallback)
    {
        if (value == nullptr)
            return fallback;
        if (value->IsNumber())
            return value->GetIntValue();
        if (value->IsString())
            return atoi(value->GetString().c_str());
        return 0;
    }
}

void RegisterKestoAppController()
{
    Platform::RegisterApplicationDelegateClass("KestoAppController", CreateController);
}

bool IsApplicationPaused() { return s_Controller.paused; }
bool IsEngineStarted() { return s_Controller.engineStarted; }
Platform::DisplayLink* GetShellDisplayLink() { return s_Controller.displayLink; }

int ComputeStartupFrameInterval(int targetFrameRate)
{
    // Clamping first keeps the division within 1 to 60. The cast then cuts the fraction, so the
    // link ticks at least as often as asked: 25 gives 2.4, cut to 2, which is 30 ticks a second.
    int rate = targetFrameRate < 1 ? 30 : targetFrameRate > 60 ? 60 : targetFrameRate;
    int interval = (int)(60.0 / (double)rate);
    return interval < 1 ? 1 : interval;
}

int ComputeFrameIntervalForRate(int targetFrameRate)
{
    int rate = targetFrameRate <= 0 ? 60 : targetFrameRate;
    int interval = (int)(60.0 / (double)rate);
    // There is no upper clamp on the rate here, so this bound does real work: 120 gives 0.5, cut
    // to 0 and raised to 1.
    return interval < 1 ? 1 : interval;
}

void SetDisplayLinkFrameRate(int targetFrameRate)
{
    // Before StartKesto has made the link there is nothing to change. A rate set that early still
    // counts, because StartKesto asks the player for its target rate when it creates the link.
    if (s_Controller.displayLink != nullptr)
        s_Controller.displayLink->SetFrameInterval(ComputeFrameIntervalForRate(targetFrameRate));
}

void ResetAppControllerState()
{
    delete s_Controller.displayLink;
    s_Controller = ControllerState();
}

KestoAppController::KestoAppController() {}

// Takes down the activity indicator and splash screen as StartKesto does, which covers a
// controller destroyed before the engine has started.
KestoAppController::~KestoAppController()
{
    ShellServices& services = GetShellServices();
    services.releaseMotionSensors();
    services.hideActivityIndicator();
    services.destroySplashScreen();
}

ShellView* KestoAppController::NewView()
{
    // The vector owns the view and callers get a plain pointer. That pointer stays valid when the
    // vector grows, since only the unique_ptr moves, and it dies with the controller.
    m_Views.push_back(std::make_unique<ShellView>());
    return m_Views.back().get();
}

ShellViewController* KestoAppController::NewViewController()
{
    m_Controllers.push_back(std::make_unique<ShellViewController>());
    return m_Controllers.back().get();
}

bool KestoAppController::DidFinishLaunching(Platform::Application& application, const Platform::PlatformValue& launchOptions)
{
    PrintLine("-> applicationDidFinishLaunching()");
    ShellServices& services = GetShellServices();
    if (const Platform::PlatformValue* local = launchOptions.Find(Platform::kLaunchOptionsLocalNotificationKey))
        services.onLocalNotification(*local);
    if (const Platform::PlatformValue* remote = launchOptions.Find(Platform::kLaunchOptionsRemoteNotificationKey))
        services.onRemoteNotification(*remote);

    Platform::Device& device = Platform::Device::Current();
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();

    services.initializeDisplayManager();
    // Fetched after initializeDisplayManager, which has to set the displays up first.
    s_Controller.mainDisplay = &GetMainDisplay();
    InitKestoView();
    services.initializeKeyboard();
    if (!s_Controller.methodsAdded)
    {
        services.addViewControllerMethods();
        s_Controller.methodsAdded = true;
    }
    // Needs the view from InitKestoView above, because the default hierarchy uses it as the root
    // view.
    CreateViewHierarchy();
    services.makeKeyAndVisible();
    // Animations stay off through the splash screen and the first frame; StartKesto turns them
    // back on after its tick.
    services.setAnimationsEnabled(false);
    services.createSplashScreen();

    const Platform::PlatformValue& info = Platform::Bundle::Main().GetInfoDictionary();
    services.showActivityIndicator(IntValue(info.Find("Kesto_LoadingActivityIndicatorStyle"), -1));

    // A zero delay still waits for the next run-loop turn, so launch returns and activation is
    // delivered before the engine starts. The lambda holds this, so the controller must live until
    // then.
    Platform::RunLoop::Main().PerformAfterDelay(0.0, [this] { StartKesto(); });
    return false;
}

ShellView* KestoAppController::InitKestoViewImpl()
{
    ShellView* view = NewView();
    const Platform::Screen& screen = Platform::GetMainScreen();
    view->frameWidth = screen.width;
    view->frameHeight = screen.height;
    view->isGameView = true;
    return view;
}

ShellView* KestoAppController::InitKestoView()
{
    _kestoView = InitKestoViewImpl();
    if (_kestoView != nullptr)
    {
        // Applied here and not in InitKestoViewImpl, so a view supplied by an override gets the
        // same scale and resizing. An override may also return null.
        _kestoView->contentScaleFactor = Platform::GetMainScreen().scale;
        _kestoView->autoresizingMask = 18;
    }
    return _kestoView;
}

void KestoAppController::CreateViewHierarchyImpl()
{
    _rootView = _kestoView;
    _rootController = NewViewController();
}

void KestoAppController::CreateViewHierarchy()
{
    CreateViewHierarchyImpl();
    // The assertions report a faulty override but execution goes on, which is why the pointers are
    // tested again below.
    if (_rootView == nullptr)
        AssertString("createViewHierarchyImpl must assign _rootView");
    if (_rootController == nullptr)
        AssertString("createViewHierarchyImpl must assign _rootController");
    if (_rootView != nullptr)
    {
        // Repeats the setup of InitKestoView because an override may choose a root view other than
        // the game view.
        _rootView->contentScaleFactor = Platform::GetMainScreen().scale;
        _rootView->autoresizingMask = 18;
    }
    if (_rootController != nullptr)
    {
        _rootController->wantsFullScreenLayout = true;
        _rootController->view = _rootView;
        if (_rootController->isKestoViewControllerBase)
            _rootController->assignedKestoView = _kestoView;
    }
}

void KestoAppController::ShowGameUI()
{
    if (_rootView != nullptr)
        _rootView->inWindow = true;
    if (_rootController != nullptr)
        _rootController->isRootOfWindow = true;
    GetShellServices().showGameUI();
}

void KestoAppController::StartKesto()
{
    std::string bundle = Platform::Bundle::Main().GetBundlePath();
    if (!StartEngine(bundle.c_str()))
        return;  // the process has ended (or the exit was intercepted)

    ShellServices& services = GetShellServices();
    services.updateDisplayList();
    services.applySplashOrientation();
    SetMainScreenScale(Platform::GetMainScreen().scale);
    LoadFirstScene();
    // Set only after the first scene has loaded, so IsEngineStarted stays false during StartEngine
    // and LoadFirstScene.
    s_Controller.engineStarted = true;

    services.hideActivityIndicator();
    services.destroySplashScreen();
    services.applyRootOrientation();
    ShowGameUI();
    services.recreateSurface();
    // The first frame is run by hand, before a display link exists, and with animations still off.
    PlayerTick();
    services.setAnimationsEnabled(true);

    int interval = ComputeStartupFrameInterval(GetShellPlayer().getTargetFrameRate());
    // Removes the link of an earlier start, so that two links never drive the tick together.
    delete s_Controller.displayLink;
    s_Controller.displayLink = new Platform::DisplayLink([this] { RepaintDisplayLink(); });
    s_Controller.displayLink->SetFrameInterval(interval);
    s_Controller.displayLink->AddToRunLoop(Platform::RunLoop::Main(), Platform::kRunLoopCommonModes);
    StartInputSession();
}

void KestoAppController::RepaintDisplayLink()
{
    Platform::DisplayLink* link = s_Controller.displayLink;
    if (s_Controller.trackingMode == 0)
        s_Controller.trackingMode = Platform::kRunLoopTrackingMode;

    // The link is registered for the common modes, which the nested run below also serves. Pausing
    // it keeps that run from entering this method again.
    if (link != nullptr)
        link->SetPaused(true);
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    // Repeats while a pass handled a source, so queued input is drained before the engine reads
    // it. Another result, such as the 0.001 second limit running out, ends the step.
    while (loop.RunInMode(s_Controller.trackingMode, 0.001, true) == Platform::RunLoopResult::kHandledSource) {}
    // A termination delivered in the input step (a signal, the system) has shut the engine
    // down: no tick after it, and the link stays paused.
    const Platform::Application* app = Platform::Application::Shared();
    if (app != nullptr && app->IsTerminated())
        return;
    if (link != nullptr)
        link->SetPaused(false);

    // Comes after the input step and after the link is resumed, so a paused application keeps
    // receiving events and can tick again once active.
    if (s_Controller.paused)
        return;

    ShellServices& services = GetShellServices();
    services.bindMainFramebuffer();
    services.checkOrientation();
    services.recreateSurfaceIfNeeded();
    // With the player itself paused, motion data and touches stay as they are, while PlayerTick
    // and the presenting still run.
    if (GetShellPlayer().getPlayerPause() == 0)
    {
        services.updateMotionData();
        services.ageTouches();
    }
    PlayerTick();
    // The engine waits while a movie plays; the shell draws the movie itself.
    if (MoviePlayerContext::isPlaying())
        services.drawMovie();
    services.presentAllButMain();
    // Leaves the main framebuffer bound after the other displays were presented.
    services.bindMainFramebuffer();
}

void KestoAppController::WillResignActive(Platform::Application&)
{
    PrintLine("-> applicationWillResignActive()");
    PausePlayer(true);
    GetShellServices().stopMovie();
    s_Controller.paused = true;
}

void KestoAppController::DidBecomeActive(Platform::Application&)
{
    PrintLine("-> applicationDidBecomeActive()");
    // Activation also follows launch, before the engine has started. The flag is false then, so
    // the player is not resumed without an earlier pause.
    if (s_Controller.paused)
        PausePlayer(false);
    s_Controller.paused = false;
}

void KestoAppController::DidEnterBackground(Platform::Application&)
{
    PrintLine("-> applicationDidEnterBackground()");
}

void KestoAppController::WillEnterForeground(Platform::Application&)
{
    PrintLine("-> applicationWillEnterForeground()");
    GetShellServices().recreateSurfaceIfNeeded();
}

void KestoAppController::DidReceiveMemoryWarning(Platform::Application&)
{
    PrintLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void KestoAppController::WillTerminate(Platform::Application&)
{
    PrintLine("-> applicationWillTerminate()");
    // Stops the ticks before the engine goes down. The link is null if termination comes before
    // StartKesto made it. RepaintDisplayLink checks IsTerminated so that it does not undo this
    // pause.
    if (s_Controller.displayLink != nullptr)
        s_Controller.displayLink->SetPaused(true);
    ShutdownEngine();
}

void KestoAppController::DidReceiveLocalNotification(Platform::Application&, const Platform::PlatformValue& notification)
{
    GetShellServices().onLocalNotification(notification);
}

void KestoAppController::DidReceiveRemoteNotification(Platform::Application&, const Platform::PlatformValue& userInfo)
{
    GetShellServices().onRemoteNotification(userInfo);
}

void KestoAppController::DidRegisterForRemoteNotifications(Platform::Application&, const std::vector<std::uint8_t>& deviceToken)
{
    GetShellServices().onDeviceToken(deviceToken);
}

void KestoAppController::DidFailToRegisterForRemoteNotifications(Platform::Application&, const std::string& error)
{
    GetShellServices().onRegistrationFailed(error.c_str());
}
