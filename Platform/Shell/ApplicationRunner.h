#pragma once

#include "Platform/Shell/PlatformValue.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
    class Application;

    // The application delegate: the platform calls it on the main thread.
    class ApplicationDelegate
    {
    public:
        virtual ~ApplicationDelegate() {}
        virtual bool DidFinishLaunching(Application& application, const PlatformValue& launchOptions) { return true; }
        virtual void WillResignActive(Application& application) {}
        virtual void DidBecomeActive(Application& application) {}
        virtual void DidEnterBackground(Application& application) {}
        virtual void WillEnterForeground(Application& application) {}
        virtual void DidReceiveMemoryWarning(Application& application) {}
        virtual void WillTerminate(Application& application) {}
        virtual void DidReceiveLocalNotification(Application& application, const PlatformValue& notification) {}
        virtual void DidReceiveRemoteNotification(Application& application, const PlatformValue& userInfo) {}
        virtual void DidRegisterForRemoteNotifications(Application& application, const std::vector<std::uint8_t>& deviceToken) {}
        virtual void DidFailToRegisterForRemoteNotifications(Application& application, const std::string& error) {}
        // Interface-orientation mask the application allows for its window.
        virtual unsigned SupportedInterfaceOrientations(Application& application) { return 30; }
    };

    typedef ApplicationDelegate* (*ApplicationDelegateFactory)();

    // Delegate classes are found by name, as the process entry names them.
    void RegisterApplicationDelegateClass(const char* name, ApplicationDelegateFactory factory);
    ApplicationDelegate* CreateApplicationDelegate(const char* name);

    // Launch-option keys.
    extern const char* const kLaunchOptionsLocalNotificationKey;
    extern const char* const kLaunchOptionsRemoteNotificationKey;

    enum class ApplicationState { kNotRunning, kActive, kInactive, kBackground, kTerminated };

    // The one application object. The control functions stand in for the system: they deliver the
    // life-cycle callbacks in the platform's order and keep the state consistent (a second resign is
    // delivered, as the system may do; entering the background from active resigns first).
    class Application
    {
    public:
        static Application* Shared();  // null before Launch

        // Makes the application with a delegate of the named class and delivers the launch
        // (did-finish-launching, then did-become-active). False when the class is unknown.
        static bool Launch(const char* delegateClassName, const PlatformValue& launchOptions = PlatformValue());
        // Destroys the application (tests); the delegate is deleted.
        static void Destroy();

        ApplicationDelegate* GetDelegate() const { return m_Delegate; }
        ApplicationState GetState() const { return m_State; }

        bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }
        void SetIdleTimerDisabled(bool disabled) { m_IdleTimerDisabled = disabled; }

        // Harness / system events.
        void ResignActive();
        void BecomeActive();
        void EnterBackground();
        void EnterForeground();
        void ReceiveMemoryWarning();
        // Delivers will-terminate once and stops the main run loop.
        void Terminate();
        void ReceiveLocalNotification(const PlatformValue& notification);
        void ReceiveRemoteNotification(const PlatformValue& userInfo);

        bool IsTerminated() const { return m_State == ApplicationState::kTerminated; }

    private:
        Application() = default;
        ~Application();

        ApplicationDelegate* m_Delegate = nullptr;
        ApplicationState m_State = ApplicationState::kNotRunning;
        bool m_IdleTimerDisabled = false;
    };

    // Runs the application: Launch, then the main run loop until it is terminated (SIGTERM and
    // SIGINT terminate it through a self-pipe; the handler itself does no work). Returns 0 after a
    // termination, 1 when the delegate class is unknown.
    int ApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

    // Catches SIGTERM and SIGINT from now on: one that comes before the run loop runs waits for
    // it. ApplicationMain calls it; a process entry calls it first to cover its own start-up.
    void InstallTerminationSignals();
}
