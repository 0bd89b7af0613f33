/*
 * Answers which orientations are allowed and carries a rotation through to the game view. The
 * Autorotate functions derive their answers from the requested orientation and are added to a
 * controller class by name. The controller's own query methods look them up again in that class's
 * table and fall back to portrait answers. During a rotation the will-rotate step passes on the
 * new orientation, and the did-rotate step lays the view out and lets it rebuild its surface.
 */
#include "Classes/KestoViewController.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Classes/Orientation.h"
#include "Classes/ShellServices.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/NotificationCenter.h"

const char* const kKestoViewWillRotate = "kKestoViewWillRotate";
const char* const kKestoViewDidRotate = "kKestoViewDidRotate";

namespace
{
    // Added methods are stored as void*, so these types must match the Autorotate functions'
    // signatures exactly; a call through a wrong type is undefined.
    typedef bool (*ShouldAutorotateTo)(int);
    typedef unsigned (*SupportedOrientations)();
    typedef bool (*ShouldAutorotateFunction)();
}

// With auto rotation the set of allowed orientations decides; with a fixed request just that one
// orientation passes.
bool AutorotateShouldAutorotateToInterfaceOrientation(int interfaceOrientation)
{
    int requested = GetRequestedOrientation();
    if (requested == kAutoRotation)
        return IsAutorotationAllowed(EngineOrientationBit(ConvertToEngineOrientation(interfaceOrientation)));
    return ConvertToEngineOrientation(interfaceOrientation) == requested;
}

unsigned AutorotateSupportedInterfaceOrientations()
{
    int requested = GetRequestedOrientation();
    if (requested != kAutoRotation)
        return InterfaceOrientationMaskBit(requested);
    unsigned mask = 0;
    // Relies on the engine's orientations being consecutive from kPortrait to kLandscapeRight. If
    // none is allowed the mask stays 0.
    for (int o = kPortrait; o <= kLandscapeRight; ++o)
        if (IsAutorotationAllowed(EngineOrientationBit(o)))
            mask |= InterfaceOrientationMaskBit(o);
    return mask;
}

bool AutorotateShouldAutorotate()
{
    return GetRequestedOrientation() == kAutoRotation;
}

int AddViewControllerRotationMethods(const char* className)
{
    int added = 0;
    if (!IsSystemVersionAtLeast("6.0"))
        added += Platform::AddClassMethod(className, "shouldAutorotateToInterfaceOrientation:", (void*)&AutorotateShouldAutorotateToInterfaceOrientation);
    added += Platform::AddClassMethod(className, "supportedInterfaceOrientations", (void*)&AutorotateSupportedInterfaceOrientations);
    added += Platform::AddClassMethod(className, "shouldAutorotate", (void*)&AutorotateShouldAutorotate);
    return added;
}

void KestoViewControllerBase::WillRotateToInterfaceOrientation(int interfaceOrientation, double)
{
    // Unless the OS autorotates, animations stay off from here until
    // DidRotateFromInterfaceOrientation turns them on again.
    GetShellServices().setAnimationsEnabled(GetUseOSAutorotation());
    // The view is told before the notification goes out, so observers that ask for
    // ContentOrientation get the new value.
    if (_kestoView != nullptr)
        _kestoView->WillRotateTo(ConvertToEngineOrientation(interfaceOrientation));
    Platform::NotificationCenter::Default().Post(kKestoViewWillRotate, this);
}

void KestoViewControllerBase::DidRotateFromInterfaceOrientation(int)
{
    Platform::NotificationCenter::Default().Post(kKestoViewDidRotate, this);
    // Layout comes before DidRotate: it notices the changed size and raises the flag without which
    // DidRotate returns early.
    if (view != nullptr)
        view->LayoutSubviews();
    if (_kestoView != nullptr)
        _kestoView->DidRotate();
    GetShellServices().setAnimationsEnabled(true);
}

bool KestoViewControllerBase::RespondsTo(const char* selector) const
{
    return Platform::ClassRespondsTo(GetClassName(), selector);
}

bool KestoViewControllerBase::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    void* method = Platform::GetClassMethod(GetClassName(), "shouldAutorotateToInterfaceOrientation:");
    // Without the added method, orientation 1 is the one accepted.
    return method != nullptr ? ((ShouldAutorotateTo)method)(interfaceOrientation) : interfaceOrientation == 1;
}

unsigned KestoViewControllerBase::SupportedInterfaceOrientations() const
{
    void* method = Platform::GetClassMethod(GetClassName(), "supportedInterfaceOrientations");
    // The fallback 2u is 1 << 1, the mask bit for orientation 1, so it agrees with the fallback
    // above.
    return method != nullptr ? ((SupportedOrientations)method)() : 2u;
}

bool KestoViewControllerBase::ShouldAutorotate() const
{
    void* method = Platform::GetClassMethod(GetClassName(), "shouldAutorotate");
    return method != nullptr ? ((ShouldAutorotateFunction)method)() : false;
}

void KestoVideoViewController::Initialize()
{
    // The name has to equal what GetClassName returns, since the query methods look the methods up
    // under that name.
    AddViewControllerRotationMethods("KestoVideoViewController");
}

void KestoVideoViewController::DidRotateFromMovieOrientation()
{
    SetPendingMovieOrientation(ConvertToEngineOrientation(interfaceOrientation));
}

void KestoVideoViewController::ViewDidDisappear()
{
    // Resigning active stops the movie: resuming here would run the player while inactive.
    if (!IsApplicationPaused())
        PausePlayer(false);
}
