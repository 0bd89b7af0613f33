#pragma once

#include "Platform/Shell/View.h"
#include <string>

// The launch image shown full screen until the first scene runs.
class SplashScreen : public Platform::View
{
public:
    explicit SplashScreen(const Platform::ViewRect& frame);
    static SplashScreen* Instance();

    // Chooses and loads the launch image for the engine orientation.
    void UpdateOrientation(int orientation);
    void UnloadImage();

    int GetSplashImageOrient() const { return splashImageOrient; }
    // The file the image was loaded from; empty when none was found.
    const std::string& GetImagePath() const { return m_ImagePath; }
    const std::string& GetImageName() const { return m_ImageName; }

private:
    int splashImageOrient = 0;
    std::string m_ImageName;
    std::string m_ImagePath;
};

// The splash view's controller; its permitted orientations come from the property list.
class SplashScreenController : public Platform::ViewController
{
public:
    static SplashScreenController* Instance();

    void Create(Platform::Window* window);
    void WillRotateToInterfaceOrientation(int interfaceOrientation, double duration);
    void DidRotateFromInterfaceOrientation(int fromInterfaceOrientation);
    bool ShouldAutorotate() const { return m_MayRotate; }
    unsigned SupportedInterfaceOrientations() const;
    // Added at run time below 6.0: by interface orientation 1..4.
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;

    bool mayRotate() const { return m_MayRotate; }
    bool portrait() const { return m_Portrait; }
    bool portraitUpsideDown() const { return m_PortraitUpsideDown; }
    bool landscapeRight() const { return m_LandscapeRight; }
    bool landscapeLeft() const { return m_LandscapeLeft; }

private:
    void ReadOrientationFlags();

    bool m_MayRotate = false;
    bool m_Portrait = false;
    bool m_PortraitUpsideDown = false;
    bool m_LandscapeRight = false;
    bool m_LandscapeLeft = false;
};

// Adds the controller's run-time methods once per process, makes the controller and the view.
void CreateSplashScreen(Platform::Window* window);
void DestroySplashScreen();
// A tablet answers an interface idiom other than 0.
bool IsTablet();
// The launch image's name for an orientation: "Default%s%s" with the orientation and scale suffixes.
std::string SplashImageName(int orientation, bool portraitAllowed, bool landscapeAllowed);
// The view's content scale becomes the main screen's scale.
void SetScaleToMainScreen(Platform::View* view);

// Status-bar answers of the shell's view controllers, from the property list.
bool PrefersStatusBarHidden();
int PreferredStatusBarStyle();
void ResetSplashScreenState();
