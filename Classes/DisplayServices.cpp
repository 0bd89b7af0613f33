#include "Classes/DisplayServices.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/ActivityIndicatorBindings.h"
#include "Classes/AdBannerBindings.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Classes/Orientation.h"
#include "Classes/ShellServices.h"
#include "Classes/SplashScreen.h"
#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/Screen.h"
#include <memory>

namespace
{
    std::unique_ptr<KestoView> s_GameView;
    bool s_CapsDetected = false;

    DisplayConnection* Main()
    {
        DisplayManager* manager = DisplayManager::InstancePtr();
        return manager != nullptr ? manager->MainDisplay() : nullptr;
    }

    void InitializeDisplayManager()
    {
        DisplayManager::Initialize();
        DisplayConnection* main = Main();
        if (main == nullptr)
            return;
        main->CreateView(true);
        SetOrientationViews(GetShellGameView(), GetShellGameView());
    }

    void AddMethods()
    {
        AddViewControllerRotationMethods("KestoDefaultViewController");
        Platform::AddClassMethod("KestoDefaultViewController", "prefersStatusBarHidden", (void*)&PrefersStatusBarHidden);
        Platform::AddClassMethod("KestoDefaultViewController", "preferredStatusBarStyle", (void*)&PreferredStatusBarStyle);
    }

    void CreateSplash()
    {
        DisplayConnection* main = Main();
        CreateSplashScreen(main != nullptr ? main->GetWindow() : nullptr);
    }

    void ShowIndicator(int style)
    {
        DisplayConnection* main = Main();
        ShowActivityIndicator(main != nullptr ? main->GetView() : nullptr, style);
    }

    void UpdateDisplayList()
    {
        if (DisplayManager* manager = DisplayManager::InstancePtr())
            manager->UpdateDisplayListInKesto();
    }

    void RecreateSurface()
    {
        if (!s_CapsDetected && IsGraphicsReady() && PlatformGL::GLESContext::GetCurrent() != nullptr)
        {
            DetectGLSurfaceCapabilities();
            s_CapsDetected = true;
        }
        GetShellGameView()->RecreateGLESSurface();
    }

    void RecreateSurfaceIfNeeded() { GetShellGameView()->RecreateGLESSurfaceIfNeeded(); }

    void BindMainFramebuffer()
    {
        DisplayConnection* main = Main();
        if (main != nullptr && main->GetSurface().context != nullptr)
            BindDisplayFramebuffer(main->GetSurface());
    }

    void PresentAllButMain()
    {
        if (DisplayManager* manager = DisplayManager::InstancePtr())
            manager->PresentAllButMain();
    }

    void RootView()
    {
        DisplayConnection* main = Main();
        SetRootView(main != nullptr ? main->GetWindow() : nullptr);
    }
}

KestoView* GetShellGameView()
{
    if (!s_GameView)
    {
        const Platform::Screen& screen = Platform::GetMainScreen();
        s_GameView = std::make_unique<KestoView>(Platform::ViewRect { 0, 0, (float)screen.width, (float)screen.height });
        s_GameView->SetContentScaleFactor(screen.scale);
        s_GameView->autoresizingMask = 18;
    }
    return s_GameView.get();
}

void PresentMainDisplay()
{
    if (IsApplicationPaused() || IsSurfaceRecreationInProgress())
        return;
    if (DisplayConnection* main = Main())
        main->Present();
}

void InstallDisplayServices()
{
    SetMainGameViewProvider([] { return static_cast<Platform::View*>(GetShellGameView()); });
    AddDisplayBindingsRegistration();
    InstallAdServices();
    AddActivityIndicatorBindingsRegistration();
    ShellServices s {};
    s.initializeDisplayManager = InitializeDisplayManager;
    s.addViewControllerMethods = AddMethods;
    s.createSplashScreen = CreateSplash;
    s.destroySplashScreen = DestroySplashScreen;
    s.showActivityIndicator = ShowIndicator;
    s.hideActivityIndicator = HideActivityIndicator;
    s.updateDisplayList = UpdateDisplayList;
    s.recreateSurface = RecreateSurface;
    s.recreateSurfaceIfNeeded = RecreateSurfaceIfNeeded;
    s.bindMainFramebuffer = BindMainFramebuffer;
    s.checkOrientation = CheckOrientation;
    s.ageTouches = AgeTouches;
    s.initTouches = InitTouches;
    s.presentAllButMain = PresentAllButMain;
    s.setRootView = RootView;
    // Entries left null keep what is installed now.
    ShellServices current = GetShellServices();
#define KESTO_KEEP(name) if (s.name == nullptr) s.name = current.name;
    KESTO_SHELL_SERVICES(KESTO_KEEP)
    KESTO_KEEP(setAnimationsEnabled)
    KESTO_KEEP(showActivityIndicator)
    KESTO_KEEP(onLocalNotification)
    KESTO_KEEP(onRemoteNotification)
    KESTO_KEEP(onDeviceToken)
    KESTO_KEEP(onRegistrationFailed)
#undef KESTO_KEEP
    SetShellServices(s);
}

void UninstallDisplayServices()
{
    ResetShellServices();
    HideActivityIndicator();
    ResetSplashScreenState();
    DisplayManager::Destroy();
    SetMainGameViewProvider(nullptr);
    SetOrientationViews(nullptr, nullptr);
    SetRootView(nullptr);
    s_GameView.reset();
    s_CapsDetected = false;
}
