/*
 * Shows the launch image in a full-screen view until it is torn down, with one view and one
 * controller held in file-level pointers. Creation stores the controller first, because the view
 * reads the permitted orientations through that pointer when it picks its image name. The
 * controller takes those orientations from the information property list each time it creates the
 * view. On tablets the image follows the interface orientation; on phones the image name ignores
 * it and the view keeps the portrait transform. Destroying frees both objects, and creation can
 * then run again.
 */
#include "Classes/SplashScreen.h"
#include "Classes/Orientation.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/Screen.h"
#include <cstdio>

namespace
{
    SplashScreen* s_Splash = nullptr;
    SplashScreenController* s_Controller = nullptr;
    bool s_MethodsAdded = false;
    int s_StatusBarStyle = 0;

    const Platform::PlatformValue* InfoValue(const char* key)
    {
        return Platform::Bundle::Main().GetInfoDictionary().Find(key);
    }

    // Registered as a class method that outlives the controller, so it answers false when there is
    // none.
    bool SplashShouldAutorotateTo(int interfaceOrientation)
    {
        return s_Controller != nullptr && s_Controller->ShouldAutorotateToInterfaceOrientation(interfaceOrientation);
    }
}

bool IsTablet()
{
    return Platform::Device::Current().GetUserInterfaceIdiom() != 0;
}

void SetScaleToMainScreen(Platform::View* view)
{
    if (view != nullptr)
        view->SetContentScaleFactor(Platform::GetMainScreen().scale);
}

bool PrefersStatusBarHidden()
{
    const Platform::PlatformValue* value = InfoValue("UIStatusBarHidden");
    return value == nullptr || value->GetBoolValue();
}

// Only ever raises the style: once a black style has been read, 1 is returned until the splash
// state is reset, even if the property list changes.
int PreferredStatusBarStyle()
{
    const Platform::PlatformValue* value = InfoValue("UIStatusBarStyle");
    if (value != nullptr && value->IsString()
        && (value->GetString() == "UIStatusBarStyleBlackOpaque" || value->GetString() == "UIStatusBarStyleBlackTranslucent"))
        s_StatusBarStyle = 1;
    return s_StatusBarStyle;
}

std::string SplashImageName(int o, bool portraitAllowed, bool landscapeAllowed)
{
    const char* orientation = "";
    if (IsTablet())
    {
        // A tablet gets portrait when portrait is permitted, unless the orientation is 3 or 4 and
        // landscape is permitted too. Orientation 4 with only portrait permitted gives
        // "-Portrait"; orientation 1 with only landscape permitted gives "-Landscape", which is
        // also the result when nothing is permitted.
        bool portrait = ((o == 1 || o == 2) && portraitAllowed)
            || (portraitAllowed && (!(o == 3 || o == 4) || !landscapeAllowed));
        orientation = portrait ? "-Portrait" : "-Landscape";
    }
    else if (Platform::GetMainScreen().height == 568)
        orientation = "-568h";
    const char* scale = Platform::GetMainScreen().scale > 1.0f ? "@2x" : "";
    char name[64];
    snprintf(name, sizeof(name), "Default%s%s", orientation, scale);
    return name;
}

SplashScreen::SplashScreen(const Platform::ViewRect& frame)
    : Platform::View(frame)
{
}

SplashScreen* SplashScreen::Instance() { return s_Splash; }

void SplashScreen::UpdateOrientation(int o)
{
    SplashScreenController* c = s_Controller;
    bool portrait = c != nullptr && (c->portrait() || c->portraitUpsideDown());
    bool landscape = c != nullptr && (c->landscapeLeft() || c->landscapeRight());
    m_ImageName = SplashImageName(o, portrait, landscape);
    UnloadImage();
    // A missing image leaves the view empty.
    m_ImagePath = Platform::Bundle::Main().PathForResource(m_ImageName, "png");
    splashImageOrient = o;
}

void SplashScreen::UnloadImage()
{
    m_ImagePath.clear();
}

SplashScreenController* SplashScreenController::Instance() { return s_Controller; }

