#pragma once

#include <cstdint>

// KestoEngine.RenderBuffer: the instance id of the render texture that owns the buffer (0 for
// the screen), then the device surface handle, pointer-wide.
struct ScriptingRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};
