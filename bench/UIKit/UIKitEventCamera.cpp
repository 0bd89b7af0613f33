// In one run, the UI kit's event camera on a 640 x 960 screen over 200 box colliders: a frame
// (its fixed-step hover refresh and its update) with 10 touches moving against a frame without
// touches, and its raycast with the nearest visible hit of all hits against the single physics
// hit. Prints both times and their ratios, best and median of five rounds.
// Goal: a frame without touches at most a tenth of one with 10 moving touches (the camera does nothing without them)
// Goal: the nearest visible hit at most 2 times the single physics hit
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/iPhone/TouchInput.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Builds a C# scene of box colliders under an orthographic camera, then drives the event camera's
// own FixedUpdate and Update through delegates found by reflection. main first puts the time,
// physics, input and screen managers in place, then runs Setup, which reads the screen's height.
// FrameTime feeds fingers into the engine's touch input and times the managed frame after it; the
// raycast rounds call UICamera.RaycastUI directly. Fingers, view and touch state are shared by all
// rounds, so the touches are reset after each round.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchUIEvents {\n"
    "  static Action s_Fixed; static Action s_Update; static UICamera s_Camera;\n"
    "  public static void Setup() {\n"
    "    var go = new GameObject(\"Bench Event Camera\"); go.transform.position = new Vector3(0, 0, -10);\n"
    "    Camera cam = go.AddComponent<Camera>(); cam.orthographic = true; cam.orthographicSize = Screen.height * 0.5f;\n"
    "    cam.cullingMask = 1 << 8;\n"
    "    s_Camera = go.AddComponent<UICamera>();\n"
    "    for (int i = 0; i < 200; i++) {\n"
    "      var box = new GameObject(\"Bench Box \" + i); box.layer = 8;\n"
    "      box.transform.position = new Vector3((i % 20) * 30 - 285, (i / 20) * 30 - 135, 0);\n"
    "      box.AddComponent<BoxCollider>().size = new Vector3(24, 24, 1);\n"
    "    }\n"
    "    BindingFlags flags = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;\n"
    "    s_Fixed = (Action)Delegate.CreateDelegate(typeof(Action), s_Camera, typeof(UICamera).GetMethod(\"FixedUpdate\", flags));\n"
    "    s_Update = (Action)Delegate.CreateDelegate(typeof(Action), s_Camera, typeof(UICamera).GetMethod(\"Update\", flags));\n"
    "  }\n"
    "  public static void Frame() { s_Fixed(); s_Update(); }\n"
    "  public static int Raycasts(int count, bool nearest) {\n"
    "    s_Camera.nearestHitOnly = nearest; int hits = 0; RaycastHit hit = new RaycastHit();\n"
    "    Vector3 p = new Vector3(Screen.width * 0.5f + 15, Screen.height * 0.5f + 15, 0);\n"
    "    for (int i = 0; i < count; i++) if (UICamera.RaycastUI(p, ref hit)) hits++;\n"
    "    s_Camera.nearestHitOnly = true; return hits;\n"
    "  }\n"
    "}\n";

namespace
{
    const int kTouches = 10;
    // The 640 x 960 size is repeated in ScreenSize, the ScreenManager and the window rectangle.
    // They must agree, or the finger positions no longer land on the boxes.
    Platform::View s_View(Platform::ViewRect { 0, 0, 640, 960 });
    Platform::Touch s_Fingers[kTouches];
    void ScreenSize(int& w, int& h) { w = 640; h = 960; }

    // The fingers begin in the first frame and move a pixel every frame after it, each over a box.
    void MoveFingers(int frame)
    {
        std::vector<Platform::Touch*> fingers;
        for (int i = 0; i < kTouches; ++i)
        {
            Platform::Touch& t = s_Fingers[i];
            // The old position has to be saved before the new one is written, or the touch would
            // report no movement.
            t.previousX = t.x;
            t.previousY = t.y;
            // The orthographic size is half the screen height, 480, so a world unit is a pixel and
            // world x is screen x minus 320. Finger 3 alternates between 225 and 226, world -95
            // and -94, inside the box centred at -105, which spans -117 to -93. The odd and even
            // frames swing it back and forth, so it moves a pixel each time yet never drifts off
            // its box.
            t.x = 45.0f + 60.0f * i + (frame & 1);
            t.y = 435.0f;
            t.phase = frame == 0 ? 0 : 1;
            t.view = &s_View;
            // Frames are 20 ms apart in touch time, whatever time the loop really takes.
            t.timestamp = frame * 0.02;
            fingers.push_back(&t);
        }
        // The list holds pointers into s_Fingers, which has static storage, so the touches outlive
        // this local vector.
        UpdateTouches(fingers, fingers);
    }

