#pragma once

#include "Runtime/iPhone/WindowRect.h"

// What the display surfaces need of the graphics device: render-surface records wrapping the
// display's GL objects, the default framebuffer, the depth test, the texture-ID map, a textured
// blit onto the current framebuffer and the render manager's window rectangle. The graphics
// device installs its own; before that no surface records exist.

// The device's record of one render surface (colour or depth) over existing GL objects.
struct RenderSurfaceES2;

class Texture;

struct ShellGfxServices
{
    // (api, record to reuse or null, GL texture or 0, GL renderbuffer or 0, width, height, flag)
    RenderSurfaceES2* (*createColorSurface)(int api, RenderSurfaceES2* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool use32bit);
    RenderSurfaceES2* (*createDepthSurface)(int api, RenderSurfaceES2* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool use24bit);
    void (*destroySurface)(RenderSurfaceES2* surface);
    void (*setDefaultFramebuffer)(unsigned framebuffer);
    void (*disableDepthTest)();
    // Draws the texture over the whole viewport of the current framebuffer.
    void (*blit)(Texture& texture);
    void (*setWindowRect)(const ShellWindowRect& rect);
    ShellWindowRect (*getWindowRect)();
};

ShellGfxServices& GetShellGfxServices();
// Sets the entries given; null entries keep what is installed.
void SetShellGfxServices(const ShellGfxServices& services);
void ResetShellGfxServices();

// The framebuffer last named by the display surfaces (the default entry's record).
unsigned GetDefaultFramebufferGLES();

// The device's map from engine texture id to GL texture name (the process-wide texture ID map).
bool FindTextureIDMapping(int textureID, unsigned& name);
// Inserts when the id is absent; answers whether it did.
bool InsertTextureIDMapping(int textureID, unsigned name);
// Inserts or overwrites.
void SetTextureIDMapping(int textureID, unsigned name);
void RemoveTextureIDMapping(int textureID);
// A new texture id from the device (the process-wide counter before one exists).
int AllocateTextureID();
