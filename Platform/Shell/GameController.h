#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
    // The simulated game-controller framework: one bundle path, one controller class and the list
    // of connected controllers, all driven by the harness.
    struct GameController
    {
        bool extended = true;           // extended gamepad, else basic
        bool attachedToDevice = false;  // wired
        std::string vendorName;
        // Thumbsticks (extended only) and the d-pad, each axis in [-1, 1], y up.
        float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
        float dpadX = 0, dpadY = 0;
        bool a = false, b = false, x = false, y = false;
        bool leftShoulder = false, rightShoulder = false;
        bool leftTrigger = false, rightTrigger = false;  // extended only
        std::function<void(GameController&)> pausedHandler;

        bool DpadUp() const { return dpadY > 0; }
        bool DpadDown() const { return dpadY < 0; }
        bool DpadRight() const { return dpadX > 0; }
        bool DpadLeft() const { return dpadX < 0; }
        // Harness: the pause button.
        void PressPause()
        {
            if (pausedHandler)
                pausedHandler(*this);
        }
    };

    extern const char* const kGameControllerFrameworkPath;

    struct GameControllerFramework
    {
        bool installed = false;  // the system has the framework
        std::vector<std::unique_ptr<GameController>> controllers;
    };
    GameControllerFramework& GetGameControllerFramework();

    // Loads the bundle at the path: true when it is the framework's path and the system has it.
    bool LoadGameControllerBundle(const char* path);
}
