#pragma once

#include "Runtime/Utilities/EngineString.h"
#include <cstddef>
#include <vector>

// Game controllers of the platform's controller framework, mapped onto the input manager's
// joystick axes and buttons (joystick n = list position + 1).
void LoadGameControllerFramework();
bool IsGameControllerFrameworkLoaded();
void PollGameControllers();
int GetGameControllerCount();
// "[extended|basic,wired|wireless] joystick N by VENDOR", or "unknown" without a controller at i.
void GetGameControllerName(int index, char* buffer, size_t size);
void GetJoystickNames(std::vector<EngineString>& out);
// Sets the keys "joystick N button B" and "joystick button B".
void SetJoystickButton(int joystick, int button, bool pressed);

// Input-manager forwarders (nothing without an input manager).
void SetJoystickAxisValue(int joystick, int axis, float value);
void SetKeyStateByCode(int code, bool down);

void ResetGameControllerState();
