// Immediate-mode vertices from scripts: 10,000 GL.Vertex3 calls between GL.Begin and GL.End
// against the same vertices fed to the device from C++, in one run, on a device that only counts
// them (so the ratio is the binding's cost per vertex).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/ExportGenerated/Rendering/GLBindings.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

static const char kSource[] =
    "using KestoEngine;\n"
    "public class ImmediateCalls {\n"
    "  public static void Vertices(int n) { GL.Begin(GL.TRIANGLES); for (int i = 0; i < n; i++) GL.Vertex3(i, 0.5f, 1.0f); GL.End(); }\n"
    "}\n";

namespace
{
// The recording device without its records for immediate vertices: a count and a checksum.
class CountingDevice : public RecordingGfxDevice
{
public:
    void ImmediateVertex(float x, float y, float z) override
    {
        ++vertices;
        sum += x + y + z;
    }
    void ImmediateBegin(GfxPrimitiveType) override {}
    void ImmediateEnd() override {}

    long long vertices = 0;
    double sum = 0.0;
};

double RunManaged(MonoMethod* method, int count)
{
    void* arguments[] = { &count };
    MonoObject* exception = nullptr;
    auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    const double seconds = Seconds(start);
    if (exception != nullptr)
        fprintf(stderr, "the managed loop raised\n");
    return seconds;
}

double RunNative(int count)
{
    GfxDevice& device = GetGfxDevice();
    auto start = std::chrono::steady_clock::now();
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < count; i++)
        device.ImmediateVertex(float(i), 0.5f, 1.0f);
    device.ImmediateEnd();
    return Seconds(start);
}
}

int main(int argc, char** argv)
{
    const int vertices = argc > 1 ? atoi(argv[1]) : BenchCount(10000, 10);
    CountingDevice device;
    SetGfxDevice(&device);
    AddGLBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("immediate", kSource, "ImmediateCalls");
    if (klass == nullptr)
        return 1;
    MonoMethod* method = mono_class_get_method_from_name(klass, "Vertices", 1);
    if (method == nullptr)
        return 1;
    RunManaged(method, 100);
    RunNative(100);
    double managed = 1e9, native = 1e9;
    for (int round = 0; round < 20; round++)
    {
        managed = std::min(managed, RunManaged(method, vertices));
        native = std::min(native, RunNative(vertices));
    }
    if (device.vertices != 200 + 40LL * vertices)
        fprintf(stderr, "the device saw %lld vertices\n", device.vertices);
    printf("%d GL.Vertex3 / device from C++  %8.1f us / %8.1f us  ratio %6.2f\n", vertices, managed * 1e6, native * 1e6,
        managed / native);
    SetGfxDevice(nullptr);
    return 0;
}
