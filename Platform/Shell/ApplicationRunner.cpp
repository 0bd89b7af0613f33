/*
 * Runs a single application object: it creates the delegate from a registry of named factories,
 * moves the application through its states and keeps the main run loop going until termination.
 * Each transition sets the state before calling the delegate, so callbacks see the new state.
 * Termination signals reach the application through a pipe that the run loop watches, which keeps
 * delegate code out of the signal handler.
 */
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace Platform
{
const char* const kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";
const char* const kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

namespace
{
    std::map<std::string, ApplicationDelegateFactory>& Registry()
    {
        // Created on first use, so factories can be registered from static initialisers in any
        // order. It is never deleted, so it also stays usable while static objects are destroyed
        // at exit.
        static std::map<std::string, ApplicationDelegateFactory>* s_Registry = new std::map<std::string, ApplicationDelegateFactory>();
        return *s_Registry;
    }

    Application* s_Shared = nullptr;
    int s_SignalPipe[2] = { -1, -1 };
    RunLoopSourceID s_SignalSource = 0;

    // Only makes calls permitted in a signal handler. errno is saved and restored because write
    // may change it in the middle of the interrupted code. If the pipe is full the byte is lost,
    // which does no harm: the bytes already waiting will wake the loop.
    void OnTerminationSignal(int)
    {
        int saved = errno;
        char byte = 1;
        if (s_SignalPipe[1] >= 0)
            (void)!write(s_SignalPipe[1], &byte, 1);
        errno = saved;
    }
}

void RegisterApplicationDelegateClass(const char* name, ApplicationDelegateFactory factory)
{
    if (name != nullptr)
        Registry()[name] = factory;
}

ApplicationDelegate* CreateApplicationDelegate(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto it = Registry().find(name);
    // An unknown name and a null factory both give null; otherwise the caller owns the new
    // delegate.
    return it == Registry().end() || it->second == nullptr ? nullptr : it->second();
}

Application* Application::Shared()
{
    return s_Shared;
}

Application::~Application()
{
    delete m_Delegate;
}

bool Application::Launch(const char* delegateClassName, const PlatformValue& launchOptions)
{
    if (s_Shared != nullptr)
    {
        PlatformError("The application is already running");
        return false;
    }
    ApplicationDelegate* delegate = CreateApplicationDelegate(delegateClassName);
    if (delegate == nullptr)
    {
        PlatformError("Unable to instantiate the application delegate of class %s", delegateClassName ? delegateClassName : "(null)");
        return false;
    }
    // The shared pointer and the delegate are set before DidFinishLaunching, so the delegate can
    // already use Shared().
    s_Shared = new Application();
    s_Shared->m_Delegate = delegate;
    s_Shared->m_State = ApplicationState::kInactive;
    delegate->DidFinishLaunching(*s_Shared, launchOptions.IsDictionary() ? launchOptions : PlatformValue::MakeDictionary());
    // The delegate may have destroyed, terminated or activated the application during the
    // callback, so both the pointer and the state are checked again. An application terminated at
    // this point is not activated, yet Launch still returns true.
    if (s_Shared != nullptr && s_Shared->m_State == ApplicationState::kInactive)
        s_Shared->BecomeActive();
    return true;
}

void Application::Destroy()
{
    delete s_Shared;
    // Clearing the pointer lets Launch succeed again.
    s_Shared = nullptr;
}

void Application::ResignActive()
{
    if (m_State == ApplicationState::kTerminated || m_State == ApplicationState::kBackground)
        return;
    m_State = ApplicationState::kInactive;
    m_Delegate->WillResignActive(*this);
}

void Application::BecomeActive()
{
    if (m_State == ApplicationState::kTerminated)
        return;
    // Coming from the background, the delegate gets WillEnterForeground first and then
    // DidBecomeActive.
    if (m_State == ApplicationState::kBackground)
        EnterForeground();
    m_State = ApplicationState::kActive;
    m_Delegate->DidBecomeActive(*this);
}

void Application::EnterBackground()
{
    if (m_State == ApplicationState::kTerminated || m_State == ApplicationState::kBackground)
        return;
    // An active application passes through inactive, so the delegate gets WillResignActive before
    // DidEnterBackground.
    if (m_State == ApplicationState::kActive)
        ResignActive();
    m_State = ApplicationState::kBackground;
    m_Delegate->DidEnterBackground(*this);
}

void Application::EnterForeground()
{
    if (m_State != ApplicationState::kBackground)
        return;
    m_State = ApplicationState::kInactive;
    m_Delegate->WillEnterForeground(*this);
}

void Application::ReceiveMemoryWarning()
{
    if (m_State != ApplicationState::kTerminated)
        m_Delegate->DidReceiveMemoryWarning(*this);
}

void Application::Terminate()
{
    if (m_State == ApplicationState::kTerminated)
        return;
    // Set before the callback, so a nested Terminate returns at once and WillTerminate is sent a
    // single time. The object itself lives on until Destroy.
    m_State = ApplicationState::kTerminated;
    m_Delegate->WillTerminate(*this);
    RunLoop::Main().Stop();
}

void Application::ReceiveLocalNotification(const PlatformValue& notification)
{
    if (m_State != ApplicationState::kTerminated)
        m_Delegate->DidReceiveLocalNotification(*this, notification);
}

void Application::ReceiveRemoteNotification(const PlatformValue& userInfo)
{
    if (m_State != ApplicationState::kTerminated)
        m_Delegate->DidReceiveRemoteNotification(*this, userInfo);
}

void InstallTerminationSignals()
{
    // A second call finds the pipe open and returns. If the pipe cannot be made, no handlers are
    // installed and the signals keep their previous effect. The non-blocking flag keeps the
    // handler from hanging on a full pipe and lets the reader stop at an empty one.
    if (s_SignalPipe[0] >= 0 || pipe2(s_SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int ApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName)
{
    RunLoop& loop = RunLoop::Main();
    InstallTerminationSignals();
    // The source is added again only if the loop no longer has it, so repeated calls do not watch
    // the pipe twice.
    if (s_SignalPipe[0] >= 0 && (s_SignalSource == 0 || !loop.HasSource(s_SignalSource)))
    {
        s_SignalSource = loop.AddReadableSource(s_SignalPipe[0], kRunLoopCommonModes, [] {
            char buffer[16];
            // Empties the pipe so that it stops being readable; 20 waiting bytes take two reads
            // but lead to one Terminate.
            while (read(s_SignalPipe[0], buffer, sizeof(buffer)) > 0) {}
            if (Application* app = Application::Shared())
                app->Terminate();
        });
    }

    if (!Application::Launch(delegateClassName))
        return 1;
    // Checked before the first run as well, since the delegate may have terminated or destroyed
    // the application while launching.
    while (Application::Shared() != nullptr && !Application::Shared()->IsTerminated())
    {
        // The very long limit makes the loop wait for events; after other results the condition
        // above decides whether to go on.
        RunLoopResult result = loop.RunInMode(kRunLoopDefaultMode, 1.0e10, false);
        if (result == RunLoopResult::kFinished)
            break;  // nothing left that could ever run
    }
    return 0;
}
}
