/*
 * Creates two materials and a compute shader and appends them to the scene's list under fixed
 * local IDs. The materials take their shaders from that same list by name, and the tint material
 * takes its texture from the shared assets, so both lists must be filled beforehand. A missing
 * shader is reported and its material is still made; an object that cannot be created is left out.
 * Colours, floats and textures go straight into the saved properties, keyed by property name.
 */
#include "SampleMaterials.h"

#include <cstdio>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // Fixed rather than counted up, so an object that is left out does not shift the IDs of the
    // others.
    const int32_t kSampleMaterialLocalID = 1300;
    const int32_t kSampleComputeShaderLocalID = 1301;
    const int32_t kTransparentTintMaterialLocalID = 1302;

    // The writer does not parse shaders: they are found by their asset name.
    Shader* FindShaderNamed(const std::vector<ObjectToWrite>& objects, const char* name)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->IsDerivedFrom(Shader::GetClassIDStatic()))
            {
                Shader* shader = static_cast<Shader*>(entry.object);
                // The qualified call uses NamedObject's GetName even if Shader overrides it, so
                // the stored asset name is compared. The first match wins.
                if (strcmp(shader->NamedObject::GetName(), name) == 0)
                    return shader;
            }
        return nullptr;
    }

    Kesto::Material* NewMaterial(const char* name, Shader* shader)
    {
        Kesto::Material* material = static_cast<Kesto::Material*>(
            Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (material == nullptr)
            return nullptr;
        // Reset comes before the name and shader so that its defaults cannot replace them. The
        // shader may be null here, when the caller found none by name.
        material->Reset();
        material->SetName(name);
        material->SetShader(shader);
        return material;
    }

    Kesto::Material* MakeSampleMaterial(Shader* shader)
    {
        // AddSampleLighting finds this material by its name for the fogged cube, so a rename must
        // be made there too.
        Kesto::Material* material = NewMaterial("Sample Material", shader);
        if (material == nullptr)
            return nullptr;
        // Written as saved values: the writer does not parse the shader's text.
        material->GetSavedProperties().m_Colors[ShaderPropertyID("_Color")] = ColorRGBA(1.0f, 0.5f, 0.0f, 1.0f);
        // A value the shader does not declare: kept in the saved properties only.
        material->GetSavedProperties().m_Floats[ShaderPropertyID("_Glossiness")] = 0.75f;
        return material;
    }

    // Half-transparent red: the checker's texels all have red 255 and alpha 255, so its squares
    // tint alike under a combiner that multiplies the texture by the colour.
    Kesto::Material* MakeTransparentTintMaterial(Shader* shader, Texture2D* texture)
    {
        Kesto::Material* material = NewMaterial("Transparent Tint Material", shader);
        if (material == nullptr)
            return nullptr;
        // Multiplied by a texel with red and alpha at 255, this gives (1, 0, 0, 0.5). The zeros
        // cancel green and blue, the channels in which the squares can differ.
        material->GetSavedProperties().m_Colors[ShaderPropertyID("_Color")] = ColorRGBA(1.0f, 0.0f, 0.0f, 0.5f);
        // The texture is null when the shared assets hold no "Sample Checker"; the material is
        // then still made, with no picture in this entry.
        material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(texture);
        return material;
    }

    ComputeShader* MakeSampleComputeShader()
    {
        ComputeShader* shader = static_cast<ComputeShader*>(
            Object::CreateByClassID(ComputeShader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        if (shader == nullptr)
            return nullptr;
        shader->Reset();
        shader->SetName("Sample Compute");
        ComputeShaderCB params;
        params.name = ShaderPropertyID("Params");
        params.byteSize = 16;
        ComputeShaderParam scale;
        scale.name = ShaderPropertyID("_Scale");
        params.params.push_back(scale);
        // The buffer's size and parameters are described once, at the shader's level; the kernel
        // below refers to it by name.
        shader->GetConstantBuffers().push_back(params);
        ComputeShaderKernel kernel;
        kernel.name = ShaderPropertyID("CSMain");
        ComputeShaderResource cb;
        // Taken from the entry above rather than spelled again, so the kernel's reference and the
        // description cannot drift apart.
        cb.name = params.name;
        kernel.cbs.push_back(cb);
        ComputeShaderResource result;
        result.name = ShaderPropertyID("_Result");
        kernel.outBuffers.push_back(result);
        kernel.code = { 0x44, 0x58, 0x42, 0x43 };
        shader->GetKernels().push_back(kernel);
        return shader;
    }
}

void AddSampleMaterials(std::vector<ObjectToWrite>& objects, const std::vector<ObjectToWrite>& sharedAssets)
{
    Shader* shader = FindShaderNamed(objects, "Sample/Unlit Color");
    // The missing shader does not stop the work: the null pointer goes on to MakeSampleMaterial.
    if (shader == nullptr)
        fprintf(stderr, "KestoSampleData: no shader \"Sample/Unlit Color\"; the sample material uses the default shader\n");
    if (Kesto::Material* material = MakeSampleMaterial(shader))
        objects.push_back({ material, kSampleMaterialLocalID });
    Shader* tint = FindShaderNamed(objects, "Sample/Transparent Tint");
    if (tint == nullptr)
        fprintf(stderr, "KestoSampleData: no shader \"Sample/Transparent Tint\"; the tint material uses the default shader\n");
    Texture2D* checker = nullptr;
    // Runs to the end of the list, so among several textures of this name the last one wins,
    // unlike in FindShaderNamed, which stops at the first.
    for (const ObjectToWrite& entry : sharedAssets)
        if (entry.object != nullptr && entry.object->IsDerivedFrom(Texture2D::GetClassIDStatic()) &&
            strcmp(entry.object->GetName(), "Sample Checker") == 0)
            checker = static_cast<Texture2D*>(entry.object);
    if (Kesto::Material* material = MakeTransparentTintMaterial(tint, checker))
        objects.push_back({ material, kTransparentTintMaterialLocalID });
    if (ComputeShader* compute = MakeSampleComputeShader())
        objects.push_back({ compute, kSampleComputeShaderLocalID });
}
