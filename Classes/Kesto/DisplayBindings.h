#pragma once

#include <cstdint>
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"

// The internal calls of KestoEngine.Display; the screen is a native pointer (a screen handle).
void Display_GetSystemExtImpl(void* screen, int* width, int* height);
void Display_GetRenderingExtImpl(void* screen, int* width, int* height);
void Display_GetRenderingBuffersImpl(void* screen, ScriptingRenderBuffer* colorBuffer, ScriptingRenderBuffer* depthBuffer);
void Display_SetRenderingResolutionImpl(void* screen, int width, int height);

// Which display, if any, owns the handle as its colour or depth surface (the render-buffer
// check's lookup, filled in at start-up).
DisplaySurfaceKind LookUpDisplaySurface(RenderSurfaceHandle handle, bool color);

// Registers them; the shell's start-up adds this before the runtime starts.
bool RegisterDisplayBindings();
void AddDisplayBindingsRegistration();
