/*
 * Copies a renderer's property overrides into a material, limited to entries whose name index the
 * chosen subshader uses. Each entry's row and column counts then pick the material setter that
 * receives its values.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "External/shaderlang/Library/subshader/SubShader.h"

bool BaseRenderer::ApplyCustomProperties(Kesto::Material& material, Shader* shader, int subShaderIndex) const
{
    if (m_CustomProperties == nullptr)
        return false;
    ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
    // True reports that a block exists, not that something was written. With two subshaders,
    // indices 0 and 1 pass and 2 stops here.
    if (parsed == nullptr || subShaderIndex < 0 || subShaderIndex >= int(parsed->GetSubShaders().size()))
        return true;
    const ShaderLang::SubShaderPropertyIDs& used = parsed->GetSubShader(subShaderIndex).GetPropertyIDs();
    if (used.empty())
        return true;
    for (const MaterialPropertyBlock::Property& property : m_CustomProperties->GetProperties())
    {
        if (std::find(used.begin(), used.end(), property.nameIndex) == used.end())
            continue;
        // Shapes other than 1x1, 1x4 and 4x4 match no branch below and are skipped silently.
        const float* values = m_CustomProperties->GetValues(property);
        const FastPropertyName name(property.nameIndex);
        // Vectors have one row; matrices four.
        if (property.rows == 1 && property.cols == 1)
            material.SetFloat(name, values[0]);
        else if (property.rows == 1 && property.cols == 4)
            material.SetColor(name, ColorRGBA(values[0], values[1], values[2], values[3]));
        else if (property.rows == 4 && property.cols == 4)
            material.SetMatrix(name, Matrix4x4f(values));
    }
    // Runs even when no entry matched, but not after the early returns above.
    if (HasGfxDevice())
        GetGfxDevice().ResetTextureCombinersCache();
    return true;
}
