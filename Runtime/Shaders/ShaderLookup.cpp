/*
 * Passes a by-name shader search to an installed resolver and keeps the parser's last parsed name
 * intact across it. Until a resolver is set, the search gives null.
 */
#include "Runtime/Shaders/ShaderLookup.h"

#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"

namespace
{
    ShaderForParseResolver s_Resolver = nullptr;
}

ShaderLang::IntShader* FindShaderForParse(const char* name, const ShaderLookupList* shaders, bool shaderIsBaked)
{
    if (s_Resolver == nullptr || name == nullptr)
        return nullptr;
    // A look-up may parse another shader, which sets the last parsed name.
    const EngineString lastParsed = ShaderLang::GetLastParsedShaderName();
    ShaderLang::IntShader* shader = s_Resolver(name, shaders, shaderIsBaked);
    // Restored even when the search found nothing.
    ShaderLang::GetLastParsedShaderName() = lastParsed;
    return shader;
}

void SetShaderForParseResolver(ShaderForParseResolver resolver)
{
    s_Resolver = resolver;
}
