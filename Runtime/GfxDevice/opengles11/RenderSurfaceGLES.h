#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include <cstdint>

// A colour or depth target of the OpenGL ES 1.1 device; colour surfaces always use textures.
struct RenderSurfaceGLES
{
    TextureID textureID;    // 0: none
    int width, height;
    bool isColor;
    unsigned renderbuffer;  // depth surfaces without texture
    int format;             // RenderTextureFormat for colour, DepthBufferFormat for depth
    int dimension;
    uint32_t flags;         // bit 1: generate mip maps
};

bool IsDepthSurfaceFormatGLES(const RenderSurfaceGLES* surface);
// The shell's framebuffer for the main display; wins over the binding read at first use.
void SetDefaultFramebufferGLES(unsigned framebuffer);
void ResetDefaultFramebufferGLES();
