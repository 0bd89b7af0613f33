/*
 * Supplies the shell, the graphics device, orientation and movie playback with functions that act
 * on the main display, the game view and the root controller. InstallDisplayServices fills the
 * service tables; the display manager itself is created later, when the shell calls
 * initializeDisplayManager, so the functions here look the main display up on each call and accept
 * that there is none. The game view and the root controller are made on first use and held here,
 * while other parts keep plain pointers to them. UninstallDisplayServices therefore takes hooks
 * and pointers back before it destroys the two.
 */
#include "Classes/DisplayServices.h"
#include "Classes/DesktopWindowShell.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/ActivityIndicatorBindings.h"
#include "Classes/AdBannerBindings.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Classes/Orientation.h"
#include "Classes/ShellServices.h"
#include "Classes/SplashScreen.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/MovieDisplay.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLMultisampleShim.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/WebView.h"
#include <memory>

namespace
{
    // Owned here and handed out as a plain pointer, so it is the last object to be destroyed on
    // uninstall.
    std::unique_ptr<KestoView> s_GameView;
    // Holds a plain pointer to the game view and must not outlive it.
    std::unique_ptr<KestoDefaultViewController> s_RootController;
    // Set once the GL capabilities were queried; cleared on uninstall so that the next start
    // queries them again.
    bool s_CapsDetected = false;
    bool s_AnimationsEnabled = true;
    // Does two jobs: it tells whether the observer is registered, and its address is the key under
    // which it is registered.
    bool s_ObservingDevice = false;

    // Null before the display manager is created and after it is destroyed, which callers have to
    // check for.
    DisplayConnection* Main()
    {
        DisplayManager* manager = DisplayManager::InstancePtr();
        return manager != nullptr ? manager->MainDisplay() : nullptr;
    }

    void InitializeDisplayManager()
    {
        // The surfaces follow what the device stores: multisampled framebuffers on a software
        // rasteriser only when the device settings ask for them.
        PlatformGL::SetMultisampleRequestedByDevice(Platform::GetPlatformSettings().multisampleFramebuffers);
        // Comes after the multisample choice, so that surfaces made from here on are made with it
        // in force.
        DisplayManager::Initialize();
        DisplayConnection* main = Main();
        if (main == nullptr)
            return;
        // The view is created before it is given to orientation and touch handling below. Without
        // a main display neither of them is set.
        main->CreateView(true);
        SetOrientationViews(GetShellGameView(), GetShellGameView());
        Platform::TouchScreen::Main().SetTouchedView(GetShellGameView());
    }

