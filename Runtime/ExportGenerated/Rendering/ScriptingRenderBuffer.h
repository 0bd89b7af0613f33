#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderTexture;

// KestoEngine.RenderBuffer: the instance id of the render texture that owns the buffer (0 for
// the screen), then the device surface handle, pointer-wide.
struct ScriptingRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};

// What a checked render buffer names: a render texture's surface, another display's surface
// (no texture) or the main screen (neither).
struct ResolvedRenderBuffer
{
    RenderTexture* texture = nullptr;
    RenderSurfaceHandle surface = nullptr;
};

// The shell's answer for a handle with no render texture: none of its displays' surfaces, the
// main display's, or another connected display's colour (color true) or depth surface.
enum class DisplaySurfaceKind
{
    kNone,
    kMainDisplay,
    kOtherDisplay,
};
typedef DisplaySurfaceKind (*DisplaySurfaceLookup)(RenderSurfaceHandle handle, bool color);
// Filled by the shell at start-up; until then every display handle is refused.
void SetDisplaySurfaceLookup(DisplaySurfaceLookup lookup);

// The one check of a script's render buffer before it reaches the device. Instance ID 0 with
// no handle, or with a surface of the main display, is the main screen; with a surface of
// another connected display, that surface; a nonzero ID needs the live render texture whose
// own surface the handle is. Anything else logs an error and answers false.
bool ResolveScriptingRenderBuffer(const ScriptingRenderBuffer& buffer, bool color, ResolvedRenderBuffer& resolved);

// A display's surfaces are about to be freed: cameras drawing into them draw on the main screen
// again, and an active target made of them becomes the back buffer.
void ReleaseDisplayRenderBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth);
