#pragma once

class GpuProgram;
struct GpuProgramUsedProperties;
namespace ShaderLang
{
    class ShaderErrors;
    class SubProgram;
}

// What a program text is, by the tag it starts with.
enum GpuProgramTextKind
{
    kProgramTextOther = 0,   // none of the tags below
    kProgramTextDesktop,     // ARB and desktop GLSL, "!!GLES3"
    kProgramTextGLES,        // "!!GLES": GLSL ES with a vertex and a fragment block
    kProgramTextRetiredATI,  // "!!ATIfs1.0"
    kProgramTextOtherPlatform,
    kProgramTextError,       // "!!error": the program failed when the shader was built
};
GpuProgramTextKind GetGpuProgramTextKind(const char* text);

// Whether the current device can run the text.
bool CheckGpuProgramUsable(const char* text);

// The device program of a text for the current device, or null: unusable kinds create nothing,
// a failed build says so on the console, an unrecognised text adds an error to the list.
GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* text, ShaderLang::ShaderErrors& errors,
    GpuProgramUsedProperties* usedProperties);
