#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The back buffer of the OpenGL ES 2.0 device. Headless there is no framebuffer 0: the back
// buffer is the framebuffer the shell names whenever it binds a display's framebuffer. Only when
// the shell never named one is the current binding read, once, at first need.
void SetDefaultFramebufferGLES20(unsigned framebuffer);
// Reads the default binding (when the shell named none) and the back buffer's formats, once.
void EnsureDefaultFramebufferGLES20();
unsigned GetDefaultFramebufferGLES20();
void BindDefaultFramebufferGLES20();
// Back buffer colour format from its channel sizes (RenderTextureFormat), and its depth format.
int GetBackBufferColorFormatGLES20();
DepthBufferFormat GetBackBufferDepthFormatGLES20();
// The active colour target is a colour (not a depth) surface. The back buffer always is.
bool ActiveColorTargetIsNotDepthGLES20();
// Forgets everything read (a new context, or tests).
void ResetDefaultFramebufferGLES20();