    void AddMethods()
    {
        AddViewControllerRotationMethods("KestoDefaultViewController");
        // The function pointer loses its type here, so whoever calls it by name has to use the
        // signature of PrefersStatusBarHidden.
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
        // Querying GL needs a current context. If graphics are not ready yet the flag stays false
        // and the next recreation tries again; once the query is done it is not repeated.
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
        // Without a context the surface has not been built, so there is no framebuffer to bind.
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

    void MakeKeyAndVisible()
    {
        DisplayConnection* main = Main();
        if (main != nullptr && main->GetWindow() != nullptr)
            main->GetWindow()->MakeKeyAndVisible();
    }

    void ApplySplashOrientation()
    {
        // Dereferenced without a check, so the splash screen has to exist when the shell calls
        // this.
        ApplyControllerOrientation(*SplashScreenController::Instance());
    }

    void ApplyRootOrientation() { ApplyControllerOrientation(GetShellRootViewController()); }

    // The root controller becomes the window's and the game view comes to the front.
    void ShowGameUI()
    {
        DisplayConnection* main = Main();
        if (main == nullptr || main->GetWindow() == nullptr)
            return;
        Platform::Window* window = main->GetWindow();
        window->rootViewController = &GetShellRootViewController();
        // Adding the view just when it is not yet in this window lets the function be called
        // again; it then merely brings the view to the front.
        if (GetShellGameView()->GetSuperview() != window)
            window->AddSubview(GetShellGameView());
        window->BringSubviewToFront(GetShellGameView());
        // On a desktop the game view shows in a window from now on.
        ShowGameViewInDesktopWindow(*GetShellGameView());
    }

    void SetAnimationsEnabled(bool enabled) { s_AnimationsEnabled = enabled; }
}

// Creates the view on first use with the main screen's size and scale. After an uninstall the next
// call makes a new one, so the pointer should not be kept across that.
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

KestoDefaultViewController& GetShellRootViewController()
{
    if (!s_RootController)
    {
        s_RootController = std::make_unique<KestoDefaultViewController>();
        s_RootController->view = GetShellGameView();
        s_RootController->wantsFullScreenLayout = true;
        // The controller and its kesto view refer to the same game view, so this call also creates
        // the view if nothing has asked for it yet.
        s_RootController->AssignKestoView(GetShellGameView());
    }
    return *s_RootController;
}

bool AreViewAnimationsEnabled() { return s_AnimationsEnabled; }

// Turns the interface to match the device and returns true only if it did turn. The device reading
// must be one of the four upright or sideways orientations and differ from the current one, and
// the controller must agree.
bool RotateRootControllerToDeviceOrientation()
{
    KestoDefaultViewController& controller = GetShellRootViewController();
    const int device = Platform::Device::Current().GetOrientation();
    // Face up, face down and unknown device orientations turn nothing.
    if (device < kPortrait || device > kLandscapeRight || device == controller.interfaceOrientation)
        return false;
    // Both have to allow it: autorotation as a whole, and this orientation's bit in the supported
    // set.
    if (!controller.ShouldAutorotate() || (controller.SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(device)) == 0)
        return false;
    // Kept because interfaceOrientation is overwritten before the closing call, which needs the
    // old value.
    const int from = controller.interfaceOrientation;
    // The announcement comes before any change and DidRotate after the transform and the current
    // orientation are set, so code reacting to either sees a consistent state.
    controller.WillRotateToInterfaceOrientation(device, 0.0);
    controller.interfaceOrientation = device;
    ApplyOrientationTransform(GetRootView(), device);
    SetCurrentOrientation(device);
    controller.DidRotateFromInterfaceOrientation(from);
    return true;
}

void InstallMovieHostServices()
{
    // Value-initialised, so a member not assigned below is null rather than garbage.
    MovieHostServices host {};
    host.presentMovieController = [](KestoMovieViewController* controller) {
        DisplayConnection* main = Main();
        // Without a view or a window to put it in, the movie is not shown and touches stay with
        // the game view.
        if (controller != nullptr && controller->view != nullptr && main != nullptr && main->GetWindow() != nullptr)
        {
            // Over the game view, in its oriented bounds: the taps come in the game view's points.
            controller->view->SetBounds(GetShellGameView()->GetBounds());
            // Given the game view's scale as well as its bounds, so a point covers the same pixels
            // in both views.
            controller->view->SetContentScaleFactor(GetShellGameView()->GetContentScaleFactor());
            main->GetWindow()->AddSubview(controller->view);
            // The movie covers the game: its taps go to the movie's view until it is dismissed.
            Platform::TouchScreen::Main().SetTouchedView(controller->view);
        }
    };
    host.dismissMovieController = [](KestoMovieViewController* controller) {
        if (controller == nullptr)
            return;
        if (controller->view != nullptr)
            controller->view->RemoveFromSuperview();
        // Touches are handed back only if the movie's view still has them; if another view has
        // taken over since, it keeps them.
        if (Platform::TouchScreen::Main().GetTouchedView() == controller->view)
            Platform::TouchScreen::Main().SetTouchedView(GetShellGameView());
        // Called last, when the view has left the window and the game has its touches back.
        controller->ViewDidDisappear();
    };
    host.firstWindow = []() -> Platform::Window* {
        DisplayConnection* main = Main();
        return main != nullptr ? main->GetWindow() : nullptr;
    };
    host.hideKeyboard = KeyboardHide;
    host.setStatusBarHidden = Platform::SetStatusBarHidden;
    host.releaseMovieDrawing = ReleaseFullScreenMovieTexture;
    SetMovieHostServices(host);
}

// Skips the frame while the application is paused or the surface is being rebuilt, as there is
// then no surface to show it on.
void PresentMainDisplay()
{
    if (IsApplicationPaused() || IsSurfaceRecreationInProgress())
        return;
    if (DisplayConnection* main = Main())
        main->Present();
}

// Hooks are only stored here, so this can run before any display exists. Running it twice replaces
// the tables, and the flag further down keeps the device observer from being added a second time.
void InstallDisplayServices()
{
    SetMainGameViewProvider([] { return static_cast<Platform::View*>(GetShellGameView()); });
    AddDisplayBindingsRegistration();
    // Scripts' render buffers may name the displays' surfaces, for as long as they exist.
    SetDisplaySurfaceLookup(&LookUpDisplaySurface);
    SetDisplayBuffersReleasedHook([](RenderSurfaceES2* color, RenderSurfaceES2* depth) { ReleaseDisplayRenderBuffers(color, depth); });
    InstallAdServices();
    AddActivityIndicatorBindingsRegistration();
    // Value-initialised, so a service left out of the list below is null.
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
    s.makeKeyAndVisible = MakeKeyAndVisible;
    s.applySplashOrientation = ApplySplashOrientation;
    s.applyRootOrientation = ApplyRootOrientation;
    s.showGameUI = ShowGameUI;
    s.setAnimationsEnabled = SetAnimationsEnabled;
    s.stopMovie = StopCurrentMovie;
    s.drawMovie = [] { DrawFullScreenMovieFrame(); };
    SetShellServices(s);

    // The device's present is the main display's.
    GfxDevicePlatformServices platform = {};
    // The engine's own present reaches just the main display; the others are shown through the
    // shell's presentAllButMain.
    platform.presentGLSurface = PresentMainDisplay;
    SetGfxDevicePlatformServices(platform);

    OrientationServices rotation {};
    // The lambda drops the result, as the service has no use for whether the interface turned.
    rotation.attemptRotationToDeviceOrientation = [] { RotateRootControllerToDeviceOrientation(); };
    SetOrientationServices(rotation);
    // The system turns the interface when the device turns and the root controller allows it.
    if (!s_ObservingDevice)
    {
        // Registered under the flag's address, which is what UninstallDisplayServices passes to
        // remove it.
        Platform::NotificationCenter::Default().AddObserver(&s_ObservingDevice, Platform::kDeviceOrientationDidChangeNotification,
            nullptr, [](const Platform::Notification&) {
                // A device turned before the engine has started changes nothing at that moment.
                if (IsEngineStarted())
                    RotateRootControllerToDeviceOrientation();
            });
        s_ObservingDevice = true;
    }
    InstallMovieHostServices();
    Platform::SetMovieWaitInterruption(&MovieWaitShouldEnd);
}

void UninstallDisplayServices()
{
    // The shell's table goes first, so that the shell can no longer call into the objects taken
    // apart below.
    ResetShellServices();
    Platform::SetMovieWaitInterruption(nullptr);
    SetDisplaySurfaceLookup(nullptr);
    SetDisplayBuffersReleasedHook(nullptr);
    // The window's handlers hold the game view by reference, so it has to close before the view is
    // reset further down.
    CloseDesktopWindow();
    HideActivityIndicator();
    ResetSplashScreenState();
    DisplayManager::Destroy();
    SetMainGameViewProvider(nullptr);
    SetOrientationViews(nullptr, nullptr);
    SetRootView(nullptr);
    // Drops the plain pointer to the touched view before that view is destroyed.
    Platform::TouchScreen::Main().Reset();
    Platform::NotificationCenter::Default().RemoveObserver(&s_ObservingDevice);
    s_ObservingDevice = false;
    // The controller goes before the view it points to.
    s_RootController.reset();
    s_GameView.reset();
    // The remaining settings return to their initial values, so a later install starts as the
    // first one did.
    s_CapsDetected = false;
    s_AnimationsEnabled = true;
    PlatformGL::SetMultisampleRequestedByDevice(false);
}
