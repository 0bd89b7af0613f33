#pragma once

#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

// A program linked from a generated vertex and fragment shader of the fixed-function path. The
// shaders belong to the device's caches; the program, its parameters and its cache to this.
class GeneratedProgramES2
{
public:
    // A failed link leaves the program name 0.
    GeneratedProgramES2(unsigned vertexShader, unsigned fragmentShader);
    ~GeneratedProgramES2();
    GeneratedProgramES2(const GeneratedProgramES2&) = delete;
    GeneratedProgramES2& operator=(const GeneratedProgramES2&) = delete;

    // Binds the program and sends its values from the sheet.
    void ApplyGenerated(const ShaderLang::PropertySheet* properties);

    unsigned GetGLProgram() const { return m_Program; }
    GpuProgramParameters& GetParams() { return m_Params; }
    UniformValueCache& GetUniformCache() { return m_Cache; }

private:
    UniformValueCache m_Cache;
    unsigned m_Program = 0;
    unsigned m_VertexShader;
    unsigned m_FragmentShader;
    GpuProgramParameters m_Params;
};