    double FrameTime(MonoMethod* frame, InputManager& input, int frames, bool touches)
    {
        double total = 0.0;
        for (int f = 0; f < frames; ++f)
        {
            // The last frame's input is closed before new touches arrive, and the touches are aged
            // and processed before the managed code reads them. This order makes each pass look
            // like one engine frame to the event camera.
            input.InputEndFrame();
            if (touches)
                MoveFingers(f);
            AgeTouches();
            input.ProcessInput();
            // The clock covers the managed call alone, so the cost of feeding the touches does not
            // count against the frame with 10 of them.
            const auto start = std::chrono::steady_clock::now();
            CallBenchMethod(frame, nullptr);
            total += Seconds(start);
        }
        return total / frames;
    }
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(500, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallPhysicsClassImplementations();
    InstallCameraClassImplementation();
    MonoClass* klass = LoadEngineBenchClass("uikit-events", kSource, "BenchUIEvents", true);
    if (klass == nullptr)
        return 1;
    InstallComponentRequirementHooks();
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    PhysicsManager* physics = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kPhysicsManager, physics);
    physics->Reset();
    physics->AwakeAfterLoad(0);
    InputManager* input = static_cast<InputManager*>(Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kInputManager, input);
    // Lives on main's stack while the engine holds a pointer to it, which is why the pointer is
    // cleared before the end. It must be set before Setup, which takes the camera's orthographic
    // size from Screen.height.
    ScreenManager screen;
    screen.SetScreenSize(640, 960);
    SetScreenManager(&screen);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));
    SetTouchScreenSizeFunction(ScreenSize);
    InitTouches();

    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* frame = mono_class_get_method_from_name(klass, "Frame", 0);
    MonoMethod* raycasts = mono_class_get_method_from_name(klass, "Raycasts", 2);
    if (setup == nullptr || frame == nullptr || raycasts == nullptr)
        return 1;
    CallBenchMethod(setup, nullptr);
    // The boxes never move after Setup, so a single step, taken once they exist and before the
    // first ray, is enough for all rounds.
    physics->PhysicsFixedStep();

    double none = 1e9, touched = 1e9;
    std::vector<double> idleRatios, nearestRatios;
    for (int round = 0; round < 5; ++round)
    {
        // The frame without touches is measured first: the run with touches leaves its fingers
        // down, since no finger gets an end phase. Each ratio pairs two runs of the same round, so
        // 2 us against 40 us gives 0.05, within the goal of 0.1.
        const double n = FrameTime(frame, *input, frames, false), t = FrameTime(frame, *input, frames, true);
        none = std::min(none, n);
        touched = std::min(touched, t);
        idleRatios.push_back(n / t);
        // Drops the fingers left down by this round; without it the next round's frames without
        // touches would still have them.
        InitTouches();
    }

    // At 500 frames this is 10,000 rays in one managed call, which makes the cost of entering Mono
    // negligible for a single ray.
    int count = frames * 20;
    double single = 1e9, nearest = 1e9;
    int hits[2] = { 0, 0 };
    for (int round = 0; round < 5; ++round)
    {
        double roundSeconds[2] = {};
        for (int mode = 0; mode < 2; ++mode)
        {
            // Mode 0 takes the single physics hit and mode 1 the nearest visible one. Both cast at
            // screen point (335, 495), world (15, 15), the exact centre of box 110; without the
            // offset of 15 the ray would pass through the 6-unit gap between boxes.
            MonoBoolean nearestHit = mode == 1;
            void* arguments[] = { &count, &nearestHit };
            const auto start = std::chrono::steady_clock::now();
            MonoObject* result = CallBenchMethod(raycasts, arguments);
            const double seconds = Seconds(start) / count;
            // The boxed int is the number of rays that hit. It is printed beside count, so a ray
            // that misses shows up; -1 marks a call without a result, distinct from 0 hits.
            hits[mode] = result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
            (mode == 1 ? nearest : single) = std::min(mode == 1 ? nearest : single, seconds);
            roundSeconds[mode] = seconds;
        }
        nearestRatios.push_back(roundSeconds[1] / roundSeconds[0]);
    }
    printf("event camera frame over 200 colliders: no touches %8.2f us, 10 touches %8.2f us (best)\n", none * 1e6, touched * 1e6);
    PrintBenchGoal("frame without touches / with 10", idleRatios, AtMost(0.1), "%.3f");
    printf("event camera raycast: single hit %8.2f us, nearest visible hit %8.2f us (best; hits %d, %d of %d)\n", single * 1e6, nearest * 1e6,
        hits[0], hits[1], count);
    PrintBenchGoal("nearest visible hit / single hit", nearestRatios, AtMost(2.0));
    fflush(stdout);
    SetScreenManager(nullptr);
    SetGfxDevice(nullptr);
    _Exit(0);
}
