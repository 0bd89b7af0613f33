/*
 * Clears the keyword and tag ids, last shader name and parser storage that would otherwise outlive
 * the tables torn down by CleanupShaderLang.
 */
#include "External/shaderlang/Library/ShaderLangCleanup.h"

#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/subshader/SubShader.h"

namespace ShaderLang
{
    void ResetShaderLangCaches()
    {
        ResetShaderBuilderCache();
        ResetSubShaderTagCache();
        GetLastParsedShaderName().clear();
        ReleaseParserStateStorage();
    }
}
