#pragma once

#include "Platform/Shell/ApplicationRunner.h"
#include <memory>
#include <vector>

namespace Platform { class DisplayLink; }

// View records of the top of the hierarchy, as far as the controller sets them up.
struct ShellView
{
    int frameWidth = 0;             // points
    int frameHeight = 0;
    float contentScaleFactor = 1.0f;
    unsigned autoresizingMask = 0;  // 18: flexible width and height
    bool inWindow = false;
    bool isGameView = false;
};

struct ShellViewController
{
    ShellView* view = nullptr;
    bool wantsFullScreenLayout = false;
    bool isKestoViewControllerBase = true;
    ShellView* assignedKestoView = nullptr;
    bool isRootOfWindow = false;
};

// The application delegate: launch, engine start on the next run-loop turn, the frame tick from
// the display link, and pause, resume and shutdown from the life-cycle callbacks.
class KestoAppController : public Platform::ApplicationDelegate
{
public:
    KestoAppController();
    ~KestoAppController() override;

    bool DidFinishLaunching(Platform::Application& application, const Platform::PlatformValue& launchOptions) override;
    void WillResignActive(Platform::Application& application) override;
    void DidBecomeActive(Platform::Application& application) override;
    void DidEnterBackground(Platform::Application& application) override;
    void WillEnterForeground(Platform::Application& application) override;
    void DidReceiveMemoryWarning(Platform::Application& application) override;
    void WillTerminate(Platform::Application& application) override;
    void DidReceiveLocalNotification(Platform::Application& application, const Platform::PlatformValue& notification) override;
    void DidReceiveRemoteNotification(Platform::Application& application, const Platform::PlatformValue& userInfo) override;
    void DidRegisterForRemoteNotifications(Platform::Application& application, const std::vector<std::uint8_t>& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(Platform::Application& application, const std::string& error) override;
    unsigned SupportedInterfaceOrientations(Platform::Application& application) override { return 30; }

    void StartKesto();
    void RepaintDisplayLink();

    ShellView* InitKestoView();
    void CreateViewHierarchy();
    void ShowGameUI();

    ShellView* GetKestoView() const { return _kestoView; }
    ShellView* GetRootView() const { return _rootView; }
    ShellViewController* GetRootViewController() const { return _rootController; }

protected:
    // Override points.
    virtual ShellView* InitKestoViewImpl();
    virtual void CreateViewHierarchyImpl();

    ShellView* NewView();
    ShellViewController* NewViewController();

    ShellView* _kestoView = nullptr;
    ShellView* _rootView = nullptr;
    ShellViewController* _rootController = nullptr;

private:
    std::vector<std::unique_ptr<ShellView>> m_Views;
    std::vector<std::unique_ptr<ShellViewController>> m_Controllers;
};

// Registers the class under "KestoAppController" with the application runner.
void RegisterKestoAppController();

// Shell-wide state of the controller.
bool IsApplicationPaused();
bool IsEngineStarted();
Platform::DisplayLink* GetShellDisplayLink();

// Frame intervals of a 60 Hz display: at start-up a rate below 1 counts as 30 and above 60 as 60;
// later (a script sets the rate) a rate of 0 or less counts as 60. Never below 1.
int ComputeStartupFrameInterval(int targetFrameRate);
int ComputeFrameIntervalForRate(int targetFrameRate);
// Called by the engine when a script sets the target frame rate.
void SetDisplayLinkFrameRate(int targetFrameRate);

// Back to the state before launch (tests): removes the display link and clears the flags.
void ResetAppControllerState();
