// A million WorldToScreenPoint calls from managed code through the camera binding, against the
// same camera operation called directly from C++, in one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Measures what the crossing from managed code to the engine adds to one camera call. Main loads
// the class in this source, makes a game object with a camera, wraps the camera for managed code
// and runs the managed loop once before timing it. The managed loop and its C++ twin in main feed
// the camera the same points and add up the same component, so their times differ by the way the
// call is made. The best of three rounds is printed per call.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchCamera {\n"
    "  public static float Loop(Camera camera, int n) {\n"
    "    float s = 0; Vector3 p = new Vector3(1, 2, 0);\n"
    "    for (int i = 0; i < n; i++) { p.x = i * 0.000001f; s += camera.WorldToScreenPoint(p).x; }\n"
    "    return s;\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    // An argument sets the number of calls directly and replaces the count from BenchCount.
    const int calls = argc > 1 ? atoi(argv[1]) : BenchCount(1000000, 1000);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    AddCameraBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("camera", kSource, "BenchCamera");
    if (klass == nullptr)
        return 1;
    InstallComponentRequirementHooks();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Camera", "Transform", "Camera", nullptr);
    // Moves the camera back so that the points, which all have z = 0, lie ten units in front of
    // it.
    static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(Vector3f(0, 0, -10));
    Camera* camera = static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    // A missing camera leaves the wrapper null, so the one check below covers both.
    MonoObject* wrapper = camera != nullptr ? ScriptingObjectOfObject(camera) : nullptr;
    MonoMethod* loop = mono_class_get_method_from_name(klass, "Loop", 2);
    if (wrapper == nullptr || loop == nullptr)
        return 1;

    // The first invocation makes Mono compile the method, and this short run keeps that cost out
    // of the timed rounds.
    int warm = 1000;
    // Mono takes an object argument as the reference itself and a value type as the address of its
    // value.
    void* warmArguments[] = { wrapper, &warm };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(loop, nullptr, warmArguments, &exception);
    int count = calls;
    void* arguments[] = { wrapper, &count };
    double managed = 1e9, direct = 1e9;
    float sum = 0.0f;
    // Best of three rounds, the rounds interleaved.
    for (int round = 0; round < 3; round++)
    {
        auto start = std::chrono::steady_clock::now();
        mono_runtime_invoke(loop, nullptr, arguments, &exception);
        managed = std::min(managed, Seconds(start));
        start = std::chrono::steady_clock::now();
        Vector3f p(1, 2, 0);
        for (int i = 0; i < calls; i++)
        {
            // Must match the step in the managed source; call 500,000 has x = 0.5.
            p.x = i * 0.000001f;
            sum += camera->WorldToScreenPoint(p).x;
        }
        direct = std::min(direct, Seconds(start));
    }
    if (exception != nullptr)
        fprintf(stderr, "the managed loop raised\n");
    // Seconds times 1e9 over the calls gives nanoseconds: 0.05 s for a million calls is 50 ns.
    // Printing the sum keeps the direct loop's results in use.
    printf("WorldToScreenPoint through the binding %7.2f ns, direct %7.2f ns, ratio %7.2f (checksum %g)\n",
        managed * 1e9 / calls, direct * 1e9 / calls, managed / direct, double(sum));
    SetGfxDevice(nullptr);
    return 0;
}
