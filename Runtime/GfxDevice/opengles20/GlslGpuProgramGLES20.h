#pragma once

#include "Runtime/GfxDevice/GpuProgram.h"
#include <string>

class GpuProgramParameters;
struct GpuProgramUsedProperties;
namespace ShaderLang
{
    class PropertySheet;
    class SubProgram;
}

// The last value sent to each uniform location of one linked program, four floats a slot. Zero
// bytes at first, as GL gives every uniform at link time.
struct UniformValueCache
{
    float* values = nullptr;
    int count = 0;
};
void AllocateUniformCache(UniformValueCache& cache, const GpuProgramParameters& parameters, int fogParamsLocation,
    int fogColorLocation);
void FreeUniformCache(UniformValueCache& cache);
// glUniform1fv ... glUniform4fv unless the slot holds the same value already.
void SetUniform1Cached(UniformValueCache& cache, int location, const float* value);
void SetUniform2Cached(UniformValueCache& cache, int location, const float* value);
void SetUniform3Cached(UniformValueCache& cache, int location, const float* value);
void SetUniform4Cached(UniformValueCache& cache, int location, const float* value);

// Compiles one shader object from the text; a failure prints the info log with the source.
bool CompileShaderGLES20(unsigned shader, const std::string& text);
// The info log of a shader (kinds 0 vertex, 1 fragment) or program (2), with the source when given.
void ReportGlslError(unsigned object, int kind, const char* source);
// The engine name a GLSL-side uniform name stands for, or null.
const char* FindBuiltinUniformAlias(const char* glslName);

// A GLSL ES program of a pass: its vertex and fragment stages linked into one GL program per
// fog variant, variant 0 at construction and the fogged ones when a draw first needs them.
class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    // source: the text after its "!!GLES" tag.
    GlslGpuProgramGLES20(ShaderLang::SubProgram& owner, const char* source, GpuProgramUsedProperties* usedProperties);
    ~GlslGpuProgramGLES20() override;
    // Applied by the device through ApplyForDraw.
    void ApplyGpuProgram() override {}

    // Binds the variant for the device's fog and sends the sheet's values; the variant bound, or
    // 0 without a program.
    int ApplyForDraw(const ShaderLang::PropertySheet* properties);
    int GetFogVariant(int fogMode);
    unsigned GetGLProgram(int variant) const { return m_Programs[variant]; }
    UniformValueCache& GetUniformCache(int variant) { return m_Caches[variant]; }
    const std::string& GetVertexSource() const { return m_VertexSource; }
    ShaderLang::SubProgram& GetOwner() { return m_Owner; }

private:
    bool LinkVariant(int variant, const std::string& vertex, const std::string& fragment);
    void BindAttributesByName(const std::string& vertex, unsigned program);
    void CopyAttributeLocations(unsigned program);
    void PrintShaderSources(int variant);
    void DeleteVariant(int variant);

    ShaderLang::SubProgram& m_Owner;
    std::string m_VertexSource;
    std::string m_FragmentSource;
    unsigned m_Programs[4] = { 0, 0, 0, 0 };
    UniformValueCache m_Caches[4];
    unsigned m_VertexShaders[4] = { 0, 0, 0, 0 };
    unsigned m_FragmentShaders[4] = { 0, 0, 0, 0 };
    int m_FogColorLocation[4] = { -1, -1, -1, -1 };
    int m_FogParamsLocation[4] = { -1, -1, -1, -1 };
    bool m_FogFailed[4] = { false, false, false, false };
};

// Sends the table's value parameters from the sheet: vectors through the cache, matrices always.
void SendValueParameters(const GpuProgramParameters& parameters, UniformValueCache& cache,
    const ShaderLang::PropertySheet* properties);
// Binds every attribute name of the fixed table to its location, where the device has it.
void BindFixedAttributeLocations(unsigned program);
// The name GL reports for an active uniform (up to 1023 characters), with its array size and type.
std::string ReadActiveUniform(unsigned program, int index, int& size, unsigned& type);
// Makes the program current, through the ES 2.0 device's filter when it is installed.
void UseGlslProgram(unsigned program);

// Registers the active uniforms of a linked program into the table: aliases, arrays element by
// element, samplers on units 0, 1, 2 ... in the order GL reports them.
void CollectGlslUniforms(unsigned program, GpuProgramParameters& parameters, GpuProgramUsedProperties* usedProperties);
