#pragma once

namespace ShaderLang
{
    // Forgets the ids the shader language caches once per process (keywords and tags), the last
    // parsed shader name and the parse-state storage; run by CleanupShaderLang, whose tables
    // they point into.
    void ResetShaderLangCaches();
}
