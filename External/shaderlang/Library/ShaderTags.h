#pragma once

#include "Runtime/Utilities/EngineString.h"

namespace ShaderLang
{
    // The process-wide tag registry: tag keys and values by text (ASCII case folded); ids count
    // from 0 in order of first registration.
    int GetTagID(const EngineString& text);
    int GetTagID(const char* text);
    // The text the id was first registered under, or "<unknown tag>".
    const EngineString& GetTagName(int id);
    // Empties the registry (the shader language's clean-up).
    void ClearTagRegistry();
}
