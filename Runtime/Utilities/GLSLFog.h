#pragma once

#include <cstddef>
#include "Runtime/Utilities/EngineString.h"

// Fog for OpenGL ES 2.0 shaders, which have no fixed-function fog: the device edits a vertex and
// fragment source pair before compiling.

enum FogMode : int
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// Adds the fog declarations, the fog factor after the gl_Position statement and the blend after
// the fragment output statement. False when a needed statement is missing (the sources may then
// be partly edited). The vertex variant passes a premultiplied fog colour and a vector factor.
bool PatchShaderFog(EngineString& vertexSource, EngineString& fragmentSource, int fogMode, bool vertexVariant);

// The number after "#version" when that is the first non-blank text, else 0.
int GetGLSLVersion(const EngineString& source);
// The first position at or after start that is neither white space nor in a "#" line.
size_t SkipPreprocessorLines(const EngineString& source, size_t start);
// Moves past the next ";" and the line breaks after it; true when text remains.
bool SkipPastStatement(const EngineString& source, size_t& position);
void ReplaceAllOccurrences(EngineString& text, const EngineString& from, const EngineString& to);

// Whether two more varyings fit next to those of the vertex source.
bool CanPatchFogVaryings(const EngineString& vertexSource);
// The graphics device registers where the maximum number of varying vectors comes from; without
// it the OpenGL ES 2.0 minimum of 8 is assumed.
typedef int (*MaxVaryingsQuery)();
void RegisterMaxVaryingsQuery(MaxVaryingsQuery query);

// The name ends with "[0]" (isArrayName receives this) or the array has more than one element.
bool IsUniformArrayName(const char* name, size_t nameLength, int arraySize, bool* isArrayName);
