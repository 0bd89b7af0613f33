// In one run: 1,000 MaterialPropertyBlock.AddVector calls by property name (the name turned into
// its ID on every call) against 1,000 by ID, each batch into a cleared block; and a read of
// Renderer.lightmapTilingOffset through its binding against a read of a managed Vector4 field.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Each timed method copies the statics it needs into locals first, so the loops measure the call
// or the field read and not the static access. s_ID is looked up once, when the class is
// initialised, which leaves ById free of any name lookup. Clear at the start of a batch keeps the
// block from growing over the batches. Setup gives the renderer the holder's offset, so Offsets
// and Fields both add 0.5 per read, and returning the sum keeps the reads in use.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchOffsetHolder { public Vector4 offset = new Vector4(2, 2, 0.5f, 0.25f); }\n"
    "public static class BenchRendering {\n"
    "  static MaterialPropertyBlock s_Block = new MaterialPropertyBlock(); static int s_ID = Shader.PropertyToID(\"_Offset\");\n"
    "  static Renderer s_Renderer; static BenchOffsetHolder s_Holder = new BenchOffsetHolder();\n"
    "  public static void Setup() {\n"
    "    s_Renderer = new GameObject(\"Bench Renderer\", typeof(MeshFilter), typeof(MeshRenderer)).renderer;\n"
    "    s_Renderer.lightmapTilingOffset = s_Holder.offset;\n"
    "  }\n"
    "  public static float ByName(int batches) {\n"
    "    MaterialPropertyBlock b = s_Block; Vector4 v = new Vector4(1, 2, 3, 4);\n"
    "    for (int n = 0; n < batches; n++) { b.Clear(); for (int i = 0; i < 1000; i++) b.AddVector(\"_Offset\", v); }\n"
    "    return v.x;\n"
    "  }\n"
    "  public static float ById(int batches) {\n"
    "    MaterialPropertyBlock b = s_Block; Vector4 v = new Vector4(1, 2, 3, 4); int id = s_ID;\n"
    "    for (int n = 0; n < batches; n++) { b.Clear(); for (int i = 0; i < 1000; i++) b.AddVector(id, v); }\n"
    "    return v.x;\n"
    "  }\n"
    "  public static float Offsets(int n) { Renderer r = s_Renderer; float s = 0; for (int i = 0; i < n; i++) s += r.lightmapTilingOffset.z; return s; }\n"
    "  public static float Fields(int n) { BenchOffsetHolder h = s_Holder; float s = 0; for (int i = 0; i < n; i++) s += h.offset.z; return s; }\n"
    "}\n";

// Times one call of a static managed method. A count of zero or more is passed as its single int
// argument; a negative count means the method takes no parameters. An exception is reported on
// stderr, and a time is still returned.
static double Run(MonoMethod* method, int count)
{
    // Mono expects a pointer to the value for a value-type parameter, hence the address of count.
    void* arguments[] = { &count };
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, count >= 0 ? arguments : nullptr, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return Seconds(start);
}

int main(int argc, char** argv)
{
    const int batches = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    // One batch is 1,000 AddVector calls, so this gives the property reads the same number of
    // iterations: 2,000 batches make 2,000,000 reads.
    const int reads = batches * 1000;
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    AddShaderBindingsRegistration();
    AddRendererBindingsRegistration();
    AddGraphicsBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("rendering", kSource, "BenchRendering");
    if (klass == nullptr)
        return 1;
    // The lookup goes by exact name and parameter count and gives null when either differs, so
    // renaming a method in kSource has to be matched here.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* byName = mono_class_get_method_from_name(klass, "ByName", 1);
    MonoMethod* byID = mono_class_get_method_from_name(klass, "ById", 1);
    MonoMethod* offsets = mono_class_get_method_from_name(klass, "Offsets", 1);
    MonoMethod* fields = mono_class_get_method_from_name(klass, "Fields", 1);
    if (setup == nullptr || byName == nullptr || byID == nullptr || offsets == nullptr || fields == nullptr)
        return 1;
    Run(setup, -1);
    // Short unmeasured runs, so that JIT compilation and first-use work stay out of the timed
    // rounds.
    Run(byName, 10);
    Run(byID, 10);
    Run(offsets, 1000);
    Run(fields, 1000);

    // Start values far above a real timing, so the first round replaces them. The best of three
    // rounds is kept because interruptions only ever make a run slower.
    double named = 1e9, identified = 1e9, bound = 1e9, field = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // The four measurements take turns within a round, so a slow spell of the machine is less
        // likely to hit just one side of a ratio.
        named = std::min(named, Run(byName, batches));
        identified = std::min(identified, Run(byID, batches));
        bound = std::min(bound, Run(offsets, reads));
        field = std::min(field, Run(fields, reads));
    }
    // Microseconds per batch of 1,000 calls, which is the same figure as nanoseconds per call: 0.2
    // s over 2,000 batches prints as 100 us, or 100 ns a call.
    printf("1,000 MaterialPropertyBlock.AddVector by name %8.2f us, by ID %8.2f us, ratio %6.2f\n", named * 1e6 / batches,
        identified * 1e6 / batches, named / identified);
    printf("Renderer.lightmapTilingOffset read %7.2f ns, managed Vector4 field read %7.2f ns, ratio %6.2f\n", bound * 1e9 / reads,
        field * 1e9 / reads, bound / field);
    // _Exit runs no static destructors or atexit handlers and need not flush stdio, so the results
    // have to be flushed by hand first.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
