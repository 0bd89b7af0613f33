// In one run: StaticBatchingUtility.Combine of 200 objects with 300-vertex meshes (fresh objects
// each round) against Mesh.CombineMeshes of the same meshes and matrices into one mesh; and
// ParticleSystem.GetParticles of 10,000 particles against Array.Copy of a 10,000-particle array.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Each mesh has 300 vertices used once each, so 100 triangles; 200 of them come to 60,000
// vertices, still within reach of a 16-bit index. Place and MakeObjects both put item i at x = 2i,
// which gives the two ways of combining the same matrices. The emission rate is 0 and each
// particle has 4 of its 5 seconds left, so the system holds the 10,000 it was given. Destroy reads
// the first object's mesh before destroying the objects, and spares it if it is one of s_Meshes,
// which later rounds still need.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchSceneApi {\n"
    "  const int kObjects = 200, kVertices = 300, kParticles = 10000;\n"
    "  static Mesh[] s_Meshes; static Material s_Material; static ParticleSystem s_System;\n"
    "  static ParticleSystem.Particle[] s_Source = new ParticleSystem.Particle[kParticles];\n"
    "  static ParticleSystem.Particle[] s_Target = new ParticleSystem.Particle[kParticles];\n"
    "  public static void Setup() {\n"
    "    s_Material = new Material(\"Shader \\\"Bench/Static\\\" { SubShader { Pass { Color (1,1,0,1) } } }\");\n"
    "    s_Meshes = new Mesh[kObjects];\n"
    "    for (int i = 0; i < kObjects; i++) {\n"
    "      Mesh m = new Mesh(); Vector3[] v = new Vector3[kVertices]; int[] t = new int[kVertices];\n"
    "      for (int k = 0; k < kVertices; k++) { v[k] = new Vector3(k % 7, k % 11, i); t[k] = k; }\n"
    "      m.vertices = v; m.triangles = t; s_Meshes[i] = m;\n"
    "    }\n"
    "    s_System = new GameObject(\"Bench Particles\", typeof(ParticleSystem)).particleSystem;\n"
    "    s_System.emissionRate = 0;\n"
    "    for (int i = 0; i < kParticles; i++) { s_Source[i].position = new Vector3(i, 0, 0); s_Source[i].startLifetime = 5; s_Source[i].lifetime = 4; }\n"
    "    s_System.SetParticles(s_Source, kParticles);\n"
    "  }\n"
    "  static Matrix4x4 Place(int i) { return Matrix4x4.TRS(new Vector3(i * 2, 0, 0), Quaternion.identity, Vector3.one); }\n"
    "  // Objects made outside the timed part: the arrays of game objects of every round.\n"
    "  public static GameObject[] MakeObjects() {\n"
    "    GameObject[] gos = new GameObject[kObjects];\n"
    "    for (int i = 0; i < kObjects; i++) {\n"
    "      GameObject go = new GameObject(\"Bench Static\", typeof(MeshFilter), typeof(MeshRenderer));\n"
    "      go.GetComponent<MeshFilter>().sharedMesh = s_Meshes[i]; go.renderer.sharedMaterial = s_Material;\n"
    "      go.transform.position = new Vector3(i * 2, 0, 0); gos[i] = go;\n"
    "    }\n"
    "    return gos;\n"
    "  }\n"
    "  public static void Batch(GameObject[] gos) { StaticBatchingUtility.Combine(gos, null); }\n"
    "  public static void Destroy(GameObject[] gos) {\n"
    "    Mesh combined = gos[0].GetComponent<MeshFilter>().sharedMesh;\n"
    "    foreach (GameObject go in gos) Object.DestroyImmediate(go);\n"
    "    if (combined != null && !System.Array.Exists(s_Meshes, m => m == combined)) Object.DestroyImmediate(combined);\n"
    "  }\n"
    "  public static void Combine(int rounds) {\n"
    "    CombineInstance[] combine = new CombineInstance[kObjects];\n"
    "    for (int i = 0; i < kObjects; i++) { combine[i].mesh = s_Meshes[i]; combine[i].transform = Place(i); }\n"
    "    for (int r = 0; r < rounds; r++) { Mesh m = new Mesh(); m.CombineMeshes(combine); Object.DestroyImmediate(m); }\n"
    "  }\n"
    "  public static int Get(int rounds) { int n = 0; for (int r = 0; r < rounds; r++) n += s_System.GetParticles(s_Target); return n; }\n"
    "  public static int Copy(int rounds) { for (int r = 0; r < rounds; r++) System.Array.Copy(s_Source, s_Target, kParticles); return rounds; }\n"
    "}\n";

