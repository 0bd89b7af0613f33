#pragma once

namespace PlatformGL
{
    class GLESContext;
}

// What the engine start-up needs of the main display before the display manager has its
// connection: the main screen's size in pixels, the GL context (which the display manager's main
// connection then uses) and the render size.
struct MainDisplay
{
    int screenWidth = 0;    // pixels
    int screenHeight = 0;
    PlatformGL::GLESContext* context = nullptr;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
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
// Frees the context (tests; the process keeps them otherwise).
void ResetMainDisplay();