void SplashScreenController::ReadOrientationFlags()
{
    // Cleared first, so a second read does not keep old orientations; a missing or non-array key
    // leaves nothing permitted.
    m_MayRotate = m_Portrait = m_PortraitUpsideDown = m_LandscapeRight = m_LandscapeLeft = false;
    const Platform::PlatformValue* list = InfoValue("UISupportedInterfaceOrientations");
    if (list == nullptr || !list->IsArray())
        return;
    const Platform::PlatformValue::Array& items = list->GetArray();
    // Counts list entries, not recognised names, so a single entry means no rotation.
    m_MayRotate = items.size() > 1;
    for (const Platform::PlatformValue& item : items)
    {
        if (!item.IsString())
            continue;
        const std::string& name = item.GetString();
        m_Portrait |= name == "UIInterfaceOrientationPortrait";
        m_PortraitUpsideDown |= name == "UIInterfaceOrientationPortraitUpsideDown";
        m_LandscapeRight |= name == "UIInterfaceOrientationLandscapeRight";
        m_LandscapeLeft |= name == "UIInterfaceOrientationLandscapeLeft";
    }
}

void SplashScreenController::Create(Platform::Window* window)
{
    // The flags must be read before UpdateOrientation below, which uses them to choose the image.
    ReadOrientationFlags();
    const Platform::Screen& screen = Platform::GetMainScreen();
    delete s_Splash;
    s_Splash = new SplashScreen(Platform::ViewRect { 0, 0, (float)screen.width, (float)screen.height });
    SetScaleToMainScreen(s_Splash);
    if (IsTablet())
    {
        s_Splash->autoresizingMask = 18;
        s_Splash->autoresizesSubviews = true;
    }
    view = s_Splash;
    wantsFullScreenLayout = true;
    if (window != nullptr)
    {
        window->AddSubview(s_Splash);
        window->rootViewController = this;
        window->BringSubviewToFront(s_Splash);
    }
    int o = ConvertToEngineOrientation(interfaceOrientation);
    s_Splash->UpdateOrientation(o);
    ApplyOrientationTransform(s_Splash, IsTablet() ? o : kPortrait);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int interfaceOrientation, double)
{
    if (IsTablet() && s_Splash != nullptr)
        s_Splash->UpdateOrientation(ConvertToEngineOrientation(interfaceOrientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    // Phones keep the same image through a turn, so only the transform is set back to portrait.
    if (!IsTablet() && s_Splash != nullptr)
        ApplyOrientationTransform(s_Splash, kPortrait);
}

unsigned SplashScreenController::SupportedInterfaceOrientations() const
{
    // Each bit is 1 shifted by the orientation number: landscape right is 3, so alone it gives 8.
    return (m_Portrait ? 2u : 0u) | (m_PortraitUpsideDown ? 4u : 0u) | (m_LandscapeRight ? 8u : 0u) | (m_LandscapeLeft ? 16u : 0u);
}

bool SplashScreenController::ShouldAutorotateToInterfaceOrientation(int o) const
{
    switch (o)
    {
    case 1: return m_Portrait;
    case 2: return m_PortraitUpsideDown;
    case 3: return m_LandscapeRight;
    case 4: return m_LandscapeLeft;
    default: return false;
    }
}

void CreateSplashScreen(Platform::Window* window)
{
    // The flag outlives DestroySplashScreen, so a later splash doesn't add the methods twice.
    if (!s_MethodsAdded)
    {
        if (!IsSystemVersionAtLeast("6.0"))
            Platform::AddClassMethod("SplashScreenController", "shouldAutorotateToInterfaceOrientation:", (void*)&SplashShouldAutorotateTo);
        Platform::AddClassMethod("SplashScreenController", "prefersStatusBarHidden", (void*)&PrefersStatusBarHidden);
        Platform::AddClassMethod("SplashScreenController", "preferredStatusBarStyle", (void*)&PreferredStatusBarStyle);
        s_MethodsAdded = true;
    }
    if (s_Controller == nullptr)
        s_Controller = new SplashScreenController();
    s_Controller->Create(window);
}

void DestroySplashScreen()
{
    if (s_Splash != nullptr)
    {
        // Taken out of its parent before it is deleted, so that the window keeps no pointer to a
        // freed view.
        s_Splash->RemoveFromSuperview();
        s_Splash->UnloadImage();
        delete s_Splash;
        s_Splash = nullptr;
    }
    if (s_Controller != nullptr)
    {
        delete s_Controller;
        s_Controller = nullptr;
    }
}

void ResetSplashScreenState()
{
    DestroySplashScreen();
    // Lets the next creation add the methods again, which is needed after the class methods
    // themselves are reset.
    s_MethodsAdded = false;
    s_StatusBarStyle = 0;
}
