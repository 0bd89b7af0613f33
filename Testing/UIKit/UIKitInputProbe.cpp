// Input for the UI kit's event camera tests: a fresh input manager with the kit's three axes,
// fingers on a 128 x 128 view of one point a pixel, the mouse, keys and a joystick, and one
// physics step so colliders take their new poses before a raycast.
#include <string>
#include <vector>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/iPhone/TouchInput.h"

namespace
{
// The size the cameras render to here: the recording device's back buffer.
const int kWidth = 128;
const int kHeight = 128;
Platform::View s_View(Platform::ViewRect { 0, 0, float(kWidth), float(kHeight) });
Platform::Touch s_Fingers[kMaxTouchCount];
bool s_Down[kMaxTouchCount];
double s_Clock = 10.0;
ScreenManager s_Screen;
ScreenManager* s_PreviousScreen = nullptr;
bool s_ScreenInstalled = false;

void ScreenSize(int& w, int& h)
{
    w = kWidth;
    h = kHeight;
}

InputAxis MakeAxis(const char* name, int type, int axisIndex)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = type;
    axis.axis = axisIndex;
    axis.gravity = 0.0f;
    axis.dead = 0.0f;
    axis.sensitivity = 1.0f;
    return axis;
}

InputManager& Input()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
    {
        input = static_cast<InputManager*>(Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        // The axes the event camera reads by default.
        input->GetAxes().push_back(MakeAxis("UiScrollAxis", kMouseMovementAxis, 2));
        input->GetAxes().push_back(MakeAxis("UiVerticalAxis", kJoystickAxis, 1));
        input->GetAxes().push_back(MakeAxis("UiHorizontalAxis", kJoystickAxis, 0));
        SetManagerByIndex(kInputManager, input);
    }
    return *input;
}

void Probe_Reset()
{
    if (InputManager* input = GetInputManagerPtr())
    {
        SetManagerByIndex(kInputManager, nullptr);
        DestroySingleObject(input);
    }
    Input();
    // The cameras' screen: the same size as the touch mapping's.
    if (!s_ScreenInstalled)
    {
        s_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&s_Screen);
        s_ScreenInstalled = true;
    }
    s_Screen.SetScreenSize(kWidth, kHeight);
    SetTouchScreenSizeFunction(ScreenSize);
    InitTouches();
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        s_Fingers[i] = Platform::Touch();
        s_Down[i] = false;
    }
}

// A finger's event at a screen pixel (origin bottom left), handed to the touch table at once
// as the view's callback does; several events of one finger may come before a frame.
void Probe_Finger(int finger, int phase, float x, float y, int tapCount)
{
    if (finger < 0 || finger >= kMaxTouchCount)
        return;
    Platform::Touch& t = s_Fingers[finger];
    float px = x;
    float py = float(kHeight) - y;
    t.previousX = phase == kTouchBegan ? px : t.x;
    t.previousY = phase == kTouchBegan ? py : t.y;
    t.x = px;
    t.y = py;
    t.phase = phase;
    t.tapCount = tapCount;
    t.view = &s_View;
    t.timestamp = s_Clock;
    s_Down[finger] = true;
    std::vector<Platform::Touch*> all;
    for (int i = 0; i < kMaxTouchCount; ++i)
        if (s_Down[i])
            all.push_back(&s_Fingers[i]);
    UpdateTouches({ &t }, all);
    if (phase == kTouchEnded || phase == kTouchCanceled)
        s_Down[finger] = false;
}

// Ends the previous frame and ages the touch table, as the shell does before scripts run.
void Probe_Frame()
{
    InputManager& input = Input();
    input.InputEndFrame();
    AgeTouches();
    input.ProcessInput();
    s_Clock += 0.02;
}

void Probe_Mouse(float x, float y) { Input().SetMousePosition(Vector2f(x, y)); }
void Probe_SetKey(int code, MonoBoolean down) { Input().SetKeyState(code, down != 0); }
void Probe_Joystick(int axis, float value)
{
    Input().SetJoystickPosition(1, axis, value);
    Input().ProcessInput();
}

// The scroll wheel's movement this frame.
void Probe_Scroll(float delta)
{
    Input().SetMouseDelta(Vector3f(0.0f, 0.0f, delta));
    Input().ProcessInput();
}

void Probe_StepPhysics()
{
    if (PhysicsManager* physics = GetPhysicsManagerPtr())
        physics->PhysicsFixedStep();
}

bool Register()
{
    const char* const prefix = "KestoEngineTests.UIKitInput::";
    struct { const char* name; const void* function; } calls[] = {
        { "Reset", (const void*)&Probe_Reset },
        { "Finger", (const void*)&Probe_Finger },
        { "Frame", (const void*)&Probe_Frame },
        { "Mouse", (const void*)&Probe_Mouse },
        { "SetKey", (const void*)&Probe_SetKey },
        { "Joystick", (const void*)&Probe_Joystick },
        { "Scroll", (const void*)&Probe_Scroll },
        { "StepPhysics", (const void*)&Probe_StepPhysics },
    };
    bool ok = true;
    for (const auto& call : calls)
        ok = RegisterInternalCall((std::string(prefix) + call.name).c_str(), call.function) && ok;
    return ok;
}

const bool s_Registered = (AddInternalCallRegistration(Register), true);
}

// Drops the probe's input manager after a test.
void DropUIKitTestInput()
{
    if (InputManager* input = GetInputManagerPtr())
    {
        SetManagerByIndex(kInputManager, nullptr);
        DestroySingleObject(input);
    }
    SetTouchScreenSizeFunction(nullptr);
    InitTouches();
    if (s_ScreenInstalled)
    {
        SetScreenManager(s_PreviousScreen);
        s_ScreenInstalled = false;
    }
}
