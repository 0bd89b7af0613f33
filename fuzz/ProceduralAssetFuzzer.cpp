// max_len: 4096
// The stored data of the procedural assets: the first byte picks an archive, a material or a
// texture, the rest is read into a live object, awoken as loaded and written back. A material is
// then resolved, linked alone, its preset written and read again and its values clamped; a
// texture uploads its baked pixels and answers a block of them.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Shaders/Substance/ProceduralLinking.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"

namespace
{
    void UseMaterial(Object& object)
    {
        ProceduralMaterial& material = static_cast<ProceduralMaterial&>(object);
        material.ResolveReferences(false);
        PackSubstances({ &material });
        material.SetPresetString(material.GetPresetString());
        for (const SubstanceInput& input : material.GetInputs())
        {
            SubstanceValue value = input.value;
            material.ClampInputValue(input, value);
        }
        material.ReleaseLinkedData();
    }

    void UseTexture(Object& object)
    {
        ProceduralTexture& texture = static_cast<ProceduralTexture&>(object);
        texture.UploadBakedData();
        ColorRGBA32 block[16];
        texture.GetPixels32(-1, -1, 4, 4, block, 16);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallSubstanceClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    CreateSubstanceSystem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int kClasses[3] = { SubstanceArchive::GetClassIDStatic(), ProceduralMaterial::GetClassIDStatic(),
        ProceduralTexture::GetClassIDStatic() };
    const int kind = data[0] % 3;
    Object* object = Object::CreateByClassID(kClasses[kind], 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    object->Reset();
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, kind == 1 ? &UseMaterial : kind == 2 ? &UseTexture : nullptr);
    DestroySingleObject(object);
    return 0;
}
