#pragma once

#include <string>

// The parts of one GLSL ES program text ("!!GLES" removed): a block under "#ifdef VERTEX", one
// under "#ifdef FRAGMENT", and the shared text around them, which both stages get first.
struct GlslProgramStages
{
    std::string vertex;
    std::string fragment;
};

// The block named name, with what is left of the text once it is taken out. Without the marker
// or without the "#endif" that closes it, the block is empty and the text stays whole.
void ExtractGlslBlock(const std::string& text, const char* name, std::string& block, std::string& rest);
GlslProgramStages SplitGlslProgramText(const std::string& source);

// The fragment text with the default float precision after its leading preprocessor lines.
std::string InsertFragmentPrecision(const std::string& fragment, bool highPrecision);
