/*
 * Feeds the state of connected game controllers into the input manager as joystick axes and
 * buttons. The framework must be loaded first; until then polling does nothing and the controller
 * count is 0. Each poll reads the controllers in list order, numbers them from 1, and writes every
 * button to its own key and to one shared by all joysticks. Pause presses arrive through a handler
 * between polls and wait in flags until the next one.
 */
#include "Runtime/iPhone/GameControllers.h"
#include "Runtime/Input/InputManager.h"
#include "Platform/Shell/GameController.h"
#include <cstdio>

namespace
{
    // Separate from the result below, so a failed load is remembered and not repeated on each
    // call.
    bool s_FrameworkTried = false;
    bool s_HasControllerClass = false;
    // Pause presses not yet polled, by list position, for the first four controllers.
    unsigned char s_PauseFlags[4] = { 0, 0, 0, 0 };

    std::vector<std::unique_ptr<Platform::GameController>>& Controllers()
    {
        return Platform::GetGameControllerFramework().controllers;
    }

    // Compares addresses, not contents, and gives -1 for a controller that is not in the list.
    int PositionOf(const Platform::GameController& controller)
    {
        const auto& list = Controllers();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == &controller)
                return int(i);
        return -1;
    }

    void OnPaused(Platform::GameController& controller)
    {
        // Looked up at each press, because a controller's position can change when the list does.
        int i = PositionOf(controller);
        // Set rather than toggled: two presses between polls still read as one press.
        if (i >= 0 && i < 4)
            s_PauseFlags[i] = 1;
    }
}

void LoadGameControllerFramework()
{
    if (s_FrameworkTried)
        return;
    s_HasControllerClass = Platform::LoadGameControllerBundle(Platform::kGameControllerFrameworkPath);
    s_FrameworkTried = true;
}

bool IsGameControllerFrameworkLoaded() { return s_HasControllerClass; }

void SetJoystickAxisValue(int joystick, int axis, float value)
{
    // Without an input manager the value is dropped.
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

void SetKeyStateByCode(int code, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(code, down);
}

namespace
{
    // Key codes of "joystick N button B" (row N) and "joystick button B" (row 0), looked up once.
    int JoystickKeyCode(int joystick, int button)
    {
        static int s_Codes[kJoystickRowCount][kJoystickButtonCount];
        static bool s_Filled = false;
        if (!s_Filled)
        {
            // The first call fills the whole table, so polling does not build and look up names
            // for each button. Row 2, button 3 holds the code of "joystick 2 button 3".
            char name[128];
            for (int j = 0; j < kJoystickRowCount; ++j)
                for (int b = 0; b < kJoystickButtonCount; ++b)
                {
                    if (j == 0)
                        snprintf(name, sizeof(name), "joystick button %d", b);
                    else
                        snprintf(name, sizeof(name), "joystick %d button %d", j, b);
                    s_Codes[j][b] = KeyNameToKeyCode(EngineString(name));
                }
            s_Filled = true;
        }
        // Checked before indexing; -1 sends the caller to the lookup by name.
        if (joystick < 0 || joystick >= kJoystickRowCount || button < 0 || button >= kJoystickButtonCount)
            return -1;
        return s_Codes[joystick][button];
    }
}

void SetJoystickButton(int joystick, int button, bool pressed)
{
    int perJoystick = JoystickKeyCode(joystick, button);
    int shared = JoystickKeyCode(0, button);
    if (perJoystick >= 0 && shared >= 0)
    {
        // Scripts can ask for one joystick's button or the same button on any joystick, so both
        // keys are written.
        SetKeyStateByCode(perJoystick, pressed);
        SetKeyStateByCode(shared, pressed);
        return;
    }
    // Reached when the table has no code for one of the keys; the names are then built and looked
    // up on each call.
    char name[128];
    snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    SetKeyStateByCode(KeyNameToKeyCode(EngineString(name)), pressed);
    snprintf(name, sizeof(name), "joystick button %d", button);
    SetKeyStateByCode(KeyNameToKeyCode(EngineString(name)), pressed);
}

void PollGameControllers()
{
    if (!s_HasControllerClass)
        return;
    for (size_t i = 0; i < Controllers().size(); ++i)
    {
        Platform::GameController& c = *Controllers()[i];
        // Joysticks count from 1, as row 0 of the key table stands for the shared buttons: the
        // controller at index 0 is joystick 1.
        int n = int(i) + 1;
        if (!c.pausedHandler)
            c.pausedHandler = OnPaused;
        if (c.extended)
        {
            SetJoystickAxisValue(n, 0, c.leftX);
            // Vertical axes change sign on the way in, so 0.5 is passed on as -0.5.
            SetJoystickAxisValue(n, 1, -c.leftY);
            SetJoystickAxisValue(n, 2, c.rightX);
            SetJoystickAxisValue(n, 3, -c.rightY);
            SetJoystickButton(n, 10, c.leftTrigger);
            SetJoystickButton(n, 11, c.rightTrigger);
        }
        else
        {
            // A basic controller has its pad sent on the same axes 0 and 1 as the left stick, so
            // movement read from those works with either kind.
            SetJoystickAxisValue(n, 0, c.dpadX);
            SetJoystickAxisValue(n, 1, -c.dpadY);
        }
        SetJoystickButton(n, 4, c.DpadUp());
        SetJoystickButton(n, 5, c.DpadRight());
        SetJoystickButton(n, 6, c.DpadDown());
        SetJoystickButton(n, 7, c.DpadLeft());
        SetJoystickButton(n, 14, c.a);
        SetJoystickButton(n, 13, c.b);
        SetJoystickButton(n, 12, c.y);
        SetJoystickButton(n, 15, c.x);
        SetJoystickButton(n, 8, c.leftShoulder);
        SetJoystickButton(n, 9, c.rightShoulder);
        bool paused = false;
        if (i < 4)
        {
            paused = s_PauseFlags[i] != 0;
            // Cleared once read, so a press holds button 0 down for one poll and the next poll
            // releases it.
            s_PauseFlags[i] = 0;
        }
        SetJoystickButton(n, 0, paused);
    }
}

int GetGameControllerCount()
{
    return s_HasControllerClass ? int(Controllers().size()) : 0;
}

void GetGameControllerName(int index, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // Relies on the count being 0 while the framework is not loaded, so every index is then
    // unknown.
    if (index < 0 || index >= GetGameControllerCount())
    {
        snprintf(buffer, size, "unknown");
        return;
    }
    const Platform::GameController& c = *Controllers()[size_t(index)];
    // Cut to fit the buffer and still terminated. The number shown is the joystick number used in
    // polling, one above the index.
    snprintf(buffer, size, "[%s,%s] joystick %d by %s", c.extended ? "extended" : "basic",
        c.attachedToDevice ? "wired" : "wireless", index + 1, c.vendorName.c_str());
}

void GetJoystickNames(std::vector<EngineString>& out)
{
    out.clear();
    char name[128];
    for (int i = 0, count = GetGameControllerCount(); i < count; ++i)
    {
        GetGameControllerName(i, name, sizeof(name));
        out.push_back(EngineString(name));
    }
}

// Lets the next load try the framework again. The controller list is left as it is.
void ResetGameControllerState()
{
    s_FrameworkTried = false;
    s_HasControllerClass = false;
    for (unsigned char& f : s_PauseFlags)
        f = 0;
}
