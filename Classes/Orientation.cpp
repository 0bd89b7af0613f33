/*
 * Turns the interface to the orientation the screen manager requests, or to one left pending by a
 * movie. CheckOrientation compares these with the current orientation and calls ApplyOrientation
 * when they differ. That runs the steps of a replaceable function table in a fixed order, and the
 * built-in forced step turns the root view and informs the game view. The state and the table are
 * shared by all functions here, and ResetOrientationState puts both back to their initial values.
 */
#include "Classes/Orientation.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/View.h"

namespace
{
    const float kPi = 3.14159265358979f;

    // The current orientation starts at 0, which no request from 1 to 4 equals, so the first such
    // request is applied. A pendingMovie of 0 means none is waiting. The views are not owned:
    // nothing here deletes them.
    struct OrientationState
    {
        int current = 0;
        int pendingMovie = 0;
        bool autorotationChanged = false;
        bool compensateSensors = true;
        int statusBar = 1;
        KestoView* gameView = nullptr;
        Platform::View* rootView = nullptr;
    };
    OrientationState s_State;

    void Nothing() {}
    void SetStatusBar(int orientation) { s_State.statusBar = orientation; }
    // A rotation can come before the engine has started; the rendering is then left alone.
    void FinishIfStarted()
    {
        if (IsEngineStarted())
            FinishGfxRendering();
    }

    // Each entry gets a function, because ApplyOrientation calls them without a null check.
    OrientationServices MakeDefaults()
    {
        OrientationServices s;
        s.finishRendering = FinishIfStarted;
        s.beginTransaction = Nothing;
        s.commitTransaction = Nothing;
        s.startKeyboardReorientation = Nothing;
        s.finishKeyboardReorientation = Nothing;
        s.onForcedOrientation = OnForcedOrientation;
        s.setStatusBarOrientation = SetStatusBar;
        s.attemptRotationToDeviceOrientation = Nothing;
        return s;
    }
    OrientationServices s_Services = MakeDefaults();
}

int ConvertToEngineOrientation(int o) { return o >= 1 && o <= 4 ? o : 1; }
// The engine's bits lie one place below the platform's mask: landscape right is 8 here but 16 in
// InterfaceOrientationMaskBit, so the two kinds must not be mixed.
unsigned EngineOrientationBit(int o) { return o >= 1 && o <= 4 ? 1u << (o - 1) : 1u; }
int ConvertToInterfaceOrientation(int o) { return o >= 1 && o <= 4 ? o : 1; }
unsigned InterfaceOrientationMaskBit(int o) { return o >= 1 && o <= 4 ? 1u << o : 2u; }

float RootViewRotation(int o)
{
    switch (o)
    {
    case 2: return kPi;
    case 3: return kPi / 2.0f;
    case 4: return -kPi / 2.0f;
    default: return 0.0f;
    }
}

int GetCurrentOrientation() { return s_State.current; }
void SetCurrentOrientation(int o) { s_State.current = o; }
int GetPendingMovieOrientation() { return s_State.pendingMovie; }
void SetPendingMovieOrientation(int o) { s_State.pendingMovie = o; }
void MarkAutorotationChanged() { s_State.autorotationChanged = true; }
bool IsAutorotationChanged() { return s_State.autorotationChanged; }
bool GetCompensateSensors() { return s_State.compensateSensors; }
void SetCompensateSensors(bool compensate) { s_State.compensateSensors = compensate; }
int GetStatusBarOrientation() { return s_State.statusBar; }

void SetOrientationViews(KestoView* gameView, Platform::View* rootView)
{
    s_State.gameView = gameView;
    s_State.rootView = rootView;
}
KestoView* GetGameView() { return s_State.gameView; }
Platform::View* GetRootView() { return s_State.rootView; }

void ApplyOrientationTransform(Platform::View* view, int orientation)
{
    if (view == nullptr)
        return;
    const Platform::Screen& screen = Platform::GetMainScreen();
    Platform::ViewRect bounds { 0.0f, 0.0f, (float)screen.width, (float)screen.height };
    // The screen's size is taken as that of portrait: 320 x 480 becomes 480 x 320 for landscape.
    // Upside down keeps the size and changes just the rotation.
    if (orientation == kLandscapeLeft || orientation == kLandscapeRight)
        bounds = Platform::ViewRect { bounds.y, bounds.x, bounds.height, bounds.width };
    view->SetTransformRotation(RootViewRotation(orientation));
    view->SetBounds(bounds);
}

