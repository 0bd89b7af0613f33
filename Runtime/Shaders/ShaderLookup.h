#pragma once

namespace ShaderLang { class IntShader; }

// The list of shaders a shader asset looks its references up in (its dependencies).
struct ShaderLookupList;

// The runtime shader of the shader asset of that name, for UsePass, fallbacks and dependencies;
// null when none. The script mapper fills the resolver; the last parsed shader name is restored
// around the search.
ShaderLang::IntShader* FindShaderForParse(const char* name, const ShaderLookupList* shaders, bool shaderIsBaked);

typedef ShaderLang::IntShader* (*ShaderForParseResolver)(const char* name, const ShaderLookupList* shaders, bool shaderIsBaked);
void SetShaderForParseResolver(ShaderForParseResolver resolver);
