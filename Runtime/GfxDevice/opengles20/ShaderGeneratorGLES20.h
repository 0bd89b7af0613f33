#pragma once

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include <cstdint>
#include <sstream>
#include <string>

// GLSL ES texts that reproduce a fixed-function state. The uniform names are the ones the
// device's draw preparation sets.
std::string GenerateVertexShaderText(const FixedFunctionStateGLES20& state);
std::string GenerateFragmentShaderText(const FixedFunctionStateGLES20& state);

// One combiner word as an assignment to "color"; channels 0 rgba, 1 rgb, 2 alpha.
void WriteCombiner(std::ostringstream& out, int stage, uint32_t word, int channels);
void WriteCombinerArgument(std::ostringstream& out, int stage, int channels, int operand, int source);
