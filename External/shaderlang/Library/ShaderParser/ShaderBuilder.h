#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Shaders/ShaderPropertyUsage.h"

class Shader;
// The shaders a shader's text was found to name (its asset's dependencies).
typedef std::vector<PPtr<Shader> > ShaderLookupList;

namespace ShaderLang
{
    class IntShader;
    class Pass;
    class Program;
    class ShaderErrors;
    class ShaderState;
    class SubProgram;
    class SubShader;
    struct FloatVal;
    struct ParserGrabPass;
    struct ParserPass;
    struct ParserProgram;
    struct ParserShader;
    struct ParserState;
    struct ParserSubProgram;
    struct ParserSubShader;
    struct VectorVal;

    // Parses a shader text and builds its runtime shader; null when the parse fails, the messages
    // hold an error, or no subshader could be built. Names the text refers to are looked up in the
    // dependencies (baked) or found by the script mapper and recorded there (not baked: emptied
    // first). The tree goes to outTree (null when the parse failed); the caller destroys it. Every
    // message of the call is also logged once.
    IntShader* ParseShader(const char* text, int length, ShaderLookupList* shaders, bool shaderIsBaked,
        ParserShader** outTree, ShaderErrors& errors, int renderer);

    IntShader* BuildShader(const ParserShader& tree, ShaderLookupList* shaders, bool shaderIsBaked, ShaderErrors& errors);
    SubShader* BuildSubShader(const ParserSubShader& parsed, ShaderLookupList* shaders, bool shaderIsBaked,
        ShaderErrors& errors);
    Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, SubShaderPropertyIDs& properties);
    Pass* BuildGrabPass(const ParserGrabPass& parsed);
    void BuildShaderState(ShaderState& state, const ParserState& parsed, SubShaderPropertyIDs& properties, PassPropertyUsage& usage);
    Program* BuildProgram(const ParserProgram& parsed, ShaderErrors& errors, PassPropertyUsage& usage);
    SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, PassPropertyUsage& usage);
    void RegisterPropertyUse(SubShaderPropertyIDs& properties, PassPropertyUsage& usage, int propertyID, int size);

    // Forgets the keyword id cached once per process.
    void ResetShaderBuilderCache();
}
