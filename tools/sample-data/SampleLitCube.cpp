/*
 * Assembles a lit cube from a mesh and a texture of the shared assets and a shader loaded here.
 * The mesh and texture are referred to but not added to the scene's list, while the shader,
 * material, object and components are appended with consecutive local IDs. The shared assets must
 * be filled before AddSampleLitCube runs, since it finds them by name; if one is missing, it
 * prints a message and adds nothing.
 */
#include "tools/sample-data/SampleLitCube.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleMeshes.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    const int32_t kFirstLitCubeLocalID = 2300;
}

void AddSampleLitCube(const std::vector<ObjectToWrite>& sharedAssets,
    std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstLitCubeLocalID;
    // Drawn from the stored cube that lets its copies go (the frame after a lost context shows it).
    Mesh* cube = FindNamedSampleObject<Mesh>(sharedAssets, kSampleStoredCubeName);
    Texture2D* checker = FindNamedSampleObject<Texture2D>(sharedAssets, "Sample Checker");
    Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/LitChecker.shader"), "Sample/Lit Checker");
    if (cube == nullptr || checker == nullptr || shader == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no cube, checker or lit shader; the scene has no lit cube\n");
        return;
    }
    objects.push_back({ shader, localID++ });
    AddSampleShaderToMapper(shader, "Sample/Lit Checker", objects);

    Kesto::Material* material = static_cast<Kesto::Material*>(
        Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Ends without a cube, though the shader is already listed by now.
    if (material == nullptr)
        return;
    // Reset goes first so that its defaults do not replace the name, shader and texture set after
    // it.
    material->Reset();
    material->SetName("Sample Lit Material");
    material->SetShader(shader);
    Kesto::KestoTexEnv mainTex;
    mainTex.m_Texture = PPtr<Texture>(checker);
    // With a scale of one, UV (0.5, 0.5) reads the texture at (0.5625, 0.6875) instead of at its
    // exact middle.
    mainTex.m_Offset = Vector2f(1.0f / 16.0f, 3.0f / 16.0f);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")] = mainTex;
    objects.push_back({ material, localID++ });

    // AddSampleLighting looks the object up by this name to turn on its light probes, so the two
    // strings must stay the same.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Lit Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // AddSampleLights clears the bit of this same constant from the point light's mask, so a new
    // layer number reaches both.
    go.SetLayer(kSampleLitLayer);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(Vector3f(1.5f, 1.5f, 0.0f));
    if (MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic())))
        filter->SetSharedMesh(cube);
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
