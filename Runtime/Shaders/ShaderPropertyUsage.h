#pragma once

#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderLang
{
    // The material properties one pass reads (ids below 2^30) and their total size in bytes.
    struct PassPropertyUsage
    {
        ShaderSet<int> ids;
        int byteSize = 0;
    };

    // Every property id the passes of one subshader read, built-in ids included, each once.
    typedef dynamic_array<int> SubShaderPropertyIDs;
}
