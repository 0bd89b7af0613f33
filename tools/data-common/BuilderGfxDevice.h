#pragma once

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

// The device the data tools parse shaders against: no GPU, calls recorded, and every GPU program
// text kept as a program that is never compiled, so that a shader of programs only parses with
// its subshaders and declared properties as the OpenGL ES 2.0 player parses it.
class BuilderGfxDevice : public RecordingGfxDevice
{
public:
    GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
        GpuProgramUsedProperties* usedProperties) override;
};
