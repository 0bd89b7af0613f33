// links: KestoScripting
// The most frequent engine-object calls of scripts, each against the plain managed operation it
// stands in for, in one run: `obj == null` and `if (obj)` against a reference comparison,
// `component.transform` against a managed field read, and `transform.position` get and set
// against a managed Vector3 field.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Compiles a small C# class with mcs at run time, loads it into the scripting runtime and times
// its static methods in pairs: one makes an engine-object call, the other the managed operation it
// is compared with. main works in a fixed order: source and assembly on disk, runtime and native
// classes, assembly reload, then a game object whose managed wrappers become the arguments. Run
// finds each method by name in s_Class, so main has to set that first. The loops sit inside the C#
// methods, which spreads the cost of one invoke over the whole count.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class CoreCalls {\n"
    "  public object plain; public Transform cached; public Vector3 value;\n"
    "  public static int EqualsNull(GameObject o, int n) { int c = 0; for (int i = 0; i < n; i++) if (o == null) c++; else c += 2; return c; }\n"
    "  public static int ToBool(GameObject o, int n) { int c = 0; for (int i = 0; i < n; i++) if (o) c += 2; else c++; return c; }\n"
    "  public static int ReferenceNull(CoreCalls h, int n) { int c = 0; for (int i = 0; i < n; i++) if (h.plain == null) c++; else c += 2; return c; }\n"
    "  public static int ComponentTransform(Component o, int n) { int c = 0; for (int i = 0; i < n; i++) if ((object)o.transform != null) c++; return c; }\n"
    "  public static int FieldTransform(CoreCalls h, int n) { int c = 0; for (int i = 0; i < n; i++) if ((object)h.cached != null) c++; return c; }\n"
    "  public static float GetPosition(Transform t, int n) { float s = 0; for (int i = 0; i < n; i++) s += t.position.x; return s; }\n"
    "  public static float GetField(CoreCalls h, int n) { float s = 0; for (int i = 0; i < n; i++) s += h.value.x; return s; }\n"
    "  public static void SetPosition(Transform t, int n) { Vector3 v = new Vector3(1, 2, 3); for (int i = 0; i < n; i++) { v.x = i; t.position = v; } }\n"
    "  public static void SetField(CoreCalls h, int n) { Vector3 v = new Vector3(1, 2, 3); for (int i = 0; i < n; i++) { v.x = i; h.value = v; } }\n"
    "}\n";

namespace
{
MonoClass* s_Class = nullptr;

// Returns the seconds one invoke takes. The method is found by name and by its two parameters: the
// object to work on, then the loop count.
double Run(const char* name, MonoObject* target, int count)
{
    MonoMethod* method = mono_class_get_method_from_name(s_Class, name, 2);
    // mono_runtime_invoke takes a reference argument as the object pointer itself and a value type
    // by its address, hence the bare target beside &count.
    void* arguments[] = { target, &count };
    MonoObject* exception = nullptr;
    // The clock starts after the method lookup, so the lookup is not part of the figure.
    auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    const double seconds = Seconds(start);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", name);
    return seconds;
}
}

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? atoi(argv[1]) : 2000000;
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    // The process id keeps the folders of two runs at the same time apart.
    std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-corecalls-" + std::to_string(getpid());
    std::string source = project + "/CoreCalls.cs";
    // The C# text reaches the shell through an environment variable and is written by printf with
    // %s, so its quotes and backslashes need no escaping here. The steps are joined with &&, so
    // the first failing one ends the chain and gives system a nonzero result.
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '" + source + "'";
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // The project folder stands in for an application: its Managed folder holds the compiled
    // BenchScripts.dll and a link to the engine assembly.
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return 1;
    // Index 2 is the third name pushed above, BenchScripts.dll. Changing the order or number of
    // those names changes which image is searched for CoreCalls.
    MonoImage* image = manager->GetAssemblyImage(2);
    s_Class = image != nullptr ? mono_class_from_name(image, "", "CoreCalls") : nullptr;
    if (s_Class == nullptr)
    {
        fprintf(stderr, "the benchmark class could not be loaded\n");
        return 1;
    }

    Kesto::GameObject& gameObject = CreateGameObjectWithComponents("Bench", "Transform", nullptr);
    MonoObject* wrapper = ScriptingObjectOfObject(&gameObject);
    // This wrapper serves both as the Component whose transform is read and as the Transform whose
    // position is read and written.
    MonoObject* transform = ScriptingObjectOfObject(gameObject.QueryComponentExactClass(4));
    MonoObject* holder = mono_object_new(mono_domain_get(), s_Class);
    if (wrapper == nullptr || transform == nullptr || holder == nullptr)
        return 1;
    // The holder is otherwise known only to native code. The pinned handle keeps the collector
    // from freeing or moving it until the last run is over.
    uint32_t pin = mono_gchandle_new(holder, true);
    // FieldTransform needs a non-null reference to count. The field plain is left as it was
    // created, null, which is what ReferenceNull compares.
    mono_field_set_value(holder, mono_class_get_field_from_name(s_Class, "cached"), transform);

    // One row of the output. The baseline needs no target of its own, because it runs on the
    // holder in each row.
    struct Pair
    {
        const char* label;
        const char* call;
        MonoObject* callTarget;
        const char* baseline;
        // Both times start far above a real run, so the first round replaces them through
        // std::min.
        double callTime = 1e9, baselineTime = 1e9;
    };
    // The first two rows share the baseline ReferenceNull, yet each row times it again for itself.
    Pair pairs[] = {
        { "obj == null        / reference == null", "EqualsNull", wrapper, "ReferenceNull" },
        { "if (obj)           / reference == null", "ToBool", wrapper, "ReferenceNull" },
        { "component.transform / field read       ", "ComponentTransform", transform, "FieldTransform" },
        { "transform.position get / Vector3 field ", "GetPosition", transform, "GetField" },
        { "transform.position set / Vector3 field ", "SetPosition", transform, "SetField" },
    };
    // Mono compiles a method when it is first called. These short runs get that done before the
    // timed rounds, and their results are dropped.
    for (Pair& pair : pairs)
    {
        Run(pair.call, pair.callTarget, 1000);
        Run(pair.baseline, holder, 1000);
    }
    // Best of three rounds, the rounds interleaved.
    for (int round = 0; round < 3; round++)
        for (Pair& pair : pairs)
        {
            // Each side keeps its own minimum, so the two times of a pair may come from different
            // rounds.
            pair.callTime = std::min(pair.callTime, Run(pair.call, pair.callTarget, calls));
            pair.baselineTime = std::min(pair.baselineTime, Run(pair.baseline, holder, calls));
        }
    // Seconds become nanoseconds per loop pass: 0.01 s over 2000000 calls prints as 5.00 ns. The
    // ratio needs no such step, as both sides ran the same count.
    for (const Pair& pair : pairs)
        printf("%s  %7.2f ns / %7.2f ns  ratio %7.2f\n", pair.label, pair.callTime * 1e9 / calls, pair.baselineTime * 1e9 / calls,
            pair.callTime / pair.baselineTime);
    mono_gchandle_free(pin);
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    return 0;
}
