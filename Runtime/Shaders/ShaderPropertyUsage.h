#pragma once

#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderLang
{
    // The material properties one pass reads (ids below 2^30) and their total size in bytes: the
    // used-property record its programs' parameter declarations fill.
    using PassPropertyUsage = GpuProgramUsedProperties;

    // Every property id the passes of one subshader read, built-in ids included, each once.
    typedef dynamic_array<int> SubShaderPropertyIDs;
}
