#include "External/shaderlang/Library/ShaderParserInterm/ParserTree.h"

#include <cstring>
#include "Runtime/Shaders/FastPropertyName.h"

namespace ShaderLang
{
    ParserState ParserState::MakeDefault()
    {
        ParserState state;
        state.fogStart = FloatVal(0, ShaderPropertyID("kesto_FogStart").index);
        state.fogEnd = FloatVal(0, ShaderPropertyID("kesto_FogEnd").index);
        state.fogDensity = FloatVal(0, ShaderPropertyID("kesto_FogDensity").index);
        state.fogColor = VectorVal(0, 0, 0, 0);
        state.fogColor.vectorName = ShaderPropertyID("kesto_FogColor").index;
        return state;
    }

    int GetProgramSlot(const char* type)
    {
        static const char* const kTypes[] = { "vp", "fp", "gp", "hp", "dp" };
        for (int i = 0; i < 5; ++i)
            if (strcmp(type, kTypes[i]) == 0)
                return i + 1;
        return -1;
    }

    ParserProgram::~ParserProgram()
    {
        for (ParserSubProgram* sub : subPrograms)
            delete sub;
    }

    ParserPass::~ParserPass()
    {
        for (ParserProgram* program : programs)
            delete program;
    }

    ParserSubShader::~ParserSubShader()
    {
        for (ParserBasePass* pass : passes)
            delete pass;
    }

    ParserShader::~ParserShader()
    {
        for (ParserSubShader* sub : subShaders)
            delete sub;
    }
}
