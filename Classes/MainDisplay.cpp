/*
 * Holds the one main display record and creates its GL context. The record is made on first use
 * with the screen's pixel size, and the context is added to it by a separate call.
 * ResetMainDisplay drops both, after which the next use starts afresh.
 */
#include "Classes/MainDisplay.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/Shell/Screen.h"

namespace
{
    MainDisplay* s_MainDisplay = nullptr;
    unsigned s_AvailableAPIs = (1u << 1) | (1u << 2);
}

MainDisplay& GetMainDisplay()
{
    if (s_MainDisplay == nullptr)
    {
        s_MainDisplay = new MainDisplay();
        const Platform::Screen& screen = Platform::GetMainScreen();
        s_MainDisplay->screenWidth = screen.GetPixelWidth();
        s_MainDisplay->screenHeight = screen.GetPixelHeight();
    }
    return *s_MainDisplay;
}

int CreateMainDisplayContext()
{
    MainDisplay& display = GetMainDisplay();
    // A repeated call keeps the existing context and reports its API.
    if (display.context != nullptr)
        return display.context->GetAPI();
    const int order[] = { PlatformGL::kGLESAPI2, PlatformGL::kGLESAPI1 };
    for (int api : order)
    {
        if (!IsGLAPIAllowed(api))
            continue;
        // No fallback: only the allowed API is tried.
        if ((s_AvailableAPIs & (1u << api)) == 0)
            return 0;
        display.context = PlatformGL::GLESContext::Create(api);
        if (display.context == nullptr)
            return 0;
        display.context->MakeCurrent();
        return api;
    }
    return 0;
}

void SetAvailableGLAPIMask(unsigned mask) { s_AvailableAPIs = mask; }
unsigned GetAvailableGLAPIMask() { return s_AvailableAPIs; }

void ResetMainDisplay()
{
    if (s_MainDisplay == nullptr)
        return;
    // The record has no destructor that frees the context, so it goes first; deleting null does
    // nothing.
    delete s_MainDisplay->context;
    delete s_MainDisplay;
    s_MainDisplay = nullptr;
}
