#pragma once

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

// The tag "!!GLES" that starts a GLSL ES text.
extern const char* const kGLESProgramTag;

// Whether the current device's renderer runs "!!GLES" texts.
bool CurrentRendererRunsGLES();
// Prints the console note for the retired fragment kind.
void PrintRetiredProgramKind();

// Whether the current device can run the text.
bool CheckGpuProgramUsable(const char* text);
