#pragma once

#include "Runtime/iPhone/WindowRect.h"

// What the display surfaces need of the graphics device: render-surface records wrapping GL
// objects, the default framebuffer, the depth test, the texture-ID map, a textured blit onto the
// current framebuffer and the render manager's window rectangle. The entries default to the small
// stand-ins below; the graphics device installs its own.

// The device's record of one render surface (colour or depth) over existing GL objects.
struct RenderSurfaceGLES
{
    int api = 0;                // 1: ES 1.1, 2: ES 2.0
    bool colorSurface = true;
    unsigned textureName = 0;   // GL texture, or 0
    unsigned renderbuffer = 0;  // GL renderbuffer, or 0
    int textureID = 0;          // engine id of the texture, 0 without one
    int width = 0;
    int height = 0;
    bool highPrecision = false; // 32-bit colour or 24-bit depth
};

class TextureStandIn;

struct ShellGfxServices
{
    // (api, record to reuse or null, GL texture or 0, GL renderbuffer or 0, width, height, flag)
    RenderSurfaceGLES* (*createColorSurface)(int api, RenderSurfaceGLES* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool use32bit);
    RenderSurfaceGLES* (*createDepthSurface)(int api, RenderSurfaceGLES* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool use24bit);
    void (*destroySurface)(RenderSurfaceGLES* surface);
    void (*setDefaultFramebuffer)(unsigned framebuffer);
    void (*disableDepthTest)();
    // Draws the texture over the whole viewport of the current framebuffer.
    void (*blit)(TextureStandIn& texture);
    void (*setWindowRect)(const ShellWindowRect& rect);
    ShellWindowRect (*getWindowRect)();
};

ShellGfxServices& GetShellGfxServices();
// Sets the entries given; null entries keep what is installed.
void SetShellGfxServices(const ShellGfxServices& services);
void ResetShellGfxServices();

// The stand-ins' state.
unsigned GetDefaultFramebufferGLES();
int GetLiveRenderSurfaceCount();

// The device's map from engine texture id to GL texture name (the process-wide texture ID map).
bool FindTextureIDMapping(int textureID, unsigned& name);
// Inserts when the id is absent; answers whether it did.
bool InsertTextureIDMapping(int textureID, unsigned name);
// Inserts or overwrites.
void SetTextureIDMapping(int textureID, unsigned name);
void RemoveTextureIDMapping(int textureID);
// A new texture id from the device (the process-wide counter before one exists).
int AllocateTextureID();
