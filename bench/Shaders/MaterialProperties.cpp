// Kesto::Material::SetFloat (saved entry, sheet and state hash) against a bare property-sheet
// SetFloat of the same id, and Kesto::Material::SetPass on the recording device against
// Shader::SetPass called directly with the material's sheet. Prints the time of each and their
// ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "bench/BenchSmoke.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Swallows console output, so that log lines neither mix with the results nor add their cost
    // to the timed loops.
    void Quiet(int, const char*, va_list) {}

    // The pass reads _Color and _MainTex. _Shininess is declared but used by no pass, so the
    // SetFloat loops change a value that the pass itself does not need.
    const char kShader[] = "Shader \"Bench/Material\" { Properties { _Color (\"c\", Color) = (1,1,1,1) _Shininess (\"s\", Float) = 0.5"
        " _MainTex (\"t\", 2D) = \"white\" { } } SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture } } } }";
}

int main(int argc, char** argv)
{
    const long sets = argc > 1 ? atol(argv[1]) : BenchCount(5000000, 5000);
    const long passes = argc > 2 ? atol(argv[2]) : BenchCount(200000, 200);
    SetConsoleOutputHook(Quiet);
    // The device lives on main's stack, so it has to be uninstalled before main returns.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ShaderLang::InstallShaderLangServices();
    RegisterClass_Object();
    Shader::RegisterClassStatic();
    Kesto::Material::RegisterClassStatic();
    Object::InitializeAllClasses();
    InstallMaterialClassImplementation();

    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    shader->Reset();
    shader->SetScriptText(EngineString(kShader));
    Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, 0);
    const FastPropertyName shininess = ShaderPropertyID("_Shininess");
    // A copy of the material's own sheet, so both SetFloat loops work on the same set of
    // properties and writes to the copy leave the material alone. The dereference needs the sheet
    // to exist as soon as the material is created.
    ShaderLang::PropertySheet bare(*material->GetPropertiesIfBuilt());

    auto start = std::chrono::steady_clock::now();
    // The value runs from 0 to 1023 and then starts again at 0, so each call stores something
    // other than the call before it. Both loops use the same sequence.
    for (long i = 0; i < sets; ++i)
        bare.SetFloat(shininess, float(i & 1023));
    const double sheetTime = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < sets; ++i)
        material->SetFloat(shininess, float(i & 1023));
    const double materialTime = Seconds(start);

    // Passing the material's own sheet gives the direct Shader::SetPass the same values that
    // Material::SetPass works with.
    ShaderLang::PropertySheet* sheet = material->GetPropertiesIfBuilt();
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < passes; ++i)
    {
        shader->SetPass(0, 0, sheet);
        // Drops the recorded calls at i = 0, 1024, 2048 and so on, 196 times for 200,000 passes,
        // so the recording can't grow with the whole run. Both pass loops do this at the same
        // steps and bear the same cost.
        if ((i & 1023) == 0)
            device.ClearCalls();
    }
    const double shaderPassTime = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < passes; ++i)
    {
        material->SetPass(0, 0);
        if ((i & 1023) == 0)
            device.ClearCalls();
    }
    const double materialPassTime = Seconds(start);

    // The ratio falls back to 0 when the sheet loop took no measurable time, which avoids a
    // division by zero for tiny counts.
    printf("SetFloat x%ld: sheet %.3f s, material %.3f s, ratio %.2f\n", sets, sheetTime, materialTime,
        sheetTime > 0 ? materialTime / sheetTime : 0.0);
    printf("SetPass x%ld: shader %.3f s, material %.3f s, ratio %.2f\n", passes, shaderPassTime, materialPassTime,
        shaderPassTime > 0 ? materialPassTime / shaderPassTime : 0.0);
    // The material goes before the shader it was created from, and the device is uninstalled last,
    // once the shader clean-up is over.
    DestroySingleObject(material);
    DestroySingleObject(shader);
    CleanupShaders();
    SetGfxDevice(nullptr);
    return 0;
}
