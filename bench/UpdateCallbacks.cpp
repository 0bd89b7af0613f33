// links: KestoShell
// In one run: one update-manager pass over 1,000 registered callbacks (each with its owner)
// against 1,000 direct delegate calls.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Compiles C# scripts into a temporary project, loads them through the engine's script manager and
// compares two ways of calling the same 1,000 methods. Setup registers each owner's Tick with the
// update manager and also keeps a delegate to it in an array; Run then goes through one route or
// the other, as its flag says. LoadBenchClass starts the runtime and registers the engine classes,
// so the time and delayed-call managers are created after it and before Setup. Setup fills the
// statics that Run reads and must come first.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchOwner : MonoBehaviour { public int calls; public void Tick(float delta) { calls++; } }\n"
    "public static class BenchUpdates {\n"
    "  static UpdateCallback[] s_Direct; static UpdateManager s_Manager;\n"
    "  public static void Setup() {\n"
    "    var owners = new GameObject(\"Owners\");\n"
    "    s_Direct = new UpdateCallback[1000];\n"
    "    for (int i = 0; i < 1000; i++) {\n"
    "      BenchOwner owner = owners.AddComponent<BenchOwner>();\n"
    "      UpdateManager.AddToUpdate(owner, 0, owner.Tick);\n"
    "      s_Direct[i] = owner.Tick;\n"
    "    }\n"
    "    s_Manager = UpdateManager.instance;\n"
    "    Run(4, true); Run(4, false);\n"
    "  }\n"
    "  // A round is one Update pass of the manager over its 1,000 owned callbacks, or the same\n"
    "  // 1,000 delegates called straight.\n"
    "  public static void Run(int rounds, bool managed) {\n"
    "    for (int r = 0; r < rounds; r++) {\n"
    "      if (managed) s_Manager.SendMessage(\"Update\");\n"
    "      else for (int i = 0; i < s_Direct.Length; i++) s_Direct[i](0.02f);\n"
    "    }\n"
    "  }\n"
    "}\n";

// Returns the BenchUpdates class, or null after a failed step. The assemblies go through
// MonoManager instead of being opened one by one, because BenchOwner is a MonoBehaviour that Setup
// adds as a component.
static MonoClass* LoadBenchClass()
{
    const std::string managed = ManagedFolder();
    const std::string game = managed + "/../../ManagedTests/Assembly-CSharp.dll";
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-update-callbacks-" + std::to_string(getpid());
    const std::string kit = managed + "/Assembly-CSharp-firstpass.dll";
    // The Managed folder of the project gets links to the three existing assemblies, and the
    // compiler writes BenchScripts.dll next to them. The source travels in an environment
    // variable, so the shell doesn't interpret its quotes.
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && ln -sf '" + kit + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'"
        + " && ln -sf '" + game + "' '" + project + "/Managed/Assembly-CSharp.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed
        + "/KestoEngine.dll' -r:'" + kit + "' -r:'" + game + "' '" + project + "/Bench.cs'";
    // Set before system runs, because the shell receives a copy of the environment when it starts.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return nullptr;
    }
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return nullptr;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    // The classes are registered first, then initialised, and the message handler tables are built
    // last, when the set of classes is complete.
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // Points the engine at the temporary project before the reload, so that the assemblies named
    // below are found in its Managed folder.
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    // The order of these names matters, since GetAssemblyImage below picks by position. With five
    // names in an empty list, index 4 is BenchScripts.dll; a name added before it would shift that
    // index.
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    // A reload that doesn't succeed leaves image and then klass null, so both kinds of failure end
    // in the one message below.
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(4) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", "BenchUpdates") : nullptr;
    // Removing the folder deletes the links themselves and not the assemblies they point to.
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class BenchUpdates could not be loaded\n");
    return klass;
}

// Calls a static method, hence the null target. Setup and Run return void, so a null result is
// normal here and only a stored exception is reported.
static MonoObject* Call(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return result;
}

// Returns seconds per round, where a round is 1,000 callbacks. The rounds loop inside the managed
// Run, so a single runtime invoke is shared among them all; rounds must be above zero for the
// division.
static double Timed(MonoMethod* method, int rounds, bool managed)
{
    MonoBoolean value = managed ? 1 : 0;
    void* arguments[] = { &rounds, &value };
    const auto start = std::chrono::steady_clock::now();
    Call(method, arguments);
    return Seconds(start) / rounds;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : 200;
    // The engine is given the address of this local, so it has to outlive the calls that may use
    // the device; the pointer is cleared before exit.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadBenchClass();
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, delayed);
    // One update before Setup gives the time manager a current frame. It isn't updated again, so
    // the timed passes all run within that same frame.
    time->Update();
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Run", 2);
    if (setup == nullptr || run == nullptr)
        return 1;
    // Setup ends with four rounds of each kind, so both routes have been compiled before the
    // timing starts. It takes no parameters, which allows the null argument array.
    Call(setup, nullptr);

    double managed = 1e9, direct = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // The managed route sends the Update message by name once a round, so this figure holds
        // one message dispatch for 1,000 callbacks. The direct route has no such step.
        managed = std::min(managed, Timed(run, rounds, true));
        direct = std::min(direct, Timed(run, rounds, false));
    }
    // The times are for 1,000 calls, so a figure in microseconds reads as nanoseconds for one
    // call: 60 us is 60 ns a callback. Against 4 us for the direct calls the ratio is 15.00.
    printf("1000 update-manager callbacks %8.1f us, 1000 direct delegate calls %8.1f us, ratio %6.2f\n",
        managed * 1e6, direct * 1e6, managed / direct);
    // The buffered line would be lost without this flush, as _Exit ends the process without
    // writing out stdio.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
