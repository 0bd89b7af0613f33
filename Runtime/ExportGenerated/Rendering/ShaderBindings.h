#pragma once

#include <cstdint>
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed Shader: finding shaders, global keywords and global shader
// properties, LOD limits and warm-up. Added to the start-up's registrations once.
void AddShaderBindingsRegistration();

class ComputeBuffer;

// The native buffer of a managed ComputeBuffer (in its first field), and its slot there; null for
// null or a buffer without a native one.
ComputeBuffer* GetScriptingComputeBuffer(MonoObject* buffer);
void** GetScriptingComputeBufferSlot(MonoObject* buffer);
// Its device handle; 0 for null or a buffer without a native one.
uint32_t ScriptingComputeBufferHandle(MonoObject* buffer);
