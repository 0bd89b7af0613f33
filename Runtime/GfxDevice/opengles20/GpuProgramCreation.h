#pragma once

#include "Runtime/Shaders/GpuPrograms/GpuProgramText.h"

class GpuProgram;
struct GpuProgramUsedProperties;
namespace ShaderLang
{
    class ShaderErrors;
    class SubProgram;
}

// The device program of a text for the current device, or null: unusable kinds create nothing,
// a failed build says so on the console, an unrecognised text adds an error to the list.
GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* text, ShaderLang::ShaderErrors& errors,
    GpuProgramUsedProperties* usedProperties);
