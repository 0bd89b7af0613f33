#pragma once

namespace Platform { class View; class ViewController; }
class KestoView;

// Engine orientations: 0 none, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
// right, 5 auto-rotation. 1 to 4 equal the platform's interface orientations number for number.
enum
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

int ConvertToEngineOrientation(int interfaceOrientation);       // 1..4, else 1
unsigned EngineOrientationBit(int orientation);                  // 1, 2, 4, 8, else 1
int ConvertToInterfaceOrientation(int orientation);             // 1..4, else 1
unsigned InterfaceOrientationMaskBit(int orientation);          // 2, 4, 8, 16, else 2
float RootViewRotation(int orientation);                         // none, pi, pi/2, -pi/2; else none

int GetCurrentOrientation();
void SetCurrentOrientation(int orientation);
int GetPendingMovieOrientation();
void SetPendingMovieOrientation(int orientation);
void MarkAutorotationChanged();
bool IsAutorotationChanged();
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);

// The views the forced rotation turns: the game view and the root view (the delegate's).
void SetOrientationViews(KestoView* gameView, Platform::View* rootView);
KestoView* GetGameView();
Platform::View* GetRootView();
// The status bar's interface orientation.
int GetStatusBarOrientation();

// The rotation transform and the main screen's bounds (axes exchanged for 3 and 4).
void ApplyOrientationTransform(Platform::View* view, int orientation);
// What the delegate does on a forced rotation: game view told, root view turned and laid out.
void OnForcedOrientation(int orientation);
// The controller's interface orientation becomes the current one, the screen manager is told, then
// the forced rotation.
void ApplyControllerOrientation(const Platform::ViewController& controller);
// Forced rotation: finish the GPU, two transactions around the keyboard's reorientation.
void ApplyOrientation(int orientation);
// The per-tick check against the screen manager's requested orientation.
void CheckOrientation();

// The platform steps of a rotation; tests replace them to see their order.
struct OrientationServices
{
    void (*finishRendering)();
    void (*beginTransaction)();
    void (*commitTransaction)();
    void (*startKeyboardReorientation)();
    void (*finishKeyboardReorientation)();
    void (*onForcedOrientation)(int orientation);
    void (*setStatusBarOrientation)(int interfaceOrientation);
    void (*attemptRotationToDeviceOrientation)();
};
OrientationServices& GetOrientationServices();
// Sets the entries given; null entries keep what is installed.
void SetOrientationServices(const OrientationServices& services);
void ResetOrientationState();

// The system version is at least the given one ("5.0", "6.0").
bool IsSystemVersionAtLeast(const char* version);
