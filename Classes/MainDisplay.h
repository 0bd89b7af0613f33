#pragma once

namespace PlatformGL
{
    class GLESContext;
    class GLESDevice;
}

// The main display's connection as the engine start-up needs it: the main screen's size in
// pixels, its GL context and the device made over it. Stands in for the display manager's main
// display until the display manager exists.
struct MainDisplay
{
    int screenWidth = 0;    // pixels
    int screenHeight = 0;
    PlatformGL::GLESContext* context = nullptr;
    PlatformGL::GLESDevice* device = nullptr;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    bool screenshotAllowed = false;
    unsigned long long presentCount = 0;
};

// Made from the main screen on first use.
MainDisplay& GetMainDisplay();
// Creates the display's context for the first API that IsGLAPIAllowed permits (ES 2.0 before
// ES 1.1); the API made, or 0.
int CreateMainDisplayContext();
// The APIs this machine may create, as bits (1 << api); tests take one away to stand for hardware
// without it. Both by default.
void SetAvailableGLAPIMask(unsigned mask);
unsigned GetAvailableGLAPIMask();
// Frees the device and context (tests; the process keeps them otherwise).
void ResetMainDisplay();
