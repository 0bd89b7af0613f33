#include "Runtime/Camera/HiddenMaterial.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

Kesto::Material* GetHiddenMaterial(PPtr<Kesto::Material>& slot, Shader* shader)
{
    if (shader == nullptr || !shader->IsSupported())
        return nullptr;
    Kesto::Material* existing = slot.Get();
    if (existing != nullptr && existing->GetShaderPPtr() == PPtr<Shader>(shader))
        return existing;
    Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, 13);
    slot = PPtr<Kesto::Material>(material);
    return material;
}