// Calls a static managed method and returns the seconds it took. The argument array follows Mono's
// convention: a pointer to the value for value types, the object pointer itself for reference
// types. With no parameters it may be null. The managed return value is handed out only if the
// caller passes result.
static double Invoke(MonoMethod* method, void** arguments, MonoObject** result = nullptr)
{
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    MonoObject* value = mono_runtime_invoke(method, nullptr, arguments, &exception);
    // Read before the exception check, so that printing a message is not counted.
    const double seconds = Seconds(start);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    if (result != nullptr)
        *result = value;
    return seconds;
}

// For methods with a single int parameter; the address of the local count stays valid for the
// whole call.
static double Run(MonoMethod* method, int count)
{
    void* arguments[] = { &count };
    return Invoke(method, arguments);
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(20, 2);
    // Getting or copying particles is repeated 50 times as often as combining, as one call is much
    // shorter: 20 rounds give 1,000 copies.
    const int copies = rounds * 50;
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallParticleSystemClassImplementations();
    AddShaderBindingsRegistration();
    AddRendererBindingsRegistration();
    AddMeshBindingsRegistration();
    AddMaterialBindingsRegistration();
    AddLightProbesBindingsRegistration();
    AddParticleSystemBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("sceneapi", kSource, "BenchSceneApi");
    if (klass == nullptr)
        return 1;
    // Installed ahead of Setup, the first managed method run here that creates a game object with
    // components.
    InstallComponentRequirementHooks();
    // The last argument is the parameter count. A name or count that does not match kSource gives
    // null, and the check below then ends the run before anything is timed.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* make = mono_class_get_method_from_name(klass, "MakeObjects", 0);
    MonoMethod* batch = mono_class_get_method_from_name(klass, "Batch", 1);
    MonoMethod* destroy = mono_class_get_method_from_name(klass, "Destroy", 1);
    MonoMethod* combine = mono_class_get_method_from_name(klass, "Combine", 1);
    MonoMethod* get = mono_class_get_method_from_name(klass, "Get", 1);
    MonoMethod* copy = mono_class_get_method_from_name(klass, "Copy", 1);
    if (setup == nullptr || make == nullptr || batch == nullptr || destroy == nullptr || combine == nullptr || get == nullptr ||
        copy == nullptr)
        return 1;
    // Has to run before the other methods: it fills the meshes, the material and the particle
    // system that they use.
    Invoke(setup, nullptr);

    // One static batch run on fresh objects; the objects are made and destroyed outside the timing.
    auto batchOnce = [&]() {
        MonoObject* objects = nullptr;
        Invoke(make, nullptr, &objects);
        // A managed array is a reference type, so its object pointer goes in directly, unlike the
        // int in Run. The same array serves Batch and then Destroy.
        void* arguments[] = { objects };
        const double seconds = Invoke(batch, arguments);
        // Runs after every batch, so objects and the combined mesh do not build up and slow the
        // later rounds.
        Invoke(destroy, arguments);
        return seconds;
    };
    // One untimed pass through each path, so that JIT compilation and first-use costs fall outside
    // the measured rounds.
    batchOnce();
    Run(combine, 1);
    Run(get, 10);
    Run(copy, 10);

    double batched = 1e9, combined = 1e9, got = 1e9, copied = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // Sums only the Batch calls. Each of them is a separate call from native code, while
        // Combine loops over its rounds in managed code within one call.
        double total = 0;
        for (int i = 0; i < rounds; i++)
            total += batchOnce();
        batched = std::min(batched, total);
        // This time includes filling the CombineInstance array once per call, and creating and
        // destroying the target mesh in every round.
        combined = std::min(combined, Run(combine, rounds));
        // Get and Copy both write into s_Target, an array allocated once, so neither side pays for
        // a new array. Particle is a value type, so Array.Copy moves the particle data itself and
        // serves as the floor for a plain copy.
        got = std::min(got, Run(get, copies));
        copied = std::min(copied, Run(copy, copies));
    }
    // Both totals cover the same number of combines, so dividing by rounds gives milliseconds for
    // one: 0.1 s over 20 rounds prints as 5 ms. The sizes in the text are literals and have to
    // follow the constants in kSource.
    printf("StaticBatchingUtility.Combine of 200 x 300 vertices %8.2f ms, Mesh.CombineMeshes %8.2f ms, ratio %6.2f\n",
        batched * 1e3 / rounds, combined * 1e3 / rounds, batched / combined);
    // Microseconds for one call over all 10,000 particles: 0.05 s over 1,000 copies is 50 us, or 5
    // ns a particle. A ratio above 1 means GetParticles is slower than the plain copy.
    printf("ParticleSystem.GetParticles of 10,000 %8.2f us, Array.Copy %8.2f us, ratio %6.2f\n", got * 1e6 / copies,
        copied * 1e6 / copies, got / copied);
    // Needed before _Exit, which need not flush stdio and skips static destructors and atexit
    // handlers. The local device is not destroyed either, so it is only detached here.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
