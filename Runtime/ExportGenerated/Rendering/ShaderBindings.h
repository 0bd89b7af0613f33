#pragma once

#include <cstdint>
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed Shader: finding shaders, global keywords and global shader
// properties, LOD limits and warm-up. Added to the start-up's registrations once.
void AddShaderBindingsRegistration();

// The device handle of a managed ComputeBuffer (its native buffer in its first field); 0 for
// null or a buffer without a native one.
uint32_t ScriptingComputeBufferHandle(MonoObject* buffer);
