#include "External/shaderlang/Library/ShaderLangCleanup.h"

namespace ShaderLang
{
    void ResetShaderLangCaches()
    {
    }
}
