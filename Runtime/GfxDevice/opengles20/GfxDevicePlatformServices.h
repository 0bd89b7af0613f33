#pragma once

// What the OpenGL ES devices ask of the platform layer above them. The shell fills the entries
// at start-up; until then each answers as a device without a platform would (see each).
struct GfxDevicePlatformServices
{
    // The device generation code from the hardware model. Default: 0.
    int (*getDeviceGeneration)();
    // Whether the system version is at least lower and below upper. Default: false.
    bool (*isSystemVersionInRange)(const char* lower, const char* upper);
    // Whether the main display renders multisampled and the framebuffer is neither of its own.
    // Default: false.
    bool (*isNonMainMultisampleFramebuffer)(unsigned framebuffer);
    // When the main display renders multisampled and the framebuffer is not its own: attaches the
    // given colour and depth targets to it, resolves the display into it, restores the binding
    // and answers true. Default: false.
    bool (*resolveMainSurfaceToTarget)(unsigned framebuffer, unsigned colorTexture, unsigned colorRenderbuffer,
        unsigned depthTexture, unsigned depthRenderbuffer);
    // Presents the main GL surface. Default: nothing.
    void (*presentGLSurface)();
};

GfxDevicePlatformServices& GetGfxDevicePlatformServices();
// Copies the non-null entries.
void SetGfxDevicePlatformServices(const GfxDevicePlatformServices& services);
void ResetGfxDevicePlatformServices();