// The game view hears of the orientation before the root view turns, and DidRotate comes last,
// once the layout has run with the new bounds. Either view may be null and is then left out.
void OnForcedOrientation(int orientation)
{
    if (s_State.gameView != nullptr)
        s_State.gameView->WillRotateTo(orientation);
    ApplyOrientationTransform(s_State.rootView, orientation);
    if (s_State.rootView != nullptr)
        s_State.rootView->LayoutSubviews();
    if (s_State.gameView != nullptr)
        s_State.gameView->DidRotate();
}

void ApplyOrientation(int orientation)
{
    OrientationServices& s = s_Services;
    s.finishRendering();
    s.beginTransaction();
    s.startKeyboardReorientation();
    s.onForcedOrientation(orientation);
    s.setStatusBarOrientation(ConvertToInterfaceOrientation(orientation));
    // The first transaction is closed before the keyboard's finishing step, which gets a second
    // one of its own.
    s.commitTransaction();
    s.beginTransaction();
    s.finishKeyboardReorientation();
    s.commitTransaction();
    // Stored last, so a step that asks for the current orientation during a tick's rotation still
    // gets the old one.
    SetCurrentOrientation(orientation);
}

// Here the current orientation is already the new one while the steps run. Nothing is compared, so
// the rotation runs even if the orientation stays the same.
void ApplyControllerOrientation(const Platform::ViewController& controller)
{
    int orientation = ConvertToEngineOrientation(controller.interfaceOrientation);
    SetCurrentOrientation(orientation);
    NotifyOrientation(orientation);
    ApplyOrientation(orientation);
}

bool IsSystemVersionAtLeast(const char* version)
{
    return Platform::CompareVersionStrings(Platform::Device::Current().GetSystemVersion(), version) >= 0;
}

void CheckOrientation()
{
    int requested = GetRequestedOrientation();
    if (requested == kAutoRotation)
    {
        if (IsSystemVersionAtLeast("5.0") && s_State.autorotationChanged)
            s_Services.attemptRotationToDeviceOrientation();
        // Cleared on older systems too, where no attempt is made, so a change of permissions is
        // not kept for later ticks.
        s_State.autorotationChanged = false;
    }
    // A movie's orientation goes before the request and uses up this tick, even when nothing has
    // to turn. With portrait requested and 3 pending, this tick turns to 3 and the next one back
    // to 1.
    if (s_State.pendingMovie != 0)
    {
        if (s_State.pendingMovie != s_State.current)
            ApplyOrientation(s_State.pendingMovie);
        s_State.pendingMovie = 0;
        return;
    }
    // 0 (no screen manager yet) asks for nothing.
    if (requested >= kPortrait && requested <= kLandscapeRight && requested != s_State.current)
        ApplyOrientation(requested);
}

OrientationServices& GetOrientationServices() { return s_Services; }

void SetOrientationServices(const OrientationServices& given)
{
// Skipping null entries keeps the table free of nulls. A step added to OrientationServices needs a
// line here too, or a replacement for it is ignored.
#define KESTO_TAKE(name) if (given.name != nullptr) s_Services.name = given.name;
    KESTO_TAKE(finishRendering)
    KESTO_TAKE(beginTransaction)
    KESTO_TAKE(commitTransaction)
    KESTO_TAKE(startKeyboardReorientation)
    KESTO_TAKE(finishKeyboardReorientation)
    KESTO_TAKE(onForcedOrientation)
    KESTO_TAKE(setStatusBarOrientation)
    KESTO_TAKE(attemptRotationToDeviceOrientation)
#undef KESTO_TAKE
}

namespace
{
    // The built-in steps that do real work are not "left at the default"; the placeholders are.
    void ListOrientationServicesAtDefault(dynamic_array<const char*>& out)
    {
// An entry is listed by its field name as long as it still points to Nothing. A further
// placeholder in MakeDefaults has to be added here to be reported.
#define KESTO_LIST_PLACEHOLDER(name) if (s_Services.name == Nothing) out.push_back(#name);
        KESTO_LIST_PLACEHOLDER(beginTransaction)
        KESTO_LIST_PLACEHOLDER(commitTransaction)
        KESTO_LIST_PLACEHOLDER(startKeyboardReorientation)
        KESTO_LIST_PLACEHOLDER(finishKeyboardReorientation)
        KESTO_LIST_PLACEHOLDER(attemptRotationToDeviceOrientation)
#undef KESTO_LIST_PLACEHOLDER
    }
    KESTO_REGISTER_HOOK_TABLE(OrientationServices, ListOrientationServicesAtDefault);
}

// This also forgets the views and any installed services, so both have to be set again afterwards.
void ResetOrientationState()
{
    s_State = OrientationState();
    s_Services = MakeDefaults();
}
