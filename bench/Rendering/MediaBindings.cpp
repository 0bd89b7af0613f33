// Mesh.vertices of a 10,000-vertex mesh through the mesh binding against Array.Copy of the same
// Vector3 array in managed code, and Material.SetFloat by name through the material binding
// against the material's SetFloat by property ID in C++, in one run; best and median of five rounds.
// Goal: Material.SetFloat by name at most 4 times SetFloat by property ID in C++
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Setup must run before the other methods, which read its static fields; those fields also keep
// the mesh, arrays and material reachable for the garbage collector. Vertices and Copies both read
// element 1 of each array they obtain, whose x is 1, so either returns n. Copies allocates a new
// array per pass, so that its cost includes an allocation and not just the copying.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchMedia {\n"
    "  static Mesh s_Mesh; static Vector3[] s_Source; static Vector3[] s_Copy; static Material s_Material;\n"
    "  public static void Setup(int vertices) {\n"
    "    s_Source = new Vector3[vertices]; s_Copy = new Vector3[vertices];\n"
    "    for (int i = 0; i < vertices; i++) s_Source[i] = new Vector3(i, i * 0.5f, -i);\n"
    "    s_Mesh = new Mesh(); s_Mesh.vertices = s_Source;\n"
    "    s_Material = new Material(\"Shader \\\"Bench/Media\\\" { Properties { _Shininess (\\\"Shininess\\\", Float) = 0.3 }"
    " SubShader { Pass { Color (1,1,1,1) } } }\");\n"
    "  }\n"
    "  public static Material GetMaterial() { return s_Material; }\n"
    "  public static float Vertices(int n) { float s = 0; for (int i = 0; i < n; i++) s += s_Mesh.vertices[1].x; return s; }\n"
    "  public static float Copies(int n) {\n"
    "    float s = 0;\n"
    "    for (int i = 0; i < n; i++) { Vector3[] fresh = new Vector3[s_Source.Length]; System.Array.Copy(s_Source, fresh, s_Source.Length); s += fresh[1].x; }\n"
    "    return s;\n"
    "  }\n"
    "  public static void SetFloats(int n) { for (int i = 0; i < n; i++) s_Material.SetFloat(\"_Shininess\", i * 0.001f); }\n"
    "}\n";

// Times one invocation of a static method that takes a single int. Mono expects value-type
// arguments as pointers, hence the address of count. The cost of the invoke itself is paid once
// per call and spreads over the count iterations. A managed exception is reported, but the time is
// still returned.
static double Run(MonoMethod* method, int count)
{
    void* arguments[] = { &count };
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return Seconds(start);
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    const int vertices = 10000;
    // A single SetFloat is far shorter than an array copy, so it is repeated 500 times as often:
    // 2000 rounds give 1,000,000 calls. The product has to fit an int, which limits rounds to
    // 4,294,967.
    const int sets = rounds * 500;
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    AddMeshBindingsRegistration();
    AddMaterialBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("media", kSource, "BenchMedia");
    if (klass == nullptr)
        return 1;
    // Setup creates its material from shader source text, so the shader language is brought up
    // before that method is invoked.
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* getMaterial = mono_class_get_method_from_name(klass, "GetMaterial", 0);
    MonoMethod* meshVertices = mono_class_get_method_from_name(klass, "Vertices", 1);
    MonoMethod* copies = mono_class_get_method_from_name(klass, "Copies", 1);
    MonoMethod* setFloats = mono_class_get_method_from_name(klass, "SetFloats", 1);
    // A lookup yields null when no method has that name and parameter count, so a mismatch with
    // the script text ends the run here.
    if (setup == nullptr || getMaterial == nullptr || meshVertices == nullptr || copies == nullptr || setFloats == nullptr)
        return 1;
    Run(setup, vertices);
    MonoObject* exception = nullptr;
    // The native object behind the script's material, so that the C++ loop sets the property on
    // the same material as the managed loop.
    Kesto::Material* material = ScriptingObjectToObject<Kesto::Material>(mono_runtime_invoke(getMaterial, nullptr, nullptr, &exception));
    if (material == nullptr)
    {
        fprintf(stderr, "no material\n");
        return 1;
    }
    // The name is resolved once, outside the timed loop. The managed side passes the string on
    // every call, and that difference is what the ratio is meant to show.
    FastPropertyName shininess;
    shininess.Init("_Shininess");
    // Untimed first calls, so that compiling the managed methods does not count towards the first
    // round.
    Run(meshVertices, 10);
    Run(copies, 10);
    Run(setFloats, 1000);

    double bound = 1e9, copied = 1e9, byName = 1e9, byID = 1e9;
    std::vector<double> ratios;
    for (int round = 0; round < 5; round++)
    {
        bound = std::min(bound, Run(meshVertices, rounds));
        copied = std::min(copied, Run(copies, rounds));
        // By name and by ID run back to back in each round, so a ratio compares times taken under
        // similar conditions: 0.12 s against 0.04 s adds 3.0. The printed nanoseconds use the best
        // of each instead, possibly from different rounds.
        const double byNameRound = Run(setFloats, sets);
        byName = std::min(byName, byNameRound);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < sets; i++)
            material->SetFloat(shininess, i * 0.001f);
        const double byIDRound = Seconds(start);
        byID = std::min(byID, byIDRound);
        ratios.push_back(byNameRound / byIDRound);
    }
    // Both totals cover the same number of arrays, so their ratio needs no scaling; the times are
    // per array, 0.02 s over 2000 rounds being 10 us.
    printf("Mesh.vertices of %d vertices %9.2f us, Array.Copy into a new array %9.2f us, ratio %6.2f\n", vertices,
        bound * 1e6 / rounds, copied * 1e6 / rounds, bound / copied);
    printf("Material.SetFloat by name %7.2f ns, SetFloat by property ID in C++ %7.2f ns (best)\n", byName * 1e9 / sets, byID * 1e9 / sets);
    PrintBenchGoal("Material.SetFloat by name / by property ID", ratios, AtMost(4.0));
    // The device is a local of main, so the global pointer to it is cleared before it goes out of
    // scope.
    SetGfxDevice(nullptr);
    return 0;
}
