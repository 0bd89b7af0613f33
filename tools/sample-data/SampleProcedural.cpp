/*
 * Builds a quad drawn with a procedural material and appends it, with everything it needs, to the
 * scene's object list under consecutive local IDs. The quad mesh is looked up by name in that same
 * list, so it has to be there before this runs. The archive gets the package bytes, the texture
 * selects one package output by UID, and the material ties archive, texture and shader together.
 * UIDs, names and sizes come from the package's header, which keeps the material's inputs in step
 * with the bytes built from the same constants.
 */
#include "tools/sample-data/SampleProcedural.h"

#include <cstdio>
#include <string>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "tools/sample-data/SampleProceduralPackage.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    const int32_t kFirstProceduralLocalID = 2400;

    // Returns null when the class can't be created. The cast is unchecked, so classID has to be
    // T's own. Reset comes before the name and before any setter of the caller, so that the
    // defaults don't overwrite them.
    template<class T>
    T* Make(int classID, const char* name)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow));
        if (object == nullptr)
            return nullptr;
        object->Reset();
        object->SetName(name);
        return object;
    }

    // The value fills the first two components, so one helper serves both the pair "$outputsize"
    // (6, 6) and the single "$randomseed". It is held as a float although the input is an integer
    // one. altered is the UID of the output that depends on the input.
    SubstanceInput MakeIntInput(const char* name, uint32_t uid, int type, float value, uint32_t altered)
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = type;
        input.type = 1;
        input.internalIdentifier = uid;
        input.value.scalar[0] = input.value.scalar[1] = value;
        input.alteredTexturesUID.insert(altered);
        return input;
    }

    // A colour of four components from 0 to 1.
    SubstanceInput MakeColorInput(const char* name, uint32_t uid, const float value[4], uint32_t altered)
    {
        SubstanceInput input;
        input.name = name;
        input.label = "Checker Color";
        input.internalType = kSubstanceInputFloat4;
        input.type = 6;
        input.internalIdentifier = uid;
        input.minimum = 0.0f;
        input.maximum = 1.0f;
        // Goes with the minimum and maximum set above, which bound the colour's components to 0 to
        // 1.
        input.flags |= kSubstanceInputClamp;
        for (int i = 0; i < 4; ++i)
            input.value.scalar[i] = value[i];
        input.alteredTexturesUID.insert(altered);
        return input;
    }
}

void AddSampleProcedural(std::vector<ObjectToWrite>& objects)
{
    using namespace SampleProceduralPackage;
    // IDs follow the order of the pushes below: archive 2400, texture 2401, material 2402, shader
    // 2403, quad object 2404, then its components. A push inserted in between shifts every later
    // ID.
    int32_t localID = kFirstProceduralLocalID;
    Mesh* quad = FindNamedSampleObject<Mesh>(objects, "Sample Quad");
    Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/UnlitTexture.shader"), "Sample/Unlit Texture");
    SubstanceArchive* archive = Make<SubstanceArchive>(SubstanceArchive::GetClassIDStatic(), "Sample Substance Archive");
    ProceduralTexture* texture = Make<ProceduralTexture>(ProceduralTexture::GetClassIDStatic(), "Sample Procedural Checker");
    ProceduralMaterial* material = Make<ProceduralMaterial>(ProceduralMaterial::GetClassIDStatic(), "Sample Procedural Material");
    // Nothing has been pushed up to here, so a failure leaves the object list as it was.
    if (quad == nullptr || shader == nullptr || archive == nullptr || texture == nullptr || material == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no quad, unlit shader or procedural classes; the scene has no procedural quad\n");
        return;
    }
    const std::vector<uint8_t> package = BuildSampleProceduralPackage();
    archive->SetPackageData(package.data(), package.size());
    objects.push_back({ archive, localID++ });

    // The checker's UID fills both halves: 10 gives 10 * 2^32 + 10 = 42949672970. The cast has to
    // come before the shift, since a 32-bit value can't be shifted by 32.
    texture->SetSubstanceTextureUID(uint64_t(kCheckerUID) << 32 | kCheckerUID);
    texture->SetFormat(ProceduralTexture::kFormatRaw);
    texture->SetSubstanceMaterialPPtr(PPtr<ProceduralMaterial>(material));
    objects.push_back({ texture, localID++ });

    material->SetShader(shader);
    material->SetSubstancePackage(archive);
    material->SetPrototypeName(EngineString("checker"));
    material->SetLoadingBehavior(kProceduralLoadingGenerate);
    // Sizes are given as powers of two: 6 stands for 64 texels a side.
    material->SetSize(kLog2Size, kLog2Size);
    material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
    // These repeat inputs the package declares, with the same UIDs, names and starting values, so
    // the material starts from the package's defaults.
    material->GetInputs().push_back(MakeIntInput("$outputsize", kOutputSizeUID, kSubstanceInputInt2, float(kLog2Size), kCheckerUID));
    material->GetInputs().push_back(MakeIntInput("$randomseed", kRandomSeedUID, kSubstanceInputInt, 0.0f, kNoiseUID));
    material->GetInputs().push_back(MakeColorInput(kCheckerColorName, kCheckerColorUID, kCheckerA, kCheckerUID));
    // Listing the texture in the material's own texture list does not bind it to the shader; this
    // entry puts it on the _MainTex property.
    Kesto::KestoTexEnv mainTex;
    mainTex.m_Texture = PPtr<Texture>(texture);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")] = mainTex;
    objects.push_back({ material, localID++ });
    objects.push_back({ shader, localID++ });
    AddSampleShaderToMapper(shader, "Sample/Unlit Texture", objects);

    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Procedural Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
    {
        transform->SetPosition(Vector3f(-2.8f, 4.2f, 0.0f));
        transform->SetLocalScale(Vector3f(1.2f, 1.2f, 1.2f));
    }
    if (MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic())))
        filter->SetSharedMesh(quad);
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
    }
    objects.push_back({ &go, localID++ });
    // The components follow their object in index order, after all of them have been set up.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
