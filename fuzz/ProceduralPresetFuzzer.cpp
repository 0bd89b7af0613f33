// max_len: 4096
// Preset texts from scripts, read into a material with one input of every kind.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallSubstanceClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and not reset between inputs, so values set by one text are still there for the
    // next.
    static ProceduralMaterial* material = nullptr;
    if (material == nullptr)
    {
        material = static_cast<ProceduralMaterial*>(
            Object::CreateByClassID(ProceduralMaterial::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        material->Reset();
        // Types and names pair up by position, and the loop's 10 must match the length of both.
        const int types[] = { 0, 1, 2, 3, 4, 5, 8, 9, 10, 6 };
        const char* const names[] = { "f1", "f2", "f3", "f4", "i1", "image", "i2", "i3", "i4", "other" };
        for (int i = 0; i < 10; ++i)
        {
            SubstanceInput input;
            input.name = names[i];
            input.internalType = types[i];
            // Even positions are clamped: f1, f3, i1, i2 and i4; the other five are not.
            input.flags |= i % 2 == 0 ? kSubstanceInputClamp : 0;
            material->GetInputs().push_back(input);
        }
    }
    // The size is passed along because the input bytes have no terminator.
    material->SetPresetString(EngineString(reinterpret_cast<const char*>(data), size));
    material->GetPresetString();
    return 0;
}
